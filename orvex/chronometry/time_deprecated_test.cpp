/*
 * Pins the older time of day against a fixed local clock of 14:05:09. The fixture installs that
 * source before each test and removes it afterwards, because constructing an object reads the
 * clock. After the first test, the cases set their own time, so the clock value no longer matters
 * to them.
 */
#include "orvex/chronometry/time_deprecated.h"

#include <string>

#include <gtest/gtest.h>

#include "orvex/chronometry/local_clock.h"

namespace {

using ORVEX::Local_time;
using ORVEX::Time_format;

ORVEX::Local_clock_reading afternoon() { return {2015, 7, 1, 14, 5, 9}; }

class Time_deprecated : public testing::Test {
protected:
  void SetUp() override { ORVEX::set_local_clock_source(&afternoon); }
  void TearDown() override { ORVEX::set_local_clock_source(nullptr); }
};

TEST_F(Time_deprecated, StartsAtTheLocalClockTime) {
  const ORVEX::Time_deprecated time;
  EXPECT_EQ(time.get_seconds_after_midnight(), 14u * 3600 + 5 * 60 + 9);
  const Local_time sunrise;
  EXPECT_EQ(sunrise.get_seconds_after_midnight(), 14u * 3600 + 5 * 60 + 9);
}

TEST_F(Time_deprecated, TextFormKeepsAllThreeParts) {
  struct Case {
    Time_format format;
    uint32_t seconds;
    const char *text;
  };
  // Orderings 1 and 4 both write all three parts, and only ordering 0 writes nothing. Style 2 pads
  // the hour; a '\0' separator joins the digits, so 9:03:00 becomes 90300.
  const Case cases[] = {
      {{1, 0, ':'}, 9 * 3600 + 3 * 60, "9:03:00"},
      {{1, 0, '\0'}, 9 * 3600 + 3 * 60, "90300"},
      {{1, 2, ':'}, 7 * 3600 + 5 * 60 + 9, "07:05:09"},
      {{4, 0, ':'}, 7 * 3600 + 5 * 60 + 9, "7:05:09"},
      {{0, 0, ':'}, 7 * 3600, ""},
  };
  for (const Case &c : cases) {
    Local_time time;
    time.set_S(c.seconds);
    // The prefix shows that the text is appended, not assigned.
    std::string text = "at ";
    time.append_to_string(text, nullptr, &c.format);
    EXPECT_EQ(text, std::string("at ") + c.text);
  }
}

TEST_F(Time_deprecated, ParsesTimesAfterALeadingWord) {
  struct Case {
    const char *text;
    Time_format format;
    uint32_t seconds;
  };
  // The same "1:30 PM" gives 13:30 with style 1 and 1:30 with style 0, which ignores the marker.
  // Ordering 9 takes the number as a count of minutes: 90 x 60 = 5400.
  const Case cases[] = {
      {"2015-07-01 13:45:10", {1, 0, ':'}, 13 * 3600 + 45 * 60 + 10},
      {"1:30 PM", {2, 1, ':'}, 13 * 3600 + 30 * 60},
      {"1:30 PM", {2, 0, ':'}, 1 * 3600 + 30 * 60},
      {"0730", {2, 0, '\0'}, 7 * 3600 + 30 * 60},
      {"90", {9, 0, ':'}, 5400},
      {"30", {8, 0, ':'}, 108000},  // whole hours are not reduced to a day
      {"45", {10, 0, ':'}, 45},
      {"junk", {1, 0, ':'}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ORVEX::Time_deprecated time;
    const double fraction = time.set_c_str(c.text, &c.format);
    EXPECT_EQ(time.get_seconds_after_midnight(), c.seconds);
    // For the count 108000 the answer is 1.25, more than a whole day.
    EXPECT_DOUBLE_EQ(fraction, c.seconds / 86400.0);
  }
  ORVEX::Time_deprecated time;
  // A null text sets midnight instead of leaving the clock time.
  EXPECT_DOUBLE_EQ(time.set_c_str(nullptr), 0.0);
  EXPECT_EQ(time.get_seconds_after_midnight(), 0u);
  EXPECT_NEAR(time.set_c_str("2015-07-01 13:45:10", nullptr), 0.573032, 1e-6);
}

TEST_F(Time_deprecated, IncrementsWrapAtMidnightWithoutCarry) {
  ORVEX::Time_deprecated time;
  time.set_HMS(23, 0, 0);
  // 82800 + 90000 = 172800, exactly two days, so the count ends at 0.
  EXPECT_DOUBLE_EQ(time.inc_second(90000), 0.0);
  EXPECT_EQ(time.get_seconds_after_midnight(), 0u);
  time.inc_minute(90);
  EXPECT_EQ(time.get_seconds_after_midnight(), 5400u);
  time.inc_hour(25);
  EXPECT_EQ(time.get_seconds_after_midnight(), 5400u + 3600);
}

TEST_F(Time_deprecated, PartsAndCountsOfTheDay) {
  ORVEX::Time_deprecated time;
  time.set_S(13 * 3600 + 45 * 60 + 10);
  EXPECT_EQ(time.get_hour(), 13);
  EXPECT_EQ(time.get_minute(), 45);
  EXPECT_EQ(time.get_second(), 10);
  EXPECT_EQ(time.get_hours_after_midnight(), 13u);
  EXPECT_EQ(time.get_minutes_after_midnight(), 13u * 60 + 45);
  EXPECT_DOUBLE_EQ(time.get_time64(), (13 * 3600 + 45 * 60 + 10) / 86400.0);
  // The answer is the whole argument, date included, while only .75 x 86400 = 64800 is stored.
  EXPECT_DOUBLE_EQ(time.set_datetime64(2015182.75), 2015182.75);
  EXPECT_EQ(time.get_seconds_after_midnight(), 64800u);
}

}  // namespace
