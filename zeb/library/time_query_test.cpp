/*
 * Pins down how a query accepts or refuses a moment in each mode, and how a search moves its
 * bounds. The first test uses queries whose bounds stay put; the second feeds a search several
 * date-times in a row, so an expectation can depend on the matches before it.
 */
#include "zeb/library/time_query.h"

#include "zeb/library/data_record_header.h"

#include <gtest/gtest.h>

namespace {

using namespace ZEB;

TEST(Time_query_single_date, MatchesByMode) {
  Time_query_single_date noon(2021100.5, UT_day, Time_query::at);
  EXPECT_TRUE(noon.match(2021100.5));
  EXPECT_FALSE(noon.match(2021100.25));
  EXPECT_EQ(noon.low_date_time, 2021100.5);
  EXPECT_EQ(noon.high_date_time, 2021100.5);

  Time_query_single_date after(2021100.0, UT_day, Time_query::after);
  EXPECT_TRUE(after.match(2021101.0));
  EXPECT_FALSE(after.match(2021100.0));
  EXPECT_EQ(after.low_date_time, 0.0);
  EXPECT_EQ(after.high_date_time, 0.0);

  Time_query_single_date before(2021100.0, UT_day, Time_query::before);
  EXPECT_TRUE(before.match(2021099.0));
  EXPECT_FALSE(before.match(2021100.0));

  Time_query year(2021001.0, 2021001.0, 2021365.0, UT_day, Time_query::between);
  EXPECT_TRUE(year.match_range(2021001.0, 2021365.0));
  EXPECT_FALSE(year.match_range(2020366.0, 2021365.0));

  // Mode 7 is no listed mode, so match falls to its default and refuses even the target itself.
  Time_query invalid(2021001.0, 0, 0, 0, 7);
  EXPECT_FALSE(invalid.match(2021001.0));
  Time_query all(2021001.0, 0, 0, 0, Time_query::all);
  EXPECT_TRUE(all.match(1.0));

  const auto copy = noon.clone();
  EXPECT_EQ(copy->get_target(), 2021100.5);
  EXPECT_EQ(copy->low_date_time, 2021100.5);
  EXPECT_EQ(copy->time_step, UT_day);
}

TEST(Time_search, MovesItsBoundsToTheDateTimesItMeets) {
  Time_search lowest(0, 2021100.0, 2021100.0, 0, Time_query::all, 1);
  EXPECT_TRUE(lowest.match(2021050.0));
  EXPECT_EQ(lowest.low_date_time, 2021050.0);
  EXPECT_TRUE(lowest.match(2021040.0));
  // Mode all accepts the moment, but 2021060 lies above the bound now at 2021040, so nothing moves
  // and match is false.
  EXPECT_FALSE(lowest.match(2021060.0));
  EXPECT_EQ(lowest.low_date_time, 2021040.0);

  Time_search collapse(0, 2021001.0, 2021365.0, 0, Time_query::between, 0);
  EXPECT_TRUE(collapse.match(2021100.0));
  EXPECT_EQ(collapse.low_date_time, 2021100.0);
  EXPECT_EQ(collapse.high_date_time, 2021100.0);
  // Both bounds stand at 2021100, so between refuses 2021200; the low bound still follows, being
  // moved apart from that verdict.
  EXPECT_FALSE(collapse.match(2021200.0));
  EXPECT_EQ(collapse.low_date_time, 2021200.0);

  Time_search never(0, 1.0, 2.0, 0, Time_query::all, 5);
  EXPECT_FALSE(never.match(1.5));
  EXPECT_EQ(never.low_date_time, 1.0);

  Time_search highest(0, 0, 2021100.0, 0, Time_query::all, 2);
  auto copy = highest.clone();
  // The clone is a plain query, so feeding it moves no bounds, neither its own nor the search's.
  copy->match(2021300.0);
  EXPECT_EQ(highest.high_date_time, 2021100.0);
  EXPECT_TRUE(highest.match(2021300.0));
  EXPECT_EQ(highest.high_date_time, 2021300.0);
}

}  // namespace
