/*
 * Checks the 32-bit date holders against a table of consecutive days and against hand-worked edge
 * cases. The table test runs splitting, composing, stepping, weekdays and differences over the
 * same rows, so that they must agree with each other as well as with the table. Later tests fix
 * the behaviour at limits: year ends, negative years, days that do not exist, and counts of zero.
 * The last ones check ownership, where a clad holds its own number and a cowl writes through to a
 * variable.
 */
#include "orvex/chronometry/date_clad_32.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/local_clock.h"

namespace {

using ORVEX::Date_clad_32;

struct Ymd {
  int year, month, day;
};

// The parts are widened to int, because a uint8_t streamed into a failure message would print as a
// character.
Ymd ymd_of(const Date_clad_32 &date) {
  int16_t year = 0;
  uint8_t month = 0, day = 0;
  date.gregorian(year, month, day);
  return {year, month, day};
}

TEST(Date_clad_32, CalendarOfEveryDate1900To2100MatchesPython) {
  std::ifstream table(TESTDATA_DIR "/calendar_1900_2100.txt");
  ASSERT_TRUE(table) << "missing " TESTDATA_DIR "/calendar_1900_2100.txt";
  // Starts one day before the first row, since the loop calls inc before it compares: 1899365
  // steps to 1900001.
  Date_clad_32 stepped(1899365);
  Date_clad_32 first(1900001);
  // Doubles as the expected distance from 1900001, because each row is one day after the row
  // before.
  uint32_t index = 0;
  int failures = 0;
  std::string line;
  // Stops after ten failures to keep the output short; the row count below then fails as well if
  // rows remain.
  while (std::getline(table, line) && failures < 10) {
    std::istringstream fields(line);
    int32_t number = 0;
    int month = 0, day = 0, weekday = 0, leap = 0;
    fields >> number >> month >> day >> weekday >> leap;
    const Date_clad_32 date(number);
    const Ymd g = ymd_of(date);
    Date_clad_32 from_ymd(0);
    // Goes the opposite way from gregorian, so the two conversions must be inverses for every row.
    from_ymd.set_YMD(static_cast<int16_t>(number / 1000), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
    stepped.inc();
    const bool ok = g.month == month && g.day == day && date.get_month() == month && date.get_DOM() == day &&
                    date.day_of_week() == weekday && date.leap_year() == (leap == 1) &&
                    date.days_in_year() == (leap ? 366 : 365) && from_ymd.get_date32() == number &&
                    stepped.get_date32() == number && first.days_between(date, false) == index &&
                    date.days_to(first) == -static_cast<int32_t>(index);
    if (!ok) {
      ++failures;
      ADD_FAILURE() << "date " << number << ": month " << g.month << " day " << g.day << " weekday "
                    << int{date.day_of_week()} << " from YMD " << from_ymd.get_date32() << " stepped "
                    << stepped.get_date32() << " expected " << line;
    }
    ++index;
  }
  // 201 years x 365 = 73365, plus 49 leap days (1904 to 2096, with 2000 but without 1900 and
  // 2100). The check also catches an empty or shortened table, which the loop alone would let
  // pass.
  EXPECT_EQ(index, 73414u);
  // And backwards through the whole range.
  Date_clad_32 back(2101001);
  // The start, 2101001, is the day after the last row, so as many steps back as there are rows end
  // on the first one.
  back.dec_day(static_cast<int32_t>(index));
  EXPECT_EQ(back.get_date32(), 1900001);
}

TEST(Date_clad_32, LeapYearsAndMonthLengths) {
  // 1900 is divisible by 100 but not by 400; 2000 is divisible by both.
  EXPECT_FALSE(ORVEX::date_leap_year(1900));
  EXPECT_TRUE(ORVEX::date_leap_year(2000));
  EXPECT_TRUE(ORVEX::date_leap_year(0));
  EXPECT_TRUE(ORVEX::date_leap_year(-2000));
  EXPECT_FALSE(ORVEX::date_leap_year(-1900));
  EXPECT_EQ(ORVEX::date_days_in_month(2023, 2), 28);
  EXPECT_EQ(ORVEX::date_days_in_month(2024, 2), 29);
  EXPECT_EQ(ORVEX::date_days_in_month(2024, 0), 0);
  EXPECT_EQ(ORVEX::date_days_in_month(2024, 13), 0);
  EXPECT_EQ(ORVEX::date_days_in_year(2023), 365);
}

TEST(Date_clad_32, NegativeYearsKeepTheSignOnTheWholeNumber) {
  Date_clad_32 date(-5010);
  EXPECT_EQ(date.get_year(), -5);
  EXPECT_EQ(date.get_DOY(), 10);
  EXPECT_EQ(date.set_YD(-5, 10), -5010.0);
  date.clear();
  // 10 January is day 10, so this must reach the same number as set_YD(-5, 10), with the sign
  // applied after the day is added.
  date.set_YMD(-5, 1, 10);
  EXPECT_EQ(date.get_date32(), -5010);
  EXPECT_EQ(date.get_datetime64(), -5010.0);
}

TEST(Date_clad_32, GregorianSplitsDayOfYear) {
  struct Case {
    int32_t number;
    Ymd expected;
  };
  // Day 60 falls on either side of the leap day: 31 + 29 reaches it in 2024, while 31 + 28 leaves
  // 1 March in 2023. Day 0 stays in January, and day 400 of 2023 leaves 400 - 334 = 66 in
  // December.
  const Case cases[] = {
      {2024060, {2024, 2, 29}}, {2023060, {2023, 3, 1}}, {2024366, {2024, 12, 31}},
      {2024000, {2024, 1, 0}},  {0, {0, 1, 0}},          {2023400, {2023, 12, 66}},  // past the year's end
  };
  for (const Case &c : cases) {
    const Ymd g = ymd_of(Date_clad_32(c.number));
    EXPECT_EQ(g.year, c.expected.year) << c.number;
    EXPECT_EQ(g.month, c.expected.month) << c.number;
    EXPECT_EQ(g.day, c.expected.day) << c.number;
  }
}

TEST(Date_clad_32, SetYmdCarriesPastTheMonthEnd) {
  Date_clad_32 date(0);
  // 31 days of January + 30 = day 61, which is 2 March.
  EXPECT_EQ(date.set_YMD(2023, 2, 30), 2023061.0);
  EXPECT_EQ(date.set_YMD(2023, 0, 15), 2023015.0);
  date.set_YMD(2024, 7, 11);
  // The day of month, 11, is kept: 31 + 11 = 42.
  EXPECT_EQ(date.set_month(2), 2024042.0);
  EXPECT_EQ(date.set_DOM(29), 2024060.0);
  EXPECT_EQ(date.set_year(2023), 2023060.0) << "the day of year stays";
  EXPECT_EQ(date.set_DOY(1), 2023001.0);
}

TEST(Date_clad_32, SteppingByDays) {
  struct Case {
    int32_t from;
    int32_t next;
    int32_t previous;
  };
  const Case cases[] = {
      {2024365, 2024366, 2024364}, {2024366, 2025001, 2024365}, {2023365, 2024001, 2023364},
      {2025001, 2025002, 2024366}, {2024001, 2024002, 2023365}, {1001, 1002, 366},  // year 0 is a leap year for dec
  };
  for (const Case &c : cases) {
    Date_clad_32 date(c.from);
    EXPECT_EQ(date.inc(), c.next) << c.from;
    // inc has already moved the date, so it is put back before dec is tried.
    date.set_date32(c.from);
    EXPECT_EQ(date.dec(), c.previous) << c.from;
  }
  Date_clad_32 date(2024100);
  // No step runs, so the answer is 0.0 and not the date, which the next check shows to be
  // unchanged.
  EXPECT_EQ(date.inc_day(0), 0.0);
  EXPECT_EQ(date.get_date32(), 2024100);
  // 266 days remain in 2024 after day 100, and 400 - 266 = 134.
  EXPECT_EQ(date.inc_day(400), 2025134.0);
  EXPECT_EQ(date.dec_day(400), 2024100.0);
  EXPECT_EQ(++date, 2024101.0);
  EXPECT_EQ(--date, 2024100.0);
  EXPECT_EQ(date += 266, 2024366.0);
  EXPECT_EQ(date -= 266, 2024100.0);
}

TEST(Date_clad_32, SteppingByMonthsKeepsTheDayOfMonth) {
  struct Case {
    Ymd from;
    int16_t months;
    Ymd expected;
  };
  // The first two cases run past the end of February: day 31 + 31 = 62 is 3 March in 2023 but 2
  // March in 2024. The last one needs rounding down: 6 - 31 = -25 gives -3 years and month -25 +
  // 36 + 1 = 12 of 2021.
  const Case cases[] = {
      {{2023, 1, 31}, 1, {2023, 3, 3}},    {{2024, 1, 31}, 1, {2024, 3, 2}},   {{2023, 11, 15}, 2, {2024, 1, 15}},
      {{2024, 3, 15}, -5, {2023, 10, 15}}, {{2023, 12, 15}, 1, {2024, 1, 15}}, {{2024, 1, 15}, -12, {2023, 1, 15}},
      {{2024, 7, 11}, 0, {2024, 7, 11}},   {{2024, 7, 11}, 30, {2027, 1, 11}}, {{2024, 7, 11}, -31, {2021, 12, 11}},
  };
  for (const Case &c : cases) {
    Date_clad_32 date(0);
    date.set_YMD(static_cast<int16_t>(c.from.year), static_cast<uint8_t>(c.from.month),
                 static_cast<uint8_t>(c.from.day));
    Date_clad_32 expected(0);
    expected.set_YMD(static_cast<int16_t>(c.expected.year), static_cast<uint8_t>(c.expected.month),
                     static_cast<uint8_t>(c.expected.day));
    EXPECT_EQ(date.inc_month(c.months), expected.get_datetime64()) << c.from.year << "-" << c.from.month;
  }
  Date_clad_32 date(2024015);
  EXPECT_EQ(date.dec_month(12), 2023015.0);
}

TEST(Date_clad_32, SteppingByYearsKeepsTheDayOfYear) {
  Date_clad_32 date(2024060);
  EXPECT_EQ(date.inc_year(1), 2025060.0);
  date.set_date32(2024366);
  // Day 366 is kept although 2025 has 365 days; nothing clips it, and dec_year below carries it on
  // to 1999.
  EXPECT_EQ(date.inc_year(1), 2025366.0);
  EXPECT_EQ(date.dec_year(26), 1999366.0);
}

TEST(Date_clad_32, DaysBetweenAndDaysTo) {
  const Date_clad_32 a(2023365), b(2024001), c(2023001), d(2025001);
  EXPECT_EQ(a.days_between(b, false), 1u);
  // Counting inclusively adds one day, so two neighbouring days make 2 and a day compared with
  // itself makes 1.
  EXPECT_EQ(a.days_between(b, true), 2u);
  EXPECT_EQ(b.days_between(a, false), 1u);
  EXPECT_EQ(c.days_between(b, false), 365u);
  EXPECT_EQ(b.days_between(d, false), 366u);
  // 364 days left in 2023, 366 in 2024 and 1 in 2025.
  EXPECT_EQ(c.days_between(d, false), 731u);
  EXPECT_EQ(b.days_between(b, true), 1u);
  EXPECT_EQ(c.days_to(d), 731);
  EXPECT_EQ(d.days_to(c), -731);
}

TEST(Date_clad_32, WeekdayExamples) {
  // 1 January 2000 counts as month 13 of 1999, so this covers the shift of January into the year
  // before; 7 is Saturday.
  EXPECT_EQ(Date_clad_32(2000001).day_of_week(), 7);
  EXPECT_EQ(Date_clad_32(2026351).day_of_week(), 5);
  EXPECT_EQ(Date_clad_32(2024100).day_of_week(), 3);
}

TEST(Date_clad_32, PeriodIndexes) {
  struct Case {
    int32_t number;
    uint16_t week, fortnight;
    uint8_t trimester, quarter, biannum;
  };
  // The rows sit on both sides of the period boundaries: day 91 ends the first quarter and day 92
  // opens the second. Weeks come from the plain quotient, so day 7 gives 7 / 7 + 1 = 2 and day 366
  // gives 52 + 1 = 53.
  const Case cases[] = {
      {2024001, 1, 1, 1, 1, 1},   {2024007, 2, 1, 1, 1, 1},   {2024091, 14, 7, 1, 1, 1},  // 31 March
      {2024092, 14, 7, 1, 2, 1},  {2024121, 18, 9, 1, 2, 1},                              // 30 April
      {2024122, 18, 9, 2, 2, 1},  {2024182, 27, 14, 2, 2, 1},                             // 30 June
      {2024183, 27, 14, 2, 3, 2}, {2024244, 35, 18, 2, 3, 2},                             // 31 August
      {2024245, 36, 18, 3, 3, 2}, {2024275, 40, 20, 3, 4, 2},                             // 1 October
      {2024366, 53, 27, 3, 4, 2},
  };
  for (const Case &c : cases) {
    const Date_clad_32 date(c.number);
    EXPECT_EQ(date.get_week(), c.week) << c.number;
    EXPECT_EQ(date.get_fortnight(), c.fortnight) << c.number;
    EXPECT_EQ(date.get_trimester(), c.trimester) << c.number;
    EXPECT_EQ(date.get_quarter(), c.quarter) << c.number;
    EXPECT_EQ(date.get_biannum(), c.biannum) << c.number;
  }
}

TEST(Date_clad_32, RelativeAndLastDays) {
  // Years 99 and 100 lie on either side of the limit, and a negative year counts as relative.
  EXPECT_TRUE(Date_clad_32(99001).is_relative());
  EXPECT_FALSE(Date_clad_32(100001).is_relative());
  EXPECT_TRUE(Date_clad_32(-1001).is_relative());
  EXPECT_TRUE(Date_clad_32(2023365).is_last_DOY());
  EXPECT_FALSE(Date_clad_32(2024365).is_last_DOY());
  EXPECT_TRUE(Date_clad_32(2024060).is_last_DOM());
  EXPECT_TRUE(Date_clad_32(2023059).is_last_DOM());
  // Day 59 is 28 February, the last day of the month in 2023 but not in 2024.
  EXPECT_FALSE(Date_clad_32(2024059).is_last_DOM());
}

// A fixed reading for the clock: 31 + 29 + 31 + 9 = day 100.
ORVEX::Local_clock_reading ninth_of_april_2024() { return {2024, 4, 9, 6, 30, 15}; }

TEST(Date_clad_32, DefaultDateIsTodayFromTheLocalClock) {
  // The fixed source is global state, so it is taken out again right after use to keep it from
  // reaching other tests.
  ORVEX::set_local_clock_source(ninth_of_april_2024);
  const Date_clad_32 today;
  ORVEX::set_local_clock_source(nullptr);
  EXPECT_EQ(today.get_date32(), 2024100);
  Date_clad_32 date(0);
  ORVEX::set_local_clock_source(ninth_of_april_2024);
  date.set_now();
  ORVEX::set_local_clock_source(nullptr);
  EXPECT_EQ(date.get_date32(), 2024100);
}

TEST(Date_clad_32, StorageAndCopies) {
  Date_clad_32 date(0);
  // The fraction is dropped, not rounded: 2024100.9 stays on day 100.
  EXPECT_EQ(date.set_datetime64(2024100.9), 2024100.0);
  EXPECT_EQ(date.clear(), 0.0);
  EXPECT_EQ(date.get_year(), 0);
  EXPECT_EQ(date.get_DOY(), 0);

  Date_clad_32 original(2024100);
  Date_clad_32 copy(original);
  copy.inc();
  EXPECT_EQ(original.get_date32(), 2024100) << "a copied clad owns its own number";
  EXPECT_EQ(copy.get_date32(), 2024101);
  copy = original;
  copy.inc();
  EXPECT_EQ(original.get_date32(), 2024100);
  // The cast selects the constructor from Date_const; without it the copy constructor would be
  // used.
  const Date_clad_32 from_other(static_cast<const ORVEX::Date_const &>(copy));
  EXPECT_EQ(from_other.get_date32(), 2024101);
  // The cast selects the assignment from Temporal in place of the defaulted copy assignment.
  date = static_cast<const ORVEX::Temporal &>(original);
  EXPECT_EQ(date.get_date32(), 2024100);
  EXPECT_TRUE(date == original);
  EXPECT_TRUE(date < copy);
  EXPECT_EQ(copy.compare(date), 1);
}

TEST(Date_cowl_32, ChangesTheWrappedVariable) {
  int32_t variable = 2024366;
  ORVEX::Date_cowl_32 date(variable);
  // The step crosses the year's end, and the result must appear in the variable itself.
  date.inc();
  EXPECT_EQ(variable, 2025001);
  ORVEX::Date_cowl_32 second(variable);
  second.dec();
  EXPECT_EQ(date.get_date32(), 2024366) << "two cowls over one variable agree";
  int32_t other = 0;
  ORVEX::Date_cowl_32 third(other);
  third = date;
  EXPECT_EQ(other, 2024366) << "assignment copies the date, not the binding";
  // third moves only its own variable, so the one behind date must stay at 2024366.
  third.inc();
  EXPECT_EQ(variable, 2024366);
}

TEST(Date_cowl, DateViewOfADateTime) {
  double variable = 2024100.75;
  ORVEX::Date_cowl<double> date(variable);
  EXPECT_EQ(date.get_date32(), 2024100);
  EXPECT_EQ(date.get_DOY(), 100);
  // The date view hides the time of day when reading, although the variable still holds the .75.
  EXPECT_EQ(date.get_datetime64(), 2024100.0);
  date.set_DOY(101);
  EXPECT_EQ(variable, 2024101.0) << "a date setter leaves the time at midnight";
  // Unlike the date setters, this one stores the fraction but answers only the date part.
  EXPECT_EQ(date.set_datetime64(2024101.5), 2024101.0);
  EXPECT_EQ(variable, 2024101.5);
  date.set_YD(-5, 10);
  EXPECT_EQ(variable, -5010.0);
  // The fraction is cut towards zero, giving -5010; rounding down would give -5011, a different
  // day.
  variable = -5010.25;
  EXPECT_EQ(date.get_date32(), -5010);
  date.set_date(Date_clad_32(2024060));
  EXPECT_EQ(variable, 2024060.0);
}

}  // namespace
