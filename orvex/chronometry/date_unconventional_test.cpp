/*
 * Checks the calendar dates against a table of day counts and against hand-written cases. Each
 * table row and each leap-year case goes through calendar_of first, so a name missing there fails
 * before any date is built. The last two tests look at the stored number, year times 1000 plus day
 * of year, after carrying and stepping.
 */
#include "orvex/chronometry/date_unconventional.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using ORVEX::Date_clad_32;
using ORVEX::Date_unconventional;

// Day counts made by an outside calendar library
// (testdata/make_calendar_day_counts.py).
TEST(Date_unconventional, DaysBetweenAgreeWithOutsideCalendarLibrary) {
  std::ifstream table(TESTDATA_DIR "/calendar_day_counts.txt");
  ASSERT_TRUE(table) << "missing " TESTDATA_DIR "/calendar_day_counts.txt";
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string calendar;
    int year1, day1, year2, day2;
    long days;
    // A malformed row ends the whole test here, and the line itself is printed as the message.
    ASSERT_TRUE(fields >> calendar >> year1 >> day1 >> year2 >> day2 >> days) << line;
    SCOPED_TRACE(line);
    const auto kind = Date_unconventional::calendar_of(calendar);
    ASSERT_TRUE(kind.has_value());
    const Date_unconventional first(Date_clad_32(static_cast<int16_t>(year1), static_cast<uint16_t>(day1)), *kind);
    const Date_clad_32 second(static_cast<int16_t>(year2), static_cast<uint16_t>(day2));
    // The table's counts carry a sign while days_between answers an unsigned distance, so the sign
    // is dropped. The inclusive count is one more.
    EXPECT_EQ(first.days_between(second, false), static_cast<uint32_t>(std::labs(days)));
    EXPECT_EQ(first.days_between(second, true), static_cast<uint32_t>(std::labs(days)) + 1);
    ++rows;
  }
  // Without a least number of rows, an empty or cut-off table would pass with nothing compared.
  EXPECT_GE(rows, 50);
}

TEST(Date_unconventional, LeapYearsAndYearLengthsByCalendar) {
  struct Case {
    const char *calendar;
    int16_t year;
    bool leap;
    uint16_t days;
  };
  const Case cases[] = {
      {"none", 2000, true, 366},       {"ISO8601", 1900, false, 365},  {"proleptic_gregorian", 2004, true, 366},
      {"gregorian", 2100, false, 365}, {"standard", 2001, false, 365}, {"noleap", 2000, false, 365},
      {"365_day", 2004, false, 365},   {"all_leap", 2001, true, 366},  {"366_day", 1900, true, 366},
      {"360_day", 2000, false, 360},   {"julian", 1900, true, 366},    {"julien", 2001, false, 365},
  };
  // Any date will do, since the year asked about is passed as an argument.
  const Date_clad_32 some_day(2010, 100);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.calendar << ' ' << c.year);
    const auto kind = Date_unconventional::calendar_of(c.calendar);
    ASSERT_TRUE(kind.has_value());
    const Date_unconventional date(some_day, *kind);
    EXPECT_EQ(date.is_leap_year_of(c.year), c.leap);
    EXPECT_EQ(date.days_in_year_of(c.year), c.days);
  }
  EXPECT_FALSE(Date_unconventional::calendar_of("Gregorian").has_value());
}

TEST(Date_unconventional, CarriesYearMonthAndDayOfTheOtherDate) {
  const Date_unconventional date(Date_clad_32(2001, 7, 1), Date_unconventional::calendar_360_day);
  // 1 July keeps its ordinary day of year even in the 360-day calendar: 181 days before it, plus
  // 1, give 182.
  EXPECT_EQ(date.get_date32(), 2001182);
  EXPECT_EQ(date.get_calendar(), Date_unconventional::calendar_360_day);
}

TEST(Date_unconventional, StepsDaysWithItsCalendarsYearLength) {
  Date_unconventional date(Date_clad_32(2000, 359), Date_unconventional::calendar_360_day);
  date.inc_day(2);
  // Day 359 steps to 360, the last of this calendar, and then to day 1 of 2001.
  EXPECT_EQ(date.get_date32(), 2001001);
  date.set_calendar(Date_unconventional::calendar_gregorian);
  date.set_date32(2000365);
  // Under the Gregorian calendar 2000 has 366 days, so the same object now steps past 365 without
  // changing year.
  date.inc_day(1);
  EXPECT_EQ(date.get_date32(), 2000366);
}

}  // namespace
