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

  static std::vector<Season *> items_of(const Crop_calibration::Parameters &record) {
    std::vector<Season *> seasons;
    ORVEX::for_each_item(record.phenology_observed,
                         [&](ORVEX::Item *item) { seasons.push_back(static_cast<Season *>(item)); });
    return seasons;
  }

  test_support::Temporary_folder folder;
  fs::path previous;
  std::string database;
  Crop_calibration::Parameters record;
};

TEST_F(Phenology_calibration, RequirementsAreTheMeansOfTheSeasonsValues) {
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
  // No season has a tuber initiation date: the requirement stays.
  EXPECT_EQ(record.phenology.tuber_init, 777);
  EXPECT_EQ(calibration.seasons_without_date(1), (std::vector<int16_t>{2001, 2002}));
  EXPECT_TRUE(calibration.seasons_without_date(0).empty());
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

TEST_F(Phenology_calibration, ADayWithoutTemperaturesAbandonsItsSeason) {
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
  // The day that left it out is kept for the summary to name.
  EXPECT_EQ(gap->calibration_gap, (Season::Weather_gap{2002300, 2002300, true, false}));
  EXPECT_EQ(items_of(record)[0]->calibration_gap, Season::Weather_gap{});
}

// Days in a row without a minimum temperature: the season is left out from
// the first of them, in the calibration and in the test, and both keep the
// whole gap; over weather without the gap the season counts again.
TEST_F(Phenology_calibration, AGapOfDaysIsKeptWhole) {
  std::string csv = calibration_test::constant_days(2001001, 2002365, 22, 10);
  for (int day = 140; day <= 144; ++day) {
    const std::string whole = "2002" + std::to_string(day) + ",22,10\n";
    csv.replace(csv.find(whole), whole.size(), "2002" + std::to_string(day) + ",22,\n");
  }
  ASSERT_TRUE(calibration_test::write_daily_database(folder / "gap.zeb", csv));
  database = folder / "gap.zeb";
  observe(2001120, 2001130, 2001180, 2001250);
  Season *gap = observe(2002110, 2002122, 2002160, 2002200);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  const Season::Weather_gap days{2002140, 2002144, false, true};
  EXPECT_EQ(gap->calibration_gap, days);
  EXPECT_FALSE(gap->valid);
  EXPECT_EQ(calibration.statistics[0].get_count(), 2u);  // emergence on day 122 counts
  EXPECT_EQ(calibration.statistics[3].get_count(), 1u);
  calibration.clear_DOY_errors();
  ASSERT_TRUE(calibration.test_phenology());
  EXPECT_FALSE(gap->tested);
  EXPECT_EQ(gap->test_gap, days);

  database = folder / "station.zeb";  // its one gap lies after 2002's maturity
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  EXPECT_TRUE(gap->valid);
  EXPECT_TRUE(gap->matured);
  EXPECT_EQ(gap->calibration_gap, Season::Weather_gap{});
  EXPECT_EQ(calibration.statistics[3].get_count(), 2u);
}

TEST_F(Phenology_calibration, TheRunCoversThePeriodAndOneDayMore) {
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

TEST_F(Phenology_calibration, OfTwoSeasonsPlantedTogetherTheLaterOneRuns) {
  Season *earlier = observe(2001120, 2001130, 2001180, 2001250);
  Season *later = observe(2001120, 2001140, 2001190, 2001260);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  EXPECT_FALSE(earlier->matured);
  EXPECT_TRUE(later->matured);
  EXPECT_EQ(record.phenology.emergence, static_cast<int16_t>(recorded(21)));
}

TEST_F(Phenology_calibration, WithoutAnEnabledSeasonNoDayRunsAndRequirementsStay) {
  observe(2001120, 2001130, 2001180, 2001250)->enabled = false;
  Crop_calibration calibration(record);
  ORVEX::Date_clad_32 start, end;
  calibration.get_calibration_period(start, end);
  EXPECT_EQ(start.get_date32(), 9999999);
  calibration_test::Zeb_daily_weather *weather = use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  EXPECT_EQ(weather->moves, 0);
  EXPECT_EQ(record.phenology.emergence, 100);
  EXPECT_FLOAT_EQ(record.phenology.maturity, 1500);
  EXPECT_TRUE(calibration.test_phenology());
}

TEST_F(Phenology_calibration, WithoutWeatherNothingRunsAndNothingChanges) {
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

TEST_F(Phenology_calibration, TheTestRunsEachSeasonFromItsOwnPlantingDate) {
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

TEST_F(Phenology_calibration, EverySeasonIsTestedToItsOwnMaturity) {
  struct Case {
    const char *name;
    std::vector<std::vector<int32_t>> seasons;  // planting, emergence, flowering, maturity
    float maturity_requirement;                 // 0: as calibrated
    std::vector<bool> tested;
    std::vector<float> maturity_errors;  // of the tested seasons
    int32_t last_day;                    // the last day the weather was asked for
  } cases[] = {
      // The mean requirement (1449.5) is above the 2002 season's own: it
      // matures 20 days late, after the period's end (2002201).
      {"the last season matures after the period",
       {{2001120, 2001130, 2001180, 2001250}, {2002110, 2002122, 2002160, 2002200}},
       0,
       {true, true},
       {-20, 20},
       2002222},
      // A requirement no season reaches: it stops a year after planting.
      {"a season that never matures", {{2001010, 2001020, 2001100, 2001200}}, 13 * 400, {false}, {}, 2002011},
      // The year after a late planting ends on the same day of the next year.
      {"a late season that never matures", {{2001300, 2001310, 2001350, 2002100}}, 13 * 400, {false}, {}, 2002301},
  };
  for (const Case &c : cases) {
    record.phenology_observed.delete_all_items();
    std::vector<Season *> seasons;
    for (const auto &dates : c.seasons) seasons.push_back(observe(dates[0], dates[1], dates[2], dates[3]));
    Crop_calibration calibration(record);
    calibration_test::Zeb_daily_weather *weather = use_weather(calibration);
    ASSERT_TRUE(calibration.calibrate_phenology()) << c.name;
    if (c.maturity_requirement > 0) {
      // Tested before with the calibrated requirement: this test's result counts.
      calibration.clear_DOY_errors();
      ASSERT_TRUE(calibration.test_phenology());
      record.phenology.maturity = c.maturity_requirement;
    }
    calibration.clear_DOY_errors();
    weather->visited.clear();
    ASSERT_TRUE(calibration.test_phenology()) << c.name;
    ASSERT_FALSE(weather->visited.empty());
    EXPECT_EQ(weather->visited.back(), c.last_day) << c.name;
    std::vector<float> errors;
    for (std::size_t i = 0; i < seasons.size(); ++i) {
      EXPECT_EQ(seasons[i]->tested, c.tested[i]) << c.name << " season " << i;
      if (seasons[i]->tested) errors.push_back(seasons[i]->DOY_error[6]);
    }
    EXPECT_EQ(errors, c.maturity_errors) << c.name;
    EXPECT_EQ(calibration.statistics[19].get_count(), c.maturity_errors.size()) << c.name;
    if (c.maturity_requirement == 0) {
      // 162, 734 and 1449.5 degree days, as a hand count gives; flowering
      // 5 days early and late.
      EXPECT_EQ(record.phenology.emergence, 162);
      EXPECT_EQ(record.phenology.flowering, 734);
      EXPECT_FLOAT_EQ(record.phenology.maturity, 1449.5f);
      EXPECT_FLOAT_EQ(seasons[0]->DOY_error[3], -5);
      EXPECT_FLOAT_EQ(seasons[1]->DOY_error[3], 5);
    }
  }
}

TEST_F(Phenology_calibration, AWinterSeasonErrorsCountDaysAcrossTheYearEnd) {
  // Planted on day 300 of 2001, flowering on day 360 and mature on day 85
  // of 2002: an error is a number of days, not a difference of days of year.
  Season *winter = observe(2001300, 2001310, 2001360, 2002085);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  record.phenology.flowering += 13 * 10;  // ten days later, into 2002
  record.phenology.maturity -= 13 * 3;    // three days earlier
  calibration.clear_DOY_errors();
  ASSERT_TRUE(calibration.test_phenology());
  ASSERT_TRUE(winter->tested);
  EXPECT_FLOAT_EQ(winter->DOY_error[3], 10);
  EXPECT_FLOAT_EQ(winter->DOY_error[6], -3);
}

TEST_F(Phenology_calibration, AStageWithoutObservedDatesHasNoErrorAndKeepsItsRequirement) {
  Season *season = observe(2001120, 2001130, 2001180, 2001250);
  record.phenology.peak_LAI = 555;
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_phenology());
  EXPECT_EQ(record.phenology.peak_LAI, 555);
  EXPECT_EQ(calibration.seasons_without_date(2), std::vector<int16_t>{2001});
  calibration.clear_DOY_errors();
  ASSERT_TRUE(calibration.test_phenology());
  EXPECT_EQ(calibration.statistics[16].get_count(), 0u);
  EXPECT_FLOAT_EQ(season->DOY_error[2], 0);
  // A season read from a file without that date has it empty, not today.
  const std::string file = folder / "season.crp";
  std::ofstream(file) << "[crop]\nphenology_observed:count=1\n[phenology_observed:0]\nplanting_date=2001120\n";
  Crop_calibration::Parameters read;
  ASSERT_TRUE(read.read_file(file));
  auto *read_season = static_cast<Season *>(read.phenology_observed.get_at(0));
  EXPECT_EQ(read_season->peak_LAI_date.get_date32(), 0);
  EXPECT_EQ(read_season->maturity_date.get_date32(), 0);
}

TEST_F(Phenology_calibration, WeatherThatIsNoWholeDatabaseIsRefusedByName) {
  observe(2001120, 2001130, 2001180, 2001250);
  ASSERT_GT(file_bytes(database).size(), 3000u);
  for (const calibration_test::Unreadable_weather &c :
       calibration_test::unreadable_weather_files(folder.path().string(), database)) {
    record.ZEB_filename.assign(c.file);
    Crop_calibration calibration(record);
    const std::string problem = calibration.weather_problem();
    EXPECT_NE(problem.find(c.file), std::string::npos) << c.name << ": " << problem;
    EXPECT_NE(problem.find(c.cause), std::string::npos) << c.name << ": " << problem;
    EXPECT_FALSE(calibration.calibrate_phenology()) << c.name;
  }
  record.ZEB_filename.assign(database);
  Crop_calibration calibration(record);
  EXPECT_EQ(calibration.weather_problem(), "");
}

TEST_F(Phenology_calibration, ARelativeWeatherNameIsTakenBesideTheCalibrationFile) {
  observe(2001120, 2001130, 2001180, 2001250);
  record.ZEB_filename.set("station.zeb");
  const std::string file = folder / "rel.crp";
  ASSERT_TRUE(record.write_file(file));
  fs::create_directory(folder / "elsewhere");
  fs::current_path(folder / "elsewhere");
  Crop_calibration::Parameters read;
  ASSERT_TRUE(read.read_file(file));
  EXPECT_EQ(read.ZEB_filename.text(), "station.zeb");
  Crop_calibration calibration(read);
  EXPECT_EQ(calibration.weather_problem(), "");
  EXPECT_TRUE(calibration.calibrate_phenology());
  EXPECT_GT(calibration.statistics[0].get_count(), 0u);
}

}  // namespace
