/*
 * Checks the injectors in two ways. The ZEB injector runs on temporary databases filled from a
 * ten-day weather table, and its stored values are read back and compared with an independent
 * Python computation or checked for gaps. The base class runs through a subclass that supplies
 * fixed weather and records the results in memory, which needs no database. The table and the
 * script come from the test data directory.
 */
#include "VD_suite/biometeorology/etref_injector.h"
#include "platform/os/testdata/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/weather/weather_test_support.h"
#include "zeb/library/testdata/written_database.h"

namespace {

using L = Common_weather_creators;
constexpr uint32_t PMETref = 0x05830004;
constexpr uint32_t millimetre = 0x2043;
const char *const python = "/usr/bin/python3";

// The fields stand in the order of the table's columns, which are read by position.
struct Weather_row {
  int32_t date;
  double tmax, tmin, rhmax, rhmin, wind, srad, precip;
};

// Commas become blanks so that >> can split the line. Each row therefore needs all eight values:
// an empty column would vanish among the blanks and shift the later ones to the left. A table that
// cannot be opened gives no rows.
std::vector<Weather_row> read_weather_table() {
  std::ifstream in(std::string(TESTDATA_DIR) + "/weather_10_days.csv");
  std::vector<Weather_row> rows;
  std::string line;
  // Drops the heading line, which holds no weather.
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    // Zeroed first, so the fields after a failed extraction hold 0 instead of leftover memory.
    Weather_row r{};
    fields >> r.date >> r.tmax >> r.tmin >> r.rhmax >> r.rhmin >> r.wind >> r.srad >> r.precip;
    rows.push_back(r);
  }
  return rows;
}

void store_day(ZEB::Database_file_indexed &database, const Weather_row &r) {
  using weather_test::store;
  store(database, L::max_air_temperature, r.date, r.tmax);
  store(database, L::min_air_temperature, r.date, r.tmin);
  store(database, L::max_relative_humidity, r.date, r.rhmax);
  store(database, L::min_relative_humidity, r.date, r.rhmin);
  store(database, L::wind_speed, r.date, r.wind);
  store(database, L::solar_radiation, r.date, r.srad);
  store(database, L::precipitation, r.date, r.precip);
}

// The independent FAO-56 computation of testdata/fao56_reference_et.py, by date.
std::map<int32_t, double> python_reference_et(double latitude, double elevation, double anemometer_height) {
  std::map<int32_t, double> result;
  // Without the interpreter the test fails instead of being skipped, and the empty map then stops
  // the caller at its check of the size.
  if (!std::filesystem::exists(python)) {
    ADD_FAILURE() << "this test needs " << python << " (package python3) to run testdata/fao56_reference_et.py";
    return result;
  }
  const test_support::Program_output run = test_support::run_program(
      {python, std::string(TESTDATA_DIR) + "/fao56_reference_et.py", std::string(TESTDATA_DIR) + "/weather_10_days.csv",
       std::to_string(latitude), std::to_string(elevation), std::to_string(anemometer_height)});
  EXPECT_EQ(run.status, 0) << "fao56_reference_et.py";
  // Expects lines such as "2023100,3.52": a date, one character that must be a comma, and a value.
  // Reading ends at the first line of another form, which leaves fewer entries than days and shows
  // in the caller's check of the size.
  std::istringstream lines(run.output);
  int32_t date = 0;
  double value = 0.0;
  char comma = 0;
  while (lines >> date >> comma >> value && comma == ',') result[date] = value;
  return result;
}

// Returned by value; each test keeps it in a local variable declared before the injector, which
// holds only a reference to it.
Geocoordinate brussels() {
  Geocoordinate g;
  g.set_latitude_dec_deg(50.8f);
  g.set_longitude_dec_deg(4.35f);
  g.set_elevation_meter(100.0f);
  return g;
}

// Runs the whole path once: store ten days, inject into the same database, open the file again and
// compare every day with the script's result.
TEST(ETref_Injector_ZEB, WritesReferenceETForEveryDayMatchingFAO56) {
  weather_test::Temp_file file("inject_10_days.zeb");
  const std::vector<Weather_row> rows = read_weather_table();
  ASSERT_EQ(rows.size(), 10u);
  const Geocoordinate where = brussels();
  {
    // The block ends the writing before the file is opened again below. Locals go in reverse
    // order, so the injector and the database are gone before the access they were built on.
    zeb_test::Written_database writing(file.c_str());
    VD_ZEB::Database_file_indexed database(writing.access(), false);
    ASSERT_TRUE(database.initialize());
    for (const Weather_row &r : rows) store_day(database, r);
    std::ostringstream output;
    // The null target makes the source receive the results, and the two zeros take the period from
    // the stored weather, so all ten days are covered without naming a date.
    VD::ETref_Injector_ZEB injector(database, where, 10.0, nullptr, 0, 0, std::cerr);
    injector.output = &output;
    EXPECT_TRUE(injector.inject());
    // The ZEB day loop writes no progress dates, only warnings, so any output would mean a day
    // that could not be read.
    EXPECT_EQ(output.str(), "");  // no warning
    database.finish();
  }
  // Latitude, elevation and anemometer height have to equal those given to the injector, or the
  // two computations describe different places.
  const std::map<int32_t, double> expected = python_reference_et(50.8, 100.0, 10.0);
  ASSERT_EQ(expected.size(), rows.size());
  VD_ZEB::Database_file_indexed database(file.c_str(), 1, false);
  ASSERT_TRUE(database.initialize());
  for (const Weather_row &r : rows) {
    int32_t quality = 0;
    const double stored = weather_test::read(database, PMETref, millimetre, r.date, quality);
    EXPECT_EQ(quality, 1) << r.date;
    // The tolerance is relative, 2 % of the expected value: 0.08 mm on a day of 4 mm.
    EXPECT_NEAR(stored, expected.at(r.date), 0.02 * expected.at(r.date)) << r.date;
  }
}

// Uses separate source and target databases, which shows both that a gap stays a gap and that the
// source is not written to.
TEST(ETref_Injector_ZEB, DayWithoutWeatherIsNotStoredAsCalculated) {
  weather_test::Temp_file source_file("inject_gap_source.zeb");
  weather_test::Temp_file target_file("inject_gap_target.zeb");
  const std::vector<Weather_row> rows = read_weather_table();
  const Geocoordinate where = brussels();
  zeb_test::Written_database writing_source(source_file.c_str());
  VD_ZEB::Database_file_indexed source(writing_source.access(), false);
  zeb_test::Written_database writing_target(target_file.c_str());
  VD_ZEB::Database_file_indexed target(writing_target.access(), false);
  ASSERT_TRUE(source.initialize());
  ASSERT_TRUE(target.initialize());
  store_day(source, rows[0]);
  store_day(source, rows[2]);  // nothing on the day between
  std::ostringstream output;
  // The explicit dates span three days, of which the middle one has no weather.
  VD::ETref_Injector_ZEB injector(source, where, 10.0, &target, rows[0].date, rows[2].date, std::cerr);
  injector.output = &output;
  // Still true, because the day that fails is not the last of the period.
  EXPECT_TRUE(injector.inject());
  int32_t quality = 0;
  EXPECT_GT(weather_test::read(target, PMETref, millimetre, rows[0].date, quality), 0.0f);
  EXPECT_EQ(quality, 1);
  EXPECT_EQ(weather_test::read(target, PMETref, millimetre, rows[1].date, quality), 0.0f);
  // The quality tells the missing value from a real 0 mm, which the value alone could not.
  EXPECT_GE(quality, 128);
  EXPECT_GT(weather_test::read(target, PMETref, millimetre, rows[2].date, quality), 0.0f);
  EXPECT_EQ(quality, 1);
  // The source is left without reference evapotranspiration.
  weather_test::read(source, PMETref, millimetre, rows[0].date, quality);
  EXPECT_EQ(quality, 130);
}

TEST(ETref_Injector_ZEB, EndBeforeStartProcessesNoDay) {
  weather_test::Temp_file file("inject_empty_period.zeb");
  const std::vector<Weather_row> rows = read_weather_table();
  const Geocoordinate where = brussels();
  zeb_test::Written_database writing(file.c_str());
  VD_ZEB::Database_file_indexed database(writing.access(), false);
  ASSERT_TRUE(database.initialize());
  store_day(database, rows[0]);
  // The end only has to be the smaller number, even if it names no day, as 2023000 would after a
  // start of 2023001. Neither date is 0, so neither is replaced from the source. The loop's
  // condition fails at once and the result keeps its initial true.
  VD::ETref_Injector_ZEB injector(database, where, 10.0, nullptr, rows[0].date, rows[0].date - 1, std::cerr);
  EXPECT_TRUE(injector.inject());
  int32_t quality = 0;
  weather_test::read(database, PMETref, millimetre, rows[0].date, quality);
  EXPECT_EQ(quality, 130);
}

// An injector whose weather is stored into its provider by the test and
// whose results are kept in memory.
class Recording_injector : public VD::ETref_Injector {
public:
  using VD::ETref_Injector::ETref_Injector;
  // Gives every day the same weather. The old day is forgotten first, since doing so later would
  // drop the new values, and the base class comes last because its update works on them.
  int32_t start_day() override {
    weather.forget_day();
    weather.air_temperature_max.update_qualified(21.5, 0, false);
    weather.air_temperature_min.update_qualified(12.3, 0, false);
    weather.relative_humidity_max.update_qualified(84.0, 0, false);
    weather.relative_humidity_min.update_qualified(63.0, 0, false);
    weather.solar_radiation.set_qualified(22.07, 0);
    weather.wind_speed.set_qualified(2.78, 0);
    return VD::ETref_Injector::start_day();
  }
  bool end_day() override { return true; }
  bool store_ET_reference(double millimetres, int32_t quality_code) override {
    // Keyed by date, so the size of the map counts different days; a day processed twice would not
    // raise it.
    stored[today.get_date32()] = {millimetres, quality_code};
    return true;
  }
  std::map<int32_t, std::pair<double, int32_t>> stored;
};

// The period crosses a year's end to check the calendar step: 2023365, 2024001 and 2024002 are
// three days, whereas adding 1 to the plain number would pass through 638 values.
TEST(ETref_Injector, WritesEachDateAndStoresEachDay) {
  const Geocoordinate where = brussels();
  Recording_injector injector(where, 10.0, 2023365, 2024002, std::cerr);
  std::ostringstream output;
  injector.output = &output;
  EXPECT_TRUE(injector.inject());
  ASSERT_EQ(injector.stored.size(), 3u);
  for (const auto &[date, result] : injector.stored) {
    EXPECT_GT(result.first, 0.0) << date;
    // This is the calculator's own code, passed on unchanged, whereas the ZEB injector stores a
    // fixed 1.
    EXPECT_EQ(result.second, 1) << date;
  }
  const std::string lines = output.str();
  // The base class loop ends each date with one carriage return, so the count equals the days
  // processed.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\r'), 3);
}

}  // namespace
