/*
 * Compares the distribution function and its inverse with reference values from Python, then
 * checks the inverse of the forward result and the limits. The sample points are placed on both
 * sides of the switches between formulas, where a wrong coefficient or threshold would show.
 */
#include "orvex/numeric/normal_distribution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ORVEX::cumulative_normal;
using ORVEX::inverse_cumulative_normal;

// statistics.NormalDist().cdf and .inv_cdf of Python, printed with 17 digits.
struct Pair {
  // The argument and the expected result, for either function.
  double in, out;
};

TEST(Normal_distribution, CumulativeAgreesWithPythonAcrossAllThreeRegions) {
  // 0.66 and 0.7 lie on either side of the switch near 0.663, and 5.5 and 6.0 on either side of
  // the one near 5.657.
  const Pair grid[] = {
      {-8.0, 6.106226635438361e-16}, {-6.0, 9.8658764491332818e-10}, {-4.5, 3.3976731247387093e-06},
      {-3.0, 0.0013498980316301035}, {-2.0, 0.022750131948179209},   {-1.5, 0.066807201268858085},
      {-0.7, 0.24196365222307303},   {-0.6, 0.27425311775007361},    {0.0, 0.5},
      {0.3, 0.61791142218895256},    {0.66, 0.74537308532866386},    {0.7, 0.75803634777692697},
      {1.0, 0.84134474606854293},    {1.5, 0.93319279873114191},     {2.83, 0.9976725997932685},
      {3.0, 0.9986501019683699},     {5.5, 0.99999998101043752},     {6.0, 0.9999999990134123},
      {8.0, 0.99999999999999933},
  };
  for (const Pair &p : grid) {
    // An absolute tolerance of 1e-9 says little far out: at -6 the expected value, 9.87e-10, is
    // itself smaller. The relative check below covers part of that gap.
    EXPECT_NEAR(cumulative_normal(p.in), p.out, 1e-9) << p.in;
    // The lower tail to a relative precision too (as far as the reference,
    // one plus erf, keeps it).
    if (p.in < 0 && p.in > -5) {
      EXPECT_NEAR(cumulative_normal(p.in) / p.out, 1.0, 1e-9) << p.in;
    }
  }
}

TEST(Normal_distribution, InverseAgreesWithPythonIntoTheTails) {
  // 0.02425 still takes the tail formula and 0.0243 the central one; 0.97575 is the mirror image
  // of the first.
  const Pair grid[] = {
      {1e-10, -6.3613409024040557}, {1e-06, -4.7534243088228987},   {0.001, -3.0902323061678132},
      {0.02, -2.0537489106318225},  {0.02425, -1.9729610513118845}, {0.0243, -1.9720841590292884},
      {0.1, -1.2815515655446008},   {0.3, -0.52440051270804067},    {0.5, 0},
      {0.7, 0.52440051270804067},   {0.9, 1.2815515655446008},      {0.97575, 1.9729610513118847},
      {0.98, 2.0537489106318221},   {0.999, 3.0902323061678132},    {0.999999, 4.7534243088170891},
  };
  for (const Pair &p : grid) EXPECT_NEAR(inverse_cumulative_normal(p.in), p.out, 1e-9) << p.in;
  EXPECT_NEAR(inverse_cumulative_normal(cumulative_normal(1.5)), 1.5, 1e-9);
  // Exact equality is meant here: the median must not carry a rounding residue.
  EXPECT_EQ(inverse_cumulative_normal(0.5), 0.0);
  EXPECT_EQ(cumulative_normal(0.0), 0.5);
}

TEST(Normal_distribution, ArgumentsOutsideTheDomainGiveTheLimitsOrNaN) {
  EXPECT_EQ(inverse_cumulative_normal(0.0), -INFINITY);
  EXPECT_EQ(inverse_cumulative_normal(-0.5), -INFINITY);
  EXPECT_EQ(inverse_cumulative_normal(1.0), INFINITY);
  // isnan is needed because a NaN compares unequal even to itself.
  EXPECT_TRUE(std::isnan(inverse_cumulative_normal(NAN)));
  EXPECT_EQ(cumulative_normal(-INFINITY), 0.0);
  EXPECT_EQ(cumulative_normal(INFINITY), 1.0);
  EXPECT_TRUE(std::isnan(cumulative_normal(NAN)));
}

}  // namespace
