/*
 * Pins down the edges of the dormancy counts: which days lie in the window, what restarts a run
 * and what merely leaves it alone, and how the wait for the window's end precedes the warm count.
 * Each test builds parameters with one helper and feeds days by hand, so the expected counts
 * follow from the loop bounds.
 */
#include "programs/Tollimer/engine/crop/inactive_period.h"

#include <gtest/gtest.h>

namespace Tollimer {
namespace {

// The inducement temperature is fixed at 10, so the tests feed 9.9 as just cold and 10 as just
// warm. Seven days are required unless a test says otherwise.
Crop_parameters::Inactive_period window(uint16_t start, uint16_t end, int16_t days = 7) {
  Crop_parameters::Inactive_period parameters;
  parameters.start_valid_date = ORVEX::Date_clad_32(2001, start);
  parameters.end_valid_date = ORVEX::Date_clad_32(2003, end);  // only the day of year counts
  parameters.inducement_temperature = 10;
  parameters.consider_inactive_days = days;
  return parameters;
}

TEST(Inactive_period_start_requirement, WindowExcludesBothBoundsAndMaySpanTheTurnOfTheYear) {
  struct Case {
    uint16_t start, end, day;
    bool inside;
  };
  // The first five cases have the end after the start, so a day must pass both bounds. With 300
  // and 60 the end comes first and passing either bound is enough: day 365 is after 300, day 1 is
  // before 60, and day 200 is neither.
  const Case cases[] = {
      {250, 330, 250, false}, {250, 330, 251, true}, {250, 330, 329, true}, {250, 330, 330, false},
      {250, 330, 100, false}, {300, 60, 300, false}, {300, 60, 301, true},  {300, 60, 365, true},
      {300, 60, 1, true},     {300, 60, 59, true},   {300, 60, 60, false},  {300, 60, 200, false},
  };
  for (const Case &c : cases) {
    // The requirement keeps a reference to the parameters, so they need a named variable that
    // outlives it.
    const auto parameters = window(c.start, c.end);
    // A new requirement for every case, so that no start day passed in one case carries over to
    // the next.
    Inactive_period_start_requirement requirement(parameters, false);
    EXPECT_EQ(requirement.is_in_window(c.day), c.inside) << c.start << ".." << c.end << " day " << c.day;
  }
}

TEST(Inactive_period_start_requirement, FruitWindowStaysOpenAfterTheStartDayWhateverTheEnd) {
  const auto parameters = window(250, 260);
  Inactive_period_start_requirement requirement(parameters, true);
  EXPECT_FALSE(requirement.is_in_window(100));
  EXPECT_FALSE(requirement.is_in_window(250));
  EXPECT_TRUE(requirement.is_in_window(251));
  EXPECT_TRUE(requirement.is_in_window(300));  // past E
  EXPECT_TRUE(requirement.is_in_window(10));   // and after the turn of the year
}

TEST(Inactive_period_start_requirement, CountsConsecutiveColdDaysInsideTheWindowOnly) {
  const auto parameters = window(250, 330);
  Inactive_period_start_requirement requirement(parameters, false);
  for (uint16_t day = 240; day <= 250; ++day) requirement.feed(day, 2);  // before the window and on S
  EXPECT_EQ(requirement.get_count(), 0u);
  // Days 251 to 256 make six cold days, one short of the seven required; day 257 completes the
  // run.
  for (uint16_t day = 251; day <= 256; ++day) requirement.feed(day, 9.9f);
  EXPECT_FALSE(requirement.is_satisfied());
  requirement.feed(257, 9.9f);
  EXPECT_TRUE(requirement.is_satisfied());  // the crop's test on day 258 finds it

  Inactive_period_start_requirement restarted(parameters, false);
  for (uint16_t day = 251; day <= 255; ++day) restarted.feed(day, 5);
  restarted.feed(256, 10);  // the inducement temperature itself is warm
  EXPECT_EQ(restarted.get_count(), 0u);
  // Again six days, 257 to 262. The five before the warm day would have made eleven if the count
  // had not restarted.
  for (uint16_t day = 257; day <= 262; ++day) restarted.feed(day, 5);
  EXPECT_FALSE(restarted.is_satisfied());
  restarted.feed(340, 20);  // outside the window the count keeps its value
  EXPECT_EQ(restarted.get_count(), 6u);
}

TEST(Inactive_period_end_requirement, WaitsForTheWindowEndThenCountsWarmDays) {
  const auto parameters = window(250, 60);
  Inactive_period_end_requirement requirement(parameters, 320);
  // From day 320 there are 45 days to the turn of the year and 60 more to the window's end, 105 in
  // all.
  EXPECT_EQ(requirement.get_days_to_wait(), 365 - 320 + 60);
  for (int day = 1; day <= 105; ++day) requirement.feed(25);
  EXPECT_EQ(requirement.get_count(), 0u);  // warm days during the wait count for nothing
  requirement.feed(25);                    // the 106th day: the wait is negative
  EXPECT_EQ(requirement.get_count(), 1u);
  requirement.feed(3);
  EXPECT_EQ(requirement.get_count(), 0u);
  // Exactly 10 degrees counts as warm here, the same boundary that breaks a cold run at the start
  // of dormancy.
  for (int day = 0; day < 7; ++day) requirement.feed(10);
  EXPECT_TRUE(requirement.is_satisfied());

  const auto spring = window(100, 200);
  Inactive_period_end_requirement same_year(spring, 150);
  EXPECT_EQ(same_year.get_days_to_wait(), 50);
}

TEST(Inactive_period_requirement, NoRequiredDaysIsSatisfiedAtOnce) {
  const auto parameters = window(250, 330, 0);
  // A count of 0 already meets a requirement of 0, so neither object needs a feed.
  EXPECT_TRUE(Inactive_period_start_requirement(parameters, false).is_satisfied());
  EXPECT_TRUE(Inactive_period_end_requirement(parameters, 300).is_satisfied());
}

}  // namespace
}  // namespace Tollimer
