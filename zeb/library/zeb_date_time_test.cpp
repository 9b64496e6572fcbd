#include "zeb/library/zeb_date_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace ZEB;

// Every second of a day survives YYYYDDD.fraction on dates of any size: the
// float64 holds the time only to about 2e-5 s, so 02:00 may lie just below 7200 s.
TEST(seconds_of_day, GivesBackEverySecondOfADay) {
  for (const std::int32_t date : {1001, 1999365, 2021001, 2100366, 9999365}) {
    for (std::uint32_t second = 0; second < 86400; ++second) {
      const double date_time = date + second / 86400.0;
      ASSERT_EQ(seconds_of_day(date_time), second) << date << " " << second;
      ASSERT_EQ(seconds_from_to(date, date_time), second) << date << " " << second;
    }
  }
}

TEST(is_storable_date_time, RefusesWhatHasNoYYYYDDDForm) {
  EXPECT_TRUE(is_storable_date_time(2021001.5));
  EXPECT_TRUE(is_storable_date_time(0.25));
  EXPECT_TRUE(is_storable_date_time(-9999001.0));
  EXPECT_FALSE(is_storable_date_time(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(is_storable_date_time(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(is_storable_date_time(4294967295.0));
  EXPECT_FALSE(is_storable_date_time(-1e300));
}

}  // namespace
