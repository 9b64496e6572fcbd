// The calibrations over the real weather model and a ZEB database our library
// writes from a CSV: the phenology calibration and test (daily and hourly
// thermal time) against an independent Python reckoning of the same CSV, the production calibration,
// a database that keeps every byte, and missing or damaged databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/item_walk.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"
#include "programs/Tollimer/engine/weather/verdano_et.h"
#include "programs/Tollimer/engine/weather/weather.h"
#include "programs/Tollimer/engine/weather/weather_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using Tollimer::Crop_calibration;
using Season = Crop_calibration::Season_phenology;
using Production = Crop_calibration::Season_production;

// Reads in binary, so nothing is translated and two results compare byte for byte. A file that
// cannot be opened yields an empty string, not an error.
std::string file_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Two years whose temperatures follow the seasons (in half degrees, which
// the database holds exactly), with radiation, humidity and wind.
std::string seasonal_csv(double warmer = 0) {
  std::ostringstream csv;
  csv << "year,doy,tmax,tmin,srad,rhmax,rhmin,wind_m_s\n";
  for (int year = 2001; year <= 2002; ++year)
    for (int doy = 1; doy <= 365; ++doy) {
      // The wave is 0 on day 110, near 1 about day 201 and near -1 about day 19. With warmer at 0
      // the maximum and minimum are then 20 and 8, 29 and 15, or 11 and 1 degrees. The minimum
      // stays well below the maximum all year, so no day's temperatures are rejected for being in
      // the wrong order.
      const double wave = std::sin(2 * M_PI * (doy - 110) / 365.0);
      const double tmax = std::round((20 + warmer + 9 * wave) * 2) / 2;
      const double tmin = std::round((8 + warmer + 7 * wave) * 2) / 2;
      csv << year << ',' << doy << ',' << tmax << ',' << tmin << ',' << 12 + 10 * wave << ",90,45,2.5\n";
    }
  return csv.str();
}

// Gives each test a ZEB database written from the seasonal CSV, a parameter record that names it
// and a way to add observed seasons. The same CSV path and season strings serve the Python
// reckoning, so both sides start from the same input.
class Calibration_over_the_weather_model : public ::testing::Test {
protected:
  void SetUp() override {
    // The calibration names its log by the relative path calibration.log, so the working folder is
    // moved into the temporary one before a calibration is built.
    previous = fs::current_path();
    fs::current_path(folder.path());
    csv = folder.write("station.csv", seasonal_csv());
    database = folder / "station.zeb";
    Tollimer::weather_fixture::write_zeb_from_csv(csv, database, {});
    record.ZEB_filename.assign(database);
    record.observed_data_mode.set(Crop_calibration::Observed_data_mode_labeled::experimental_measurment_mode);
  }
  // Runs before the fixture's members are destroyed, so the process has left the temporary folder
  // by the time the folder object goes.
  void TearDown() override { fs::current_path(previous); }

  // Adds one observed season to the record and its text form to the reference arguments. Dates are
  // year times 1000 plus day of year: 2001110 is day 110 of 2001. The four stages not passed in
  // are set to 0.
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
    // Kept in the order of the calls, because the reference's errors are later read back season by
    // season in that same order.
    seasons.push_back(std::to_string(planting) + "," + std::to_string(emergence) + "," + std::to_string(flowering) +
                      "," + std::to_string(maturity));
    // The pointer stays in use after the append: the caller reads the tested flag and the day
    // errors from it once the calibration has run.
    return season;
  }

  test_support::Temporary_folder folder;
  fs::path previous;
  std::string csv, database;
  std::vector<std::string> seasons;
  // A Crop_calibration keeps a pointer to this record, not a copy, so the record has to outlive
  // it. A change made here after the calibration is built, such as another file name, is seen by
  // its next call.
  Crop_calibration::Parameters record;
};

// The thermal time daily, and hourly from the model's hourly temperatures.
class Phenology_over_the_weather_model : public Calibration_over_the_weather_model,
                                         public ::testing::WithParamInterface<bool> {};

// Calibrates the requirements, tests them on the same seasons, then has a Python script work out
// both from the CSV. The two share only the CSV, the temperature limits and the season dates, so a
// mistake in the database or the weather model shows as a difference.
TEST_P(Phenology_over_the_weather_model, AgreesWithAnIndependentReckoning) {
  const bool hourly = GetParam();
  if (hourly) record.thermal_time.resolution.set(Verdano::Resolution_labeled::hourly);
  // The later season needs more degree days, so that each is tested to its
  // maturity before the test ends (the day after the latest maturity).
  Season *first = observe(2001110, 2001124, 2001175, 2001230);
  Season *second = observe(2002100, 2002118, 2002165, 2002260);
  const std::string bytes_before = file_bytes(database);
  Crop_calibration calibration(record);
  // Asked for first, so that a database that does not open fails here and not as an unexplained
  // false from the calibration.
  ASSERT_NE(calibration.get_weather(), nullptr);
  ASSERT_TRUE(calibration.calibrate_phenology());
  // Placed between the two runs so that the errors compared below are those of the test, not
  // something left from before it.
  calibration.clear_DOY_errors();
  ASSERT_TRUE(calibration.test_phenology());

  // The script gets the hourly option with its two limits when asked for, then the CSV, the base
  // and cutoff temperatures, and one argument per season such as 2001110,2001124,2001175,2001230.
  // The limits come from the record, so both sides use the same ones.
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
  // The output is read strictly in order: three requirements first, then three errors for each
  // season. A change to what the script prints has to be matched here and in the loop below.
  out >> emergence >> flowering >> maturity;
  EXPECT_EQ(record.phenology.emergence, emergence);
  EXPECT_EQ(record.phenology.flowering, flowering);
  // Emergence and flowering must agree exactly, while maturity may differ by one part in ten
  // thousand: 0.15 for a requirement of 1500.
  EXPECT_NEAR(record.phenology.maturity, maturity, maturity * 1e-4);
  for (Season *season : {first, second}) {
    ASSERT_TRUE(season->tested);
    double errors[3] = {};
    out >> errors[0] >> errors[1] >> errors[2];
    // The script gives three errors a season; they are matched with slots 0, 3 and 6 of the
    // record's array. The other slots are not compared.
    EXPECT_EQ(season->DOY_error[0], errors[0]);
    EXPECT_EQ(season->DOY_error[3], errors[1]);
    EXPECT_EQ(season->DOY_error[6], errors[2]);
  }
  // A failed read leaves the stream failed for all later ones, so this one check covers every
  // number above. Without it, output that ends early would leave zeros that a true error of 0
  // would match.
  EXPECT_TRUE(out) << reference.output;
  // The user's database is only read.
  EXPECT_EQ(file_bytes(database), bytes_before);
}

// Bool() supplies false and then true, so the same test runs once daily and once hourly, with the
// names given here.
INSTANTIATE_TEST_SUITE_P(Daily_and_hourly, Phenology_over_the_weather_model, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "hourly" : "daily"; });

// The targets are made from the model's own answer: a first run simulates each year's biomass, the
// observed values are set a known factor away from it, and the calibration must then close the
// gap. No biomass figure has to be written into the test.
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
  // Run before any observed biomass is set, just to fill in the simulated biomass that the targets
  // below are scaled from.
  ASSERT_TRUE(calibration.test_production());
  std::vector<Production *> years;
  // The list hands out base items; the cast holds because nothing but Production objects was
  // appended above.
  ORVEX::for_each_item(record.production, [&](ORVEX::Item *item) { years.push_back(static_cast<Production *>(item)); });
  // Guards against an empty simulation: with a biomass of 0 the target and its tolerance would be
  // 0 as well, and the comparison after the calibration would pass without proving anything.
  ASSERT_GT(years[0]->simulated_biomass_at_maturity, 100);
  // One year is set 20 percent above its simulation and the other 10 percent below, so one common
  // correction could not satisfy both.
  years[0]->biomass_at_maturity = years[0]->simulated_biomass_at_maturity * 1.2f;
  years[0]->yield = years[0]->biomass_at_maturity * 0.45f;
  years[1]->biomass_at_maturity = years[1]->simulated_biomass_at_maturity * 0.9f;
  years[1]->yield = years[1]->biomass_at_maturity * 0.35f;
  ASSERT_TRUE(calibration.calibrate_production(nullptr));
  // The tolerance is a thousandth of the target: a target of 9000 allows a difference of 9.
  for (const Production *year : years)
    EXPECT_NEAR(year->simulated_biomass_at_maturity, year->biomass_at_maturity, year->biomass_at_maturity * 0.001)
        << year->year;
  // The plain mean of the two years' ratios, (0.45 + 0.35) / 2 = 0.4. Weighting by biomass would
  // give about 0.407 if both simulations were equal (0.855 / 2.1), which this tolerance rejects.
  EXPECT_NEAR(record.get_unstressed_harvest_index(), 0.4f, 1e-6);
  EXPECT_EQ(file_bytes(database), bytes_before);
}

TEST_F(Calibration_over_the_weather_model, AMissingOrDamagedDatabaseGivesNoWeatherAndFalseResults) {
  observe(2001100, 2001118, 2001170, 2001240);
  auto *production = new Production();
  production->year = 2001;
  production->biomass_at_maturity = 9000;
  record.production.append(production);
  // An empty text means that the loop writes nothing from the table: missing.zeb must not exist,
  // and cut.zeb gets its bytes from the real database.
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
    // A marker value: a run that fails must leave the requirements as they were, which is checked
    // further down.
    record.phenology.emergence = 100;
    Crop_calibration calibration(record);
    // Either outcome is accepted for the cut database. Without weather each run has to return
    // false; with it, the runs need only finish with finite results.
    if (calibration.get_weather() == nullptr) {
      // A failed opening is not remembered: get_weather keeps nothing when it returns null, so
      // these calls look at the path again and must fail on their own.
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
      // Rejects NaN and infinity, which a division by a zero sum over unreadable days would leave
      // behind.
      EXPECT_TRUE(std::isfinite(record.biomass_transpiration_coef[0])) << c.name;
      EXPECT_TRUE(std::isfinite(record.phenology.maturity)) << c.name;
    }
  }
  // Looking for a database must not create one at the path.
  EXPECT_FALSE(fs::exists(folder / "missing.zeb"));
  // Built while the record still names the previous case's file. The name is changed afterwards
  // and get_weather takes the path when it is called, so the text file is the one it tries.
  Crop_calibration calibration(record);
  record.ZEB_filename.assign(folder / "text.zeb");
  EXPECT_EQ(calibration.get_weather(), nullptr);
}

// A database that another program replaced (an import renames its new file
// over the old one) or rewrote in place since a calibration read it is read
// again by the next calibration and test, which then give what a new
// calibration object gives over the file as it is; one removed is named.
TEST_F(Calibration_over_the_weather_model, ADatabaseChangedSinceItWasReadIsReadAgain) {
  observe(2001110, 2001124, 2001175, 2001230);
  observe(2002100, 2002118, 2002165, 2002260);
  const std::string first_bytes = file_bytes(database);
  const std::string warmer_csv = folder.write("warmer.csv", seasonal_csv(3));
  Tollimer::weather_fixture::write_zeb_from_csv(warmer_csv, folder / "warmer.zeb", {});
  const std::string warmer_bytes = file_bytes(folder / "warmer.zeb");
  // If the two databases were equal, replacing one with the other would change nothing and the
  // checks below would say nothing about reading again.
  ASSERT_NE(warmer_bytes, first_bytes);
  // Copies the values out of the record, because every calibration here writes to that same record
  // and would overwrite them.
  const auto requirements = [&] {
    const auto &p = record.phenology;
    return std::vector<double>{double(p.emergence), double(p.flowering), double(p.maturity)};
  };
  // Gathers every error slot of every season in list order, so two runs can be compared whole with
  // one equality.
  const auto DOY_errors = [&] {
    std::vector<float> errors;
    ORVEX::for_each_item(record.phenology_observed, [&](ORVEX::Item *item) {
      const auto *season = static_cast<Season *>(item);
      errors.insert(errors.end(), std::begin(season->DOY_error), std::end(season->DOY_error));
    });
    return errors;
  };
  enum class Change { renamed_over, rewritten_in_place, removed };
  for (const Change change : {Change::renamed_over, Change::rewritten_in_place, Change::removed}) {
    SCOPED_TRACE(static_cast<int>(change));
    // Puts the first database back, since the round before replaced its content. It has to happen
    // before the new calibration reads it.
    folder.write("station.zeb", first_bytes);
    Crop_calibration calibration(record);
    ASSERT_TRUE(calibration.calibrate_phenology());
    const std::vector<double> first = requirements();
    // By now the calibration holds a model and a view read from the first content, which is the
    // state the change below must make it drop.
    ASSERT_TRUE(calibration.test_phenology());
    switch (change) {
      case Change::renamed_over:
        folder.write("new.zeb", warmer_bytes);
        // The path stays the same while another file now stands behind it, so a comparison of
        // paths would notice nothing; the stored file state has to differ.
        fs::rename(folder / "new.zeb", database);
        break;
      case Change::rewritten_in_place:  // the same file, emptied and written
        // Opening for output empties the file, and the temporary stream is closed at the end of
        // the statement, so all bytes are written before the next run looks.
        std::ofstream(database, std::ios::binary) << warmer_bytes;
        break;
      case Change::removed:
        fs::remove(database);
        break;
    }
    if (change == Change::removed) {
      // The weather held from before the removal must not be used: both runs fail and the
      // requirements stay at their earlier values.
      EXPECT_FALSE(calibration.test_phenology());
      EXPECT_FALSE(calibration.calibrate_phenology());
      EXPECT_EQ(requirements(), first);
      EXPECT_EQ(calibration.weather_problem(), "The weather file " + database + " does not exist.");
      continue;
    }
    // A test with the requirements the first weather gave, then a calibration.
    ASSERT_TRUE(calibration.test_phenology());
    const std::vector<float> tested = DOY_errors();
    ASSERT_TRUE(calibration.calibrate_phenology());
    const std::vector<double> calibrated = requirements();
    // Three degrees more every day changes the thermal time between the same dates. Equal
    // requirements would mean the old weather was still being read.
    EXPECT_NE(calibrated, first);
    Crop_calibration fresh(record);
    // Both calibrations share the record, which now holds the new requirements. The first ones are
    // put back so that the fresh object tests with the same values as the earlier one did; the
    // casts lose nothing, as the numbers came from these fields.
    record.phenology.emergence = int16_t(first[0]);
    record.phenology.flowering = int16_t(first[1]);
    record.phenology.maturity = float(first[2]);
    ASSERT_TRUE(fresh.test_phenology());
    EXPECT_EQ(tested, DOY_errors());
    // Rewrites the requirements in the record; the earlier object's results were copied out
    // before, so the two can be compared exactly.
    ASSERT_TRUE(fresh.calibrate_phenology());
    EXPECT_EQ(calibrated, requirements());
  }
}

// Three years (a leap year first) of a rough station: days without one of
// the temperatures or with the minimum above the maximum, rain and snow,
// radiation, humidity and wind missing on some days, and codes that vary
// from day to day.
std::string rough_csv() {
  std::ostringstream csv;
  csv << "year,doy,tmax,tmin,srad,precip_mm,rhmax,rhmin,wind_m_s,quality\n";
  // A fixed seed and a plain remainder give the same numbers with any standard library, which the
  // library's distributions do not promise. Adding or reordering a draw changes every value after
  // it.
  std::mt19937 random(7);
  const auto draw = [&](int count) { return static_cast<int>(random() % static_cast<uint32_t>(count)); };
  for (int year = 2000; year <= 2002; ++year)
    for (int doy = 1; doy <= (year == 2000 ? 366 : 365); ++doy) {
      const double wave = std::sin(2 * M_PI * (doy - 110) / 365.0);
      // The draws add -4 to 4 degrees to the maximum and -3 to 3 to the minimum. In the depth of
      // winter that alone can cross them: -6 - 4 = -10 against -12 + 3 = -9.
      double tmax = std::round((8 + 14 * wave + draw(9) - 4) * 2) / 2;
      double tmin = std::round((-2 + 10 * wave + draw(7) - 3) * 2) / 2;
      // About one day in twenty has its temperatures exchanged, which gives the view and the model
      // days whose minimum exceeds the maximum at any season.
      if (draw(20) == 0) std::swap(tmax, tmin);
      csv << year << ',' << doy << ',';
      // About one day in thirty leaves the field empty, as does the minimum below on its own draw,
      // so a day can lack either temperature or both.
      if (draw(30) != 0) csv << tmax;
      csv << ',';
      if (draw(30) != 0) csv << tmin;
      csv << ',';
      if (draw(6) != 0) csv << std::round((10 + 8 * wave) * 4) / 4;
      csv << ',' << (draw(3) == 0 ? draw(20) : 0) << ',';
      // The highest humidity lies between 70 and 99 and the lowest between 25 and 54, so these two
      // stay in order whenever both are present.
      if (draw(8) != 0) csv << 70 + draw(30);
      csv << ',';
      if (draw(8) != 0) csv << 25 + draw(30);
      csv << ',';
      if (draw(5) != 0) csv << 0.5 * draw(8);
      csv << ',' << (draw(4) == 0 ? draw(7) : 0) << '\n';
    }
  return csv.str();
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and yet lets a NaN match an identical NaN.
// Floats passed in widen to double exactly.
bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// What a reader of the model and its database can see: the state of each
// element of the day, the day's hours, and every value and code the
// database answers for the days of the station's years and around them.
std::vector<double> model_state(Tollimer::Weather &weather, Tollimer::Weather_ZEB_database &database) {
  std::vector<double> state = {static_cast<double>(weather.get_date_value()),
                               weather.precipitation,
                               static_cast<double>(weather.precipitation_quality),
                               weather.solar_radiation,
                               static_cast<double>(weather.solar_radiation_quality),
                               weather.wind_speed,
                               static_cast<double>(weather.wind_speed_quality),
                               weather.air_temperature_avg,
                               weather.snow_pack_outflow,
                               weather.get_snow_storage(),
                               weather.get_cloud_cover(),
                               weather.get_albedo(),
                               weather.get_sky_emissivity(),
                               weather.get_aerodynamic_resistance(),
                               static_cast<double>(weather.season_quarter)};
  // Each parameter adds its value, its quality and its changed flag, so two models that agree on a
  // number but differ on where it came from still compare as different.
  for (const Tollimer::Weather_parameter *parameter : std::initializer_list<const Tollimer::Weather_parameter *>{
           &weather.vapor_pressure_deficit_max, &weather.vapor_pressure_max, &weather.vapor_pressure_min,
           &weather.air_temperature_max, &weather.air_temperature_min, &weather.dew_point_temperature_max,
           &weather.dew_point_temperature_avg, &weather.relative_humidity_max, &weather.relative_humidity_min,
           &weather.dew_point_temperature_min, &weather.vapor_pressure_actual, &weather.vapor_pressure_deficit_fullday,
           &weather.atmospheric_pressure, &weather.vapor_pressure_deficit_daytime})
    state.insert(state.end(),
                 {parameter->value, static_cast<double>(parameter->quality), static_cast<double>(parameter->changed)});
  // A model without hours adds nothing here, so a state with hours and one without differ in
  // length and cannot compare equal.
  if (weather.hours) {
    for (const float value : weather.hours->temperatures.get()) state.push_back(value);
    for (const float value : weather.hours->relative_humidities.get()) state.push_back(value);
    for (int32_t hour = 0; hour < 24; ++hour) state.push_back(weather.hours->global.global[hour]);
  }
  using Element = Tollimer::Weather_ZEB_database::Element;
  // Relies on the elements being numbered without gaps from 0 up to additional_depth; one added
  // after it would go uncompared unless this bound moves.
  for (int element = 0; element <= static_cast<int>(Element::additional_depth); ++element)
    for (int year = 1999; year <= 2003; ++year)
      for (int day = 0; day <= 367; ++day) {
        // Set afresh before each read, since it is passed by reference and a code left from the
        // day before could otherwise hide a difference. Days 0 and 367 are asked on purpose, to
        // compare the answers for dates that do not exist.
        int32_t quality = Tollimer::weather_quality::missing;
        state.push_back(database.get(static_cast<Element>(element), quality, year * 1000 + day));
        state.push_back(quality);
      }
  state.push_back(static_cast<double>(database.get_held_count()));
  return state;
}

// The view the calibrators read moves the weather model on only when asked
// for more than the day's temperatures: over random moves (steps, jumps
// forward and back, the same date again) and random reads in random order,
// every answer, and then the model and its database, are those of a model
// moved with every call, bit for bit.
TEST_F(Calibration_over_the_weather_model, TheViewAnswersAsAModelMovedWithEveryCall) {
  const std::string rough_csv_path = folder.write("rough.csv", rough_csv());
  const std::string rough = folder / "rough.zeb";
  Tollimer::weather_fixture::write_zeb_from_csv(rough_csv_path, rough, {});
  for (const std::string &path : {rough, database})
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(path + " seed " + std::to_string(seed));
      record.ZEB_filename.assign(path);
      Crop_calibration calibration(record);
      Tollimer::Calibration_weather *view = calibration.get_daily_weather();
      ASSERT_NE(view, nullptr);
      // A second database object over the same path, so that what one model writes back cannot
      // reach the other.
      Tollimer::Weather_ZEB_database eager_database(path, 1, 0);
      const double longitude = eager_database.get_geolocation()->longitude;
      // The arguments have to stay the same as those in Crop_calibration::get_weather, the last
      // one being its snow pack setting, and the two given to the evapotranspiration below the
      // same as the view's. Otherwise two different models would be compared.
      Tollimer::Weather eager(&eager_database, new Tollimer::Sun_days(longitude, longitude), true, true, false, false,
                              1);
      Tollimer::Verdano_ET eager_ET(eager, 2, 1.26);
      std::mt19937 random(seed);
      const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
      const auto days = [&](int count) { return static_cast<int32_t>(random() % static_cast<uint32_t>(count)); };
      // Some runs hand the crop weather out (the view then moves the model
      // with every call), some the model itself midway.
      const int crop_from = seed % 3 == 0 ? days(1200) : -1;
      // A value of -1 matches no step. Seeds 3, 6, 9 and 12 hand out the crop weather and seeds 1,
      // 5 and 9 the model; the other six leave the view free to hold calls back to the end.
      const int model_from = seed % 4 == 1 ? days(1200) : -1;
      // Handed out once, then read as the holder finds it.
      Tollimer::Weather_for_crop_interface *crop = nullptr;
      Tollimer::Weather *model = nullptr;
      std::string failure;
      // Keeps just the first difference, which also ends the loop: once the two have parted, later
      // ones would tell nothing new.
      const auto expect = [&](bool same, const char *what, int step) {
        if (!same && failure.empty()) failure = std::string(what) + " differs at step " + std::to_string(step);
      };
      const int32_t last_date = 2002365;
      ORVEX::Date_clad_32 start(path == rough ? 2000001 : 2001001);
      start.inc_day(days(40));
      view->change_date_to(start);
      eager.change_date(start.get_date32());
      for (int step = 0; step < 1200 && failure.empty(); ++step) {
        if (step == crop_from) crop = &view->get_crop_weather();
        if (step == model_from) {
          // Asking for the model makes the view play its held calls, so the full state must match
          // at once, and from then on the view moves it with every call.
          model = calibration.get_weather();
          ASSERT_NE(model, nullptr);
          expect(model_state(*model, *calibration.weather_database) == model_state(eager, eager_database), "model",
                 step);
        }
        // Of 100 draws, 75 step one day, 15 jump ahead, 6 go back and 4 ask for the same date
        // again. Past the last date 80 is forced: from 2003001, ten days ahead gives 2003011, and
        // the smallest return of 300 days gives 2002076.
        const int move = view->get_date_value() > last_date ? 80 : days(100);
        if (move < 75) {
          view->advance_time_step();
          // A step is matched by a step and a date by a date, because the view promises to replay
          // the same kind of call, not merely to reach the same day.
          eager.advance_time_step();
        } else {
          ORVEX::Date_clad_32 date(view->get_date_value());
          if (move < 90)
            date.inc_day(1 + days(30));
          else if (move < 96)
            date.dec_day(1 + days(200));
          // Back into the station's years from beyond them.
          if (date.get_date32() > last_date) date.dec_day(300 + days(400));
          view->change_date_to(date);
          // When the date is unchanged the view passes nothing on, while this model still gets the
          // call; the comparison therefore also shows that such a call makes no difference.
          eager.change_date(date.get_date32());
        }
        // A random set of reads in a random order.
        std::vector<int> reads(12);
        for (int i = 0; i < 12; ++i) reads[static_cast<size_t>(i)] = i;
        std::shuffle(reads.begin(), reads.end(), random);
        // Keeps 0 to 12 of the shuffled reads. The order matters because some reads bring the
        // model up to date, so a cheap read may come before or after one of those.
        reads.resize(static_cast<size_t>(days(13)));
        for (const int read : reads) {
          ORVEX::Date_clad_32 other(view->get_date_value());
          if (chance(50)) {
            if (chance(50))
              other.inc_day(days(5));
            else
              other.dec_day(days(5));
          }
          // A zero asks for the current day. Dates up to four days back often fall among the days
          // the model has yet to leave, where the view must bring it forward before reading.
          const int32_t asked = chance(20) ? 0 : other.get_date32();
          switch (read) {
            case 0:
              expect(view->get_date_value() == eager.get_date_value(), "date", step);
              break;
            case 1:
              expect(same_bits(view->get_air_temperature_max(), eager.get_air_temperature_max()), "maximum", step);
              break;
            case 2:
              expect(same_bits(view->get_air_temperature_min(), eager.get_air_temperature_min()), "minimum", step);
              break;
            case 3:
              // The view answers yes or no, so the other model's code is put to the same test,
              // below 128, that the view applies.
              expect(view->is_air_temperature_max_valid() == (eager.get_air_temperature_max_quality() < 128),
                     "maximum valid", step);
              break;
            case 4:
              expect(view->is_air_temperature_min_valid() == (eager.get_air_temperature_min_quality() < 128),
                     "minimum valid", step);
              break;
            case 5:
              expect(same_bits(view->get_air_temperature_avg(), eager.get_air_temperature_avg()), "average", step);
              break;
            case 6:
              // This model is asked with 0, its own day; while calls are held the view passes the
              // day of the year instead, such as 180 for 2001180. Both ways must give the same
              // length.
              expect(same_bits(view->get_day_length(), eager.get_day_length(0)), "day length", step);
              break;
            case 7:
              expect(same_bits(view->get_air_temperature_max_of(ORVEX::Date_clad_32(asked)),
                               eager.get_air_temperature_max_of(asked)),
                     "maximum of a date", step);
              break;
            case 8:
              expect(same_bits(view->get_air_temperature_min_of(ORVEX::Date_clad_32(asked)),
                               eager.get_air_temperature_min_of(asked)),
                     "minimum of a date", step);
              break;
            case 9:
              // This read makes the view play its held calls, so it is made seldom; otherwise few
              // calls would ever pile up between two reads.
              if (chance(20)) {
                std::vector<float> hours, eager_hours;
                view->fill_time_step_temperatures(0x1501, hours);
                eager.fill_time_step_temperatures(0x1501, eager_hours);
                expect(hours == eager_hours, "hourly temperatures", step);
              }
              break;
            case 10:
              if (chance(10)) {
                // Updated exactly when the view updates its own, so that both models go through
                // the same sequence of calls.
                eager_ET.update();
                expect(same_bits(view->update_reference_ET_m(), eager_ET.ET_m), "reference ET", step);
              }
              break;
            case 11:
              // The reference was taken once and is not asked for again, so these reads succeed
              // only if the view goes on moving the model under it.
              if (crop != nullptr) {
                Tollimer::Weather_for_crop_interface &weather = *crop;
                int32_t quality = 0, eager_quality = 0;
                expect(same_bits(weather.get_vapor_pressure_deficit_max(quality),
                                 eager.get_vapor_pressure_deficit_max(eager_quality)) &&
                           quality == eager_quality,
                       "deficit", step);
                expect(same_bits(weather.get_solar_radiation(), eager.get_solar_radiation()) &&
                           same_bits(weather.get_cloud_cover(), eager.get_cloud_cover()) &&
                           same_bits(weather.get_hourly_temperature(13), eager.get_hourly_temperature(13)) &&
                           weather.get_season_quarter() == eager.get_season_quarter(),
                       "crop weather", step);
              }
              if (model != nullptr)
                expect(model->get_date_value() == eager.get_date_value() &&
                           same_bits(model->relative_humidity_min.value, eager.relative_humidity_min.value) &&
                           same_bits(model->get_snow_storage(), eager.get_snow_storage()),
                       "model read", step);
              break;
          }
        }
      }
      EXPECT_EQ(failure, "");
      // Brings the view's model to its day first; comparing it with calls still held would set an
      // earlier day against the current one.
      model = calibration.get_weather();
      ASSERT_NE(model, nullptr);
      EXPECT_TRUE(model_state(*model, *calibration.weather_database) == model_state(eager, eager_database));
    }
}

}  // namespace
