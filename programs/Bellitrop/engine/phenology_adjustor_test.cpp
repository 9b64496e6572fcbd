#include "programs/Bellitrop/engine/phenology_adjustor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "programs/Bellitrop/engine/bellitrop_test_support.h"

namespace {

using bellitrop_test::fragment_value;
using bellitrop_test::Working_folder;

// Tmax 20 and Tmin 10 give a mean of 15 and, over the base of 3, exactly 12
// degree-days a day.
const char *const crop_text = "[crop]\nversion=267018\ndescription=test crop\n";

TEST(Phenology_adjustor, ObservedMeansBecomeTheNewPhenology) {
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 10);
  const auto result = folder.run({"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "maturity=250"});
  ASSERT_EQ(result.code, 0) << result.log;
  // Days 120 through 199 and 120 through 249.
  EXPECT_EQ(fragment_value(result.out, "flowering"), 80 * 12);
  EXPECT_EQ(fragment_value(result.out, "maturity"), 130 * 12);
  EXPECT_EQ(fragment_value(result.out, "emergence"), 100);  // not observed: kept
  EXPECT_NE(result.log.find("warning:emergence not specified"), std::string::npos);
  EXPECT_NE(result.log.find("flowering   GDD:1000->960\n"), std::string::npos) << result.log;
  // The trace has one line a crop day, ten seasons of 130 days.
  const std::string trace = folder.read("qnd_thermal_time.dat");
  std::size_t seasons = 0;
  for (std::size_t at = trace.find("start crop:test crop"); at != std::string::npos;
       at = trace.find("start crop:", at + 1))
    ++seasons;
  EXPECT_EQ(seasons, 10u);
  EXPECT_NE(trace.find("2001-4-30(120)(120)\t20\t10\t15\t12\t"), std::string::npos);
}

TEST(Phenology_adjustor, FullDatesAndBareDaysOfYearGiveTheSameResult) {
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 3);
  const auto bare = folder.run({"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "maturity=250"});
  const auto full = folder.run({"crop.crp", "wx.ZEB", "planting=1999120", "flowering=2005200", "maturity=250"});
  ASSERT_EQ(bare.code, 0);
  EXPECT_EQ(bare.out, full.out);
}

TEST(Phenology_adjustor, DaysWithoutTemperaturesAreCountedInAWarning) {
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 2, {"gap=130-139"});
  const auto result = folder.run({"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "maturity=250"});
  ASSERT_EQ(result.code, 0) << result.log;
  EXPECT_NE(result.log.find("warning: 10 days without a maximum or minimum air temperature"), std::string::npos)
      << result.log;
  // Ten days at 0 degrees add nothing in the first season: (960 + 840) / 2.
  EXPECT_EQ(fragment_value(result.out, "flowering"), 900);
}

TEST(Phenology_adjustor, RescalingMapsEveryThermalTimeOntoTheObservedAnchors) {
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 4);
  const auto result = folder.run({"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "maturity=250", "-adjust"});
  ASSERT_EQ(result.code, 0) << result.log;
  // Anchor flowering 1000 -> 960, maturity 1500 -> 1560; between them the
  // old values map linearly (slope 600/500).
  EXPECT_EQ(fragment_value(result.out, "flowering"), 960);
  EXPECT_EQ(fragment_value(result.out, "peak_LAI"), 960 + 40 * 1.2);
  EXPECT_EQ(fragment_value(result.out, "filling"), 960 + 20 * 1.2);
  EXPECT_EQ(fragment_value(result.out, "senescence"), 960 + 80 * 1.2);
  EXPECT_NEAR(fragment_value(result.out, "full_senescence"), 1560.0 * 1501 / 1500, 0.01);
  EXPECT_NE(result.log.find("info:Phenology adjusting:"), std::string::npos);

  // With end of canopy growth observed too, it is the anchor and the
  // observed flowering is discarded: flowering is rescaled from its old
  // value, below the anchor between emergence (old 100, mean 0, not
  // observed) and the anchor (old 1040, mean 90 days of 12).
  const auto both = folder.run(
      {"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "end_canopy_growth=210", "maturity=250", "-adjust"});
  ASSERT_EQ(both.code, 0) << both.log;
  EXPECT_EQ(fragment_value(both.out, "peak_LAI"), 1080);
  EXPECT_NEAR(fragment_value(both.out, "flowering"), 900.0 / 940.0 * 1080.0, 0.01);
}

TEST(Phenology_adjustor, EqualOldThermalTimesKeepTheirValueInsteadOfDividingByZero) {
  Working_folder folder;
  // emergence equals the anchor's old value: the interval below the anchor
  // has no length.
  folder.write("crop.crp", std::string(crop_text) + "[phenology]\nemergence=1000\nmax_root_depth=900\n");
  folder.weather("wx.ZEB", 2001, 2);
  const auto result = folder.run({"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "maturity=250", "-adjust"});
  ASSERT_EQ(result.code, 0) << result.log;
  EXPECT_NE(result.log.find("warning:max_root_depth not rescaled"), std::string::npos) << result.log;
  EXPECT_EQ(fragment_value(result.out, "max_root_depth"), 900);
}

TEST(Phenology_adjustor, UnobservedMaturityKeepsTheOldFullSenescence) {
  Working_folder folder;
  folder.write("crop.crp", std::string(crop_text) + "[phenology]\nmaturity_significant=false\n");
  folder.weather("wx.ZEB", 2001, 3);
  // Without maturity significance seasons end at the planting day's return.
  const auto observed = folder.run({"crop.crp", "wx.ZEB", "planting=120", "flowering=200"});
  ASSERT_EQ(observed.code, 0) << observed.log;
  EXPECT_EQ(fragment_value(observed.out, "flowering"), 960);
  EXPECT_EQ(fragment_value(observed.out, "full_senescence"), 1501);

  folder.write("crop.crp", std::string(crop_text) + "[phenology]\nmaturity_significant=true\n");
  const auto rescaled = folder.run({"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "-adjust"});
  ASSERT_EQ(rescaled.code, 0);
  EXPECT_EQ(fragment_value(rescaled.out, "full_senescence"), 1501);
  EXPECT_EQ(fragment_value(rescaled.out, "maturity"), 1500);
}

TEST(Phenology_adjustor, SeasonValuesBeyondSixteenBitsAreKept) {
  Working_folder folder;
  folder.write("crop.crp", std::string(crop_text) + "[phenology]\nbase_temp=0\ncutoff_temp=1000\n");
  folder.weather("wx.ZEB", 2001, 2, {"tmax=500", "tmin=500"});
  const auto result = folder.run({"crop.crp", "wx.ZEB", "planting=100", "flowering=240", "maturity=250"});
  ASSERT_EQ(result.code, 0) << result.log;
  EXPECT_EQ(fragment_value(result.out, "flowering"), 140 * 500);  // 70000, above 65535
}

}  // namespace
