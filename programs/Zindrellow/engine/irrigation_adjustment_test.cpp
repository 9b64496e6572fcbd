#include "programs/Zindrellow/engine/irrigation_adjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

TEST(read_irrigation_adjustments, ReadsTriplesUpToTheFirstThatDoesNotReadWhole) {
  struct Case {
    const char *text;
    uint32_t count;
    std::size_t unreadable_line;
    const char *reason;
    float largest = 25;  // the base run's largest irrigation, mm
  };
  const Case cases[] = {
      {"2005 152 0.5\n2005 166 1.25\n", 2, 0, ""},
      {"\xEF\xBB\xBF"
       "2005 152 0.5\r\n2005\t166\t1.25\r\n",
       2, 0, ""},
      {"2005 152 0.5 2005\n166 .25", 2, 0, ""},  // any white space separates
      {"2005 152 0.5\n2005 166 0.25\n2005 200 lots\n2005 201 1\n", 2, 3, "\"lots\" is not a factor"},
      {"2005 152 0.5\n2005 16x 1\n", 1, 2, "\"16x\" is not a day of year"},
      {"2005.5 152 1\n", 0, 1, "\"2005.5\" is not a year"},
      {"2005 152 0.5\n\n2005 166\n", 1, 3, "the triple ends before its factor"},
      {"2005 152 0.5\n2005", 1, 2, "the triple ends after its year"},
      {"", 0, 0, ""},
      {"\xEF\xBB", 0, 1, "is not a year"},
      // A factor is a finite decimal number of 0 or more.
      {"2005 152 nan\n", 0, 1, "\"nan\" is not a factor"},
      {"2005 152 inf\n", 0, 1, "\"inf\" is not a factor"},
      {"2005 152 -inf\n", 0, 1, "\"-inf\" is not a factor"},
      {"2005 152 1e39\n", 0, 1, "\"1e39\" is not a factor"},
      {"2005 152 1\n2005 200 -2\n", 1, 2, "\"-2\" is not a factor"},
      {"2005 152 0x10\n", 0, 1, "\"0x10\" is not a factor"},
      {"2005 152 nan(1)\n", 0, 1, "\"nan(1)\" is not a factor"},
      {"2005 152 0\n2005 153 1e-50\n2005 154 -0\n", 3, 0, ""},
      // A day is one of 1 to 366: no other lands in a neighbouring year.
      {"2004 1 0.5\n2004 366 0.5\n", 2, 0, ""},
      {"2004 60 0.5\n2003 1060 0.5\n", 1, 2, "\"1060\" is not a day of year"},
      {"2005 -940 0.5\n", 0, 1, "\"-940\" is not a day of year"},
      {"2004 0 0.5\n", 0, 1, "\"0\" is not a day of year"},
      {"2004 367 0.5\n", 0, 1, "\"367\" is not a day of year"},
      // A year is a calendar year, and a day one of that year's days.
      {"0 60 0.5\n", 0, 1, "\"0\" is not a calendar year (1 to 9999)"},
      {"-2004 60 0.5\n", 0, 1, "\"-2004\" is not a calendar year"},
      // Its date key would wrap onto 2004 60 in 32 bits.
      {"2004 61 1\n4296971 356 0.5\n", 1, 2, "\"4296971\" is not a calendar year"},
      {"10000 1 1\n", 0, 1, "\"10000\" is not a calendar year"},
      {"1 1 1\n9999 365 1\n", 2, 0, ""},
      {"2003 366 0.5\n", 0, 1, "\"366\" is not a day of year 2003 (it has 365 days)"},
      {"1900 366 0.5\n", 0, 1, "\"366\" is not a day of year 1900"},
      {"2000 366 0.5\n", 1, 0, ""},
      // A factor times the base run's largest irrigation is a finite amount.
      {"2004 60 1e38\n", 0, 1,
       "\"1e38\" is not a factor: with it the base run's largest irrigation is no finite amount"},
      {"2004 60 0.5\n2004 61 3.4e38\n", 1, 2, "\"3.4e38\" is not a factor: with it"},
      {"2004 60 1e38\n", 1, 0, "", 1.0f},
      {"2004 60 3.4e38\n", 1, 0, "", 0.0f},  // a base run without irrigation
      {"2004 60 1e36\n", 1, 0, "", 340.0f},
      {"2004 60 1e36\n", 0, 1, "is not a factor", 341.0f},
  };
  for (const Case &c : cases) {
    std::istringstream in(c.text);
    const Zindrellow::Irrigation_adjustments read = Zindrellow::read_irrigation_adjustments(in, c.largest);
    EXPECT_EQ(read.count, c.count) << c.text;
    EXPECT_EQ(read.unreadable_line, c.unreadable_line) << c.text;
    EXPECT_NE(read.unreadable_reason.find(c.reason), std::string::npos) << c.text << ": " << read.unreadable_reason;
  }
}

TEST(read_irrigation_adjustments, MinusZeroIsZero) {
  std::istringstream in("2005 154 -0\n");
  const Zindrellow::Irrigation_adjustments read = Zindrellow::read_irrigation_adjustments(in, 25);
  ASSERT_EQ(read.count, 1u);
  EXPECT_FALSE(std::signbit(read.factor_of(2005154)));
}

TEST(read_irrigation_adjustments, TheFirstListingOfADayCountsAndUnlistedDaysKeepTheirAmount) {
  std::istringstream in("2005 152 0.5\n2005 166 2\n2005 152 3\n");
  const Zindrellow::Irrigation_adjustments read = Zindrellow::read_irrigation_adjustments(in, 25);
  EXPECT_EQ(read.date_keys.get(1), 2005166u);
  EXPECT_FLOAT_EQ(read.factor_of(2005152), 0.5f);
  EXPECT_FLOAT_EQ(read.factor_of(2005166), 2.0f);
  EXPECT_FLOAT_EQ(read.factor_of(2005167), 1.0f);
  EXPECT_FLOAT_EQ(read.factor_of(0), 1.0f);  // the unused room reads as 0: never a listed day
  // Room for 20000 triples from the start, growing by 366.
  EXPECT_EQ(read.date_keys.get_count(), 20000u);
}

}  // namespace
