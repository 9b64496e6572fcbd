/*
 * Checks the date-time holders through their public calls, mostly by comparing the resulting
 * float64 with a YYYYDDD.fraction literal. Times such as 06:00 and 12:00 are used widely because
 * 0.25 and 0.5 are exact in binary, which allows exact comparison; other times need a tolerance.
 * The cases cover the split between date and time operations, carrying and wrapping at midnight,
 * ownership in copies, and text in both directions. One test replaces the local clock source and
 * has to put it back.
 */
#include "orvex/chronometry/date_time_cowl.h"

#include <string>

#include <gtest/gtest.h>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/chronometry/time_second_cowl.h"

namespace {

using ORVEX::Date_format;
using ORVEX::Time_format;
using Clad = ORVEX::Date_time_clad<double>;

TEST(Date_time_clad, DatePartAndTimePartShareTheValue) {
  Clad dt(2024100.5);
  EXPECT_EQ(dt.get_date32(), 2024100);
  EXPECT_EQ(dt.get_time64(), 0.5);
  EXPECT_EQ(dt.get_hour(), 12);
  EXPECT_EQ(dt.get_DOY(), 100);
  // Day 100 of a leap year: January to March take 31 + 29 + 31 = 91 days, which leaves 9 April.
  EXPECT_EQ(dt.get_month(), 4);
  EXPECT_EQ(dt.get_DOM(), 9);
  EXPECT_EQ(dt.get_minutes_after_midnight(), 720u);
  double date = 0, time = 0;
  dt.split(date, time);
  EXPECT_EQ(date, 2024100.0);
  EXPECT_EQ(time, 0.5);
  EXPECT_EQ(dt.join(2024101.0, 0.25), 2024101.25);
  // The parts were made by the calls above, before join wrote the value, so these two checks show
  // that they read the variable afresh and keep no copy of it.
  EXPECT_EQ(dt.date_part_const().get_date32(), 2024101);
  EXPECT_EQ(dt.time_part_const().get_time64(), 0.25);
}

TEST(Date_time_clad, DateOperationsGoToMidnightTimeOperationsKeepTheDate) {
  Clad dt(2024100.5);
  Clad &interface = dt;
  EXPECT_EQ(static_cast<ORVEX::Date_time &>(interface).inc_day(1), 2024101.0);
  dt.set_datetime64(2024100.5);
  // 13/24 has no exact binary form, hence the comparison with a tolerance.
  EXPECT_DOUBLE_EQ(static_cast<ORVEX::Date_time &>(interface).inc_hour(1), 2024100.0 + 13.0 / 24.0);
  dt.set_datetime64(2024100.5);
  // 9 April becomes 9 May, day 121 + 9 = 130, and the noon is dropped.
  EXPECT_EQ(dt.inc_month(1), 2024130.0);
  dt.set_datetime64(2024100.5);
  EXPECT_EQ(dt.set_YD(2023, 5), 2023005.0);
  dt.set_HMS(6, 0, 0);
  EXPECT_EQ(dt.get_datetime64(), 2023005.25);
  // The day of the year, 5, is kept while the 06:00 set just before is lost.
  EXPECT_EQ(dt.set_year(2022), 2022005.0);
  dt.set_HHMMSS(180000);
  EXPECT_EQ(dt.get_datetime64(), 2022005.75);
  EXPECT_EQ(dt.get_HHMMSS(), 180000);
  EXPECT_EQ(dt.set_date32(2024100), 2024100.0);
  EXPECT_EQ(dt.clear(), 0.0);
  EXPECT_EQ(dt.get_datetime64(), 0.0);
}

TEST(Date_time_clad, IncTimeFractCarriesIntoTheCalendar) {
  Clad dt(2024366.75);
  EXPECT_EQ(dt.inc_time_fract(0.5), 2025001.25);
  // The fraction split off such a large number has lost low bits, since doubles near 2024100 lie
  // 2^-32 apart. The sum must still land exactly on the next midnight and not just short of it.
  dt.set_datetime64(2024100.0 + 23.0 / 24.0);
  EXPECT_EQ(dt.inc_time_fract(1.0 / 24.0), 2024101.0);
  dt.set_datetime64(2024100.25);
  // 0.25 + 3.5 = 3.75, so three days go to the calendar and 0.75 stays as the time.
  EXPECT_EQ(dt.inc_time_fract(3.5), 2024103.75);
  dt.set_datetime64(2024100.25);
  EXPECT_EQ(dt.inc_time_fract(0.25), 2024100.5);
}

TEST(Date_time_clad, IncTimestepByUnitsCode) {
  struct Case {
    double from;
    uint32_t code;
    int16_t count;
    double expected;
  };
  // For a backward time step, take -6 hours from noon: it becomes 18 forward, 12 + 18 = 30 wraps
  // to 6, and the result is 0.25 on the same date.
  const Case cases[] = {
      {2024100.0, 0x1100, 2, 2024114.0},   // weeks
      {2023336.0, 0x1210, 1, 2024062.0},   // a quarter: 2 December 2023 to 2 March 2024
      {2024100.0, 0x1140, 1, 2024114.0},   // fortnight
      {2024100.0, 0x1200, 1, 2024130.0},   // month
      {2024100.0, 0x1215, 1, 2024222.0},   // trimester: 9 April to 9 August
      {2024100.5, 0x1900, 3, 2024103.0},   // days leave the time at midnight
      {2024100.5, 0x1900, -3, 2024097.0},  // backwards
      {2024100.0, 0x1A01, 1, 2034100.0},   // decade
      {2024100.0, 0x1A02, -1, 1924100.0},  // century
      {2024100.0, 0x1A03, 0, 2024100.0},   // millennium, no step
      {2024100.5, 0x1800, 6, 2024100.75},  // hours
      {2024100.5, 0x0015, 6, 2024100.75},      {2024100.5, 0x1501, 6, 2024100.75},
      {2024100.5, 0x1518, 1, 2024100.5},     // 24 hours wrap to the same time of the same date
      {2024100.5, 0x1800, 18, 2024100.25},   // hours wrap at midnight, the date stays
      {2024100.5, 0x1800, -6, 2024100.25},   // backwards within the day
      {2024100.5, 0x1700, 360, 2024100.75},  // minutes
      {2024100.5, 0x140F, 24, 2024100.75},   // quarter hours
      {2024100.5, 0x143C, -6, 2024100.25},     {2024100.5, 0x1600, 21600, 2024100.75},  // seconds
      {2024100.5, 0x0013, -21600, 2024100.25}, {2024100.5, 0x1A00, 1, 2024100.5},       // year: not a step
      {2024100.5, 0x1219, 1, 2024100.5},                                                // biannum: not a step
      {2024100.5, 0x1234, 1, 2024100.5},
  };
  for (const Case &c : cases) {
    // A new holder for each row keeps one case from affecting the next.
    Clad dt(c.from);
    // The tolerance of 1e-9 of a day is about 86 microseconds, far below the one-second step that
    // is the smallest in the table.
    EXPECT_NEAR(dt.inc_timestep(c.code, c.count), c.expected, 1e-9) << std::hex << c.code << std::dec << " " << c.count;
  }
}

TEST(Date_time_clad, SetDtJoinsADateAndATime) {
  Clad dt(0.0);
  // Stands for 06:00, a quarter of a day, hence the 0.25 expected below.
  ORVEX::Time_second_clad six(6);
  EXPECT_EQ(dt.set_DT(ORVEX::Date_clad_32(2024100), six), 2024100.25);
  EXPECT_EQ(dt.set_date(ORVEX::Date_clad_32(2024101)), 2024101.0);
  // Unlike set_date above, set brings the other value's time with it.
  EXPECT_EQ(dt.set(Clad(2024102.5)), 2024102.5);
}

// A fixed clock reading: 9 April 2024 at 06:00:00, which is 2024100.25.
ORVEX::Local_clock_reading morning() { return {2024, 4, 9, 6, 0, 0}; }

TEST(Date_time_clad, NewDateTimeHoldsTheLocalDateAndTime) {
  ORVEX::set_local_clock_source(morning);
  const Clad now;
  // Put back before the second holder is made, so that machine_now reads the real clock; its value
  // can't be known in advance and is only checked to be nonzero.
  ORVEX::set_local_clock_source(nullptr);
  EXPECT_EQ(now.get_datetime64(), 2024100.25);
  const Clad machine_now;
  EXPECT_NE(machine_now.get_datetime64(), 0.0);
}

TEST(Date_time_clad, CopiesOwnTheirValue) {
  Clad original(2024100.5);
  // Parts already made are not shared with a copy.
  EXPECT_EQ(original.date_part_const().get_DOY(), 100);
  Clad copy(original);
  copy.inc_time_fract(0.25);
  EXPECT_EQ(original.get_datetime64(), 2024100.5);
  EXPECT_EQ(copy.get_datetime64(), 2024100.75);
  // If the copy had taken over the original's parts, this step would write into the original.
  copy.date_part().inc();
  EXPECT_EQ(original.get_datetime64(), 2024100.5) << "the parts of a copy view the copy";
  copy = original;
  // Assignment must leave the copy on its own variable. 01:00 is earlier than the original's noon
  // on the same date, so the copy also compares as less.
  copy.time_part().set_HMS(1, 0, 0);
  EXPECT_EQ(original.get_datetime64(), 2024100.5);
  EXPECT_TRUE(copy < original);
}

TEST(Date_time_cowl, WrapsAVariable) {
  double variable = 2024100.5;
  ORVEX::Date_time_cowl_64 dt(variable);
  dt.set_HMS(18, 0, 0);
  EXPECT_EQ(variable, 2024100.75);
  // The date step goes to midnight of the next day, so the 18:00 set above does not survive.
  dt.inc();
  EXPECT_EQ(variable, 2024101.0);
}

// Shared by the tests below. Parts hold a format by pointer, so a format must outlive the holders
// it is set on; these two last for the whole run.
const Date_format iso_date(83, 0x88, '-', false);
const Time_format iso_time(1, 2, ':');

// A copy of a wrapper views the same variable, through parts of its own
// that keep what was set on the original's (a format), made or not yet.
TEST(Date_time_cowl, CopiesViewTheSameVariableWithTheirParts) {
  double variable = 2024100.5;
  ORVEX::Date_time_cowl_64 unmade(variable);
  ORVEX::Date_time_cowl_64 made(variable);
  made.date_part().set_format(&iso_date);
  // One source has no parts yet and the other has, so both paths of the copy constructor are
  // taken.
  const ORVEX::Date_time_cowl_64 copy_of_unmade(unmade), copy_of_made(made);
  EXPECT_EQ(copy_of_unmade.date_part_const().get_DOY(), 100);
  EXPECT_EQ(&copy_of_made.date_part_const(), &copy_of_made.date_part_const()) << "made once";
  EXPECT_NE(&copy_of_made.date_part_const(), &made.date_part_const()) << "parts of its own";
  // A format set before copying must come along; the cast is there to reach get_format from the
  // Date_const reference.
  EXPECT_EQ(dynamic_cast<const ORVEX::Date_abstract &>(copy_of_made.date_part_const()).get_format(), &iso_date);
  made.date_part().inc();
  EXPECT_EQ(variable, 2024101.0) << "a date operation goes to midnight";
  // The step was made through the original, and the copy sees it because both view the same
  // variable.
  EXPECT_EQ(copy_of_made.date_part_const().get_DOY(), 101);
  EXPECT_EQ(copy_of_unmade.time_part_const().get_time64(), 0.0);
}

TEST(Date_time_clad, WritesDateAndTime) {
  // Day 192 of 2022 is 11 July: the first six months take 181 days.
  const Clad dt(2022192.0 + (9 * 3600 + 5 * 60 + 7) / 86400.0);
  std::string text;
  EXPECT_STREQ(dt.append_to_string(text, &iso_date, &iso_time), "2022-07-11T09:05:07");
  text.clear();
  EXPECT_STREQ(dt.append_to_string(text, &iso_date, nullptr), "2022-07-11");
  text.clear();
  EXPECT_STREQ(dt.append_to_string(text, nullptr, &iso_time), "2022-07-1109:05:07");
  text.clear();
  // A format that yields no time text, so the T has to be left out as well.
  const Time_format none(0, 2, ':');
  EXPECT_STREQ(dt.append_to_string(text, &iso_date, &none), "2022-07-11");
  EXPECT_EQ(dt.as_string(), "2022-07-11");
}

TEST(Date_time_clad, ReadsDateAndTime) {
  Clad dt(1.0);
  const Time_format hours(4, 0, ':');
  EXPECT_EQ(dt.set_c_str("2024-04-09T6", &iso_date, &hours), 2024100.25);
  EXPECT_EQ(dt.set_c_str("2024-04-09", &iso_date, &iso_time), 2024100.0) << "no T: midnight";
  // Starts from a value with both a date and a time, so that the result shows both were replaced.
  dt.set_datetime64(1.5);
  EXPECT_EQ(dt.set_c_str("2024-04-09T12:00:00"), 2024100.5) << "null formats: the parts' own";
  EXPECT_EQ(dt.set_c_str(nullptr), 0.0);
}

// Every second of a day is written into a date-time text and read back to the
// same date and second.
TEST(Date_time_clad, EverySecondOfADayRoundTripsThroughText) {
  // Failures are counted and only the first text is kept, so a fault gives one message instead of
  // up to 86400.
  int wrong = 0;
  std::string first_wrong;
  std::string text;
  for (uint32_t s = 0; s < 86400; ++s) {
    // Most of these fractions are inexact, so the stored value can lie just below the second it
    // stands for; writing and reading must still agree on that second.
    const Clad dt(2024100.0 + s / 86400.0);
    text.clear();
    dt.append_to_string(text, &iso_date, &iso_time);
    Clad back(0.0);
    back.set_c_str(text.c_str(), &iso_date, &iso_time);
    // The increment runs only on a mismatch, and the old count of 0 marks the first one.
    if ((back.get_date32() != 2024100 || back.get_seconds_after_midnight() != s) && wrong++ == 0) first_wrong = text;
  }
  EXPECT_EQ(wrong, 0) << "first wrong: " << first_wrong;
}

}  // namespace
