// The median, probability values and Weibull fit of a data set, and the
// deviation of sets whose sum is not positive.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/statistics/statistical_data_set.h"
#include "platform/os/testdata/run_program.h"

namespace {

using ORVEX::Statistical_data_set;

// Appends in list order, so the last element of the list is the one get_last_appended() reports.
void fill(Statistical_data_set &set, const std::vector<float> &values) {
  for (const float v : values) set.append(v);
}

// An even count averages the two middle values: 4, 3, 2, 1 gives (3 + 2) / 2 = 2.5, and -1, -2,
// -4, -9 gives -3. The empty set must give 0.
TEST(Statistical_data_set, MedianOfOddEvenAndEmptySets) {
  struct Case {
    std::vector<float> values;
    float median;
  };
  const std::vector<Case> cases{{{4, 3, 2, 1}, 2.5f}, {{1, 5, 3}, 3}, {{7}, 7}, {{}, 0}, {{-1, -9, -4, -2}, -3}};
  for (const Case &c : cases) {
    Statistical_data_set set;
    fill(set, c.values);
    EXPECT_FLOAT_EQ(set.get_median(), c.median) << c.values.size() << " values";
  }
}

// The median sorts the stored values in place, so the last appended value has to be kept apart
// from the array. Appending 10 to the sorted 3, 2, 1 must also trigger a new sort; without it the
// middle pair would be 2 and 1, giving 1.5 instead of 2.5.
TEST(Statistical_data_set, MedianFollowsLaterValuesAndKeepsTheLastAppended) {
  Statistical_data_set set;
  fill(set, {1, 2, 3});
  EXPECT_FLOAT_EQ(set.get_median(), 2);
  EXPECT_FLOAT_EQ(set.get_last_appended(), 3);
  set.append(10);
  EXPECT_FLOAT_EQ(set.get_median(), 2.5f);
  EXPECT_FLOAT_EQ(set.get_last_appended(), 10);
  EXPECT_FLOAT_EQ(set.get_mean(), 4);
  EXPECT_FLOAT_EQ(set.get(0), 10);  // sorted from the greatest down
}

// With nine values rank i lies at 10 i per cent, counted from the greatest. 55 is rank 5.5,
// halfway between 5 and 4; 12 is rank 1.2, so 9 - 0.2 = 8.8. The ends differ: 90 falls on rank 9
// and gives 1, while 10 falls on rank 1 and is expected to give 0.
TEST(Statistical_data_set, ProbabilityValuesOfNineToOne) {
  Statistical_data_set set;
  fill(set, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  const std::vector<std::pair<float, float>> cases{{50, 5}, {55, 4.5f}, {90, 1}, {10, 0}, {5, 0}, {95, 0}, {12, 8.8f}};
  for (const auto &[percentage, value] : cases)
    EXPECT_NEAR(set.get_probability_value(percentage), value, 1e-5) << "P" << percentage;
  Statistical_data_set empty;
  EXPECT_EQ(empty.get_probability_value(50), 0);
}

// Negative and zero sums must not suppress the deviation. For -10, -20, -30 the squared distances
// from -20 add up to 200, divided by n - 1 = 2 gives 100, and the root is 10. A single value has n
// - 1 = 0 and is expected to give 0.
TEST(Statistical_data_set, DeviationOfSetsWhoseSumIsNotPositive) {
  struct Case {
    std::vector<float> values;
    float mean, deviation;
  };
  const std::vector<Case> cases{{{2, 4}, 3, std::sqrt(2.0f)},  {{-2, -4}, -3, std::sqrt(2.0f)},
                                {{-1, 1}, 0, std::sqrt(2.0f)}, {{-5}, -5, 0},
                                {{-3, -3, -3}, -3, 0},         {{-10, -20, -30}, -20, 10}};
  for (const Case &c : cases) {
    Statistical_data_set set;
    fill(set, c.values);
    EXPECT_FLOAT_EQ(set.get_mean(), c.mean);
    EXPECT_NEAR(set.get_standard_deviation(), c.deviation, 1e-5) << c.values.front();
  }
}

TEST(Statistical_data_set, WeibullFitAgreesWithScipy) {
  const std::vector<std::vector<float>> samples{
      {1.2f, 2.3f, 3.1f, 0.8f, 1.9f, 2.7f, 1.5f},
      {12.5f, 8.1f, 15.2f, 9.9f, 11.0f, 13.7f, 7.4f, 10.6f, 14.1f, 9.0f, 12.2f, 10.1f},
      {0.3f, 4.5f, 1.1f, 7.9f, 2.2f, 0.9f, 3.3f, 5.6f, 0.5f, 2.8f},
  };
  for (const auto &sample : samples) {
    std::string list;
    // Leaves a trailing comma, whose empty last piece the script filters out with "if v".
    for (const float v : sample) list += std::to_string(v) + ",";
    // floc=0 holds the location at zero, so scipy fits the same two parameters, shape and scale.
    const auto python = test_support::run_program({"/usr/bin/python3", "-c",
                                                   "import sys, scipy.stats\n"
                                                   "x=[float(v) for v in sys.argv[1].split(',') if v]\n"
                                                   "c,loc,scale=scipy.stats.weibull_min.fit(x, floc=0)\n"
                                                   "print(repr(c), repr(scale))\n",
                                                   list});
    // An assertion rather than an expectation, so that a failed run ends the test before its
    // output is parsed.
    ASSERT_EQ(python.status, 0) << "this test needs /usr/bin/python3 with scipy (package python3-scipy)";
    std::istringstream answer(python.output);
    double shape = 0, scale = 0;
    answer >> shape >> scale;
    Statistical_data_set set;
    fill(set, sample);
    float alpha = 0, beta = 0;
    set.get_Weibull_alpha_beta(alpha, beta);
    // The tolerance is relative, one part in a thousand, because the bisection stops at a small
    // |f| and not at the exact root.
    EXPECT_NEAR(alpha, shape, 1e-3 * shape) << list;
    EXPECT_NEAR(beta, scale, 1e-3 * scale) << list;
  }
}

// Equal values have no finite best shape, and zeros have no logarithm. Starting both outputs at -1
// proves that the call writes the zeros itself.
TEST(Statistical_data_set, WeibullOfSetsItCannotFit) {
  for (const std::vector<float> &values : {std::vector<float>{}, {5, 5, 5}, {0, 0}}) {
    Statistical_data_set set;
    fill(set, values);
    float alpha = -1, beta = -1;
    set.get_Weibull_alpha_beta(alpha, beta);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(beta, 0);
  }
  Statistical_data_set set;
  EXPECT_EQ(set.Weibull_f(0), 0);
}

TEST(statistic_flag_to_index, LowestSetBitCountsFromOne) {
  // 0x30 has bits 4 and 5 set, and the lower one gives 5. 0x10000 is bit 16, outside the low 16
  // bits, so it counts as no flag.
  const std::vector<std::pair<uint32_t, int>> cases{{0, 0},       {1, 1},    {2, 2},      {0x20, 6},
                                                    {0x8000, 16}, {0x30, 5}, {0x10000, 0}};
  for (const auto &[flag, index] : cases) EXPECT_EQ(ORVEX::statistic_flag_to_index(flag), index) << flag;
}

}  // namespace
