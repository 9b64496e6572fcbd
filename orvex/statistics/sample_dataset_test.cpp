/*
 * Checks the dataset samples against results worked out in Python and against small cases that can
 * be followed by hand. The table test reads rows of values with their expected statistics, appends
 * each row to a fresh dataset and compares the getters. The later tests change values after a
 * statistic was read, because the getters keep their results between reads. One test hands the
 * dataset an array of its own, to show which changes and resets reach the owner's values.
 */
#include "orvex/statistics/sample_dataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using namespace ORVEX::statistical;
using Dataset = Sample_dataset_clad<double, float, float>;

namespace {

// The members after the values stand in the order in which python_datasets reads them from a row.
struct Expected_dataset {
  std::vector<double> values;
  double count, sum, min, max, mean, sd, cv, sumsq, median;
};

// The table written by testdata/sample_dataset_statistics.py with Python's
// statistics module.
std::vector<Expected_dataset> python_datasets() {
  std::vector<Expected_dataset> samples;
  std::ifstream in(std::string(TESTDATA_DIR) + "/sample_dataset_statistics.txt");
  in.imbue(std::locale::classic());
  std::string line;
  while (std::getline(in, line)) {
    // The values run up to the | mark, so rows may differ in length; the nine results behind it
    // are told apart by position alone.
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    Expected_dataset s{};
    std::string word;
    while (fields >> word && word != "|") s.values.push_back(std::stod(word));
    fields >> s.count >> s.sum >> s.min >> s.max >> s.mean >> s.sd >> s.cv >> s.sumsq >> s.median;
    samples.push_back(s);
  }
  return samples;
}

// Relative tolerance of float32 statistics.
double near(double expected) { return 1e-5 * std::max(1.0, std::fabs(expected)); }

}  // namespace

TEST(Sample_dataset_clad, StatisticsAgreeWithPythonStatistics) {
  const auto samples = python_datasets();
  // A table that cannot be opened yields no rows, and the loop below would then pass without
  // checking anything.
  ASSERT_EQ(samples.size(), 9u);
  for (const Expected_dataset &e : samples) {
    double watched = 0;
    Dataset dataset(watched);
    for (double v : e.values) dataset.append(v);
    SCOPED_TRACE(testing::Message() << "first value " << e.values.front() << ", count " << e.count);
    EXPECT_EQ(dataset.get_count(), e.count);
    EXPECT_NEAR(dataset.get_sum(), e.sum, near(e.sum));
    EXPECT_NEAR(dataset.get_min(), e.min, near(e.min));
    EXPECT_NEAR(dataset.get_max(), e.max, near(e.max));
    EXPECT_NEAR(dataset.get_mean(), e.mean, near(e.mean));
    EXPECT_NEAR(dataset.get_standard_deviation(), e.sd, near(e.sd));
    EXPECT_NEAR(dataset.get_coefficient_of_variation(), e.cv, near(e.cv));
    EXPECT_NEAR(dataset.get_sum_of_squares(), e.sumsq, near(e.sumsq));
    EXPECT_NEAR(dataset.get_median(), e.median, near(e.median));
    // First and last value are compared exactly: they are stored as float and read back without
    // arithmetic, so narrowing the expected double gives the same number.
    EXPECT_EQ(dataset.get_initial(), static_cast<float>(e.values.front()));
    EXPECT_EQ(dataset.get_final(), static_cast<float>(e.values.back()));
  }
}

TEST(Sample_dataset_clad, EmptyDataset) {
  double watched = 0;
  Dataset dataset(watched);
  EXPECT_EQ(dataset.get_count(), 0u);
  EXPECT_EQ(dataset.get_mean(), 0.0f);
  EXPECT_EQ(dataset.get_standard_deviation(), 0.0f);
  // With no values the last one is NaN, while the first one and the median fall back to the
  // array's fill value, 0 here.
  EXPECT_TRUE(std::isnan(dataset.get_final()));
  EXPECT_EQ(dataset.get_initial(), 0.0f);
  EXPECT_EQ(dataset.get_median(), 0.0f);
  EXPECT_EQ(dataset.get_min(), std::numeric_limits<float>::max());
  EXPECT_EQ(dataset.get_max(), std::numeric_limits<float>::lowest());
}

TEST(Sample_dataset_clad, ChangesOfTheValuesAreRecomputed) {
  double watched = 0;
  Dataset dataset(watched);
  for (double v : {5.0, 6.0, 7.0}) dataset.append(v);
  EXPECT_EQ(dataset.get_mean(), 6.0f);
  EXPECT_EQ(dataset.get_median(), 6.0f);
  // Leaves 6 and 7, so the mean and the median kept from the reads above must both give way to
  // 6.5.
  dataset.remove_at(0);
  EXPECT_EQ(dataset.get_initial(), 6.0f);
  EXPECT_EQ(dataset.get_mean(), 6.5f);
  EXPECT_EQ(dataset.get_median(), 6.5f);
  // Index 1 holds 7 by now; 6 and 9 give the mean 7.5.
  dataset.set_value_at(1, 9.0);
  EXPECT_EQ(dataset.get_mean(), 7.5f);
  EXPECT_EQ(dataset.get_value_at(1, false), 9.0);
  EXPECT_EQ(dataset.get_value_at(7, false), 0.0);  // the fill value outside
  dataset.reset();
  EXPECT_EQ(dataset.get_count(), 0u);
  // take_sample appends the watched variable.
  watched = 2.5;
  dataset.append_current();
  EXPECT_EQ(dataset.get_count(), 1u);
  EXPECT_EQ(dataset.get_value(), 2.5f);
}

TEST(Sample_dataset_cowl, FollowsChangesOfTheUsersArray) {
  double watched = 0;
  ORVEX::Dynamic_array<float> values(0, 10, 0.0f);
  Sample_dataset_cowl<double, float, float> dataset(watched, values);
  // The values go straight into the array, past the dataset's own append, so the array's modified
  // mark is what tells the getters to recompute.
  values.append(1.0f);
  values.append(3.0f);
  EXPECT_EQ(dataset.get_mean(), 2.0f);
  // Changes 1 and 3 into 1 and 5, after a mean of 2 was already kept.
  values.set(1, 5.0f);
  EXPECT_EQ(dataset.get_mean(), 3.0f);
  EXPECT_EQ(dataset.get_median(), 3.0f);
  dataset.reset();  // the user's values stay
  EXPECT_EQ(values.get_count(), 2u);
  // Unlike reset, clear empties the array even though the dataset does not own it.
  dataset.clear();
  EXPECT_EQ(values.get_count(), 0u);
}

TEST(Sample_dataset_clad, WriteFormatted) {
  double watched = 0;
  Dataset dataset(watched);
  dataset.set_applicable(statistic_bit(value_statistic) | statistic_bit(median_statistic) |
                         statistic_bit(mean_statistic));
  dataset.append(1.0);
  dataset.append(2.0);
  ORVEX::Item_format format;
  format.indent_char = ' ';
  format.key_separator = ": ";
  format.item_begin = "{\n";
  format.item_end = "}\n";
  Observation_format list{"[", ",", "]"};
  std::ostringstream out;
  // The dataset's own lines, then the statistics of every sample (the
  // median among them).
  EXPECT_EQ(dataset.write_formatted(out, format, list, 2), 2u + 4u + 1u);
  // The separator follows the last value too, hence "2,]". The indent goes before the opening text
  // and each statistic but not before the closing text.
  EXPECT_EQ(out.str(),
            "  median: 1.5\n"
            "  observation: [1,2,]\n"
            "  {\n"
            "  count: 2\n"
            "  sum: 3\n"
            "  mean: 1.5\n"
            "  median: 1.5\n"
            "}\n");
}
