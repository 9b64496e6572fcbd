/*
 * Checks dates, times and date-times as the phenology generation keeps them. Calendar results are
 * compared with Python's datetime, and the rest with worked values. The date tests come first, for
 * steps, overflow, texts and patterns, because a date-time does its calendar work through a date;
 * the time of day and the combined value follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/legacy_date.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_time.h"
#include "orvex/chronometry/testdata/time_text_cases.h"
#include "platform/os/testdata/run_program.h"

namespace {

using legacy::ORVEX::Date;
using legacy::ORVEX::Date_time_64;
using legacy::ORVEX::Time;

// Takes the common base class by reference, so that dates, times and date-times are turned into
// text through the same call.
std::string text_of(const legacy::ORVEX::Temporal_base &value) { return value.as_string(); }

// The sample days sit around the ends of January, February and the year, in common and leap years
// including the centuries 1900, 2000, 2100 and 2400. Day 366 of a common year falls into the next
// year and is skipped by the script.
TEST(Date, CalendarAgreesWithPythonDatetime) {
  // Per date: number, month, day of month, the next day's number and the days
  // from 1 January 1899, by the outside calendar.
  const std::string script =
      "import datetime\n"
      "base=datetime.date(1899,1,1)\n"
      "for y in (1899,1900,1999,2000,2001,2004,2008,2100,2400):\n"
      "  for j in (1,31,59,60,61,182,365,366):\n"
      "    try: d=datetime.date(y,1,1)+datetime.timedelta(j-1)\n"
      "    except OverflowError: continue\n"
      "    if d.year!=y: continue\n"
      "    n=d+datetime.timedelta(1)\n"
      "    print(y*1000+j, d.month, d.day, n.year*1000+n.timetuple().tm_yday, (d-base).days)\n";
  const auto python = test_support::run_program({"/usr/bin/python3", "-c", script});
  ASSERT_EQ(python.status, 0) << "these tests need /usr/bin/python3 (package python3)";
  std::istringstream rows(python.output);
  int32_t number, next, days;
  int month, day;
  int count = 0;
  // The base is the earliest date in the list, so the distance, which has no sign, can be compared
  // with Python's signed difference.
  const Date base(1899001);
  while (rows >> number >> month >> day >> next >> days) {
    Date date(number);
    int16_t y;
    uint8_t m, d;
    date.gregorian(y, m, d);
    EXPECT_EQ(m, month) << number;
    EXPECT_EQ(d, day) << number;
    EXPECT_EQ(date.days_between(base, false), days) << number;
    // set_YMD has to undo what gregorian gave, so a month table that is wrong in one direction
    // only shows up here.
    Date moved(number);
    moved.set_YMD(y, m, d);
    EXPECT_EQ(moved.get_date32(), number) << "set_YMD of " << number;
    // Stepping on and back covers the year's end as well: 1999365 goes to 2000001 and returns.
    date.inc();
    EXPECT_EQ(date.get_date32(), next) << number;
    date.dec();
    EXPECT_EQ(date.get_date32(), number) << number;
    ++count;
  }
  // Nine years by eight days are 72 rows, less day 366 of the five common years: 67. The bound
  // catches a script that printed too little.
  EXPECT_GT(count, 60);
}

TEST(Date, StepsAndPeriods) {
  // Year 0 divides by 400 and so counts 366 days, yet a date in it steps from day 365 straight to
  // day 1 of year 1.
  EXPECT_EQ(Date::days_in_year(0), 366);
  EXPECT_FALSE(Date::leap_year(1900));
  Date year_zero(365);
  year_zero.inc();
  EXPECT_EQ(year_zero.get_date32(), 1001);
  Date d(2009005);
  // Day 5 less 5 is day 0, which is the last day of the year before: day 366, as 2008 is a leap
  // year.
  d.dec_day(5);
  EXPECT_EQ(d.get_date32(), 2008366);
  Date november(2009319);  // 15 November
  november.inc_month(1);
  EXPECT_EQ(november.get_DOM(), 15);
  EXPECT_EQ(november.get_month(), 12);
  november.inc_month(1);
  EXPECT_EQ(november.get_date32(), 2010015);
  november.dec_month(2);
  EXPECT_EQ(november.get_date32(), 2009319);
  Date january(2009031);
  january.inc_month(1);
  EXPECT_EQ(january.get_date32(), 2009062);  // 31 February runs on to 3 March
  // From day 360 of the 366 in 2008 there are 6 days to the year's end and 5 more in 2009, so 11,
  // and 12 with both ends counted.
  EXPECT_EQ(Date(2008360).days_between(Date(2009005), false), 11);
  EXPECT_EQ(Date(2009005).days_between(Date(2008360), true), 12);
  // Bounds below 1000 have year 0 and recur each year, so only the day of year counts. Both ends
  // are excluded, as day 100 shows, and a period from 300 to 50 runs over New Year and holds day
  // 20.
  EXPECT_TRUE(Date(2003150).within_period(Date(100), Date(200)));
  EXPECT_FALSE(Date(2003100).within_period(Date(100), Date(200)));
  EXPECT_TRUE(Date(20).within_period(Date(300), Date(50)));
  // The cast selects the constructor for year and day of year; a plain -5 is an int and would be
  // taken as a date number, with 10 as the ordering.
  const Date negative(static_cast<int16_t>(-5), 10);
  EXPECT_EQ(negative.get_date32(), -5010);
  EXPECT_EQ(negative.get_year(), -5);
  EXPECT_EQ(negative.get_DOY(), 10);
  // The fraction of a date-time value is dropped, not rounded: .75 does not move to the next day.
  Date truncated;
  truncated.set_datetime64(2009064.75);
  EXPECT_EQ(truncated.get_date32(), 2009064);
}

TEST(Date, DaysPastTheYearStayInsideTheMonthTable) {
  // Day 400 of 2009: December, the days beyond its length counted on.
  Date past(2009400);
  // The eleven months before December hold 334 days in a common year, which leaves 66 as the day
  // of the month.
  EXPECT_EQ(past.get_month(), 12);
  EXPECT_EQ(past.get_DOM(), 400 - 334);
  EXPECT_EQ(text_of(past), "2009/12/66");
  // Months beyond 12 run on into the next year's months.
  Date month14;
  month14.set_YMD(2009, 14, 1);
  // The extra months count on as days of 2009: 365 for the year, 31 for January and 1 make day
  // 397, so the number is 2009397 and the year in it does not change.
  EXPECT_EQ(month14.get_date32(), 2009000 + 365 + 31 + 1);
  month14.set_YMD(2009, 255, 255);
  // The day of year has three digits in the date number, so it stops at 999 instead of spilling
  // into the year.
  EXPECT_EQ(month14.get_DOY(), 999);
}

TEST(Date, TextsAreWrittenAndReadByTheDatesOwnFormat) {
  struct Case {
    uint16_t ordering, styles;
    char separator;
    bool DOY;
    int32_t number;
    const char *written;  // null: not tested
    const char *read;     // null: the written text
    int32_t read_number;
  };
  // Some forms lose part of the date. A two-digit year reads back in the 1900s and a text without
  // a year as 1900, so those rows start from such dates to survive the round trip. Ordering 12
  // also reads a date number without its separator. Ordering 4 writes year, month and day but does
  // not read them back.
  const Case cases[] = {
      {83, 0x84, '/', false, 2009064, "2009/3/5", nullptr, 2009064},
      {83, 0x88, '-', false, 2009064, "2009-03-05", nullptr, 2009064},
      {83, 0x84, '/', true, 2009064, "2009/3/5(064)", nullptr, 2009064},
      {153, 0x44, ',', false, 2009064, "March 5, 2009", "march 5,2009", 2009064},
      {209, 0x28, ' ', false, 2009064, "05 Mar 2009", "05 mar 2009", 2009064},
      {83, 0x88, 0, false, 2009064, "20090305", nullptr, 2009064},
      {12, 0x84, '/', false, 2009064, "2009/64", nullptr, 2009064},
      {12, 0x84, '/', false, 2009064, nullptr, "2009064", 2009064},
      {12, 0x84, '/', false, 0, "Date omitted", "", 0},
      {209, 0x89, '/', false, 1909064, "05/03/09", nullptr, 1909064},
      {19, 0x89, '/', false, 1900064, "03/05", nullptr, 1900064},
      {12, 0x88, '/', false, 2008366, "2008/366", nullptr, 2008366},
      {4, 0x84, '/', false, 2009064, "2009/3/5", "2009/3/5", 0},
      {83, 0x84, '/', false, 2009064, nullptr, "garbage", 0},
  };
  for (const Case &c : cases) {
    Date date(c.number, c.ordering, c.styles, c.separator, c.DOY);
    if (c.written) {
      EXPECT_EQ(text_of(date), c.written) << c.ordering << " " << c.number;
    }
    // The object still holds the written date here; reading clears it first, so a text that can't
    // be read ends as 0.
    date.set_c_str(c.read ? c.read : c.written);
    EXPECT_EQ(date.get_date32(), c.read_number) << c.ordering << " " << (c.read ? c.read : c.written);
  }
}

TEST(Date, FormatPatterns) {
  struct Case {
    const char *pattern;
    bool accepted;
    uint16_t ordering, styles;
    char separator;
  };
  // In this build a pattern also sets the styles: doubled letters give padded numbers, "Mmm" a
  // short month name. A pattern with times only is refused, unlike in the importer's build, and
  // its other columns are not checked.
  const Case cases[] = {{"YYYY/MM/DD", true, 83, 0x88, '/'},
                        {"Mmm D YYYY", true, 153, 0x24, 0},
                        {"MM/DD", true, 19, 0x89, '/'},
                        {"HH:MM:SS", false, 0, 0, 0}};
  for (const Case &c : cases) {
    Date date;
    EXPECT_EQ(date.set_format_string(c.pattern), c.accepted) << c.pattern;
    if (!c.accepted) continue;
    EXPECT_EQ(date.ordering, c.ordering) << c.pattern;
    EXPECT_EQ(date.styles, c.styles) << c.pattern;
    EXPECT_EQ(date.separator, c.separator) << c.pattern;
  }
}

TEST(Time, TextsAndCounts) {
  Time t(0.0);
  // 45309 is 12 x 3600 + 35 x 60 + 9, and 12 x 60 + 35 gives the 755 whole minutes.
  t.set_seconds(45309);
  EXPECT_EQ(text_of(t), "12:35:09");
  EXPECT_EQ(t.get_hour_minute_second(), 123509);
  EXPECT_EQ(t.get_minutes_after_midnight(), 755u);
  EXPECT_EQ(t.get_hours_after_midnight(), 12u);
  // Only the fraction of a date-time value counts as time of day.
  t.set_datetime64(2009064.5);
  EXPECT_EQ(t.get_seconds_after_midnight(), 43200u);
  // A value that is no number, as a damaged file can hold, is midnight.
  for (const double damaged : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    t.set_datetime64(damaged);
    EXPECT_EQ(t.get_seconds_after_midnight(), 0u);
  }
  t.set_seconds(86399);
  // Returns the midnights passed and keeps the rest: 86399 + 172805 is 259204, which is 3 days and
  // 4 seconds.
  EXPECT_EQ(t.plus_seconds(86400 * 2 + 5), 3u);
  EXPECT_EQ(t.get_seconds_after_midnight(), 4u);

  test_support::expect_time_texts_read_by(legacy::phenology_rules, &test_support::Time_text_case::phenology);
  Time none(0.0);
  none.type = 0;
  EXPECT_EQ(text_of(none), "");
  Time padded(0.0);
  ASSERT_TRUE(padded.set_format_string("HH:MM"));
  EXPECT_EQ(padded.type, 2);
  padded.set_seconds(9 * 3600 + 5 * 60);
  EXPECT_EQ(text_of(padded), "09:05:00");
}

TEST(Date_time_64, CalendarCarriesAndTimeReaders) {
  Date_time_64 v(2001365.75);
  // 18:00 plus 6 hours is exactly one day, so the fraction returns to 0 and the date has to go
  // through the calendar, from day 365 to the next year.
  v.inc_hour(6);
  EXPECT_DOUBLE_EQ(v.get_datetime64(), 2002001.0);
  Date_time_64 w(2001365.75);
  w.inc_minute(720);
  EXPECT_DOUBLE_EQ(w.get_datetime64(), 2002001.25);
  Date_time_64 leap(2000059.5);
  leap.inc_second(86400);
  EXPECT_DOUBLE_EQ(leap.get_datetime64(), 2000060.5);
  Date_time_64 d(2001001.5);
  // Setting a date number replaces the whole value and so drops the time of day, whereas set_DOY
  // below keeps it.
  d.set_date32(2003100);
  EXPECT_DOUBLE_EQ(d.get_datetime64(), 2003100.0);
  Date_time_64 doy(2001001.5);
  doy.set_DOY(32);
  EXPECT_DOUBLE_EQ(doy.get_datetime64(), 2001032.5);
  Date_time_64 hms(2001001.0);
  hms.set_HHMMSS(130509);
  EXPECT_EQ(hms.get_HHMMSS(), 130509);
  EXPECT_EQ(hms.get_minutes_after_midnight(), 785);
  Date_time_64 over(2001001.0);
  // An hour of 25 is not cut down but adds a whole day and one hour.
  over.set_HMS(25, 0, 0);
  EXPECT_NEAR(over.get_datetime64(), 2001002.0 + 1.0 / 24, 1e-6);
  EXPECT_EQ(Date_time_64(2001001.5).temporal_compare(Date_time_64(2001001.5000001)), -1);
  // Only the date parts are counted: 5 days to the end of 2001 and 5 more, although the moments
  // themselves lie just 9.2 days apart.
  EXPECT_EQ(Date_time_64(2001360.9).days_between(Date_time_64(2002005.1), false), 10);
  EXPECT_EQ(Date_time_64(2001360.9).days_between(Date_time_64(2002005.1), true), 11);
}

TEST(Date_time_64, EveryWholeSecondReadsBackAsItWasSet) {
  // Beside a date of two million a whole second is often stored a hair
  // below itself; the readers round to the millisecond.
  Date_time_64 v(2001001.0);
  v.set_HMS(5, 0, 0);
  EXPECT_EQ(v.get_HHMMSS(), 50000);
  EXPECT_EQ(v.get_seconds_after_midnight(), 18000);
  // A step of 7 shares no factor with 60, so the seconds and minutes run through all their values
  // without testing each second of the day.
  for (uint32_t s = 0; s < 86400; s += 7) {
    v.set_S(s);
    ASSERT_EQ(v.get_seconds_after_midnight(), int32_t(s)) << s;
    // 3661 seconds, for example, are 1 x 10000 + 1 x 100 + 1 = 10101.
    ASSERT_EQ(v.get_HHMMSS(), int32_t(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60)) << s;
  }
}

TEST(Date_time_64, TextFormsAndReading) {
  EXPECT_EQ(text_of(Date_time_64(2001001.0)), "2001/1/1");
  // A remainder this small counts as midnight, so no time is written.
  EXPECT_EQ(text_of(Date_time_64(2001001.0 + 5e-10)), "2001/1/1");
  Date_time_64 noon(2009064.5);
  EXPECT_EQ(text_of(noon), "2009/3/5 12:00:00");
  noon.date_format.separator = '-';
  EXPECT_EQ(text_of(Date_time_64(noon)), "2009/3/5 12:00:00");  // a copy has the default formats
  Date_time_64 read(0.0);
  read.set_c_str("2009/3/5 12:30:00");
  EXPECT_EQ(read.get_date32(), 2009064);
  EXPECT_EQ(read.get_HHMMSS(), 123000);
}

}  // namespace
