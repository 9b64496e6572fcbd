// The dates and times of the legacy import and export tools: the climate
// file tool's build (enumerated orderings) and the vendor importer's build
// (base-8 orderings with pattern formats).

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/legacy_date.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_time.h"
#include "platform/os/testdata/run_program.h"

namespace {

using legacy::climate_file_tool_rules;
using legacy::Temporal_rules;
using legacy::vendor_importer_rules;
using legacy::ORVEX::Date;
using legacy::ORVEX::Date_time_64;
using legacy::ORVEX::Time;

// Ordering 1 is year, month, day in the climate tool's enumeration but the bare year in the
// importer's base-8 digits. Arithmetic does not look at it; a test that reads or writes text with
// the importer's rules has to pass its own ordering.
Date dated(int32_t number, const Temporal_rules &rules, uint16_t ordering = 1, uint16_t styles = 132,
           char separator = '/') {
  return Date(number, ordering, styles, separator, false, rules);
}

// Python's calendar applies the Gregorian rule to every year, while the member leap_year follows
// the Julian rule up to 1581 in these builds, so the range starts at 1582. The script turns
// isoweekday (Monday 1 to Sunday 7) into Sunday 1 to Saturday 7: Sunday gives 7 % 7 + 1 = 1,
// Saturday 6 % 7 + 1 = 7.
TEST(Date, LegacyToolsWeekdaysAndLeapYearsAgreeWithPythonDatetime) {
  // Per year: leap year, weekday (1 Sunday .. 7 Saturday) of 1 January,
  // 1 March and 31 December.
  const std::string script =
      "import calendar, datetime\n"
      "w=lambda d: d.isoweekday()%7+1\n"
      "for y in range(1582, 2101):\n"
      "  print(y, int(calendar.isleap(y)), w(datetime.date(y,1,1)), w(datetime.date(y,3,1)),"
      " w(datetime.date(y,12,31)))\n";
  const auto python = test_support::run_program({"/usr/bin/python3", "-c", script});
  // Stops here when the script did not run, as there would be no rows to compare.
  ASSERT_EQ(python.status, 0) << "this test needs /usr/bin/python3 (package python3)";
  for (const Temporal_rules *rules : {&climate_file_tool_rules, &vendor_importer_rules}) {
    // A fresh stream for each rule set, because the loop below reads it to its end.
    std::istringstream rows(python.output);
    int year, leap, january, march, december, count = 0;
    while (rows >> year >> leap >> january >> march >> december) {
      const auto y = static_cast<int16_t>(year);
      Date first = dated(year * 1000 + 1, *rules);
      EXPECT_EQ(Date::leap_year(y), leap != 0) << year;
      EXPECT_EQ(first.leap_year(), leap != 0) << year;
      EXPECT_EQ(first.days_in_year(), leap ? 366 : 365) << year;
      EXPECT_EQ(first.day_of_week(), january) << year;
      // The copy carries the rules along, so set_YMD works by the build under test. 1 March is day
      // 60 in a common year and 61 in a leap year, which makes its weekday a check on February's
      // length.
      Date in_march = first;
      in_march.set_YMD(y, 3, 1);
      EXPECT_EQ(in_march.day_of_week(), march) << year;
      EXPECT_EQ(dated(year * 1000 + (leap ? 366 : 365), *rules).day_of_week(), december) << year;
      ++count;
    }
    // The loop ends quietly at the first row it can't parse, so the 519 years are counted to catch
    // short output.
    EXPECT_EQ(count, 2100 - 1582 + 1);
  }
}

// 1500 divides by 100 but not by 400: a leap year by the Julian rule and a common year by the
// Gregorian one. The two rules therefore give different answers for it, which shows which function
// uses which.
TEST(Date, LegacyToolsKeepTheJulianRuleToTheMemberLeapYear) {
  for (const Temporal_rules *rules : {&climate_file_tool_rules, &vendor_importer_rules}) {
    const Date year_1500 = dated(1500001, *rules);
    EXPECT_FALSE(Date::leap_year(int16_t{1500}));
    EXPECT_TRUE(year_1500.leap_year());
    // Days of years and months follow the function, not the member.
    EXPECT_EQ(year_1500.days_in_year(), 365);
    EXPECT_EQ(Date::days_in_month(1500, 2, *rules), 28);
    // 1 January 2000 was a Saturday and the day before it a Friday, so the weekday must run on
    // correctly over the turn of the year.
    EXPECT_EQ(dated(2000001, *rules).day_of_week(), 7);
    EXPECT_EQ(dated(1999365, *rules).day_of_week(), 6);
  }
}

TEST(Date, ClimateFileToolWritesItsEnumeratedOrderings) {
  struct Case {
    int32_t number;
    uint16_t ordering, styles;
    char separator;
    bool DOY_indicator;
    const char *text;
  };
  // Day 71 of 2005 is 31 + 28 + 12, hence 12 March in every dated row. Style 136 pads with zeros,
  // 0x90 with a blank, and 132 not at all; 0x20 gives a short month name and 0x41 the full name
  // with a two-digit year. Orderings 0 and 11 write nothing, and an omitted date gets its words
  // only under an ordering that writes something.
  const std::vector<Case> cases{
      {2005071, 1, 136, 0, false, "20050312"},
      {2005071, 1, 132, '/', false, "2005/3/12"},
      {2005071, 2, 136, '-', false, "2005-12-03"},
      {2005071, 3, 136, '/', false, "03/2005/12"},
      {2005071, 4, 0x20, ',', false, "Mar 12, 2005"},
      {2005071, 5, 132, '.', false, "12.2005.3"},
      {2005071, 6, 0x41, ' ', false, "12 March 05"},
      {2005071, 7, 0x88, '/', false, "03/12"},
      {2005071, 8, 0x90, '/', false, "12/ 3"},
      {2005071, 9, 0x88, 0, false, "2005071"},
      {2005071, 10, 0x82, '/', false, "71/'05"},
      {2005071, 12, 132, '/', true, "2005(071)"},
      {2005071, 11, 132, '/', false, ""},
      {2005071, 0, 132, '/', false, ""},
      {0, 0, 132, '/', false, ""},
      {0, 1, 132, '/', false, "Date omitted"},
  };
  for (const Case &c : cases) {
    const Date date(c.number, c.ordering, c.styles, c.separator, c.DOY_indicator, climate_file_tool_rules);
    EXPECT_EQ(date.as_string(), c.text) << "ordering " << c.ordering << " styles " << c.styles;
  }
}

TEST(Date, LegacyToolsReadDateTexts) {
  struct Case {
    const Temporal_rules *rules;
    uint16_t ordering, styles;
    char separator;
    const char *text;
    int32_t number;
  };
  // Short years are completed on reading: "05" under 0x81 becomes 1905 and "005" under 0x82
  // becomes 1005. Month names match in any case, as "sep" and "MARCH" show. Ordering 0 takes the
  // text as a plain date number, so "2005-071" with its dash gives 0. The importer's codes are
  // base-8 digits: 209 is 3 x 64 + 2 x 8 + 1, thus day, month, year, and 153 is 2 x 64 + 3 x 8 +
  // 1, thus month, day, year.
  const std::vector<Case> cases{
      {&climate_file_tool_rules, 1, 136, 0, "20050312", 2005071},
      {&climate_file_tool_rules, 1, 132, '/', "2005/3/12", 2005071},
      {&climate_file_tool_rules, 6, 0x81, '/', "12/3/05", 1905071},
      {&climate_file_tool_rules, 1, 0x82, '-', "005-3-12", 1005071},
      {&climate_file_tool_rules, 4, 0x20, ',', "sep 5, 2005", 2005248},
      {&climate_file_tool_rules, 4, 0x00, ' ', "MARCH 12 2005", 2005071},
      {&climate_file_tool_rules, 9, 0x88, '/', "2005071", 2005071},
      {&climate_file_tool_rules, 0, 0, 0, "2005071", 2005071},
      {&climate_file_tool_rules, 0, 0, 0, "2005-071", 0},
      {&climate_file_tool_rules, 1, 136, 0, "no date", 0},
      {&vendor_importer_rules, 83, 136, '-', "2005-03-12", 2005071},
      {&vendor_importer_rules, 209, 132, '/', "12/3/2005", 2005071},
      {&vendor_importer_rules, 12, 0, 0, "2005071", 2005071},
      {&vendor_importer_rules, 0, 0, 0, "2005071", 2005071},
      {&vendor_importer_rules, 153, 0x20, ',', "Dec 31, 1999", 1999365},
  };
  for (const Case &c : cases) {
    // Starts from a real date, so that a 0 afterwards proves the text reader cleared it.
    Date date(1999001, c.ordering, c.styles, c.separator, false, *c.rules);
    date.set_c_str(c.text);
    EXPECT_EQ(date.get_date32(), c.number) << c.text;
  }
  // A null text clears the date just as an unreadable one does.
  Date untouched(2005071, 1, 136, 0, false, climate_file_tool_rules);
  untouched.set_c_str(nullptr);
  EXPECT_EQ(untouched.get_date32(), 0);
}

TEST(Date_format, VendorImporterPatternsSetOnlyOrderingAndSeparator) {
  struct Case {
    const char *pattern;
    uint16_t ordering;
    char separator;
  };
  // Each ordering follows from the pattern's order in base-8 digits: "YYYYDDD" is year 1 then day
  // of year 4, 1 x 8 + 4 = 12, and "DDD.YYYY" is 4 x 8 + 1 = 33. A pattern with times only is
  // accepted here and leaves ordering 0.
  const std::vector<Case> cases{
      {"YYYY-MM-DD", 83, '-'}, {"DD/MM/YYYY", 209, '/'},         {"MM/DD/YYYY", 153, '/'}, {"YYYYDDD", 12, 0},
      {"DDD.YYYY", 33, 0},     {"YYYY-MM-DD HH:MM:SS", 83, '-'}, {"HH:MM", 0, 0},          {"YYYY", 1, 0},
  };
  for (const Case &c : cases) {
    // The starting separator and ordering differ from most expected results, and the styles and
    // indicator are set to values that must survive the call.
    legacy::ORVEX::Date_format format(1, 0x88, '/', true, vendor_importer_rules);
    EXPECT_TRUE(format.set_format_string(c.pattern)) << c.pattern;
    EXPECT_EQ(format.ordering, c.ordering) << c.pattern;
    EXPECT_EQ(format.separator, c.separator) << c.pattern;
    EXPECT_EQ(format.styles, 0x88) << c.pattern;
    EXPECT_TRUE(format.DOY_indicator) << c.pattern;
  }
  // Under the importer's rules a null pattern is refused and the separator stays as it was.
  legacy::ORVEX::Date_format kept(83, 132, '/', false, vendor_importer_rules);
  EXPECT_FALSE(kept.set_format_string(nullptr));
  EXPECT_EQ(kept.separator, '/');
}

TEST(Date, LegacyToolsDateArithmetic) {
  struct Case {
    int32_t from;
    int32_t days;
    int32_t to;
  };
  // The steps cross year ends of both lengths. From day 1 of 2004, 400 days on is day 401; less
  // the 366 days of that leap year it is day 35 of 2005.
  const std::vector<Case> day_cases{
      {2005365, 1, 2006001},   {2004001, 400, 2005035}, {2005360, 10, 2006005},
      {2006005, -10, 2005360}, {2004366, 1, 2005001},
  };
  for (const Case &c : day_cases) {
    Date date = dated(c.from, climate_file_tool_rules);
    date.inc_day(c.days);
    EXPECT_EQ(date.get_date32(), c.to) << c.from << " + " << c.days;
    // Stepping back by the same count must restore the start, also for the negative count, where
    // inc_day moves back and dec_day forward.
    date.dec_day(c.days);
    EXPECT_EQ(date.get_date32(), c.from) << c.to << " - " << c.days;
  }
  // Two single steps from November: the first stays in the year, the second has to carry from
  // December into January of the next year.
  Date november = dated(0, vendor_importer_rules);
  november.set_YMD(2005, 11, 15);
  november.inc_month(1);
  EXPECT_EQ(november.get_month(), 12);
  EXPECT_EQ(november.get_DOM(), 15);
  november.inc_month(1);
  EXPECT_EQ(november.get_year(), 2006);
  EXPECT_EQ(november.get_month(), 1);
  EXPECT_EQ(november.get_DOM(), 15);

  // days_between gives the same distance whichever date is asked, and inclusive adds one for
  // counting both ends; days_to keeps the sign.
  const Date last = dated(1999365, vendor_importer_rules), first = dated(2000001, vendor_importer_rules);
  EXPECT_EQ(last.days_between(first, false), 1);
  EXPECT_EQ(first.days_between(last, false), 1);
  EXPECT_EQ(first.days_between(last, true), 2);
  EXPECT_EQ(last.days_to(first), 1);
  EXPECT_EQ(first.days_to(last), -1);
}

// Switching the rules on one object changes only its text: the climate build pads the hour and the
// importer's does not. The pattern "HH:MM" sets an hour style that pads, yet seconds are still
// written; type 0 writes nothing.
TEST(Time, LegacyToolsWriteAllThreeParts) {
  Time time(5, 3, 9);
  time.set_rules(climate_file_tool_rules);
  EXPECT_EQ(time.as_string(), "05:03:09");
  time.set_rules(vendor_importer_rules);
  EXPECT_EQ(time.as_string(), "5:03:09");
  ASSERT_TRUE(time.set_format_string("HH:MM"));
  EXPECT_EQ(time.type, 2);
  EXPECT_EQ(time.hour_style, 2);
  EXPECT_EQ(time.as_string(), "05:03:09");
  time.type = 0;
  EXPECT_EQ(time.as_string(), "");
}

TEST(Time, VendorImporterReadsCapitalPMWithoutATwelveHourStyle) {
  struct Case {
    uint8_t hour_style;
    const char *text;
    int32_t hhmmss;
  };
  // Without a twelve-hour style only the capital "PM" adds twelve hours, so "2:30 pm" stays 2:30
  // at night; hour style 1 accepts the small letters too. A date in front of the time is passed
  // over.
  const std::vector<Case> cases{
      {0, "2:30 PM", 143000}, {0, "2:30 pm", 23000}, {1, "2:30 pm", 143000}, {0, "2005/3/12 14:05", 140500}};
  for (const Case &c : cases) {
    Time time(0.0);
    time.set_rules(vendor_importer_rules);
    time.type = 2;
    time.hour_style = c.hour_style;
    time.set_c_str(c.text);
    EXPECT_EQ(time.get_hour_minute_second(), c.hhmmss) << c.text;
  }
}

TEST(Date_time_64, LegacyToolsTimeOfDayAndText) {
  Date_time_64 noon(2005001.0, vendor_importer_rules);
  noon.set_HMS(12, 30, 0);
  EXPECT_EQ(noon.get_hour(), 12);
  EXPECT_EQ(noon.get_minute(), 30);
  EXPECT_EQ(noon.get_second(), 0);
  EXPECT_EQ(noon.get_HHMMSS(), 123000);

  // Six hours are a quarter of a day, added to the fraction; a further 24 hours carry into the
  // date and leave the fraction alone.
  Date_time_64 morning(2005001.0, climate_file_tool_rules);
  morning.inc_hour(6);
  EXPECT_DOUBLE_EQ(morning.get_datetime64(), 2005001.25);
  morning.inc_hour(24);
  EXPECT_DOUBLE_EQ(morning.get_datetime64(), 2005002.25);

  const Date_time_64 climate(2005071.5, climate_file_tool_rules);
  EXPECT_EQ(climate.as_string(), "2005/3/12 12:00:00");
  // The importer's build writes the time even at midnight.
  const Date_time_64 vendor(2005071.0, vendor_importer_rules);
  EXPECT_EQ(vendor.as_string(), "2005/3/12 0:00:00");

  // The climate build does not read date-time texts, so the value keeps its old date; the
  // importer's build reads 18:00 as 0.75 of a day.
  Date_time_64 unread(2001001.0, climate_file_tool_rules);
  unread.set_c_str("2005/3/12 12:00:00");
  EXPECT_DOUBLE_EQ(unread.get_datetime64(), 2001001.0);
  Date_time_64 read(2001001.0, vendor_importer_rules);
  read.set_c_str("2005/3/12 18:00:00");
  EXPECT_DOUBLE_EQ(read.get_datetime64(), 2005071.75);
}

// One pattern feeds both the date and the time format, and the text is then read by both. 18:30 is
// 18.5 of 24 hours.
TEST(Date_time_64, VendorImporterPatternSetsBothFormats) {
  Date_time_64 moment(0.0, vendor_importer_rules);
  ASSERT_TRUE(moment.set_format_string("YYYY-MM-DD HH:MM"));
  EXPECT_EQ(moment.date_format.ordering, 83);
  EXPECT_EQ(moment.date_format.separator, '-');
  EXPECT_EQ(moment.time_format.type, 2);
  moment.set_c_str("2005-03-12 18:30");
  EXPECT_DOUBLE_EQ(moment.get_datetime64(), 2005071.0 + 18.5 / 24);
  EXPECT_FALSE(moment.set_format_string(nullptr));
}

// Each read takes one token, and a token without a colon counts as whole hours: "9" is 9:00:00.
TEST(Time, StreamsHoursAndMinutes) {
  Time time(0.0);
  time.set_rules(vendor_importer_rules);
  std::istringstream input("14:05 9");
  input >> time;
  EXPECT_EQ(time.get_hour_minute_second(), 140500);
  input >> time;
  EXPECT_EQ(time.get_hour_minute_second(), 90000);
  std::ostringstream output;
  output << time;
  EXPECT_EQ(output.str(), "9:00:00");
}

TEST(Date, VendorImporterStreamsDates) {
  Date date = dated(0, vendor_importer_rules, 209, 132, '/');
  // The first token ends in a slash, so reading joins the next one to it and gets "12/3/2005";
  // "rest" must stay in the stream.
  std::istringstream input("12/ 3/2005 rest");
  input >> date;
  EXPECT_EQ(date.get_date32(), 2005071);
  std::string rest;
  input >> rest;
  EXPECT_EQ(rest, "rest");
  // An empty stream yields an empty token, which must not clear the date read before.
  std::istringstream empty("");
  empty >> date;
  EXPECT_EQ(date.get_date32(), 2005071);
  std::ostringstream output;
  output << date;
  EXPECT_EQ(output.str(), "12/3/2005");
}

}  // namespace
