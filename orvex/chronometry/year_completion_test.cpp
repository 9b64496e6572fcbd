/*
 * Checks two-digit year completion on plain numbers, on a date and on a date-time, and how a
 * Time_format built from a text recognises a time pattern. The table of years sends the same case
 * through the number function and the date overload, so the two cannot drift apart unnoticed.
 */
#include "orvex/chronometry/year_completion.h"

#include <gtest/gtest.h>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/chronometry/time_format.h"

using ORVEX::complete_two_digit_year;

TEST(Time_format, FromTextWithoutTimeLettersHasNoOrdering) {
  for (const char *text : {"", "YYYY-MM-DD", "abc"}) {
    const ORVEX::Time_format format(text);
    EXPECT_EQ(format.ordering, ORVEX::Time_format::no_time) << text;
  }
  const ORVEX::Time_format empty("");
  EXPECT_EQ(empty.styles, 0);
  EXPECT_EQ(empty.separator, 0);
}

TEST(Time_format, FromTextReadsThePattern) {
  const ORVEX::Time_format format("HH:MM:SS");
  EXPECT_EQ(format.ordering, ORVEX::Time_format::hours_minutes_seconds);
  EXPECT_EQ(format.separator, ':');
  EXPECT_EQ(ORVEX::Time_format("HH:MM").ordering, ORVEX::Time_format::hours_minutes);
}

TEST(complete_two_digit_year, CompletesOnlyYearsOfTwoDigits) {
  struct Case {
    int16_t year;
    int16_t offset;
    int16_t expected;
    bool completed;
  };
  // Year 0 counts as two digits, so 0 with offset 2000 gives 2000, while 100 is the first year
  // left alone. Offset 0 turns completion off: 95 stays 95 and the date overload answers false.
  const Case cases[] = {
      {95, 1900, 1995, true},  {5, 2000, 2005, true},     {0, 2000, 2000, true},
      {99, 1900, 1999, true},  {1995, 1900, 1995, false}, {2005, 1900, 2005, false},  // four digits stay
      {100, 1900, 100, false}, {95, 0, 95, false},        {2005, 0, 2005, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ORVEX::completed_two_digit_year(c.year, c.offset), c.expected) << c.year << " + " << c.offset;
    ORVEX::Date_clad_32 date(c.year, uint16_t{32});
    EXPECT_EQ(complete_two_digit_year(date, c.offset), c.completed) << c.year << " + " << c.offset;
    EXPECT_EQ(date.get_year(), c.expected) << c.year << " + " << c.offset;
    EXPECT_EQ(date.get_DOY(), 32) << c.year << " + " << c.offset;
  }
}

TEST(complete_two_digit_year, DateTimeKeepsDayOfYearAndTimeOfDay) {
  // The whole part is year times 1000 plus day of year; the fraction is the share of the day, 750
  // of 1440 minutes.
  double value = 95032.0 + (12.0 * 60 + 30) / (24.0 * 60);  // year 95, day 32, 12:30
  ORVEX::Date_time_cowl_64 date_time(value);
  EXPECT_TRUE(complete_two_digit_year(date_time, 1900));
  EXPECT_EQ(date_time.get_year(), 1995);
  EXPECT_EQ(date_time.get_DOY(), 32);
  EXPECT_EQ(date_time.get_hour(), 12);
  EXPECT_EQ(date_time.get_minute(), 30);
}
