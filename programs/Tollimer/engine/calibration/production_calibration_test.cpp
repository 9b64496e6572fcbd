// The biomass and yield calibration over a small ZEB weather database: each
// year's coefficient meets its observed biomass to 0.1 %, the crop takes the
// means, the test reproduces the calibrated years, the debug trace is a
// table Python's csv reads, and nothing runs without weather.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/item_walk.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tollimer/engine/calibration/biomass_yield_calibrator.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"
#include "programs/Tollimer/engine/calibration/testdata/zeb_daily_weather.h"

namespace {

namespace fs = std::filesystem;
using Tollimer::Crop_calibration;
using Season = Crop_calibration::Season_phenology;
using Production = Crop_calibration::Season_production;
using Mode = Crop_calibration::Observed_data_mode_labeled;

std::vector<Production *> years_of(const Crop_calibration::Parameters &record) {
  std::vector<Production *> years;
  ORVEX::for_each_item(record.production, [&](ORVEX::Item *item) { years.push_back(static_cast<Production *>(item)); });
  return years;
}

class Production_calibration : public ::testing::Test {
protected:
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(folder.path());
    database = folder / "station.zeb";
    ASSERT_TRUE(calibration_test::write_daily_database(
        database, "date,Tmax,Tmin\n" + calibration_test::constant_days(2000300, 2002365, 24, 10)));
    record.ZEB_filename.assign(database);
    record.observed_data_mode.set(Mode::experimental_measurment_mode);
    observe(2001110, 2001250);
    observe(2002120, 2002260);
    produce(2001, 0, 0);
    produce(2002, 0, 0);
  }
  void TearDown() override { fs::current_path(previous); }

  Season *observe(int32_t planting, int32_t maturity) {
    auto *season = new Season();
    season->planting_date.set_date32(planting);
    season->maturity_date.set_date32(maturity);
    record.phenology_observed.append(season);
    return season;
  }
  Production *produce(int16_t year, float biomass, float yield) {
    auto *production = new Production();
    production->year = year;
    production->biomass_at_maturity = biomass;
    production->yield = yield;
    record.production.append(production);
    return production;
  }
  void use_weather(Crop_calibration &calibration) {
    auto weather = std::make_unique<calibration_test::Zeb_daily_weather>(database);
    ASSERT_TRUE(weather->opened);
    calibration.daily_weather = std::move(weather);
  }

  test_support::Temporary_folder folder;
  fs::path previous;
  std::string database;
  Crop_calibration::Parameters record;
};

TEST_F(Production_calibration, EachYearMeetsItsBiomassAndTheCropTakesTheMeans) {
  Crop_calibration calibration(record);
  use_weather(calibration);
  // What the crop makes with its coefficient of 5.
  ASSERT_TRUE(calibration.test_production());
  const auto years = years_of(record);
  const float made_2001 = years[0]->simulated_biomass_at_maturity;
  ASSERT_GT(made_2001, 100) << "the crop must reach maturity in the fixture";
  EXPECT_EQ(calibration.season_results.count(), 2u);

  // Targets the crop can meet with other coefficients.
  years[0]->biomass_at_maturity = made_2001 * 0.8f;
  years[0]->yield = years[0]->biomass_at_maturity * 0.5f;
  years[1]->biomass_at_maturity = years[1]->simulated_biomass_at_maturity * 1.3f;
  years[1]->yield = years[1]->biomass_at_maturity * 0.4f;
  struct Counting : Tollimer::Progress_indicator {
    void set_maximum(uint32_t value) override { maximum = value; }
    void step() override { ++steps; }
    uint32_t maximum = 0, steps = 0;
  } progress;
  ASSERT_TRUE(calibration.calibrate_production(&progress));
  EXPECT_EQ(progress.maximum, 2u);
  EXPECT_EQ(progress.steps, 2u);
  for (const Production *year : years) {
    EXPECT_NEAR(year->simulated_biomass_at_maturity, year->biomass_at_maturity, year->biomass_at_maturity * 0.001)
        << year->year;
    EXPECT_GE(year->biomass_transpiration_coef, 1) << year->year;
    EXPECT_LE(year->biomass_transpiration_coef, 15) << year->year;
  }
  EXPECT_LT(years[0]->biomass_transpiration_coef, 5);
  EXPECT_GT(years[1]->biomass_transpiration_coef, 5);
  EXPECT_FLOAT_EQ(years[0]->harvest_index, 0.5f);
  EXPECT_FLOAT_EQ(years[1]->harvest_index, 0.4f);
  EXPECT_FLOAT_EQ(record.get_unstressed_harvest_index(), 0.45f);
  EXPECT_FLOAT_EQ(record.biomass_transpiration_coef[0],
                  (years[0]->biomass_transpiration_coef + years[1]->biomass_transpiration_coef) / 2);
  // Every run of the bisection kept its series.
  EXPECT_GT(calibration.season_results.count(), 4u);

  // A year run with its own coefficient gives its biomass again.
  record.biomass_transpiration_coef[0] = years[1]->biomass_transpiration_coef;
  ASSERT_TRUE(calibration.test_production());
  EXPECT_NEAR(years[1]->simulated_biomass_at_maturity, years[1]->biomass_at_maturity,
              years[1]->biomass_at_maturity * 0.001);
  EXPECT_NEAR(years[1]->simulated_yield, years[1]->simulated_biomass_at_maturity * 0.45f, 1);
  ASSERT_EQ(calibration.season_results.count(), 2u);
  const auto *results = static_cast<const Crop_calibration::Season_results *>(calibration.season_results.get_at(1));
  EXPECT_EQ(results->year, 2002);
  EXPECT_EQ(results->day_count, results->biomass.get_count());
  EXPECT_EQ(results->GAI.get_count(), results->day_count);
}

TEST_F(Production_calibration, TheDebugTraceHoldsTheLastRunAndReadsAsATable) {
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.test_production());
  const std::string script = folder.write("read.py",
                                          "import csv, sys\n"
                                          "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter='\\t'))\n"
                                          "print(len(rows), rows[0][:8] == ['Date', 'Growth stage', 'Accum deg day',"
                                          " 'canopy biomass', 'root biomass', 'GAI', 'Pot transp', 'Act transp'])\n"
                                          "print(rows[1][0], rows[-1][0], set(len(r) for r in rows))\n"
                                          "print(max(float(r[3]) for r in rows[1:]))\n");
  const auto run = test_support::run_program({"/usr/bin/python3", script, "biomass_calib_debug.txt"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream out(run.output);
  int rows = 0;
  std::string header_ok, first, last, widths;
  double largest_biomass = 0;
  out >> rows >> header_ok >> first >> last >> widths >> largest_biomass;
  // The second year only: planting on day 120 to 60 days after maturity
  // (and one day more), unless the harvest ended it earlier.
  EXPECT_EQ(header_ok, "True");
  EXPECT_EQ(first, "2002120");
  EXPECT_LE(rows, 1 + (320 - 120 + 2));
  EXPECT_EQ(widths, "{9}");  // eight fields, each with its tab
  EXPECT_GT(largest_biomass, 100);
}

// A process killed while the calibration's log and a run's trace are open
// (the window is up, a calibration runs) leaves no working file of either,
// and the old files as they were; the next run puts its own in place.
TEST_F(Production_calibration, AProcessKilledWithItsLogAndTraceOpenLeavesNoWorkingFile) {
  const auto working_files = [&] {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
    return names;
  };
  const auto text_of = [](const char *name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::ofstream("calibration.log") << "an older log\n";
  std::ofstream("biomass_calib_debug.txt") << "an older trace\n";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Crop_calibration calibration(record);
    use_weather(calibration);
    calibration.log << "a line of the run\n" << std::flush;
    Season *season = calibration.season_phenology_of_year(2001);
    Tollimer::Biomass_yield_calibrator run(calibration, *calibration.daily_weather, season->planting_date,
                                           season->maturity_date, calibration.log, season);
    run.debug_file << "a day\n" << std::flush;
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(working_files(), std::vector<std::string>{});
  EXPECT_EQ(text_of("calibration.log"), "an older log\n");
  EXPECT_EQ(text_of("biomass_calib_debug.txt"), "an older trace\n");
  {
    Crop_calibration calibration(record);
    use_weather(calibration);
    EXPECT_TRUE(calibration.test_production());
  }
  EXPECT_EQ(working_files(), std::vector<std::string>{});
  EXPECT_EQ(text_of("calibration.log"), "");
  EXPECT_EQ(text_of("biomass_calib_debug.txt").rfind("Date\t", 0), 0u);
}

// The calibration log and the debug trace are put in place whole: a link
// standing at a name is replaced (the file it names stays), a FIFO is
// refused with a message and the calibration goes on (no hang), an old file
// is replaced, not rewritten (another name of it keeps the old text).
TEST_F(Production_calibration, TheLogAndTraceReplaceWhatStandsAtTheirNamesWithoutWritingThroughThem) {
  test_support::Temporary_folder outside;
  const fs::path other = outside.path() / "other.txt";
  enum class Entry { link, fifo, old_file };
  for (const char *name : {"calibration.log", "biomass_calib_debug.txt"})
    for (const Entry entry : {Entry::link, Entry::fifo, Entry::old_file}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(static_cast<int>(entry)));
      const fs::path target = folder.path() / name;
      for (const char *made : {"calibration.log", "biomass_calib_debug.txt"}) fs::remove(folder.path() / made);
      fs::remove(other);
      switch (entry) {
        case Entry::link:
          std::ofstream(other) << "OUTSIDE";
          fs::create_symlink(other, target);
          break;
        case Entry::fifo:
          ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
          break;
        case Entry::old_file:
          std::ofstream(target) << "OLD";
          fs::create_hard_link(target, other);
          break;
      }
      auto weather = std::make_unique<calibration_test::Zeb_daily_weather>(database);
      ASSERT_TRUE(weather->opened);
      testing::internal::CaptureStderr();
      auto run = std::async(std::launch::async, [&] {
        Crop_calibration calibration(record);
        calibration.daily_weather = std::move(weather);
        return calibration.test_production();
      });
      const bool ended = run.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
      if (!ended) {
        // The writer waits on the FIFO: a reader lets it go on and end.
        const int fifo = ::open(target.c_str(), O_RDONLY);
        char buffer[4096];
        while (fifo >= 0 && ::read(fifo, buffer, sizeof buffer) > 0) {}
        if (fifo >= 0) ::close(fifo);
      }
      const bool tested = run.get();
      const std::string errors = testing::internal::GetCapturedStderr();
      if (!ended) {
        ADD_FAILURE() << "the calibration hung on " << name;
        continue;
      }
      EXPECT_TRUE(tested);
      for (const auto &item : fs::directory_iterator(folder.path()))
        EXPECT_NE(item.path().filename().string()[0], '.') << "a working file is left: " << item.path();
      if (entry == Entry::fifo) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
        // The log's own refusal goes to the error stream, the trace's to the log.
        std::string told = errors;
        if (std::string(name) != "calibration.log") {
          std::ifstream log_in("calibration.log");
          told.assign(std::istreambuf_iterator<char>(log_in), std::istreambuf_iterator<char>());
        }
        EXPECT_NE(told.find(std::string(name) + "\": it is a FIFO"), std::string::npos) << told;
        continue;
      }
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
      std::ifstream written_in(target);
      const std::string written((std::istreambuf_iterator<char>(written_in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(written.find("OLD"), std::string::npos);
      if (std::string(name) == "biomass_calib_debug.txt") {
        EXPECT_EQ(written.rfind("Date\t", 0), 0u);
      }
      std::ifstream in(other);
      const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(kept, entry == Entry::link ? "OUTSIDE" : "OLD");
    }
}

TEST_F(Production_calibration, WithoutWeatherNothingRunsAndNothingChanges) {
  record.ZEB_filename.assign(folder / "missing.zeb");
  years_of(record)[0]->biomass_at_maturity = 10000;
  years_of(record)[0]->yield = 5000;
  Crop_calibration calibration(record);
  EXPECT_FALSE(calibration.calibrate_production(nullptr));
  EXPECT_FALSE(calibration.test_production());
  EXPECT_FLOAT_EQ(record.biomass_transpiration_coef[0], 5);
  EXPECT_FLOAT_EQ(record.get_unstressed_harvest_index(), 0.5f);
  EXPECT_FALSE(fs::exists("biomass_calib_debug.txt"));
}

TEST_F(Production_calibration, AYearWithoutBiomassAddsNoHarvestIndex) {
  auto years = years_of(record);
  years[0]->biomass_at_maturity = 0;
  years[0]->yield = 3000;
  years[1]->biomass_at_maturity = 8000;
  years[1]->yield = 2000;
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_production(nullptr));
  EXPECT_EQ(calibration.statistics[21].get_count(), 1u);
  EXPECT_FLOAT_EQ(record.get_unstressed_harvest_index(), 0.25f);
  EXPECT_TRUE(std::isfinite(record.biomass_transpiration_coef[0]));
  // No coefficient grows no biomass: the search ends at its lower bound.
  EXPECT_FALSE(years[0]->coefficient_calibrated);
  EXPECT_TRUE(years[1]->coefficient_calibrated);
  EXPECT_EQ(calibration.statistics[22].get_count(), 1u);
  EXPECT_FLOAT_EQ(record.biomass_transpiration_coef[0], years[1]->biomass_transpiration_coef);
}

TEST_F(Production_calibration, ACoefficientAtTheUpperLimitIsNotCalibratedAndTheCropsStays) {
  // Observed maturity 20 days after planting: the run ends 30 days later,
  // long before the crop matures, so every run simulates no biomass.
  record.phenology_observed.delete_all_items();
  observe(2001110, 2001130);
  record.production.delete_all_items();
  produce(2001, 10000, 5000);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.calibrate_production(nullptr));
  // K from 1 (the start value 0 lies below the range, so the search starts
  // at its low end) through 8, 11.5 ... until the interval is below 0.001:
  // 15 runs, the last K 15 - 14 / 2^15, which is no result.
  EXPECT_EQ(calibration.season_results.count(), 15u);
  const Production &year = *years_of(record)[0];
  EXPECT_NEAR(year.biomass_transpiration_coef, 15 - 14 / 32768.0, 1e-5);
  EXPECT_FALSE(year.coefficient_calibrated);
  EXPECT_FLOAT_EQ(year.simulated_biomass_at_maturity, 0);
  // The crop keeps its coefficient; the harvest index is the observed one.
  EXPECT_FLOAT_EQ(record.biomass_transpiration_coef[0], 5);
  EXPECT_FLOAT_EQ(record.get_unstressed_harvest_index(), 0.5f);
  EXPECT_NE(calibration.failure.find("2001"), std::string::npos);
  // The year's results chart under its production year.
  ASSERT_TRUE(calibration.test_production());
  ASSERT_EQ(calibration.season_results.count(), 1u);
  EXPECT_EQ(static_cast<const Crop_calibration::Season_results *>(calibration.season_results.get_at(0))->year, 2001);
}

// A target that no coefficient of the range 1 to 15 reaches leaves the year
// not calibrated and the crop's coefficient as it was; every coefficient
// the search stores lies within the range.
TEST_F(Production_calibration, ATargetOutOfReachOfTheRangeIsNotCalibrated) {
  record.production.delete_all_items();
  Production *year = produce(2001, 1, 1);
  const auto made_with = [&](float K) {
    record.biomass_transpiration_coef[0] = K;
    Crop_calibration calibration(record);
    use_weather(calibration);
    EXPECT_TRUE(calibration.test_production());
    return year->simulated_biomass_at_maturity;
  };
  const float made_1 = made_with(1), made_15 = made_with(15);
  ASSERT_LT(made_1 * 1.01f, made_15) << "the fixture's biomass must rise with the coefficient";
  const struct {
    const char *name;
    float target;
    bool calibrated;
  } cases[] = {
      {"below what 1 makes", made_1 * 0.5f, false},
      {"above what 15 makes", made_15 * 1.5f, false},
      {"within reach", (made_1 + made_15) / 2, true},
  };
  for (const auto &c : cases) {
    record.biomass_transpiration_coef[0] = 6.5f;
    year->biomass_at_maturity = c.target;
    year->yield = c.target / 2;
    Crop_calibration calibration(record);
    use_weather(calibration);
    ASSERT_TRUE(calibration.calibrate_production(nullptr)) << c.name;
    EXPECT_EQ(year->coefficient_calibrated, c.calibrated) << c.name;
    EXPECT_GE(year->biomass_transpiration_coef, 1) << c.name;
    EXPECT_LE(year->biomass_transpiration_coef, 15) << c.name;
    if (c.calibrated) {
      EXPECT_NEAR(year->simulated_biomass_at_maturity, c.target, c.target * 0.001) << c.name;
      EXPECT_FLOAT_EQ(record.biomass_transpiration_coef[0], year->biomass_transpiration_coef) << c.name;
      EXPECT_TRUE(calibration.failure.empty()) << c.name;
    } else {
      EXPECT_FLOAT_EQ(record.biomass_transpiration_coef[0], 6.5f) << c.name;
      EXPECT_NE(calibration.failure.find("2001 ended at a bound of its range"), std::string::npos)
          << c.name << ": " << calibration.failure;
    }
  }
}

TEST_F(Production_calibration, WithoutAUsableYearNothingChangesAndTheReasonIsGiven) {
  if (!record.harvest_index) record.harvest_index = std::make_unique<Tollimer::Crop_parameters::Harvest_index>();
  record.harvest_index->unstressed = 0.48f;
  record.biomass_transpiration_coef[0] = 6.5f;
  struct Case {
    const char *name;
    std::function<void()> arrange;
    const char *reason;
  } cases[] = {
      {"no production rows", [&] { record.production.delete_all_items(); }, "no production rows"},
      {"every season disabled",
       [&] {
         produce(2001, 10000, 5000);
         ORVEX::for_each_item(record.phenology_observed,
                              [](ORVEX::Item *item) { static_cast<Season *>(item)->enabled = false; });
       },
       "disabled or not valid"},
  };
  for (const Case &c : cases) {
    c.arrange();
    Crop_calibration calibration(record);
    use_weather(calibration);
    EXPECT_FALSE(calibration.calibrate_production(nullptr)) << c.name;
    EXPECT_NE(calibration.failure.find(c.reason), std::string::npos) << c.name << ": " << calibration.failure;
    EXPECT_FLOAT_EQ(record.get_unstressed_harvest_index(), 0.48f) << c.name;
    EXPECT_FLOAT_EQ(record.biomass_transpiration_coef[0], 6.5f) << c.name;
    EXPECT_EQ(calibration.season_results.count(), 0u) << c.name;
  }
}

TEST_F(Production_calibration, AYearWithoutAnObservedSeasonRunsTheTypicalOneMovedToIt) {
  // 2002 has no observed season here: the typical season, moved to 2002,
  // is planted on its own day (the observed-data mode is experimental).
  record.phenology_observed.delete_all_items();
  observe(2001110, 2001250);
  record.typical_season.planting_date.set_date32(2000115);
  record.typical_season.maturity_date.set_date32(2000255);
  Crop_calibration calibration(record);
  use_weather(calibration);
  ASSERT_TRUE(calibration.test_production());
  const auto years = years_of(record);
  EXPECT_GT(years[1]->simulated_biomass_at_maturity, 100);
  ASSERT_EQ(calibration.season_results.count(), 2u);
  const auto *second = static_cast<const Crop_calibration::Season_results *>(calibration.season_results.get_at(1));
  EXPECT_EQ(second->year, 2002);
  EXPECT_GT(second->day_count, 100u);
}

}  // namespace
