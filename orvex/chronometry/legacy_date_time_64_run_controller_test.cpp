// The date-time of the run controller's and the report format editor's
// builds: the phenology generation's classes with their own rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/legacy_date.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_time.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/chronometry/testdata/time_text_cases.h"
#include "platform/os/testdata/run_program.h"

namespace {

using legacy::run_controller_rules;
using legacy::ORVEX::Date;
using legacy::ORVEX::Date_time;
using legacy::ORVEX::Date_time_64;
using legacy::ORVEX::Time;

// Passes the rules by name, because the constructor from a double falls back to phenology_rules,
// under which the Julian years and the kept formats checked below would differ.
Date_time_64 at(double value) { return Date_time_64(value, run_controller_rules); }

Date date_of(int32_t number) { return Date(number, 83, 0x84, '/', false, run_controller_rules); }

TEST(Date_time_64, NoonAndTheTimeOfDayReaders) {
  Date_time_64 noon = at(2001123.5);
  EXPECT_EQ(noon.get_year(), 2001);
  EXPECT_EQ(noon.get_DOY(), 123);
  EXPECT_EQ(noon.get_hour(), 12);
  EXPECT_EQ(noon.get_minute(), 0);
  EXPECT_EQ(noon.get_second(), 0);
  EXPECT_EQ(noon.get_HHMMSS(), 120000);
  EXPECT_DOUBLE_EQ(noon.get_time64(), 0.5);

  noon.set_HMS(18, 0, 0);
  EXPECT_EQ(noon.get_date32(), 2001123);
  EXPECT_DOUBLE_EQ(noon.get_time64(), 0.75);
  EXPECT_EQ(noon.get_minutes_after_midnight(), 1080);
  EXPECT_EQ(noon.get_seconds_after_midnight(), 64800);
  EXPECT_EQ(noon.get_HHMMSS(), 180000);

  Date_time_64 six = at(2001123.0);
  // The argument is read as digits HHMMSS, so 60000 is 06:00:00, a quarter of a day, and not 60000
  // seconds.
  six.set_HHMMSS(60000);
  EXPECT_DOUBLE_EQ(six.get_time64(), 0.25);

  // Stored a hair below itself beside a date of two million, 09:30:00 still
  // reads as 09:30:00 (the getters round before they truncate).
  Date_time_64 half_past = at(2001123.0);
  // 9.5/24 has no exact binary form, and near two million neighbouring doubles lie 2^-32 of a day
  // apart, about 20 microseconds. Rounding to whole milliseconds absorbs that; plain truncation
  // could give 34199 seconds.
  half_past.set_HMS(9, 30, 0);
  EXPECT_EQ(half_past.get_seconds_after_midnight(), 34200);
  EXPECT_EQ(half_past.get_HHMMSS(), 93000);
  EXPECT_EQ(half_past.get_centisecond(), 3420000);
  EXPECT_EQ(half_past.get_millisecond(), 34200000);
}

TEST(Date_time_64, StepsCrossYearEndsByTheLeapRule) {
  // 0.75 plus 30/24 is 2.0, so two whole days carry over: day 365 is the last of 2001, then come
  // 2002001 and 2002002.
  Date_time_64 evening = at(2001365.75);
  evening.inc_hour(30);
  EXPECT_DOUBLE_EQ(evening.get_datetime64(), 2002002.0);

  struct Case {
    int32_t from;
    int32_t after_inc;
  };
  // Day 365 is followed by 366 only in a leap year. 1000 and 1500 leap because they lie before
  // 1582 and divide by 4; 1700 and 1900 fall under the Gregorian century rule and do not, while
  // 1600 and 2000 divide by 400.
  const Case cases[] = {
      {2000365, 2000366}, {2000366, 2001001}, {1900365, 1901001}, {1500365, 1500366},
      {1582365, 1583001}, {1600365, 1600366}, {1700365, 1701001}, {1000365, 1000366},
  };
  for (const Case &c : cases) {
    Date_time_64 v = at(c.from);
    v.inc();
    EXPECT_EQ(v.get_date32(), c.after_inc) << c.from;
    v.dec();
    EXPECT_EQ(v.get_date32(), c.from) << c.from;
  }
  EXPECT_EQ(at(1500001).days_in_year(), 366);
  EXPECT_EQ(at(1900001).days_in_year(), 365);
  EXPECT_EQ(at(2000001).days_in_year(), 366);

  // Inclusive counting takes in both end days, so a day against itself gives 1.
  EXPECT_EQ(at(2001123.5).days_between(at(2001123.5), true), 1);
  EXPECT_EQ(at(2001123.5).days_between(at(2001123.5), false), 0);
  // Across 1500, a leap year of this build: 366 days.
  EXPECT_EQ(at(1500001).days_between(at(1501001), false), 366);
}

TEST(Date_time_64, LeapYearsAndDaysOfYearAgreeWithPythonFrom1582) {
  // Per year: whether it is a leap year, then for days of year 1, 59, 60,
  // 365 and 366 (where they exist) the month and day of month.
  const std::string script =
      "import calendar, datetime\n"
      "for y in range(1582, 2101):\n"
      "  row=[y, int(calendar.isleap(y))]\n"
      "  for j in (1,59,60,365,366):\n"
      "    d=datetime.date(y,1,1)+datetime.timedelta(j-1)\n"
      "    row += [d.month, d.day] if d.year==y else [0, 0]\n"
      "  print(*row)\n";
  // Python's dates follow the Gregorian rule for every year, so they can serve as the reference
  // only from 1582 on, where this build uses that rule as well.
  const auto python = test_support::run_program({"/usr/bin/python3", "-c", script});
  ASSERT_EQ(python.status, 0) << "this test needs /usr/bin/python3 (package python3)";
  std::istringstream rows(python.output);
  int year, leap;
  int count = 0;
  while (rows >> year >> leap) {
    ++count;
    const Date_time_64 first = at(year * 1000 + 1);
    EXPECT_EQ(first.days_in_year(), leap ? 366 : 365) << year;
    EXPECT_EQ(date_of(year * 1000 + 1).leap_year(), leap != 0) << year;
    for (const int day_of_year : {1, 59, 60, 365, 366}) {
      int month, day;
      // The pair is read before the skip, since a missing day 366 is still printed as 0 0;
      // skipping first would leave the stream out of step for the remaining rows.
      rows >> month >> day;
      if (month == 0) continue;
      const Date_time_64 value = at(year * 1000 + day_of_year);
      EXPECT_EQ(value.get_month(), month) << year << " " << day_of_year;
      EXPECT_EQ(value.get_DOM(), day) << year << " " << day_of_year;
      // The way back: starting from 0, set_YMD has to produce the whole date number, for example
      // 2000060 from 2000, 2, 29.
      Date_time_64 back = at(0);
      back.set_YMD(static_cast<int16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
      EXPECT_EQ(back.get_date32(), year * 1000 + day_of_year) << year << " " << day_of_year;
    }
  }
  // One row for each year from 1582 to 2100, 519 in all. Without this check empty or cut-off
  // output would pass, as the loop would just end early.
  EXPECT_EQ(count, 2101 - 1582);
}

TEST(Date_time_64, BeforeTheGregorianReformEveryFourthYearLeaps) {
  for (int year = 1; year < 1582; ++year) {
    const bool leap = year % 4 == 0;
    EXPECT_EQ(date_of(year * 1000 + 1).days_in_year(), leap ? 366 : 365) << year;
    // Day 60 is 29 February in a leap year and 1 March otherwise: 1500060 is in month 2, 1501060
    // in month 3.
    EXPECT_EQ(at(year * 1000 + 60).get_month(), leap ? 2 : 3) << year;
  }
  // The phenology build keeps the Gregorian rule for every year.
  EXPECT_EQ(Date(1500001).days_in_year(), 365);
}

TEST(Date, IsLastDayOfTheYear) {
  EXPECT_TRUE(date_of(2001365).is_last_DOY());
  EXPECT_TRUE(date_of(2000366).is_last_DOY());
  EXPECT_FALSE(date_of(2000365).is_last_DOY());
  EXPECT_TRUE(date_of(1500366).is_last_DOY());
}

TEST(Date_time_64, Texts) {
  struct Case {
    double value;
    uint16_t ordering, styles;
    char separator;
    const char *text;
  };
  // The ordering is read as octal digits, 1 year, 2 month, 3 day, 4 day of the year: 83 is 0123,
  // 153 is 0231, 209 is 0321 and 12 is 014. Orderings 0 and 7 write no date, yet the space and the
  // time still follow.
  const Case cases[] = {
      {2001123.25, 83, 0x84, '/', "2001/5/3 6:00:00"},
      {0.25, 83, 0x84, '/', "Date omitted 6:00:00"},
      {2001123.0, 153, 0x40, ',', "May 3, 2001 0:00:00"},
      {2001123.0, 209, 0x08, '-', "03-05-2001 0:00:00"},
      {2001123.0, 12, 0x08, '.', "2001.123 0:00:00"},
      {2001123.0, 0, 0x84, '/', " 0:00:00"},
      {2001123.0, 7, 0x84, '/', " 0:00:00"},
  };
  for (const Case &c : cases) {
    Date_time_64 v = at(c.value);
    v.date_format.ordering = c.ordering;
    v.date_format.styles = c.styles;
    v.date_format.separator = c.separator;
    std::string text = "old";
    EXPECT_EQ(v.text_str(text), c.text) << c.value << " ordering " << c.ordering;
    EXPECT_STREQ(v.c_str(), c.text);
    // A copy keeps the formats in this build.
    EXPECT_STREQ(Date_time_64(v).c_str(), c.text);
  }
}

TEST(Time, ReadingByTheRunControllersRules) {
  test_support::expect_time_texts_read_by(run_controller_rules, &test_support::Time_text_case::run_controller);
  Date_time_64 read = at(0);
  read.set_c_str("2001/5/3 6:15:00");
  EXPECT_EQ(read.get_date32(), 2001123);
  EXPECT_EQ(read.get_HHMMSS(), 61500);
  // The text holds no time separator, so the time becomes midnight and the 6:15 set before is
  // dropped; without time_needs_separator the first number, 2001, would be taken as the first time
  // field.
  read.set_c_str("2001/5/3");
  EXPECT_DOUBLE_EQ(read.get_datetime64(), 2001123.0);
}

TEST(Time, ReadingAndWritingByTheReportFormatEditorsRules) {
  test_support::expect_time_texts_read_by(legacy::report_format_editor_rules,
                                          &test_support::Time_text_case::report_format_editor);

  Time t(0.0);
  t.set_seconds(23 * 3600 + 30 * 60);
  // 23:30 plus one hour passes midnight: the return value is the one day carried, and 0:30, or
  // 1800 seconds, remains.
  EXPECT_EQ(t.plus_seconds(3600), 1u);
  EXPECT_EQ(t.get_seconds_after_midnight(), 1800u);
  t.set_HHMMSS(130507);
  EXPECT_EQ(t.get_hour_minute_second(), 130507);
  EXPECT_EQ(t.get_hours_after_midnight(), 13u);
  t.set_datetime64(2024123.75);
  EXPECT_STREQ(t.c_str(), "18:00:00");
  t.set_seconds(9 * 3600 + 5 * 60 + 3);
  EXPECT_STREQ(t.c_str(), "9:05:03");
  t.hour_style = 2;
  EXPECT_STREQ(t.c_str(), "09:05:03");
  ASSERT_TRUE(t.set_format_string("H.MM"));
  EXPECT_EQ(t.type, 2);
  EXPECT_EQ(t.separator, '.');
  EXPECT_EQ(t.hour_style, 2);

  const auto &vocabulary = legacy::ORVEX::date_vocabulary();
  EXPECT_STREQ(vocabulary.month_abbreviations[1], "Jan");
  EXPECT_STREQ(vocabulary.month_names[12], "December");
  EXPECT_STREQ(vocabulary.weekday_names[0], "Sunday");
  EXPECT_STREQ(vocabulary.weekday_names[6], "Saturday");
  EXPECT_STREQ(vocabulary.labels[3], "Day of the year");
  EXPECT_STREQ(vocabulary.labels[7], "Date");
}

TEST(Date_time_64, TheInterfaceAnswersAsTheClass) {
  Date_time_64 own = at(2001123.5);
  Date_time_64 held = at(2001123.5);
  // Both values take the same steps, one through the interface and one directly. The calls change
  // the value they run on, so the pairs must stay matched: a step run on one alone would upset the
  // comparisons after it.
  Date_time &through = held;
  EXPECT_EQ(through.get_year(), own.get_year());
  EXPECT_EQ(through.get_HHMMSS(), own.get_HHMMSS());
  EXPECT_DOUBLE_EQ(through.inc_month(13), own.inc_month(13));
  EXPECT_DOUBLE_EQ(through.dec_day(400), own.dec_day(400));
  EXPECT_DOUBLE_EQ(through.inc_year(3), own.inc_year(3));
  EXPECT_DOUBLE_EQ(through.set_HMSm(7, 8, 9, 250), own.set_HMSm(7, 8, 9, 250));
  EXPECT_EQ(through.get_millisecond(), own.get_millisecond());
  EXPECT_DOUBLE_EQ(through.inc_second(86399), own.inc_second(86399));
  EXPECT_DOUBLE_EQ(through.set_c_str("1999/12/31 23:59:59"), own.set_c_str("1999/12/31 23:59:59"));
  EXPECT_EQ(through.days_between(own, true), 1);
  EXPECT_DOUBLE_EQ(through.get_datetime64(), own.get_datetime64());
}

TEST(Date_time_64, MadeNowHoldsTheLocalClock) {
  ::ORVEX::set_local_clock_source([] {
    // 1 March of a leap year is day 31 + 29 + 1 = 61, hence 2024061 below.
    return ::ORVEX::Local_clock_reading{.year = 2024, .month = 3, .day = 1, .hour = 7, .minute = 8, .second = 9};
  });
  // Must be built while the fixed reading is installed; the checks after the reset then see what
  // the constructor stored.
  const Date_time_64 now(run_controller_rules);
  ::ORVEX::set_local_clock_source(nullptr);
  EXPECT_EQ(now.get_date32(), 2024061);
  EXPECT_EQ(now.get_HHMMSS(), 70809);
}

}  // namespace
