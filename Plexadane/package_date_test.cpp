/*
 * Checks the package's dates, times and date-times against worked values. Tables of cases cover
 * writing and reading by format, where a refused date text must give code 0. The other tests step
 * single values over month, year and day boundaries, so within those tests each expectation builds
 * on the calls before it.
 */
#include "Plexadane/package_date.h"

#include <gtest/gtest.h>

namespace Plexadane {
namespace {

// March 7 is day 31 + 28 + 7 = 66 of 2005, so the code is 2005 x 1000 + 66.
constexpr std::int32_t march_7_2005 = 2005066;

TEST(Package_date, WritesItsOwnFormat) {
  // The octal digits of the ordering name the parts: 1 year, 2 month, 3 day, 4 day of year. So 83
  // is 123, 153 is 231, 209 is 321 and 12 is 014, while 7 holds a digit that names no part.
  struct Case {
    std::uint16_t ordering, style;
    char separator;
    bool show_DOY;
    const char *text;
  } cases[] = {
      {83, 0x44, ' ', true, "2005 March 7(066)"},
      {153, 0x20, ',', false, "Mar 7, 2005"},
      {209, 0x08, '/', false, "07/03/2005"},
      {83, 0x84, '/', false, "2005/3/7"},
      {12, 0x08, '-', false, "2005-066"},
      {83, 0x01, '/', false, "05/3/7"},
      {0, 0x84, '/', false, ""},
      {7, 0x84, '/', false, ""},  // no ordering the package knows
  };
  for (const Case &c : cases)
    EXPECT_EQ(Date(march_7_2005, c.ordering, c.style, c.separator, c.show_DOY).text_str(), c.text) << c.ordering;
  EXPECT_EQ(Date(0, 153, 0x20, ',', false).text_str(), "Date omitted");
}

TEST(Package_date, ReadsByItsOwnFormat) {
  struct Case {
    std::uint16_t ordering, style;
    char separator;
    const char *text;
    std::int32_t code;
  } cases[] = {
      {83, 0x84, '/', "2005/3/7", march_7_2005},
      {209, 0x88, '/', "07/03/2005", march_7_2005},
      {153, 0x20, ',', "Mar 7, 2005", march_7_2005},
      {153, 0x40, ' ', "march 7 2005", march_7_2005},  // a month word without 0x80, case ignored
      {153, 0x40, ' ', "SEP 1 2005", 2005244},         // "sep" is September in any case
      {83, 0x81, '/', "05/3/7", 1905066},              // two-digit years count from 1900
      {12, 0x84, '/', "2005066", march_7_2005},        // a plain number is the code
      {12, 0x04, '/', "2005/66", 0},                   // days of year only as numbers
      {12, 0x80, '/', "2005/66", march_7_2005},
      {33, 0x80, '-', "66-2005", march_7_2005},
      {1, 0x80, '/', "2005", 0},  // the year alone is never read
      {0, 0x80, '/', "2005/3/7", 0},
      {83, 0x84, '/', "2005/Foo/7", 0},
      {83, 0x84, '/', "40000/3/7", 0},  // a year no date holds is no date
      {83, 0x81, '/', "99999999999/3/7", 0},
  };
  for (const Case &c : cases) {
    // The start date is not 0, so a row that expects 0 also proves that the old date was cleared.
    Date date(1999001, c.ordering, c.style, c.separator, false);
    date.set_c_str(c.text);
    EXPECT_EQ(date.code(), c.code) << c.text;
  }
  Date date(1999001);
  date.set_c_str(static_cast<const char *>(nullptr));
  EXPECT_EQ(date.code(), 0);
}

TEST(Package_date, CountsDaysByTheLibraryCalendar) {
  Date date;
  date.set_YMD(-44, 3, 15);
  // March 15 is day 31 + 29 + 15 = 75 here, because year -44 counts as a leap year. The whole code
  // is negated, not only the year.
  EXPECT_EQ(date.code(), -44075);
  date.set_YD(-1, 100);
  EXPECT_EQ(date.code(), -1100);
  EXPECT_EQ(date.get_year(), -1);
  EXPECT_EQ(date.get_DOY(), 100);

  EXPECT_EQ(Date(std::int16_t(-1), 100).code(), -1100);
  EXPECT_EQ(Date(std::int16_t(2005), 66).code(), march_7_2005);
  Date end_of_year(2005365);
  end_of_year.inc();
  EXPECT_EQ(end_of_year.code(), 2006001);
  Date after_leap(2005001);
  after_leap.dec();
  EXPECT_EQ(after_leap.code(), 2004366);
  Date near_end(2004364);
  near_end.inc_day(3);
  // From day 364 of the leap year 2004 the three steps are 365, 366 and day 1 of 2005.
  EXPECT_EQ(near_end.code(), 2005001);
  Date early(2005002);
  early.dec_day(2);
  EXPECT_EQ(early.code(), 2004366);

  // Five days remain after day 360 of 2005 and ten follow in 2006, which makes 15. The flag true
  // adds one day.
  EXPECT_EQ(Date(2005360).days_between(Date(2006010), false), 15u);
  EXPECT_EQ(Date(2005360).days_between(Date(2006010), true), 16u);
  // The Julian calendar is not mixed in before 1582: leap years and year
  // lengths agree.
  Date julian(1500001);
  // The year 1500 divides by 100 but not by 400, so the Gregorian rule gives it 365 days; the
  // Julian rule would give 366.
  EXPECT_FALSE(julian.leap_year());
  EXPECT_EQ(julian.days_in_year(), 365);
}

TEST(Package_date, MonthsAndYearsKeepTheDay) {
  Date date(2005066);
  // Ten months after March 2005 is January 2006, and thirteen months back from there is December
  // 2004. The day of the month stays 7 throughout.
  date.inc_month(10);
  EXPECT_EQ(date.get_year(), 2006);
  EXPECT_EQ(date.get_month(), 1);
  EXPECT_EQ(date.get_DOM(), 7);
  date.dec_month(13);
  EXPECT_EQ(date.get_year(), 2004);
  EXPECT_EQ(date.get_month(), 12);
  EXPECT_EQ(date.get_DOM(), 7);
  date.inc_year(2);
  EXPECT_EQ(date.get_year(), 2006);
}

TEST(Package_date, RecurringPeriodsAndRelativeDates) {
  // The start, 300, is later than the end, 60, so days 330 and 10 lie inside. Days 300 and 60
  // themselves lie outside because the comparison is strict.
  const Date start(300), end(60);  // year 0: every year, over the year's end
  EXPECT_TRUE(Date(2005010).within_period(start, end));
  EXPECT_TRUE(Date(2005330).within_period(start, end));
  EXPECT_FALSE(Date(2005300).within_period(start, end));
  EXPECT_FALSE(Date(2005060).within_period(start, end));
  EXPECT_TRUE(Date(2005066).within_period(Date(2005001), Date(2005100)));

  Date date(2005066);
  EXPECT_FALSE(date.is_relative());
  EXPECT_TRUE(date.set_relative(true));
  EXPECT_TRUE(date.set_relative(true));  // setting twice keeps it set
  EXPECT_FALSE(date.set_relative(false));
  EXPECT_EQ(date.compare_date(Date(2005067)), -1);
  EXPECT_EQ(date.compare_date(Date(2005066)), 0);
}

TEST(Package_time, ReadsAndWritesItsFormat) {
  struct Case {
    std::uint8_t ordering, style;
    const char *text;
    std::uint32_t seconds;
  } cases[] = {
      {1, 0, "1:30:00 PM", 48600}, {1, 0, "1:30:00 pm", 5400},    // lower case only with a nonzero style
      {1, 1, "1:30:00 pm", 48600}, {1, 0, "12:15:00 PM", 44100},  // noon stays noon
      {2, 0, "6:05", 21900},       {8, 0, "5", 18000},           {10, 0, "90", 90}, {0, 0, "6:05:00", 0},
  };
  for (const Case &c : cases) {
    // Starting at one second past midnight shows that the row expecting 0 was really set to 0 and
    // not just left alone.
    Time time(1u);
    time.type = c.ordering;
    time.hour_style = c.style;
    time.set_c_str(c.text);
    EXPECT_EQ(time.get_seconds_after_midnight(), c.seconds) << c.text;
  }
  Time time(0u);
  EXPECT_EQ(time.set_HMS(6, 5, 4), 21904u);
  EXPECT_EQ(time.get_hour(), 6u);
  EXPECT_EQ(time.get_minute(), 5u);
  EXPECT_EQ(time.get_second(), 4u);
  EXPECT_EQ(time.text_str(), "6:05:04");
  time.hour_style = 2;
  EXPECT_EQ(time.text_str(), "06:05:04");
  // 6:05:04 plus 20 hours is 26:05:04: one day is returned as the carry and 2:05:04 stays in the
  // value.
  EXPECT_EQ(time.plus_hours(20), 1u);  // one whole day carried
  EXPECT_EQ(time.get_hour(), 2u);
}

TEST(Package_date_time, DateOperationsKeepTheTimeOfDay) {
  Date_time_64 value(2005066.0);
  value.set_HMS(6, 0, 0);
  // Six hours are a quarter of a day, and the date code in front of the fraction is unchanged.
  EXPECT_DOUBLE_EQ(value.get_datetime64(), 2005066.25);
  value.set_time64(0);
  // Thirty hours from midnight are one day and a quarter. The fraction is compared with a
  // tolerance because it shares a double with the seven digits of the date code.
  value.inc_hour(30);
  EXPECT_EQ(value.get_date32(), 2005067);
  EXPECT_NEAR(value.get_time64(), 0.25, 1e-9);
  value.inc_month(1);
  EXPECT_EQ(value.get_month(), 4);
  EXPECT_EQ(value.get_DOM(), 8);
  EXPECT_NEAR(value.get_time64(), 0.25, 1e-9);
  EXPECT_EQ(value.get_hour(), 6);
  // The time is packed as decimal digits, 6 x 10000 for six o'clock.
  EXPECT_EQ(value.get_HHMMSS(), 60000);
  value.set_datetime64(2005066.0);
  EXPECT_EQ(value.text_str(), "2005/3/7 0:00:00");  // the time also at midnight
  value.set_datetime64(2005066.5);
  value.date_format.ordering = 209;
  EXPECT_EQ(value.text_str(), "7/3/2005 12:00:00");

  Date_time_64 read;
  // Bit 0x80 makes the parser read the month as a number; without it the 3 would be looked up as a
  // word.
  read.date_format.styles = 0x80;
  read.set_c_str("2005/3/7 18:30:00");
  EXPECT_EQ(read.get_date32(), march_7_2005);
  EXPECT_EQ(read.get_hour(), 18);
  EXPECT_EQ(read.get_minute(), 30);

  Date_time_64 worded;
  worded.date_format.ordering = 153;
  worded.date_format.styles = 0x40;
  worded.date_format.separator = ' ';
  // The date parts are parted by blanks and the time follows after one more blank. September 1 is
  // day 243 + 1 = 244.
  worded.set_c_str("sep 1 2005 6:15:00");
  EXPECT_EQ(worded.get_date32(), 2005244);
  EXPECT_EQ(worded.get_HHMMSS(), 61500);

  Date_time_64 day_and_time;
  Time six(21600u);
  day_and_time.set_DT(Date(march_7_2005), six);
  EXPECT_DOUBLE_EQ(day_and_time.get_datetime64(), 2005066.25);
}

}  // namespace
}  // namespace Plexadane
