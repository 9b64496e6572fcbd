// The phenology calibration over a small ZEB weather database of constant
// temperatures (13 degree days a day above the default base of 3 degrees C):
// requirements as hand-computed means, the run period, seasons abandoned on
// days without temperatures, the phenology test's DOY errors, and runs
// without weather.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/item_walk.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"
#include "programs/Tollimer/engine/calibration/testdata/zeb_daily_weather.h"

namespace {

namespace fs = std::filesystem;
using Tollimer::Crop_calibration;
using Season = Crop_calibration::Season_phenology;
using Mode = Crop_calibration::Observed_data_mode_labeled;

constexpr double degree_days_a_day = 13;  // (22 + 10) / 2 - 3
// The value recorded on the k-th day of a season (the planting day is the
// first): the accumulation through that day and half of that day's.
double recorded(int k) { return degree_days_a_day * k + 0.5 * degree_days_a_day; }

std::string file_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Phenology_calibration : public ::testing::Test {
protected:
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(folder.path());
    database = folder / "station.zeb";
    // 2001 and 2002 at 22/10 degrees C, but for a day of 2002 without a
    // maximum temperature.
    std::string csv = "date,Tmax,Tmin\n" + calibration_test::constant_days(2001001, 2002365, 22, 10);
    const std::string gap = "2002300,22,10\n";
    csv.replace(csv.find(gap), gap.size(), "2002300,,10\n");
    ASSERT_TRUE(calibration_test::write_daily_database(database, csv));
    record.ZEB_filename.assign(database);
    record.observed_data_mode.set(Mode::experimental_measurment_mode);
  }
  void TearDown() override { fs::current_path(previous); }

  Season *observe(int32_t planting, int32_t emergence, int32_t flowering, int32_t maturity) {
    auto *season = new Season();
    for (ORVEX::Date_clad_32 *date : {&season->tuber_initiation_date, &season->peak_LAI_date,
                                      &season->begin_grain_filling_date, &season->begin_rapid_fruit_growth_date})
      date->set_date32(0);
    season->planting_date.set_date32(planting);
    season->emergence_date.set_date32(emergence);
    season->begin_flowering_date.set_date32(flowering);
    season->maturity_date.set_date32(maturity);
    record.phenology_observed.append(season);
    return season;
  }
  calibration_test::Zeb_daily_weather *use_weather(Crop_calibration &calibration) {
    auto weather = std::make_unique<calibration_test::Zeb_daily_weather>(database);
    EXPECT_TRUE(weather->opened);
    auto *seen = weather.get();
    calibration.daily_weather = std::move(weather);
    return seen;
  }

  test_support::Temporary_folder folder;
  fs::path previous;
  std::string database;
  Crop_calibration::Parameters record;
};

TEST_F(Phenology_calibration, requirements_are_the_means_of_the_seasons_values) {
  Season *first = observe(2001120, 2001130, 2001180, 2001250);
  Season *second = observe(2002110, 2002122, 2002160, 2002190);
  record.phenology.tuber_init = 777;
  const std::string bytes_before = file_bytes(database);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());

  // Emergence: 149.5 and 175.5; int16 requirements are truncated.
  EXPECT_FLOAT_EQ(calibration.statistics[0].get_mean(), (recorded(11) + recorded(13)) / 2);
  EXPECT_EQ(record.phenology.emergence, static_cast<int16_t>((recorded(11) + recorded(13)) / 2));
  EXPECT_EQ(record.phenology.flowering, static_cast<int16_t>((recorded(61) + recorded(51)) / 2));
  EXPECT_FLOAT_EQ(record.phenology.maturity, static_cast<float>((recorded(131) + recorded(81)) / 2));
  // No season has a tuber initiation date.
  EXPECT_EQ(record.phenology.tuber_init, 0);
  EXPECT_FLOAT_EQ(record.phenology.rapid_fruit_growth, 0);
  // Each season keeps its own values.
  EXPECT_EQ(first->phenology->emergence, 149);
  EXPECT_FLOAT_EQ(second->phenology->maturity, static_cast<float>(recorded(81)));
  EXPECT_TRUE(first->matured && second->matured);
  EXPECT_TRUE(first->valid && second->valid);
  EXPECT_EQ(calibration.statistics[24].get_count(), 2u);
  EXPECT_FLOAT_EQ(calibration.statistics[24].get_mean(), 115);
  // The weather database is only read.
  EXPECT_EQ(file_bytes(database), bytes_before);
}

TEST_F(Phenology_calibration, a_day_without_temperatures_abandons_its_season) {
  observe(2001120, 2001130, 2001180, 2001250);
  Season *gap = observe(2002110, 2002122, 2002160, 2002330);  // day 300 has no maximum
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  EXPECT_FALSE(gap->valid);
  EXPECT_FALSE(gap->matured);
  // Maturity from the first season alone; the second's earlier stages count.
  EXPECT_EQ(calibration.statistics[5].get_count(), 1u);
  EXPECT_FLOAT_EQ(record.phenology.maturity, static_cast<float>(recorded(131)));
  EXPECT_EQ(calibration.statistics[0].get_count(), 2u);
}

TEST_F(Phenology_calibration, the_run_covers_the_period_and_one_day_more) {
  record.observed_data_mode.set(Mode::typical_season_mode);
  record.typical_season.planting_date.set_date32(2001120);
  record.typical_season.emergence_date.set_date32(2001120);  // on the planting day
  record.typical_season.maturity_date.set_date32(2001250);
  Crop_calibration calibration(record);
  ORVEX::Date_clad_32 start, end;
  calibration.get_calibration_period(start, end);
  EXPECT_EQ(start.get_date32(), 2001120);
  EXPECT_EQ(end.get_date32(), 2001251);
  calibration_test::Zeb_daily_weather *weather = use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  ASSERT_FALSE(weather->visited.empty());
  EXPECT_EQ(weather->visited.front(), 2001120);
  EXPECT_EQ(weather->visited.back(), 2001252);
  // The typical season writes straight into the crop's requirements.
  EXPECT_EQ(record.phenology.emergence, static_cast<int16_t>(recorded(1)));
  EXPECT_FLOAT_EQ(record.phenology.maturity, static_cast<float>(recorded(131)));
}

TEST_F(Phenology_calibration, of_two_seasons_planted_together_the_later_one_runs) {
  Season *earlier = observe(2001120, 2001130, 2001180, 2001250);
  Season *later = observe(2001120, 2001140, 2001190, 2001260);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  EXPECT_FALSE(earlier->matured);
  EXPECT_TRUE(later->matured);
  EXPECT_EQ(record.phenology.emergence, static_cast<int16_t>(recorded(21)));
}

TEST_F(Phenology_calibration, without_an_enabled_season_no_day_runs_and_requirements_become_0) {
  observe(2001120, 2001130, 2001180, 2001250)->enabled = false;
  Crop_calibration calibration(record);
  ORVEX::Date_clad_32 start, end;
  calibration.get_calibration_period(start, end);
  EXPECT_EQ(start.get_date32(), 9999999);
  calibration_test::Zeb_daily_weather *weather = use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  EXPECT_EQ(weather->moves, 0);
  EXPECT_EQ(record.phenology.emergence, 0);
  EXPECT_FLOAT_EQ(record.phenology.maturity, 0);
  EXPECT_TRUE(calibration.test_phenology());
}

TEST_F(Phenology_calibration, without_weather_nothing_runs_and_nothing_changes) {
  observe(2001120, 2001130, 2001180, 2001250);
  record.ZEB_filename.assign(folder / "missing.zeb");
  Crop_calibration calibration(record);
  EXPECT_EQ(calibration.get_weather(), nullptr);
  EXPECT_FALSE(calibration.calibrate_phenology());
  EXPECT_FALSE(calibration.test_phenology());
  EXPECT_EQ(record.phenology.emergence, 100);
  EXPECT_FLOAT_EQ(record.phenology.maturity, 1500);
  EXPECT_FALSE(fs::exists(folder / "missing.zeb"));
}

TEST_F(Phenology_calibration, the_test_runs_each_season_from_its_own_planting_date) {
  // Planting days 120 and 110: their mean, 115, is no planting day.
  Season *first = observe(2001120, 2001130, 2001180, 2001250);
  Season *second = observe(2002110, 2002122, 2002160, 2002260);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  calibration.clear_DOY_errors();
  ASSERT_TRUE(calibration.test_phenology());
  ASSERT_TRUE(first->tested);
  ASSERT_TRUE(second->tested);
  // Emergence needs 162 degree days: reached on the 13th day, so the 12th
  // (planting + 11) is the last below it.
  EXPECT_EQ(record.phenology.emergence, 162);
  EXPECT_FLOAT_EQ(calibration.statistics[7].get(0), 131);
  EXPECT_FLOAT_EQ(calibration.statistics[7].get(1), 121);
  EXPECT_FLOAT_EQ(first->DOY_error[0], 1);
  EXPECT_FLOAT_EQ(second->DOY_error[0], -1);
  // Flowering needs 734 (799.5 and 669.5): 13 k < 734 up to k = 56.
  EXPECT_FLOAT_EQ(first->DOY_error[3], (120 + 55) - 180);
  EXPECT_FLOAT_EQ(second->DOY_error[3], (110 + 55) - 160);
  // Maturity needs 1839.5 (1709.5 and 1969.5): 13 k < 1839.5 up to k = 141.
  EXPECT_FLOAT_EQ(first->DOY_error[6], (120 + 140) - 250);
  EXPECT_FLOAT_EQ(second->DOY_error[6], (110 + 140) - 260);
  // Errors are collected per stage; stages without dates have none.
  EXPECT_EQ(calibration.statistics[14].get_count(), 2u);
  EXPECT_FLOAT_EQ(calibration.statistics[14].get_mean(), 0);
  EXPECT_EQ(calibration.statistics[15].get_count(), 0u);
  EXPECT_FLOAT_EQ(first->DOY_error[1], 0);
  EXPECT_EQ(calibration.statistics[19].get_count(), 2u);
}

}  // namespace
