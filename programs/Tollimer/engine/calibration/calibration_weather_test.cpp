// The calibrations over the real weather model and a ZEB database our library
// writes from a CSV: the phenology calibration and test (daily and hourly
// thermal time) against an independent Python reckoning of the same CSV, the production calibration,
// a database that keeps every byte, and missing or damaged databases.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/item_walk.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"
#include "programs/Tollimer/engine/weather/weather.h"
#include "programs/Tollimer/engine/weather/weather_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using Tollimer::Crop_calibration;
using Season = Crop_calibration::Season_phenology;
using Production = Crop_calibration::Season_production;

std::string file_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Two years whose temperatures follow the seasons (in half degrees, which
// the database holds exactly), with radiation, humidity and wind.
std::string seasonal_csv() {
  std::ostringstream csv;
  csv << "year,doy,tmax,tmin,srad,rhmax,rhmin,wind_m_s\n";
  for (int year = 2001; year <= 2002; ++year)
    for (int doy = 1; doy <= 365; ++doy) {
      const double wave = std::sin(2 * M_PI * (doy - 110) / 365.0);
      const double tmax = std::round((20 + 9 * wave) * 2) / 2;
      const double tmin = std::round((8 + 7 * wave) * 2) / 2;
      csv << year << ',' << doy << ',' << tmax << ',' << tmin << ',' << 12 + 10 * wave << ",90,45,2.5\n";
    }
  return csv.str();
}

class Calibration_over_the_weather_model : public ::testing::Test {
protected:
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(folder.path());
    csv = folder.write("station.csv", seasonal_csv());
    database = folder / "station.zeb";
    Tollimer::weather_fixture::write_zeb_from_csv(csv, database, {});
    record.ZEB_filename.assign(database);
    record.observed_data_mode.set(Crop_calibration::Observed_data_mode_labeled::experimental_measurment_mode);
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
    seasons.push_back(std::to_string(planting) + "," + std::to_string(emergence) + "," + std::to_string(flowering) +
                      "," + std::to_string(maturity));
    return season;
  }

  test_support::Temporary_folder folder;
  fs::path previous;
  std::string csv, database;
  std::vector<std::string> seasons;
  Crop_calibration::Parameters record;
};

// The thermal time daily, and hourly from the model's hourly temperatures.
class Phenology_over_the_weather_model : public Calibration_over_the_weather_model,
                                         public ::testing::WithParamInterface<bool> {};

TEST_P(Phenology_over_the_weather_model, AgreesWithAnIndependentReckoning) {
  const bool hourly = GetParam();
  if (hourly) record.thermal_time.resolution.set(Verdano::Resolution_labeled::hourly);
  // The later season needs more degree days, so that each is tested to its
  // maturity before the test ends (the day after the latest maturity).
  Season *first = observe(2001110, 2001124, 2001175, 2001230);
  Season *second = observe(2002100, 2002118, 2002165, 2002260);
  const std::string bytes_before = file_bytes(database);
  Crop_calibration calibration(record);
  ASSERT_NE(calibration.get_weather(), nullptr);
  ASSERT_TRUE(calibration.calibrate_phenology());
  calibration.clear_DOY_errors();
  ASSERT_TRUE(calibration.test_phenology());

  std::vector<std::string> argv = {"/usr/bin/python3", std::string(TESTDATA_DIR) + "/phenology_reference.py"};
  if (hourly)
    argv.insert(argv.end(), {"--hourly", std::to_string(record.thermal_time.optimal_temp),
                             std::to_string(record.thermal_time.maximum_temp)});
  argv.insert(argv.end(),
              {csv, std::to_string(record.thermal_time.base_temp), std::to_string(record.thermal_time.cutoff_temp)});
  argv.insert(argv.end(), seasons.begin(), seasons.end());
  const test_support::Program_output reference = test_support::run_program(argv);
  ASSERT_EQ(reference.status, 0) << reference.output;
  std::istringstream out(reference.output);
  double emergence = 0, flowering = 0, maturity = 0;
  out >> emergence >> flowering >> maturity;
  EXPECT_EQ(record.phenology.emergence, emergence);
  EXPECT_EQ(record.phenology.flowering, flowering);
  EXPECT_NEAR(record.phenology.maturity, maturity, maturity * 1e-4);
  for (Season *season : {first, second}) {
    ASSERT_TRUE(season->tested);
    double errors[3] = {};
    out >> errors[0] >> errors[1] >> errors[2];
    EXPECT_EQ(season->DOY_error[0], errors[0]);
    EXPECT_EQ(season->DOY_error[3], errors[1]);
    EXPECT_EQ(season->DOY_error[6], errors[2]);
  }
  EXPECT_TRUE(out) << reference.output;
  // The user's database is only read.
  EXPECT_EQ(file_bytes(database), bytes_before);
}

INSTANTIATE_TEST_SUITE_P(Daily_and_hourly, Phenology_over_the_weather_model, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "hourly" : "daily"; });

TEST_F(Calibration_over_the_weather_model, ProductionMeetsEachYearsBiomass) {
  observe(2001100, 2001118, 2001170, 2001240);
  observe(2002125, 2002137, 2002180, 2002250);
  for (const int16_t year : {int16_t{2001}, int16_t{2002}}) {
    auto *production = new Production();
    production->year = year;
    record.production.append(production);
  }
  const std::string bytes_before = file_bytes(database);
  Crop_calibration calibration(record);
  ASSERT_TRUE(calibration.test_production());
  std::vector<Production *> years;
  ORVEX::for_each_item(record.production, [&](ORVEX::Item *item) { years.push_back(static_cast<Production *>(item)); });
  ASSERT_GT(years[0]->simulated_biomass_at_maturity, 100);
  years[0]->biomass_at_maturity = years[0]->simulated_biomass_at_maturity * 1.2f;
  years[0]->yield = years[0]->biomass_at_maturity * 0.45f;
  years[1]->biomass_at_maturity = years[1]->simulated_biomass_at_maturity * 0.9f;
  years[1]->yield = years[1]->biomass_at_maturity * 0.35f;
  ASSERT_TRUE(calibration.calibrate_production(nullptr));
  for (const Production *year : years)
    EXPECT_NEAR(year->simulated_biomass_at_maturity, year->biomass_at_maturity, year->biomass_at_maturity * 0.001)
        << year->year;
  EXPECT_NEAR(record.get_unstressed_harvest_index(), 0.4f, 1e-6);
  EXPECT_EQ(file_bytes(database), bytes_before);
}

TEST_F(Calibration_over_the_weather_model, AMissingOrDamagedDatabaseGivesNoWeatherAndFalseResults) {
  observe(2001100, 2001118, 2001170, 2001240);
  auto *production = new Production();
  production->year = 2001;
  production->biomass_at_maturity = 9000;
  record.production.append(production);
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {{"missing.zeb", ""}, {"text.zeb", "year,doy,tmax\n2001,1,20\n"}, {"cut.zeb", ""}};
  // A real database cut short.
  const std::string whole = file_bytes(database);
  for (const auto &c : cases) {
    const std::string path = folder / c.name;
    if (std::string(c.name) == "cut.zeb")
      folder.write(c.name, whole.substr(0, whole.size() / 3));
    else if (!c.bytes.empty())
      folder.write(c.name, c.bytes);
    record.ZEB_filename.assign(path);
    record.phenology.emergence = 100;
    Crop_calibration calibration(record);
    if (calibration.get_weather() == nullptr) {
      EXPECT_FALSE(calibration.calibrate_phenology()) << c.name;
      EXPECT_FALSE(calibration.test_phenology()) << c.name;
      EXPECT_FALSE(calibration.calibrate_production(nullptr)) << c.name;
      EXPECT_FALSE(calibration.test_production()) << c.name;
      EXPECT_EQ(record.phenology.emergence, 100) << c.name;
    } else {
      // A database that opens in part: the runs end without crashing, and
      // what they compute are numbers.
      calibration.calibrate_phenology();
      calibration.test_phenology();
      calibration.calibrate_production(nullptr);
      EXPECT_TRUE(std::isfinite(record.biomass_transpiration_coef[0])) << c.name;
      EXPECT_TRUE(std::isfinite(record.phenology.maturity)) << c.name;
    }
  }
  EXPECT_FALSE(fs::exists(folder / "missing.zeb"));
  Crop_calibration calibration(record);
  record.ZEB_filename.assign(folder / "text.zeb");
  EXPECT_EQ(calibration.get_weather(), nullptr);
}

}  // namespace
