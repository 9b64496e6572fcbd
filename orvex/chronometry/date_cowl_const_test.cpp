/*
 * Checks that a read-only view follows the variable it was built on, and that Date_clad_32 gives
 * the expected date number from its constructors and setters.
 */
#include "orvex/chronometry/date_cowl_const.h"

#include <gtest/gtest.h>

#include "orvex/chronometry/date_clad_32.h"

namespace {

TEST(Date_cowl_const_32, FollowsTheNumberItsOwnerChanges) {
  int32_t owned = 2001182;
  const ORVEX::Date_cowl_const_32 view(owned);
  // 181 days of 2001 end with June, so day 182 is 1 July.
  EXPECT_EQ(view.get_month(), 7);
  EXPECT_EQ(view.get_DOM(), 1);
  // The view holds an address, not a copy, so it sees this write. Day 60 of leap year 2004 is 31 +
  // 29, hence 29 February.
  owned = 2004060;
  EXPECT_EQ(view.get_date32(), 2004060);
  EXPECT_DOUBLE_EQ(view.get_datetime64(), 2004060.0);
  EXPECT_EQ(view.get_month(), 2);
  EXPECT_EQ(view.get_DOM(), 29);
  EXPECT_EQ(view.days_between(ORVEX::Date_clad_32(2004, 1), false), 59u);
}

TEST(Date_clad_32, ConstructorsFromPartsAndTemporalValues) {
  EXPECT_EQ(ORVEX::Date_clad_32(int16_t{2003}, uint16_t{182}).get_date32(), 2003182);
  // 1 March 2004 is day 31 + 29 + 1 = 61.
  EXPECT_EQ(ORVEX::Date_clad_32(2004, 3, 1).get_date32(), 2004061);
  const ORVEX::Date_clad_32 from_date(ORVEX::Date_clad_32(2010, 5));
  EXPECT_EQ(from_date.get_date32(), 2010005);
  int32_t number = 1999365;
  const ORVEX::Date_cowl_const_32 view(number);
  // The static type of the reference selects the constructor that takes a Temporal, though the
  // object is a date view.
  const ORVEX::Temporal &temporal = view;
  EXPECT_EQ(ORVEX::Date_clad_32(temporal).get_date32(), 1999365);
}

TEST(Date_clad_32, SettersKeepTheDateNumber) {
  ORVEX::Date_clad_32 date(0);
  EXPECT_DOUBLE_EQ(date.set_YD(2003, 182), 2003182.0);
  EXPECT_DOUBLE_EQ(date.set_datetime64(2003182.75), 2003182.0);
  EXPECT_EQ(date.get_date32(), 2003182);
  // A negative year keeps its sign on the whole number.
  date.set_YD(-5, 10);
  EXPECT_EQ(date.get_year(), -5);
  EXPECT_EQ(date.get_DOY(), 10);
  EXPECT_LT(date.get_datetime64(), 0.0);
}

}  // namespace
