/*
 * Checks a time of day held in the fraction of a float64 and one held as a count of seconds, and
 * through them the part, text and clock functions they share. Many tests wrap a local variable,
 * act through the holder and then look at the variable too, so that an unwanted change to its date
 * part shows.
 */
#include "orvex/chronometry/time_fraction_cowl.h"
#include "orvex/chronometry/time_second_cowl.h"

#include <string>

#include <gtest/gtest.h>

#include "orvex/chronometry/local_clock.h"

namespace {

using ORVEX::Time_format;
using Fraction = ORVEX::Time_fraction_cowl<double>;

TEST(Time_fraction_cowl, PartsOfTheTimeOfDay) {
  // Noon, with a date in the whole part. The time getters must not let that date through, which is
  // why get_date32 is expected to be 0.
  double variable = 2024100.5;
  const Fraction time(variable);
  EXPECT_EQ(time.get_hour(), 12);
  EXPECT_EQ(time.get_HHMMSS(), 120000);
  EXPECT_EQ(time.get_hour_minute_second(), 120000);
  EXPECT_EQ(time.get_minutes_after_midnight(), 720u);
  EXPECT_EQ(time.minutes_after_midnight(), 720u);
  EXPECT_EQ(time.get_hours_after_midnight(), 12u);
  EXPECT_EQ(time.get_centisecond(), 4'320'000u);
  EXPECT_EQ(time.get_millisecond(), 43'200'000u);
  EXPECT_EQ(time.get_time64(), 0.5);
  EXPECT_EQ(time.get_datetime64(), 0.5);
  EXPECT_EQ(time.get_date32(), 0);
  EXPECT_EQ(time.get_DOY(), 0);
}

TEST(Time_fraction_cowl, SettersKeepTheDate) {
  double variable = 2024100.5;
  Fraction time(variable);
  time.set_HMS(6, 30, 0);
  // 6:30:00 is 6 x 3600 + 30 x 60 = 23400 seconds.
  EXPECT_DOUBLE_EQ(variable, 2024100.0 + 23400.0 / 86400.0);
  EXPECT_EQ(time.get_HHMMSS(), 63000);
  variable = 2024100.5;
  time.set_HHMMSS(63000);
  EXPECT_DOUBLE_EQ(variable, 2024100.0 + 23400.0 / 86400.0);
  EXPECT_EQ(time.clear(), 0.0);
  EXPECT_EQ(variable, 2024100.0);

  double bare = 0.0;
  Fraction t(bare);
  // 1.5 seconds are 1500 of the 86,400,000 milliseconds in a day.
  EXPECT_DOUBLE_EQ(t.set_HMSm(0, 0, 1, 500), 1500.0 / 86'400'000.0);
  EXPECT_EQ(t.get_millisecond(), 1500u);
  EXPECT_DOUBLE_EQ(t.set_HMSc(0, 0, 1, 50), 150.0 / 8'640'000.0);
  EXPECT_EQ(t.get_centisecond(), 150u);
  t.set_S(86400);
  EXPECT_EQ(bare, 1.0) << "out-of-range seconds carry into the whole part";
  // The whole value is stored, but the answer is its fraction alone.
  EXPECT_EQ(t.set_datetime64(2024100.25), 0.25);
  EXPECT_EQ(bare, 2024100.25);
}

// Seconds of a date-time's fraction round to the nearest second: the fraction
// carries the float64 error of the date in the whole part.
TEST(Time_fraction_cowl, EverySecondOfADayReadsBackFromADateTime) {
  int wrong = 0;
  uint32_t first_wrong = 0;
  // Near 2024100 neighbouring float64 values lie 2^-32 of a day apart, about 20 microseconds. A
  // second can therefore be stored slightly low, and cutting off instead of rounding would read it
  // as the second before.
  for (uint32_t s = 0; s < 86400; ++s) {
    double variable = 2024100.0 + s / 86400.0;
    const Fraction time(variable);
    // Mismatches are counted and the first one kept, so a failure gives one message instead of up
    // to 86400.
    if (time.get_seconds_after_midnight() != s && wrong++ == 0) first_wrong = s;
  }
  EXPECT_EQ(wrong, 0) << "first wrong second " << first_wrong;
  double variable = 2024100.0 + 23400.0 / 86400.0;
  EXPECT_EQ(Fraction(variable).get_HHMMSS(), 63000);
  // Plain rounding would turn 86399.9 into 86400, which is 24:00:00; the last second of the day is
  // expected instead.
  variable = 2024100.0 + 86399.9 / 86400.0;
  EXPECT_EQ(Fraction(variable).get_HHMMSS(), 235959) << "never hour 24";
}

TEST(Time_fraction_cowl, IncrementsWrapAtMidnight) {
  double variable = 2024100.5;
  Fraction time(variable);
  EXPECT_EQ(time.inc_hour(3), 2024100.625);
  // .75 + .75 = 1.5: the fraction wraps to .5 and the date does not move.
  variable = 2024100.75;
  EXPECT_EQ(time.inc_hour(18), 2024100.5);
  // 23/24 has no exact binary form, yet the exact comparison demands a clean midnight, not a value
  // just below the next day.
  variable = 2024100.0 + 23.0 / 24.0;
  EXPECT_EQ(time.inc_hour(1), 2024100.0) << "23:00 plus one hour is midnight of the same date";
  variable = 2024100.0 + 23.0 / 24.0;
  EXPECT_EQ(time.inc_minute(60), 2024100.0);
  variable = 2024100.5;
  time.inc_second(90);
  EXPECT_EQ(time.get_HHMMSS(), 120130);
  // Three whole days drop out and one minute remains: 12:01:30 becomes 12:02:30.
  time.inc_minute(1440 * 3 + 1);
  EXPECT_EQ(time.get_HHMMSS(), 120230);
  EXPECT_EQ(time.get_date32(), 0);
  EXPECT_EQ(static_cast<int32_t>(variable), 2024100);
}

TEST(Time_fraction_cowl, TimesCompareByFractionAlone) {
  // The later date has the earlier time, so comparing the raw variables would give the opposite
  // result.
  double a = 2030001.25, b = 1990001.5;
  const Fraction early(a), late(b);
  EXPECT_TRUE(early < late);
  EXPECT_EQ(early.compare(late), -1);
  EXPECT_FALSE(early == late);
}

ORVEX::Local_clock_reading morning() { return {2024, 4, 9, 6, 30, 15}; }

TEST(Time_fraction_cowl, SetNowReadsTheLocalClock) {
  double variable = 2024100.0;
  Fraction time(variable);
  ORVEX::set_local_clock_source(morning);
  time.set_now();
  // The source is global; left in place, it would reach later tests that read the clock.
  ORVEX::set_local_clock_source(nullptr);
  EXPECT_EQ(time.get_HHMMSS(), 63015);
  EXPECT_EQ(static_cast<int32_t>(variable), 2024100);
}

TEST(Time_second_clad, HoldsWholeSeconds) {
  ORVEX::Time_second_clad six(6);
  EXPECT_EQ(six.get_seconds_after_midnight(), 21600u);
  EXPECT_EQ(six.get_time64(), 0.25);
  EXPECT_EQ(six.set_S(90000), 90000 / 86400.0) << "the count is stored unchanged";
  six.set_HMS(23, 59, 0);
  // 86340 + 120 = 86460, which leaves 60.
  EXPECT_EQ(six.inc_second(120), 60 / 86400.0) << "the count is kept modulo 86400";
  // 60 + 3660 = 3720 seconds, or 1:02:00; the 25 hours below then add just one.
  six.inc_minute(61);
  EXPECT_EQ(six.get_HHMMSS(), 10200);
  six.inc_hour(25);
  EXPECT_EQ(six.get_HHMMSS(), 20200);

  double variable = 2024100.0 + 23400.0 / 86400.0;
  const Fraction fraction(variable);
  // Any Time can be the source; here the count comes from the date-time's fraction, rounded to
  // 23400.
  const ORVEX::Time_second_clad copied(fraction);
  EXPECT_EQ(copied.get_HHMMSS(), 63000);
  ORVEX::Time_second_clad copy(copied);
  copy.inc_hour(1);
  EXPECT_EQ(copied.get_HHMMSS(), 63000) << "a copied clad owns its own count";
  EXPECT_EQ(copy.get_HHMMSS(), 73000);
  copy = copied;
  EXPECT_EQ(copy.get_HHMMSS(), 63000);
  copy.set_time64(0.5);
  EXPECT_EQ(copy.get_seconds_after_midnight(), 43200u);
  copy.set_datetime64(2024100.0 + 23400.0 / 86400.0);
  EXPECT_EQ(copy.get_seconds_after_midnight(), 23400u);
}

TEST(Time_second_cowl, ChangesTheWrappedCount) {
  uint32_t count = 0;
  ORVEX::Time_second_cowl time(count);
  time.set_HMS(1, 2, 3);
  // 3600 + 2 x 60 + 3 = 3723, written straight to the caller's variable.
  EXPECT_EQ(count, 3723u);
  std::string text;
  EXPECT_STREQ(time.append_to_string(text), "1:02:03");
}

std::string text_of(uint32_t seconds, const Time_format &format) {
  uint32_t count = seconds;
  std::string text;
  ORVEX::Time_second_cowl(count).append_to_string(text, nullptr, &format);
  return text;
}

TEST(Time_abstract, WritesHoursMinutesAndSeconds) {
  const uint32_t t = 9 * 3600 + 5 * 60 + 7;
  struct Case {
    Time_format format;
    const char *expected;
  };
  // Orderings 2, 4 and 10 still write all three parts. Only style 2 pads the hour: 1 and 3 do not,
  // so the style is compared as a two-bit value and not tested as a flag.
  const Case cases[] = {
      {{1, 0, ':'}, "9:05:07"}, {{1, 2, ':'}, "09:05:07"}, {{2, 2, '.'}, "09.05.07"}, {{1, 2, 0}, "090507"},
      {{4, 0, ':'}, "9:05:07"}, {{10, 1, ':'}, "9:05:07"}, {{0, 2, ':'}, ""},         {{1, 3, ':'}, "9:05:07"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(text_of(t, c.format), c.expected) << int{c.format.ordering} << " " << int{c.format.styles};
  EXPECT_EQ(text_of(23 * 3600 + 59 * 60 + 59, {1, 2, ':'}), "23:59:59");
}

TEST(Time_abstract, ReadsTimes) {
  struct Case {
    const char *text;
    Time_format format;
    int32_t expected_HHMMSS;
  };
  // Orderings 8 to 10 read one number as a count, so 90 minutes become 1:30:00. Ordering 3 takes
  // the first two numbers as minutes and seconds, turning 14:05:30 into 0:14:05. With a marker, 12
  // PM stays 12, 12 AM becomes 0 and 14 PM stays 14. Unreadable text and the unlisted ordering 11
  // give midnight.
  const Case cases[] = {
      {"14:05:30", {1, 0, ':'}, 140530},
      {"2022-07-11 14:05", {2, 0, ':'}, 140500},
      {"2022-07-11 14:05:09", {1, 0, ':'}, 140509},
      {"2022-07-11\t14:05:09", {1, 0, ':'}, 140509},
      {"140530", {1, 0, 0}, 140530},
      {"90", {9, 0, ':'}, 13000},
      {"3600", {10, 0, ':'}, 10000},
      {"2", {8, 0, ':'}, 20000},
      {"7:30:00", {1, 0, ':'}, 73000},
      {"7:30", {1, 0, ':'}, 73000},
      {"14:05:30", {3, 0, ':'}, 1405},  // minutes and seconds
      {"14:05:30", {4, 0, ':'}, 140000},
      {"14:05:30", {5, 0, ':'}, 1400},  // minutes alone
      {"45", {6, 0, ':'}, 45},          // seconds alone
      {"7:30", {7, 0, ':'}, 70030},     // hours and seconds
      {"14:05:30", {0, 0, ':'}, 0},
      {"14:05:30", {11, 0, ':'}, 0},
      {"nonsense", {1, 0, ':'}, 0},
      {"", {1, 0, ':'}, 0},
      {":30", {1, 0, ':'}, 0},
      {"2:30 PM", {2, 2, ':'}, 143000},
      {"2:30 pm", {2, 1, ':'}, 143000},
      {"12:30 PM", {2, 2, ':'}, 123000},
      {"12:30 AM", {2, 2, ':'}, 3000},
      {"2:30 PM", {2, 0, ':'}, 23000},  // styles 0: no twelve-hour reading
      {"14:30 PM", {2, 2, ':'}, 143000},
  };
  for (const Case &c : cases) {
    // A start other than midnight (3:25:45) proves that the cases expecting 0 really write it.
    uint32_t count = 12345;
    ORVEX::Time_second_cowl time(count);
    time.set_c_str(c.text, &c.format);
    EXPECT_EQ(time.get_HHMMSS(), c.expected_HHMMSS) << "'" << c.text << "' ordering " << int{c.format.ordering};
  }
  uint32_t count = 12345;
  ORVEX::Time_second_cowl time(count);
  EXPECT_EQ(time.set_c_str(nullptr), 0.0);
  EXPECT_EQ(time.set_string("12:00:00"), 0.5);
}

TEST(Time_abstract, OwnFormatAndDefault) {
  uint32_t count = 9 * 3600 + 5 * 60 + 7;
  ORVEX::Time_second_cowl time(count);
  const Time_format padded(1, 2, '.');
  // The time keeps a pointer to the format, so padded has to live as long as it is in use.
  time.set_format(&padded);
  EXPECT_EQ(time.as_string(), "09.05.07");
  // Reading uses the time's own format as well, here with '.' between the parts.
  time.set_c_str("10.11.12");
  EXPECT_EQ(time.get_HHMMSS(), 101112);
  // Null brings back the default format, with ':' and an unpadded hour.
  time.set_format(nullptr);
  EXPECT_EQ(time.as_string(), "10:11:12");
}

}  // namespace
