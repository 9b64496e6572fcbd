/*
 * Checks the cumulative sample, which takes values one at a time and answers their statistics from
 * running results. A table from Python covers the general case, and small samples with round
 * results pin down the divisor, the start values and the answers of an empty sample. Other tests
 * cover the selection of statistics, the watched variable, the written text and integer value
 * types. Most build their sample through one helper that appends a list in order.
 */
#include "orvex/statistics/sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using namespace ORVEX::statistical;
using Cumulative = Sample_cumulative<float, float>;

namespace {

// The members after the values follow the column order of the table, which python_samples relies
// on.
struct Expected_sample {
  std::vector<float> values;
  double count, sum, min, max, mean, sd, cv, sumsq;
};

// The table written by testdata/sample_statistics.py with Python's
// statistics module.
std::vector<Expected_sample> python_samples() {
  std::vector<Expected_sample> samples;
  std::ifstream in(std::string(TESTDATA_DIR) + "/sample_statistics.txt");
  in.imbue(std::locale::classic());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    Expected_sample s{};
    std::string word;
    while (fields >> word && word != "|") s.values.push_back(std::stof(word));
    fields >> s.count >> s.sum >> s.min >> s.max >> s.mean >> s.sd >> s.cv >> s.sumsq;
    samples.push_back(s);
  }
  return samples;
}

// Appends in list order, which matters for the initial and final value and for get_value.
Cumulative sample_of(const std::vector<float> &values) {
  Cumulative sample;
  for (float v : values) sample.append(v);
  return sample;
}

}  // namespace

TEST(Sample_cumulative, EmptySample) {
  Cumulative sample;
  EXPECT_EQ(sample.get_count(), 0u);
  EXPECT_EQ(sample.get_mean(), 0.0f);
  EXPECT_EQ(sample.get_sum(), 0.0f);
  // Minimum and maximum of an empty sample are the start values 1e9 and -1e9, whereas statistics
  // that need an actual value, such as the initial one, answer NaN.
  EXPECT_EQ(sample.get_min(), 1e9f);
  EXPECT_EQ(sample.get_max(), -1e9f);
  EXPECT_EQ(sample.get_standard_deviation(), 0.0f);
  EXPECT_EQ(sample.get_coefficient_of_variation(), 0.0f);
  EXPECT_TRUE(std::isnan(sample.get_initial()));
  EXPECT_TRUE(std::isnan(sample.get_final()));
  EXPECT_TRUE(std::isnan(sample.get_median()));
  EXPECT_TRUE(std::isnan(sample.get_mode()));
  EXPECT_TRUE(std::isnan(sample.get_value()));
  EXPECT_TRUE(std::isnan(sample.get_statistic(value_statistic)));
  EXPECT_TRUE(std::isnan(sample.get_statistic(median_statistic)));
  // An index beyond the sixteen statistics answers NaN too.
  EXPECT_TRUE(std::isnan(sample.get_statistic(200)));
  // A new sample has all sixteen statistics selected.
  for (uint8_t i = 0; i < 16; ++i) EXPECT_TRUE(sample.is_applicable(i)) << int(i);
  EXPECT_EQ(sample.get_reserved(), 9999.0f);
}

TEST(Sample_cumulative, StatisticsAgreeWithPythonStatistics) {
  const auto samples = python_samples();
  // Fails when the table cannot be read, since the loop would otherwise check nothing.
  ASSERT_EQ(samples.size(), 6u) << "reads testdata/sample_statistics.txt";
  for (const Expected_sample &e : samples) {
    const Cumulative sample = sample_of(e.values);
    const std::string which = ::testing::PrintToString(e.values);
    // The tolerance grows with the mean and never drops below 1e-4: a mean of 250 allows 0.025.
    const double tolerance = 1e-4 * std::max(1.0, std::fabs(e.mean));
    EXPECT_EQ(sample.get_count(), static_cast<uint32_t>(e.count)) << which;
    EXPECT_NEAR(sample.get_sum(), e.sum, 1e-4) << which;
    // Minimum and maximum are input values passed through without arithmetic, so they must match
    // exactly.
    EXPECT_EQ(sample.get_min(), static_cast<float>(e.min)) << which;
    EXPECT_EQ(sample.get_max(), static_cast<float>(e.max)) << which;
    EXPECT_NEAR(sample.get_mean(), e.mean, tolerance) << which;
    EXPECT_NEAR(sample.get_sum_of_squares(), e.sumsq, 1e-3) << which;
    EXPECT_NEAR(sample.get_standard_deviation(), e.sd, 1e-3 * std::max(1.0, e.sd)) << which;
    EXPECT_NEAR(sample.get_coefficient_of_variation(), e.cv, 1e-3 * std::max(1.0, std::fabs(e.cv))) << which;
    EXPECT_EQ(sample.get_initial(), e.values.front()) << which;
    EXPECT_EQ(sample.get_final(), e.values.back()) << which;
  }
}

TEST(Sample_cumulative, KnownSampleExactly) {
  // The sum 40 over 8 values gives the mean 5. The squared deviations add up to 32, and 32 / 8 = 4
  // gives the deviation 2, where 32 / 7 would give about 2.14. The coefficient is 2 / 5 * 100 =
  // 40.
  Cumulative sample = sample_of({2, 4, 4, 4, 5, 5, 7, 9});
  EXPECT_EQ(sample.get_mean(), 5.0f);
  EXPECT_EQ(sample.get_standard_deviation(), 2.0f) << "divisor n, not n - 1";
  EXPECT_EQ(sample.get_coefficient_of_variation(), 40.0f);
  EXPECT_EQ(sample.get_value(), 9.0f);
  // The store mirrors count, initial and final.
  EXPECT_EQ(sample.get_statistic(count_statistic), 8.0f);
  EXPECT_EQ(sample.get_statistic(initial_statistic), 2.0f);
  EXPECT_EQ(sample.get_statistic(final_statistic), 9.0f);
}

TEST(Sample_cumulative, DeviationIsRecomputedAfterAppend) {
  Cumulative sample = sample_of({1, 3});
  // Reading the deviation before the next append matters: a result kept from here must not survive
  // it.
  EXPECT_EQ(sample.get_standard_deviation(), 1.0f);
  EXPECT_EQ(sample.get_coefficient_of_variation(), 50.0f);
  sample.append(8);
  // The squares 1 + 9 + 64 make 74 and the new mean is 4, so the variance is 74 / 3 - 16, about
  // 8.67.
  EXPECT_NEAR(sample.get_standard_deviation(), std::sqrt(74.0 / 3.0 - 16.0), 1e-5);
  EXPECT_NEAR(sample.get_coefficient_of_variation(), std::sqrt(74.0 / 3.0 - 16.0) / 4.0 * 100.0, 1e-4);
}

TEST(Sample_cumulative, NaNNeverBecomesMinimumOrMaximum) {
  Cumulative sample = sample_of({2, std::nanf(""), 5});
  EXPECT_EQ(sample.get_min(), 2.0f);
  EXPECT_EQ(sample.get_max(), 5.0f);
  // The NaN still counts as a value, although it takes no part in the minimum and maximum.
  EXPECT_EQ(sample.get_count(), 3u);
}

TEST(Sample_cumulative, ResetAndResetTo) {
  Cumulative sample = sample_of({4, 6});
  // The given number shows as mean and value while the count and the sum stay 0.
  sample.reset_to(12.5f);
  EXPECT_EQ(sample.get_count(), 0u);
  EXPECT_EQ(sample.get_mean(), 12.5f);
  EXPECT_EQ(sample.get_value(), 12.5f);
  EXPECT_EQ(sample.get_sum(), 0.0f);
  EXPECT_TRUE(std::isnan(sample.get_initial()));
  // The first value appended replaces the preset mean instead of being averaged with it, so the
  // mean is 3.
  sample.append(3);
  EXPECT_EQ(sample.get_mean(), 3.0f);
  EXPECT_EQ(sample.get_initial(), 3.0f);
  sample.reset();
  EXPECT_EQ(sample.get_min(), 1e9f);
  EXPECT_TRUE(std::isnan(sample.get_value()));
}

TEST(Sample_cumulative, SetApplicableAddsImpliedStatistics) {
  Cumulative sample;
  // The coefficient needs the deviation and the mean, and the mean needs count and sum, so the
  // stored selection is wider than the one asked for.
  const uint16_t stored = sample.set_applicable(statistic_bit(coefvar_statistic));
  EXPECT_EQ(stored, statistic_bit(coefvar_statistic) | statistic_bit(stddev_statistic) | statistic_bit(mean_statistic) |
                        statistic_bit(count_statistic) | statistic_bit(sum_statistic));
  EXPECT_EQ(sample.get_applicable(), stored);
  EXPECT_TRUE(sample.is_applicable(sum_statistic));
  EXPECT_FALSE(sample.is_applicable(min_statistic));
  // A new selection replaces the earlier one; the maximum brings no other statistic with it.
  EXPECT_EQ(sample.set_applicable(statistic_bit(max_statistic)), statistic_bit(max_statistic));
}

TEST(Sample_cumulative, AppendCurrentAppendsTheWatchedVariable) {
  float watched = 0;
  Cumulative sample(watched);
  for (float v : {3.0f, 5.0f}) {
    // The variable is read when append_current is called, so each pass adds the number assigned
    // just before.
    watched = v;
    sample.append_current();
  }
  EXPECT_EQ(sample.get_count(), 2u);
  EXPECT_EQ(sample.get_mean(), 4.0f);
  EXPECT_EQ(&sample.ref_current(), &watched);

  // A copy of a sample that watches its own value watches the copy's own.
  Cumulative own;
  own.ref_current() = 7.0f;
  Cumulative copy(own);
  // Sharing the original's variable would leave the copy reading an object that may end before it
  // does.
  EXPECT_NE(&copy.ref_current(), &own.ref_current());
  copy.append_current();
  EXPECT_EQ(copy.get_mean(), 7.0f);
}

TEST(Sample_cumulative, WriteFormattedWritesApplicableStatistics) {
  Cumulative sample = sample_of({2, 4, 4, 4, 5, 5, 7, 9});
  // The coefficient brings count, sum, mean and deviation along, which with the final value makes
  // the six lines expected below.
  sample.set_applicable(statistic_bit(coefvar_statistic) | statistic_bit(final_statistic));
  ORVEX::Item_format format;
  format.item_begin = "{\n";
  format.item_end = "}\n";
  format.item_separator = ",";
  format.indent_char = ' ';
  format.key_separator = "=";
  std::ostringstream out;
  // A locale with a decimal comma does not change the numbers.
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the facet, so the new needs no matching delete.
  out.imbue(std::locale(std::locale::classic(), new Comma));
  const Sample &as_sample = sample;
  EXPECT_EQ(as_sample.write_formatted(out, format, 2), 6u);
  // The item separator stands before the closing text, and neither brace line is counted in the
  // answer 6.
  EXPECT_EQ(out.str(),
            "  {\n"
            "  count=8\n"
            "  sum=40\n"
            "  mean=5\n"
            "  stddev=2\n"
            "  coefvar=40\n"
            "  final=9\n"
            ",}\n");

  std::ostringstream decimals;
  Cumulative halves = sample_of({0.5f, 2.0f});
  halves.set_applicable(statistic_bit(mean_statistic));
  // A default format adds no indent, key separator or braces, so each label runs straight into its
  // number.
  EXPECT_EQ(halves.write_formatted(decimals, ORVEX::Item_format{}, 0), 3u);
  EXPECT_EQ(decimals.str(), "count2\nsum2.5\nmean1.25\n");
}

TEST(Sample_cumulative, IntegerSquaresDoNotOverflow) {
  // 60000 squared is 3.6e9, above the int range to which uint16_t operands are promoted, and two
  // of them make 7.2e9, above the uint32_t range. The squares must therefore be formed in a wider
  // type.
  uint16_t wide = 60000;
  Sample_cumulative<uint16_t, float> unsigned_16(wide);
  unsigned_16.append_current();
  unsigned_16.append_current();
  EXPECT_FLOAT_EQ(unsigned_16.get_sum_of_squares(), 7.2e9f);
  EXPECT_EQ(unsigned_16.get_standard_deviation(), 0.0f);
  int32_t large = -100000;
  // The square of -100000 is 1e10, too large for int32_t.
  Sample_cumulative<int32_t, float> signed_32(large);
  signed_32.append_current();
  EXPECT_FLOAT_EQ(signed_32.get_sum_of_squares(), 1e10f);
  EXPECT_EQ(signed_32.get_min(), -100000.0f);
  EXPECT_EQ(signed_32.get_initial(), -100000.0f);
}

namespace {

TEST(Sample_cumulative, SelectionUnderTheNamesOfTheDatasets) {
  // Each selection is the asked bit joined to the selection of the next row: 0x0080 with 0x0066
  // gives 0x00E6, and 0x0040 with 0x0026 gives 0x0066. Asking for nothing selects nothing.
  const struct { uint16_t asked, selected; } cases[] = {{0x0080, 0x00E6}, {0x0040, 0x0066}, {0x0020, 0x0026}, {0, 0}};
  for (const auto &c : cases) {
    Cumulative sample;
    EXPECT_EQ(sample.set_selection(c.asked), c.selected) << c.asked;
    EXPECT_EQ(sample.get_selection(), sample.get_applicable());
  }
  Cumulative sample;
  sample.append(2.5f);
  EXPECT_EQ(sample.ref_value_const(), 2.5f);
}

}  // namespace
