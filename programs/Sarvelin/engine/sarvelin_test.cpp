// The gridded importer over ncgen-made netCDF files and the real ncdump; the
// databases are read back through the ZEB library and compared with what
// python3-netcdf4 reads from the same files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "netCDF/testdata/calendar_cases.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/command/progress_display.h"
#include "orvex/command/testdata/entry_cases.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Sarvelin/engine/sarvelin_engine.h"
#include "programs/Sarvelin/engine/sarvelin_program.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/testdata/independent_values.h"
#include "zeb/library/time_query.h"

namespace {

namespace fs = std::filesystem;

// Runs the reference script and flattens what it prints into one list, in the order time,
// latitude, longitude that the tests index by. A masked value is printed as "_" and becomes NAN. A
// failed script is reported but does not stop the test, so callers check the size of the list
// before they index it.
std::vector<double> python_values(const std::string &file, const std::string &variable) {
  const test_support::Program_output read = test_support::run_program(
      {"/usr/bin/python3", "-B", std::string(SUITE_SOURCE_DIR) + "/netCDF/testdata/read_reference.py", file, variable});
  EXPECT_EQ(read.status, 0) << "python3-netcdf4 on " << file;
  std::vector<double> values;
  std::istringstream lines(read.output);
  std::string line;
  std::getline(lines, line);  // the shape
  while (std::getline(lines, line)) values.push_back(line == "_" ? NAN : std::stod(line));
  return values;
}

// gtest builds a new fixture for each test, so each starts with its own temporary folder and an
// empty output. The work path is only a name at that point: a test must create the folder,
// directly or through make_netcdf, before it writes points.txt there.
class Sarvelin_run : public ::testing::Test {
protected:
  // Builds the named grid from its CDL text with ncgen in the classic format. The ASSERT leaves
  // only this helper when ncgen fails; the test that called it goes on and fails at its next
  // check.
  void make_netcdf(const std::string &name, const fs::path &folder) {
    fs::create_directories(folder);
    const std::string target = (folder / (name + ".nc")).string();
    ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", target, std::string(TESTDATA_DIR) + "/" + name + ".cdl"})
                  .status,
              0)
        << "ncgen (package netcdf-bin)";
  }
  // Starts the real program through env -C, which changes the folder for the child alone. Relative
  // words such as points.txt, and the CDL and ZEB folders, are thus found under where, while the
  // test process stays in its own folder. Each call replaces output, so a check on messages must
  // come before the next run.
  int run(const fs::path &where, std::vector<std::string> words) {
    std::vector<std::string> argv = {"/usr/bin/env", "-C", where.string(), SARVELIN_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    const test_support::Program_output ran = test_support::run_program(argv, {true, {}});
    output = ran.output;
    return ran.status;
  }
  test_support::Temporary_folder folder;
  // Initialized from folder, so folder has to stay declared above it: members are built in the
  // order of their declaration.
  const fs::path work = folder.path() / "work";
  std::string output;
};

// The value stored for a day: none when the day holds no good value.
std::optional<float> stored(const fs::path &database, uint32_t variable, uint32_t units, int32_t date) {
  // Opens the database anew for each question, for reading, so what is checked is what the
  // finished program left on disk and not something held in memory.
  ZEB::Database_file_indexed file(database.string().c_str(), ORVEX::binary_mode_read, false);
  EXPECT_TRUE(file.initialize()) << database;
  ORVEX::Quality_clad quality(0);
  uint32_t asked = units;
  const float value = file.get_value(0x20, variable, ZEB::Time_query_single_date(date, 0x1900, 0), asked, quality);
  // The quality decides, not the number: whatever get_value returns for a day without a good value
  // is dropped here, so a filler can't pass for a stored value.
  if (!quality.is_valid()) return std::nullopt;
  return value;
}

// Three runs over the same two grids: the first dumps and imports, the second must do without
// dumping, the third must keep to the days given. The databases and dumps of one run are the
// starting point of the next, so the order matters.
TEST_F(Sarvelin_run, ImportsThePythonReadersValuesAndReusesTheDumps) {
  make_netcdf("Tmax_19800101_19800105", work / "grids");
  make_netcdf("prec_19800101_19800105", work / "grids");
  // Two points share the cell (-15.25, -47.75); one lies in (-15.5, -45.25).
  std::ofstream(work / "points.txt") << "ID,lat,lon\n1,-15.26,-47.74\n2,-15.24,-47.76\n3,-15.6,-45.2\n";
  ASSERT_EQ(run(work, {"points.txt"}), 0) << output;
  EXPECT_NE(output.find("dumping: "), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(work / "CDL" / "Tmax_19800101_19800105.CDL"));
  const std::vector<double> tmax = python_values((work / "grids" / "Tmax_19800101_19800105.nc").string(), "Tmax");
  const std::vector<double> prec = python_values((work / "grids" / "prec_19800101_19800105.nc").string(), "prec");
  // Five days of 3 latitudes by 12 longitudes, 180 values. The index worked out below relies on
  // this shape, so a wrong size has to stop the test here.
  ASSERT_EQ(tmax.size(), 5u * 3 * 12);
  // The row and column are those of the cell whose centre is nearest the point. For -15.60, -45.20
  // they are row 2 (-15.5) and column 11 (-45.25), the last cell of the grid. The first two points
  // share row 1, column 1, yet each must get a database under its own label.
  struct Point {
    const char *label;
    int i, j;
  } points[] = {{"-15.26-047.74", 1, 1}, {"-15.24-047.76", 1, 1}, {"-15.60-045.20", 2, 11}};
  for (const Point &point : points) {
    const fs::path database = work / "ZEB" / (std::string(point.label) + ".ZEB");
    ASSERT_TRUE(fs::is_regular_file(database)) << point.label << "\n" << output;
    for (int t = 0; t < 5; ++t) {
      // One day holds 3 * 12 = 36 values and one latitude 12. The third point on day 1 is at 36 +
      // 2 * 12 + 11 = 71.
      const std::size_t n = static_cast<std::size_t>(t * 36 + point.i * 12 + point.j);
      // Dates are the year times 1000 plus the day of the year, so 1980001 is 1 January 1980.
      // Adding t is right only because the five days stay within one year.
      const int32_t date = 1980001 + t;
      const std::optional<float> max = stored(database, 0x02870001, 0x100, date);
      const std::optional<float> rain = stored(database, 0x05820001, 0x2043, date);
      SCOPED_TRACE(std::string(point.label) + " day " + std::to_string(t));
      // The reference reader decides which branch applies, so the test needs no list of the
      // missing days. In the other branch an absent value turns into -1e9, which fails the
      // comparison with a readable message instead of throwing.
      if (std::isnan(tmax[n]))
        EXPECT_FALSE(max.has_value()) << "a missing value is not stored as a good one";
      else
        EXPECT_NEAR(max.value_or(-1e9f), tmax[n], 1e-4);
      if (std::isnan(prec[n]))
        EXPECT_FALSE(rain.has_value());
      else
        EXPECT_NEAR(rain.value_or(-1e9f), prec[n], 0.002);  // the database may hold it as a 16-bit float
    }
  }
  // A rerun reads the kept dumps.
  ASSERT_EQ(run(work, {"points.txt"}), 0) << output;
  // The line "dumping: " was required in the first run, so its absence here means the CDL files
  // made then were read instead of being made again.
  EXPECT_EQ(output.find("dumping: "), std::string::npos) << output;
  // The first and last day given limit the days written.
  fs::remove_all(work / "ZEB");
  // The databases were removed first: days left over from the full import would otherwise still be
  // found outside the range. The checks take a day before the range, its first day and a day after
  // it.
  ASSERT_EQ(run(work, {"points.txt", "1980002", "1980003"}), 0) << output;
  const fs::path database = work / "ZEB" / "-15.60-045.20.ZEB";
  EXPECT_FALSE(stored(database, 0x02870001, 0x100, 1980001).has_value());
  EXPECT_TRUE(stored(database, 0x02870001, 0x100, 1980002).has_value());
  EXPECT_FALSE(stored(database, 0x02870001, 0x100, 1980004).has_value());
}

// Grids of every calendar, written by python3-netCDF4: each value is stored
// on the date cftime gives its time step, nothing on a day the calendar
// lacks; a time axis unlike the name's period is named.
TEST_F(Sarvelin_run, EachValueIsStoredOnTheDateItsCalendarGives) {
  // Grids are made by a script rather than by ncgen because the script also hands back, for each
  // time step, the date to expect; the test compares the program with those dates and does no
  // calendar arithmetic of its own.
  const std::string script = std::string(SUITE_SOURCE_DIR) + "/netCDF/testdata/calendar_grid.py";
  int n = 0;
  for (const netCDF_test::Calendar_case &c : netCDF_test::calendar_cases()) {
    SCOPED_TRACE(testing::Message() << "calendar \"" << c.calendar << "\" from " << c.first);
    // A folder for each case, since the cases would otherwise share their dumps, and a kept dump
    // is read in place of the grid.
    const fs::path where = folder.path() / ("case" + std::to_string(n++));
    fs::create_directories(where / "grids");
    std::ofstream(where / "points.txt") << "ID,lat,lon\n1,-15.40,-47.60\n";
    // Written under a neutral name first: the period that belongs in the final name is known only
    // once the steps with their dates have come back.
    const std::string file = (where / "grids" / "grid.nc").string();
    const std::vector<netCDF_test::Step> steps = netCDF_test::write_calendar_grids(
        script, "NETCDF3_CLASSIC", c, 5, "latitude", "longitude", {{file, "Tmax", "degC", 20}});
    ASSERT_EQ(steps.size(), 5u);
    std::map<int32_t, float> expected;
    std::string first_digits, last_digits;
    // A step with date 0 has no date to be stored on and is left out of what is expected. Its
    // place still counts: if step 2 has none, step 3 is still expected to hold 20 + 3 = 23. The
    // first and last digits kept are thus those of dated steps.
    for (std::size_t k = 0; k < steps.size(); ++k)
      if (steps[k].date) {
        expected[steps[k].date] = 20.0f + static_cast<float>(k);
        if (first_digits.empty()) first_digits = steps[k].digits;
        last_digits = steps[k].digits;
      }
    // The name's period: the first and last dates of the axis.
    fs::rename(file, where / "grids" / ("Tmax_" + first_digits + "_" + last_digits + ".nc"));
    ASSERT_EQ(run(where, {"points.txt"}), 0) << output;
    // With the name made from the axis's own dates, the warning about a differing period must stay
    // silent; the shifted grid further down is the counterpart where it has to appear.
    EXPECT_EQ(output.find("does not match the period"), std::string::npos) << output;
    const zeb_test::Independent_values values =
        zeb_test::independent_values(SUITE_SOURCE_DIR, (where / "ZEB" / "-15.40-047.60.ZEB").string());
    // For a case starting at 2004-02-27 this gives 2004000, and the loop runs from 2004057, 26
    // February, to 2004063, 3 March. The window reaches across the end of February, where the
    // calendars differ.
    const int32_t year = std::stoi(std::string(c.first).substr(0, 4)) * 1000;
    for (int32_t date = year + 57; date <= year + 63; ++date) {
      SCOPED_TRACE(date);
      const auto found = values.find({0x02870001, date});
      const auto wanted = expected.find(date);
      if (wanted == expected.end()) {
        // A day without a value may be absent from the database or present with a quality of 128
        // or more; either counts as nothing stored. The same threshold is used wherever this file
        // reads through independent_values.
        EXPECT_TRUE(found == values.end() || found->second.quality >= 128);
        continue;
      }
      // Stops the test before the iterator is used: the two checks below would read through end()
      // if the date were absent.
      ASSERT_NE(found, values.end());
      EXPECT_EQ(found->second.quality, 0);
      EXPECT_FLOAT_EQ(found->second.value, wanted->second);
    }
  }
  // A name whose period begins a day before the axis: the axis's days are
  // stored where they fall, and the file is named.
  const fs::path where = folder.path() / "shifted";
  fs::create_directories(where / "grids");
  std::ofstream(where / "points.txt") << "ID,lat,lon\n1,-15.40,-47.60\n";
  // The noleap calendar has no 29 February, so the five steps fall on 2004058, 2004059, 2004061,
  // 2004062 and 2004063 with the values 20 to 24. The name claims 2004057 to 2004062, one day
  // early at both ends.
  netCDF_test::write_calendar_grids(script, "NETCDF3_CLASSIC", {"noleap", "2004-02-27"}, 5, "latitude", "longitude",
                                    {{(where / "grids" / "Tmax_20040226_20040302.nc").string(), "Tmax", "degC", 20}});
  // A period that differs from the axis is reported but does not fail the run; the exit code stays
  // 0.
  ASSERT_EQ(run(where, {"points.txt"}), 0) << output;
  EXPECT_NE(output.find("Tmax_20040226_20040302.nc: its time axis (2004058 to 2004063) does not match the period in "
                        "its name (2004057 to 2004062)"),
            std::string::npos)
      << output;
  const zeb_test::Independent_values values =
      zeb_test::independent_values(SUITE_SOURCE_DIR, (where / "ZEB" / "-15.40-047.60.ZEB").string());
  // Folds the two forms of nothing, an absent entry and one of bad quality, into an empty
  // optional, so the checks below can state an expected value or nullopt alike.
  const auto value_on = [&](int32_t date) {
    const auto found = values.find({0x02870001, date});
    return found == values.end() || found->second.quality >= 128 ? std::optional<float>() : found->second.value;
  };
  EXPECT_EQ(value_on(2004057), std::nullopt);
  EXPECT_EQ(value_on(2004058), std::optional<float>(20.0f));
  // Day 60 of 2004 is 29 February, which the axis skips. Had the values been dated by position, 22
  // would stand here and not on 2004061.
  EXPECT_EQ(value_on(2004060), std::nullopt);
  EXPECT_EQ(value_on(2004061), std::optional<float>(22.0f));
  EXPECT_EQ(value_on(2004062), std::optional<float>(23.0f));
  EXPECT_EQ(value_on(2004063), std::nullopt);  // after the name's period
}

// A grid whose axis is in days, hours, minutes or seconds, whole and
// lacking a day: each value is stored on the date cftime gives its time, the
// lacking day holds nothing. Units the reader does not take are named, and
// only then are the values dated by position.
TEST_F(Sarvelin_run, EachValueIsStoredOnTheDayItsTimeGivesInAnyUnit) {
  const std::string script = std::string(SUITE_SOURCE_DIR) + "/netCDF/testdata/calendar_grid.py";
  int n = 0;
  // Makes one grid in a folder of its own, sets where to that folder and returns the steps with
  // their dates. Given units replace the text written for the axis; nullptr leaves the axis's own.
  // A function that returns a value can't use ASSERT, so callers must check for five steps
  // themselves.
  const auto write = [&](const netCDF_test::Time_axis &axis, const char *written_units, fs::path &where) {
    where = folder.path() / ("axis" + std::to_string(n++));
    fs::create_directories(where / "grids");
    std::ofstream(where / "points.txt") << "ID,lat,lon\n1,-15.40,-47.60\n";
    const std::string file = (where / "grids" / "grid.nc").string();
    const std::vector<netCDF_test::Step> steps =
        netCDF_test::write_calendar_grids(script, "NETCDF3_CLASSIC", {"", "2004-02-27"}, 5, "latitude", "longitude",
                                          {{file, "Tmax", "degC", 20}}, axis, written_units);
    // The first and last step are used only when the script gave the five steps asked for; front()
    // and back() of an empty list would be undefined.
    if (steps.size() == 5u)
      fs::rename(file, where / "grids" / ("Tmax_" + steps.front().digits + "_" + steps.back().digits + ".nc"));
    return steps;
  };
  for (const netCDF_test::Time_axis &axis : netCDF_test::time_axis_cases()) {
    SCOPED_TRACE(testing::Message() << axis.units << ", lacking " << axis.lacking);
    fs::path where;
    const std::vector<netCDF_test::Step> steps = write(axis, nullptr, where);
    ASSERT_EQ(steps.size(), 5u);
    ASSERT_EQ(run(where, {"points.txt"}), 0) << output;
    // Both warnings about the time axis, the one on a differing period and the one on unread
    // units, contain the words "its time", so this one search rules out both.
    EXPECT_EQ(output.find("its time"), std::string::npos) << output;
    const zeb_test::Independent_values values =
        zeb_test::independent_values(SUITE_SOURCE_DIR, (where / "ZEB" / "-15.40-047.60.ZEB").string());
    // Six dates are looked at for five steps, so at least one of them has to be empty. A program
    // that filled the gap, or moved later values forward into it, fails here.
    for (int32_t date = 2004058; date <= 2004063; ++date) {
      SCOPED_TRACE(date);
      std::optional<float> wanted;
      // The value is tied to the position of the step, not to the date: after a lacking day the
      // next step still carries 20 plus its own index.
      for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].date == date) wanted = 20.0f + static_cast<float>(k);
      const auto found = values.find({0x02870001, date});
      if (!wanted) {
        EXPECT_TRUE(found == values.end() || found->second.quality >= 128);
        continue;
      }
      ASSERT_NE(found, values.end());
      EXPECT_EQ(found->second.quality, 0);
      EXPECT_FLOAT_EQ(found->second.value, *wanted);
    }
  }
  fs::path where;
  // The numbers of this axis are ordinary days; only the text of the units is one the reader
  // doesn't take. The five steps run from 27 February to 2 March, which gives the file name looked
  // for below.
  ASSERT_EQ(write({"days since 1900-01-01"}, "fortnights since 1900-01-01", where).size(), 5u);
  ASSERT_EQ(run(where, {"points.txt"}), 0) << output;
  // Dating by position starts at the first day of the name: 27 February is day 31 + 27 = 58 of
  // 2004. The run still succeeds, so the message is the one sign that the dates were not read from
  // the axis.
  EXPECT_NE(output.find("Tmax_20040227_20040302.nc: its time units \"fortnights since 1900-01-01\" are not read; "
                        "its values are dated by position from 2004058"),
            std::string::npos)
      << output;
}

// The same point is imported twice, once from a file without an elevation column and once with it.
// Without the column the database must hold 0 and the run must warn, so that a height of 0 is not
// mistaken for a measured one.
TEST_F(Sarvelin_run, PointDatabasesHoldThePointsLocation) {
  struct Case {
    const char *points;  // the points file
    float elevation;     // of the point -15.26, -47.74
    bool warned;         // "no elevation"
  } cases[] = {
      {"ID,lat,lon\n1,-15.26,-47.74\n", 0.0f, true},
      {"ID,lat,lon,elev\n1,-15.26,-47.74,1050\n", 1050.0f, false},
  };
  make_netcdf("Tmax_19800101_19800105", work / "grids");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.points);
    // Both cases write a database of the same name; without the removal, the second could be
    // checked against what the first had left.
    fs::remove_all(work / "ZEB");
    std::ofstream(work / "points.txt") << c.points;
    ASSERT_EQ(run(work, {"points.txt"}), 0) << output;
    // One comparison covers both directions: the warning must appear when expected and must be
    // absent when the elevation was given.
    EXPECT_EQ(output.find("warning: specific point data has no elevation") != std::string::npos, c.warned) << output;
    const fs::path file = work / "ZEB" / "-15.26-047.74.ZEB";
    ZEB::Database_file_indexed database(file.string().c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize()) << file;
    const ZEB::Geolocation_record *record = database.get_geolocation_record();
    // A database may be opened and yet give no location record; the test has to stop here, before
    // the pointer is followed.
    ASSERT_NE(record, nullptr);
    const Geolocation &location = record->get_geolocation();
    // The presence bit is checked besides the numbers, since an elevation of 0 alone would not
    // show whether a location had been stored at all.
    EXPECT_TRUE(location.presence & Geolocation::geocoordinate_present);
    EXPECT_FLOAT_EQ(location.latitude, -15.26f);
    EXPECT_FLOAT_EQ(location.longitude, -47.74f);
    EXPECT_FLOAT_EQ(location.elevation, c.elevation);
  }
}

// A point is taken only within the grid's cells: inside, or within half a
// cell of an outer cell's centre. Any other point is named with its place,
// gets no database, and fails the run; the points covered are still written.
TEST_F(Sarvelin_run, OnlyPointsWithinTheGridsCellsGetADatabase) {
  // One line of the points file with what must come of it. For a point not taken, first_day is a
  // filler that no check reads, because the loop goes on to the next point before the value is
  // compared.
  struct Point {
    const char *line;   // of the points file
    const char *label;  // of its database
    bool taken;
    float first_day;  // the value of its cell on the first day
  };
  // The grid: latitudes -15 to -15.5 and longitudes -48 to -45.25, a cell of
  // 0.25 degree; its value on the first day is 30 + 0.1 row + 0.01 column.
  const Point tmax_points[] = {
      {"1,-15.26,-47.74", "-15.26-047.74", true, 30.11f},
      {"2,-15.62,-45.13", "-15.62-045.13", true, 30.31f},  // within half a cell south and east of the last cell
      {"3,-14.88,-48.12", "-14.88-048.12", true, 30.00f},  // within half a cell north and west of the first
      {"4,-15.26,-45.12", "-15.26-045.12", false, 0},      // just beyond the east edge
      {"5,-15.63,-46.00", "-15.63-046.00", false, 0},      // just beyond the south edge
      {"6,-20.00,-50.00", "-20.00-050.00", false, 0},      // far outside
  };
  // Grids whose longitudes cross 180 degrees, written as -180 to 180 and as 0
  // to 360: cells of 0.5 degree, the first day's value 10 + column.
  const char *const crossing_180 = "179.0, 179.5, -180.0, -179.5";
  // Counted on past 180, the centres are 179, 179.5, 180 and 180.5, and the cells reach from
  // 178.75 to 180.75. Longitude -179.90 is 180.10, nearest to 180, so column 2 and the value 12.
  // Longitude -179.20 is 180.80 and lies outside. The last point fails by its latitude: 10.80 is
  // beyond 10.5 + 0.25.
  const Point crossing_points[] = {
      {"1,10.00,179.70", "+10.00+179.70", true, 11.0f},  {"2,10.00,-179.90", "+10.00-179.90", true, 12.0f},
      {"3,10.20,-179.30", "+10.20-179.30", true, 13.0f}, {"4,10.00,178.80", "+10.00+178.80", true, 10.0f},
      {"5,10.00,178.70", "+10.00+178.70", false, 0},     {"6,10.00,-179.20", "+10.00-179.20", false, 0},
      {"7,10.00,0.00", "+10.00-000.00", false, 0},       {"8,10.80,179.00", "+10.80+179.00", false, 0},
  };
  const char *const from_0_to_360 = "354.0, 354.5, 355.0, 355.5";
  // The points are given as -180 to 180 and the grid as 0 to 360: -5.80 is 354.20, in the cell of
  // 354.0, and -4.30 is 355.70, just within the edge at 355.75. The point at +5.80 guards against
  // losing the sign on the way, which would bring it in as 354.20.
  const Point prime_points[] = {
      {"1,10.00,-5.80", "+10.00-005.80", true, 10.0f}, {"2,10.00,-4.30", "+10.00-004.30", true, 13.0f},
      {"3,10.00,-5.40", "+10.00-005.40", true, 11.0f}, {"4,10.00,-4.20", "+10.00-004.20", false, 0},
      {"5,10.00,5.80", "+10.00+005.80", false, 0},
  };
  // A grid of one cell: without bounds only its centre is in it; with the
  // bounds the file declares (CF "bounds" variables), all within them.
  const auto one_cell = [](const char *bounds) {
    // The bounds text serves twice: its presence adds the declarations of the two bounds
    // variables, and its content goes into the data part. Both must come or go together, as ncgen
    // refuses data for a variable that isn't declared.
    return std::string(
               "netcdf g {\ndimensions:\n time = 1 ;\n latitude = 1 ;\n longitude = 1 ;\n nv = 2 ;\n"
               "variables:\n double time(time) ;\n time:units = \"days since 1980-01-01\" ;\n"
               " float latitude(latitude) ;\n float longitude(longitude) ;\n") +
           (bounds ? " latitude:bounds = \"latitude_bnds\" ;\n float latitude_bnds(latitude, nv) ;\n"
                     " longitude:bounds = \"longitude_bnds\" ;\n float longitude_bnds(longitude, nv) ;\n"
                   : "") +
           " float Tmax(time, latitude, longitude) ;\ndata:\n time = 0 ;\n latitude = 50.75 ;\n longitude = 4.25 ;\n" +
           (bounds ? bounds : "") + " Tmax = 7.5 ;\n}\n";
  };
  // With a single latitude and longitude there is no neighbour to take a cell width from, so the
  // second point, 0.06 degree north and 0.10 east of the centre, is refused.
  const Point one_cell_points[] = {
      {"1,50.75,4.25", "+50.75+004.25", true, 7.5f},
      {"2,50.81,4.35", "+50.81+004.35", false, 0},
  };
  // The declared cell reaches from 50.5 to 51.0 and from 4.0 to 4.5. Three points lie in it, two
  // of them close to opposite corners, and one lies 0.03 degree beyond each of the four sides.
  const Point bounded_cell_points[] = {
      {"1,50.81,4.35", "+50.81+004.35", true, 7.5f}, {"2,50.52,4.02", "+50.52+004.02", true, 7.5f},
      {"3,50.98,4.48", "+50.98+004.48", true, 7.5f}, {"4,51.03,4.25", "+51.03+004.25", false, 0},
      {"5,50.75,4.53", "+50.75+004.53", false, 0},   {"6,50.47,4.25", "+50.47+004.25", false, 0},
      {"7,50.75,3.97", "+50.75+003.97", false, 0},
  };
  // A grid of 2 x 2 cells whose declared bounds reach beyond half a cell on
  // three sides and not so far on the north, across 180 degrees.
  const std::string bounded_grid =
      "netcdf g {\ndimensions:\n time = 1 ;\n latitude = 2 ;\n longitude = 2 ;\n bnds = 2 ;\nvariables:\n"
      " double time(time) ;\n time:units = \"days since 1980-01-01\" ;\n float latitude(latitude) ;\n"
      " latitude:bounds = \"lat_bnds\" ;\n float lat_bnds(latitude, bnds) ;\n float longitude(longitude) ;\n"
      " longitude:bounds = \"lon_bnds\" ;\n float lon_bnds(longitude, bnds) ;\n"
      " float Tmax(time, latitude, longitude) ;\ndata:\n time = 0 ;\n latitude = 10.0, 10.5 ;\n"
      " lat_bnds = 9.5, 10.25, 10.25, 10.6 ;\n longitude = 179.5, -180.0 ;\n lon_bnds = 179.0, 179.75, 179.75, -179.5 "
      ";\n"
      " Tmax = 10, 11, 20, 21 ;\n}\n";
  // Each side is tried where bounds and half a cell disagree. Half a cell would end at 9.75 in the
  // south, yet 9.60 is taken because the bounds start at 9.5. In the north 10.70 is within half a
  // cell but beyond the bound of 10.6, so it is refused. In the east -179.55 is 180.45, inside the
  // bound at 180.5, and gives row 1, column 1, value 21.
  const Point bounded_grid_points[] = {
      {"1,9.60,179.50", "+09.60+179.50", true, 10.0f},   {"2,10.00,179.10", "+10.00+179.10", true, 10.0f},
      {"3,10.50,-179.55", "+10.50-179.55", true, 21.0f}, {"4,10.70,179.50", "+10.70+179.50", false, 0},
      {"5,9.45,179.50", "+09.45+179.50", false, 0},      {"6,10.00,178.95", "+10.00+178.95", false, 0},
      {"7,10.00,-179.45", "+10.00-179.45", false, 0},
  };
  // Four longitudes over two latitudes, cells of 0.5 degree.
  const auto four_longitudes = [](const char *longitudes) {
    // The values tell the cell they come from: 10 plus the column for the southern latitude, 20
    // plus the column for the northern one. A point put in the wrong row is off by 10, in the
    // wrong column by 1.
    return std::string(
               "netcdf g {\ndimensions:\n time = 1 ;\n latitude = 2 ;\n longitude = 4 ;\nvariables:\n"
               " double time(time) ;\n time:units = \"days since 1980-01-01\" ;\n float latitude(latitude) ;\n"
               " float longitude(longitude) ;\n float Tmax(time, latitude, longitude) ;\n"
               "data:\n time = 0 ;\n latitude = 10.0, 10.5 ;\n longitude = ") +
           longitudes + " ;\n Tmax = 10, 11, 12, 13, 20, 21, 22, 23 ;\n}\n";
  };
  // Each case needs at least one point outside its grid, because the loop expects exit code 1 from
  // every run.
  struct Case {
    const char *name;
    std::string cdl;  // empty: the grid of the test data
    std::vector<Point> points;
  } cases[] = {
      {"a grid of one region", "", {std::begin(tmax_points), std::end(tmax_points)}},
      {"longitudes crossing 180",
       four_longitudes(crossing_180),
       {std::begin(crossing_points), std::end(crossing_points)}},
      {"longitudes from 0 to 360", four_longitudes(from_0_to_360), {std::begin(prime_points), std::end(prime_points)}},
      {"one cell without bounds", one_cell(nullptr), {std::begin(one_cell_points), std::end(one_cell_points)}},
      {"one cell with bounds",
       one_cell(" latitude_bnds = 50.5, 51.0 ;\n longitude_bnds = 4.0, 4.5 ;\n"),
       {std::begin(bounded_cell_points), std::end(bounded_cell_points)}},
      {"cells with bounds across 180", bounded_grid, {std::begin(bounded_grid_points), std::end(bounded_grid_points)}},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path where = folder.path() / ("case" + std::to_string(n++));
    std::string grid_name = "Tmax_19800101_19800105";
    if (!c.cdl.empty()) {
      fs::create_directories(where);
      // The CDL source is written beside the case's folder and not into it, so the folder given to
      // the program holds just the grid and the points.
      const std::string cdl = folder.write("case" + std::to_string(n) + ".cdl", c.cdl);
      // These grids have the single time 0, counted from 1980-01-01, so the period in the name is
      // that one day.
      grid_name = "Tmax_19800101_19800101";
      ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", (where / (grid_name + ".nc")).string(), cdl}).status,
                0);
    } else {
      make_netcdf(grid_name, where);
    }
    std::string lines = "ID,lat,lon\n";
    for (const Point &point : c.points) lines += std::string(point.line) + "\n";
    std::ofstream(where / "points.txt") << lines;
    // A refused point fails the run as a whole, but the points that are covered still get their
    // databases, which the loop below requires.
    EXPECT_EQ(run(where, {"points.txt"}), 1) << output;
    for (const Point &point : c.points) {
      SCOPED_TRACE(point.line);
      const fs::path database = where / "ZEB" / (std::string(point.label) + ".ZEB");
      const bool named = output.find(std::string("error: the point ") + point.label) != std::string::npos;
      // Holds both ways: a refused point must be named in an error, and a point that was taken
      // must not be.
      EXPECT_EQ(named, !point.taken) << output;
      if (!point.taken) {
        EXPECT_FALSE(fs::exists(database));
        continue;
      }
      ASSERT_TRUE(fs::is_regular_file(database)) << output;
      EXPECT_NEAR(stored(database, 0x02870001, 0x100, 1980001).value_or(-1e9f), point.first_day, 1e-4);
    }
    // The message gives the point's place and the grid it is outside of.
    if (c.cdl.empty()) {
      // The place appears twice in the message in different forms: in the label, padded to fixed
      // widths, and as plain numbers in brackets. The grid is given with its full path.
      EXPECT_NE(output.find("error: the point -20.00-050.00 (latitude -20, longitude -50) lies outside the grids of " +
                            (where / (grid_name + ".nc")).string() + "; no database written"),
                std::string::npos)
          << output;
    }
  }
}

// A point outside one element's grid and inside another's gets the database
// of the grid that covers it, and the grid it lies outside of is named.
TEST_F(Sarvelin_run, APointOutsideOneOfTheGridsIsNamedForIt) {
  // Two grids far apart, each covering one of the two points. Since each point is inside one grid,
  // the run succeeds and the message is a warning; in the test before, where no grid covered the
  // point, the same situation was an error.
  make_netcdf("Tmax_19800101_19800105", work);
  fs::create_directories(work);
  const std::string cdl = folder.write(
      "far.cdl",
      "netcdf far {\ndimensions:\n time = 1 ;\n latitude = 1 ;\n longitude = 2 ;\nvariables:\n double time(time) ;\n"
      " time:units = \"days since 1980-01-01\" ;\n float latitude(latitude) ;\n float longitude(longitude) ;\n"
      " float prec(time, latitude, longitude) ;\ndata:\n time = 0 ;\n latitude = 40.0 ;\n longitude = 10.0, 10.5 ;\n"
      " prec = 1.5, 2.5 ;\n}\n");
  const std::string far = (work / "prec_19800101_19800101.nc").string();
  ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", far, cdl}).status, 0);
  std::ofstream(work / "points.txt") << "ID,lat,lon\n1,-15.26,-47.74\n2,40.1,10.6\n";
  ASSERT_EQ(run(work, {"points.txt"}), 0) << output;
  EXPECT_NE(output.find("warning: the point -15.26-047.74 (latitude -15.26, longitude -47.74) lies outside the grids "
                        "of " +
                        far + "; its database holds nothing of them"),
            std::string::npos)
      << output;
  // The point is in row 1, column 1 of the Tmax grid: 30 + 0.1 + 0.01 = 30.11. The next check
  // makes sure the distant grid's rain was not taken from its nearest cell instead.
  EXPECT_NEAR(stored(work / "ZEB" / "-15.26-047.74.ZEB", 0x02870001, 0x100, 1980001).value_or(-1e9f), 30.11f, 1e-4);
  EXPECT_FALSE(stored(work / "ZEB" / "-15.26-047.74.ZEB", 0x05820001, 0x2043, 1980001).has_value());
  // The second point, within half a cell of the single latitude (whose
  // cells are taken as wide as the longitudes'), is the other way round.
  EXPECT_NEAR(stored(work / "ZEB" / "+40.10+010.60.ZEB", 0x05820001, 0x2043, 1980001).value_or(-1e9f), 2.5f, 0.002);
  EXPECT_NE(output.find("warning: the point +40.10+010.60 (latitude 40.1, longitude 10.6) lies outside the grids of " +
                        (work / "Tmax_19800101_19800105.nc").string()),
            std::string::npos)
      << output;
}

// The bounds variables carry the names of axes in their own names but hold two numbers for each
// axis value. Were latitude_bnds read as the latitude axis, two values would be counted for a
// dimension of 1 and the file would be refused.
TEST_F(Sarvelin_run, BoundsOfTheAxesAreNoAxes) {
  // A CF grid: the axes with their bounds variables (named after the axis,
  // or shortened as CF tools write them), and a scalar grid mapping.
  fs::create_directories(work);
  // The variable lat_bnds is named by no bounds attribute, so it can be told from an axis only by
  // its own name or shape. The grid mapping crs has no dimensions and no data, and must not
  // disturb the reading either.
  const std::string cdl = folder.write(
      "p.cdl",
      "netcdf p {\ndimensions: time = 2 ; latitude = 1 ; longitude = 1 ; nv = 2 ;\n"
      "variables: double time(time) ; time:bounds = \"time_bnds\" ; double time_bnds(time, nv) ;\n"
      " float latitude(latitude) ; latitude:bounds = \"latitude_bnds\" ; float latitude_bnds(latitude, nv) ;\n"
      " float longitude(longitude) ; longitude:bounds = \"lon_bnds\" ; float lon_bnds(longitude, nv) ;\n"
      " float lat_bnds(latitude, nv) ; int crs ; crs:grid_mapping_name = \"latitude_longitude\" ;\n"
      " float prec(time, latitude, longitude) ; prec:grid_mapping = \"crs\" ;\n"
      "data: time = 0, 1 ; time_bnds = 0, 1, 1, 2 ; latitude = -15.0 ; latitude_bnds = -15.5, -14.5 ;\n"
      " longitude = -48.0 ; lon_bnds = -48.5, -47.5 ; lat_bnds = -15.5, -14.5 ; prec = 1.5, 2.5 ;\n}\n");
  const std::string grid = (work / "prec_19800101_19800102.nc").string();
  ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", grid, cdl}).status, 0) << "ncgen";
  std::ofstream(work / "points.txt") << "ID,lat,lon\n1,-15.0,-48.0\n";
  ASSERT_EQ(run(work, {"points.txt"}), 0) << output;
  // The exit code alone would not show an error that was reported and then passed over, so the
  // text is searched as well.
  EXPECT_EQ(output.find("error:"), std::string::npos) << output;
  const std::vector<double> prec = python_values(grid, "prec");
  ASSERT_EQ(prec.size(), 2u);
  const fs::path database = work / "ZEB" / "-15.00-048.00.ZEB";
  for (int t = 0; t < 2; ++t)
    EXPECT_NEAR(stored(database, 0x05820001, 0x2043, 1980001 + t).value_or(-1e9f), prec[t], 0.002) << t;
}

// The attribute missing_value may hold one number or a list. In the first case only -888 is masked
// and the 0 on the last day is a real value that must be stored; in the second, -999 is the second
// number of the list and must be masked too.
TEST_F(Sarvelin_run, AMissingValueOfOneOrTwoValuesStoresNothing) {
  const struct {
    const char *attribute;
    const char *values;
  } cases[] = {{"-888.f", "1.5, -888, 2.5, 0"}, {"-888.f, -999.f", "1.5, -888, 2.5, -999"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.attribute);
    // Both cases use the same grid name, so the whole folder goes, with its CDL dump. A dump kept
    // from the first case would be read in place of the second grid.
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "p.cdl") << "netcdf p {\ndimensions:\n time = 4 ;\n latitude = 1 ;\n longitude = 1 ;\n"
                                     "variables:\n double time(time) ;\n float latitude(latitude) ;\n"
                                     " float longitude(longitude) ;\n float prec(time, latitude, longitude) ;\n"
                                     "  prec:missing_value = "
                                  << c.attribute
                                  << " ;\ndata:\n time = 0, 1, 2, 3 ;\n latitude = -15.0 ;\n longitude = -48.0 ;\n"
                                     " prec = "
                                  << c.values << " ;\n}\n";
    const std::string grid = (work / "prec_19800101_19800104.nc").string();
    ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", grid, (work / "p.cdl").string()}).status, 0);
    std::ofstream(work / "points.txt") << "ID,lat,lon\n1,-15.0,-48.0\n";
    ASSERT_EQ(run(work, {"points.txt"}), 0) << output;
    const std::vector<double> masked = python_values(grid, "prec");
    ASSERT_EQ(masked.size(), 4u);
    for (int t = 0; t < 4; ++t) {
      const std::optional<float> rain = stored(work / "ZEB" / "-15.00-048.00.ZEB", 0x05820001, 0x2043, 1980001 + t);
      // What counts as missing is taken from the reference reader and not written down here, so
      // the two readers have to agree on how the list is understood.
      if (std::isnan(masked[static_cast<std::size_t>(t)]))
        EXPECT_FALSE(rain.has_value()) << "day " << t << ": " << rain.value_or(0);
      else
        EXPECT_NEAR(rain.value_or(-1e9f), masked[static_cast<std::size_t>(t)], 0.002) << "day " << t;
    }
  }
}

// Grids of the netCDF-4 and 64-bit data formats (by ncgen, and by
// python3-netCDF4: chunked, deflated, packed shorts with a fill value on an
// unlimited time) give the database of their classic twin; any of them cut
// short is refused by name with nothing imported.
TEST_F(Sarvelin_run, NetCDF4And64BitDataGridsGiveTheDatabaseOfTheirClassicTwin) {
  // Time 37982 counted from 1900-01-01 is 29 December 2003, which fits the period in the file
  // name. The dimension is UNLIMITED so that the formats which store records differently are all
  // put to the test.
  const std::string cdl = folder.write(
      "t.cdl",
      "netcdf Tmax {\ndimensions: time = UNLIMITED ; latitude = 2 ; longitude = 2 ;\nvariables:\n"
      "  double time(time) ; time:units = \"days since 1900-01-01 00:00:00\" ; time:calendar = \"standard\" ;\n"
      "  float latitude(latitude) ; float longitude(longitude) ; float Tmax(time, latitude, longitude) ;\n"
      "  Tmax:_FillValue = -999.f ;\ndata:\n  time = 37982, 37983, 37984 ;\n"
      "  latitude = -15.125, -15.375 ; longitude = -47.875, -47.625 ;\n"
      "  Tmax = 29.1,29.2,29.3,29.4, _,30.2,30.3,_, 31.1,31.2,31.3,31.4 ;\n}\n");
  // Writes the same three days as shorts: 29.4 is kept as (29.4 - 20) / 0.01 = 940, and the masked
  // cells as the fill value. Compression and chunks are asked for only with NETCDF4, as the
  // classic format has neither.
  const std::string packed =
      "import sys, netCDF4\n"
      "form, out = sys.argv[1], sys.argv[2]\n"
      "with netCDF4.Dataset(out, 'w', format=form) as d:\n"
      "    d.createDimension('time', None); d.createDimension('latitude', 2); d.createDimension('longitude', 2)\n"
      "    t = d.createVariable('time', 'f8', ('time',)); t.units = 'days since 1900-01-01 00:00:00'\n"
      "    t.calendar = 'standard'\n"
      "    d.createVariable('latitude', 'f4', ('latitude',))[:] = [-15.125, -15.375]\n"
      "    d.createVariable('longitude', 'f4', ('longitude',))[:] = [-47.875, -47.625]\n"
      "    extra = dict(zlib=True, complevel=4, chunksizes=(1, 2, 2)) if form == 'NETCDF4' else {}\n"
      "    v = d.createVariable('Tmax', 'i2', ('time', 'latitude', 'longitude'), fill_value=-32767, **extra)\n"
      "    v.scale_factor = 0.01; v.add_offset = 20.0\n"
      "    t[:] = [37982, 37983, 37984]\n"
      "    import numpy.ma as ma\n"
      "    v[:] = ma.masked_values([[[29.1, 29.2], [29.3, 29.4]], [[-999, 30.2], [30.3, -999]],\n"
      "                             [[31.1, 31.2], [31.3, 31.4]]], -999)\n";
  // The packed kinds are compared with a packed twin and not with the float grid, so that the
  // comparison is between formats and not between a packed and an unpacked number.
  struct Kind {
    const char *name;
    std::vector<std::string> make;  // the command writing the grid given last
    const char *twin;               // the kind whose database it gives
  };
  // A twin has to stand before the kinds that refer to it, because the loop below compares with
  // databases already filled. A kind that names itself is only held to the fixed values checked at
  // the end of the loop.
  const Kind kinds[] = {
      {"classic", {"ncgen", "-k", "classic", "-o"}, "classic"},
      {"nc4", {"ncgen", "-k", "nc4", "-o"}, "classic"},
      {"nc7", {"ncgen", "-k", "nc7", "-o"}, "classic"},
      {"nc5", {"ncgen", "-k", "nc5", "-o"}, "classic"},
      {"packed_classic", {"/usr/bin/python3", "-c", packed, "NETCDF3_CLASSIC"}, "packed_classic"},
      {"packed_nc4", {"/usr/bin/python3", "-c", packed, "NETCDF4"}, "packed_classic"},
  };
  const std::string name = "Tmax_20031229_20031231.nc";
  // The last words of the command differ: ncgen takes the output and then the CDL source, while
  // the script finds the format and the output in argv[1] and argv[2]. The path is returned so
  // that the second loop can cut the file and look for its name.
  const auto make = [&](const Kind &kind, const fs::path &where) {
    fs::create_directories(where / "grids");
    std::ofstream(where / "points.txt") << "ID,lat,lon\n1,-15.40,-47.60\n";
    std::vector<std::string> argv = kind.make;
    argv.push_back((where / "grids" / name).string());
    if (argv.front() == "ncgen") argv.push_back(cdl);
    EXPECT_EQ(test_support::run_program(argv).status, 0) << kind.name << " (packages netcdf-bin, python3-netcdf4)";
    return (where / "grids" / name).string();
  };
  std::map<std::string, zeb_test::Independent_values> databases;
  for (const Kind &kind : kinds) {
    SCOPED_TRACE(kind.name);
    const fs::path where = folder.path() / kind.name;
    make(kind, where);
    ASSERT_EQ(run(where, {"points.txt"}), 0) << output;
    databases[kind.name] = zeb_test::independent_values(SUITE_SOURCE_DIR, (where / "ZEB/-15.40-047.60.ZEB").string());
    // The reference stays good when databases is indexed again below: a std::map does not move its
    // entries when others are added.
    const zeb_test::Independent_values &values = databases[kind.name];
    // Equal sizes, together with at() finding each key in the twin, mean that both databases hold
    // exactly the same days and variables.
    ASSERT_EQ(values.size(), databases[kind.twin].size());
    for (const auto &[key, value] : values) {
      const zeb_test::Independent_value &twin = databases[kind.twin].at(key);
      EXPECT_EQ(value.quality, twin.quality) << key.second;
      EXPECT_NEAR(value.value, twin.value, 1e-5) << key.second;
    }
    // The cell nearest the point: (-15.375, -47.625); its fill value of 30 December stores nothing.
    EXPECT_NEAR(values.at({0x02870001, 2003363}).value, 29.4f, 1e-4);
    EXPECT_NEAR(values.at({0x02870001, 2003365}).value, 31.4f, 1e-4);
    // Asked with at(), so the day must be in the database and marked bad; being absent would not
    // do here, unlike in the calendar tests.
    EXPECT_GE(values.at({0x02870001, 2003364}).quality, 128);
  }
  // Each kind cut short: refused by name, nothing imported.
  for (const Kind &kind : kinds) {
    SCOPED_TRACE(std::string(kind.name) + " cut");
    // A folder apart from the whole grid's: the dump kept there would otherwise serve in place of
    // the cut file and hide that it is cut.
    const fs::path where = folder.path() / (std::string(kind.name) + "_cut");
    const std::string grid = make(kind, where);
    // Eight bytes off the end leave the start of the file intact, so the format is still
    // recognized and the refusal has to come from finding that the contents are incomplete.
    fs::resize_file(grid, fs::file_size(grid) - 8);
    EXPECT_EQ(run(where, {"points.txt"}), 1) << output;
    EXPECT_NE(output.find(grid), std::string::npos) << output;
    EXPECT_NE(output.find("nothing imported from it"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(where / "ZEB/-15.40-047.60.ZEB")) << output;
  }
}

// Points and grid are both good, so the unknown option is the one reason to fail. The run returns
// before it builds the engine, which is why neither the ZEB nor the CDL folder may exist
// afterwards.
TEST_F(Sarvelin_run, AnOptionNothingDeclaresIsRefusedByNameBeforeAnythingIsMade) {
  fs::create_directories(work);
  std::ofstream(work / "points.txt") << "ID,lat,lon\n1,-15.26,-47.74\n";
  make_netcdf("Tmax_19800101_19800105", work);
  for (const char *word : {"--bogus", "-x"}) {
    EXPECT_EQ(run(work, {word, "points.txt"}), 1) << word;
    EXPECT_NE(output.find(std::string("error: ") + word + " is no option of this program"), std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(work / "ZEB")) << word;
    EXPECT_FALSE(fs::exists(work / "CDL")) << word;
  }
  // Help also returns before the engine is built, but with exit code 0, and even though no points
  // file is given.
  EXPECT_EQ(run(work, {"--help"}), 0) << output;
  EXPECT_FALSE(fs::exists(work / "ZEB"));
}

// A chain of failing runs in one folder, each step changing what the step before left behind. The
// order matters: a dump or grid not removed in time would be what the next run reads.
TEST_F(Sarvelin_run, NoFileCutTextsAndNamesWithoutPeriodFail) {
  fs::create_directories(work);
  std::ofstream(work / "points.txt") << "ID,lat,lon\n1,-15.26,-47.74\n";
  // With no grid to import, the output folder is still made, because it is readied before the
  // grids are looked for. It must stay empty.
  EXPECT_EQ(run(work, {"points.txt"}), 1);
  EXPECT_TRUE(fs::is_directory(work / "ZEB"));
  EXPECT_TRUE(fs::is_empty(work / "ZEB"));

  // A dump cut short: the file is named and nothing is stored.
  make_netcdf("Tmax_19800101_19800105", work);
  fs::create_directories(work / "CDL");
  const test_support::Program_output dump =
      test_support::run_program({"ncdump", (work / "Tmax_19800101_19800105.nc").string()});
  ASSERT_EQ(dump.status, 0);
  // Puts the first two thirds of a real dump where the program keeps its own. The run finds it
  // there and reads it instead of dumping, though the grid beside it is whole.
  std::ofstream(work / "CDL" / "Tmax_19800101_19800105.CDL") << dump.output.substr(0, dump.output.size() * 2 / 3);
  EXPECT_EQ(run(work, {"points.txt"}), 1);
  EXPECT_NE(output.find("Tmax_19800101_19800105.CDL: the CDL text is incomplete"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_empty(work / "ZEB"));

  // A file cut in its data part: ncdump prints zeros for the missing values
  // and exits 0; the grid is refused before it is dumped.
  fs::remove(work / "CDL" / "Tmax_19800101_19800105.CDL");
  // The cut dump had to go first, or the run would have read that again and never looked at the
  // grid. The cut is at the end, so the header still reads well and only the data falls short.
  fs::resize_file(work / "Tmax_19800101_19800105.nc", fs::file_size(work / "Tmax_19800101_19800105.nc") - 16);
  EXPECT_EQ(run(work, {"points.txt"}), 1);
  EXPECT_NE(output.find("the data part is cut short"), std::string::npos) << output;
  EXPECT_NE(output.find("Tmax_19800101_19800105.nc is no whole netCDF grid"), std::string::npos) << output;
  // An empty CDL folder shows that the grid was refused before the dump: a dump left behind would
  // be taken as good by the next run.
  EXPECT_TRUE(fs::is_empty(work / "CDL"));
  EXPECT_TRUE(fs::is_empty(work / "ZEB"));

  // A file that is no netCDF file leaves no dump.
  std::ofstream(work / "Tmax_19800101_19800105.nc") << "<html>not a netCDF file</html>";
  EXPECT_EQ(run(work, {"points.txt"}), 1);
  EXPECT_NE(output.find("it does not begin with \"CDF\""), std::string::npos) << output;
  EXPECT_TRUE(fs::is_empty(work / "CDL"));
  EXPECT_TRUE(fs::is_empty(work / "ZEB"));

  // A name without its period is skipped with a warning.
  fs::remove(work / "Tmax_19800101_19800105.nc");
  // Made in a subfolder and then moved, since make_netcdf names its result after the test data and
  // the name is what has to be wrong here. The contents are good.
  make_netcdf("Tmax_19800101_19800105", work / "other");
  fs::rename(work / "other" / "Tmax_19800101_19800105.nc", work / "Tmax_1980.nc");
  // Skipping is only a warning, but this is the one grid there is, so no database comes out and
  // the run fails.
  EXPECT_EQ(run(work, {"points.txt"}), 1);
  EXPECT_NE(output.find("warning: "), std::string::npos);
  EXPECT_NE(output.find("Tmax_1980.nc: the name gives no period"), std::string::npos) << output;

  // A file where the output folder goes is named; it stays as it was.
  fs::remove_all(work / "ZEB");
  std::ofstream(work / "ZEB") << "mine";
  EXPECT_EQ(run(work, {"points.txt"}), 1);
  EXPECT_NE(output.find("the output folder " + (work / "ZEB").string() + " cannot be made"), std::string::npos)
      << output;
  // The four bytes of "mine" are still there, so the file was neither emptied nor replaced by a
  // folder.
  EXPECT_EQ(fs::file_size(work / "ZEB"), 4u);
  fs::remove(work / "ZEB");

  // A grid that is a FIFO, a device or a folder is named with its cause and
  // fails the run, the whole grid beside it notwithstanding.
  make_netcdf("Tmax_19800101_19800105", work);
  // Opening a FIFO that nobody writes to would block, and reading /dev/zero would never end, so a
  // program that did not check the kind of file first would hang on these two and not merely fail.
  ASSERT_EQ(::mkfifo((work / "Tmin_19800101_19800105.nc").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", work / "Tavg_19800101_19800105.nc");
  fs::create_directory(work / "Prec_19800101_19800105.nc");
  EXPECT_EQ(run(work, {"points.txt"}), 1);
  for (const char *c : {"Tmin_19800101_19800105.nc cannot be read: not a regular file: a FIFO",
                        "Tavg_19800101_19800105.nc cannot be read: not a regular file: a device",
                        "Prec_19800101_19800105.nc cannot be read: Is a directory"})
    EXPECT_NE(output.find(c), std::string::npos) << output;
  // The run prints that no netCDF file was found only when the engine counted no unreadable grid;
  // here it would contradict the three messages just checked.
  EXPECT_EQ(output.find("no netCDF file"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(work / "ZEB" / "-15.00-048.00.ZEB"));
}

// An engine that records what the reader hands over.
class Recording_engine : public Sarvelin::Sarvelin_engine_CDL {
public:
  // Passes the one stream for both the log and the errors, so a test that finds it empty knows
  // that neither was written to.
  Recording_engine(netCDF::Arguments_export &arguments, std::ostream &errors)
      : Sarvelin_engine_CDL(arguments, errors, errors) {}
  // The indexes belong to the base and change as the reader moves on, so they are copied with the
  // value at the moment it is handed over. The order in the braces must match the fields of Taken.
  bool take_value(float value) override {
    taken.push_back({time_index, latitude_index, longitude_index, value});
    return true;
  }
  // Packs both counts into one number, 2 latitudes and 3 longitudes into 2003, which stays
  // readable while there are fewer than 1000 longitudes.
  uint32_t assign_points_to_cells(uint32_t latitude_count, uint32_t longitude_count) override {
    assigned = latitude_count * 1000 + longitude_count;
    return 0;
  }
  struct Taken {
    int32_t t;
    uint32_t i, j;
    float value;
  };
  std::vector<Taken> taken;
  uint32_t assigned = 0;
};

// Feeds CDL text straight to the reader from memory, without ncdump, so line breaks, missing marks
// and wrong counts can be set exactly. The engine and its message stream are shared by the three
// readings, so what one leaves is seen by the next.
TEST(CdlReader, ReadsWrappedLinesMissingMarksAndCountMismatches) {
  test_support::Temporary_folder folder;
  netCDF::Arguments_export arguments;
  arguments.start_directory.set_string(folder.path().string());
  std::ostringstream said;
  Recording_engine engine(arguments, said);
  const std::string header =
      "netcdf x {\ndimensions:\n\ttime = 2 ;\n\tlatitude = 2 ;\n\tlongitude = 3 ;\n"
      "variables:\n\tfloat Tmax(time, latitude, longitude) ;\ndata:\n\n";
  std::istringstream text(header +
                          " time = 0, 1 ;\n\n latitude = -15, NaNf ;\n\n longitude = 1, 2,\n    3 ;\n\n Tmax =\n"
                          "  1, 2, 3,\n  _, NaNf, 6,\n  7, 8, 9, \n    10, 11, 12 ;\n}\n");
  EXPECT_TRUE(engine.read_CDL(text, "Tmax", "x.CDL"));
  EXPECT_EQ(said.str(), "");
  EXPECT_EQ(engine.assigned, 2003u);
  EXPECT_EQ(engine.latitudes, (std::vector<float>{-15.0f}));  // NaNf counted, not kept
  // The grid has 2 * 2 * 3 = 12 places, of which two hold no value.
  ASSERT_EQ(engine.taken.size(), 10u);                        // "_" and "NaNf" hand over nothing
  // The fourth value handed over is 6, after 1, 2 and 3, but its column is 2: the two missing
  // marks before it still moved the position on. Without that, later values would slide into wrong
  // cells.
  EXPECT_EQ(engine.taken[3].value, 6.0f);
  EXPECT_EQ(engine.taken[3].i, 1);
  EXPECT_EQ(engine.taken[3].j, 2);
  EXPECT_EQ(engine.taken[9].t, 1);
  EXPECT_EQ(engine.taken[9].value, 12.0f);

  std::istringstream short_latitudes(header +
                                     " time = 0, 1 ;\n latitude = -15 ;\n longitude = 1, 2, 3 ;\n"
                                     " Tmax = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ;\n}\n");
  // One latitude is given where the header declares two. The reading must fail, and the message
  // gives the count read first and the declared one second.
  EXPECT_FALSE(engine.read_CDL(short_latitudes, "Tmax", "y.CDL"));
  EXPECT_NE(said.str().find("error: latitude read count mismatch 1<>2"), std::string::npos);

  // Packed values are unpacked with the header's scale_factor and add_offset.
  std::istringstream packed(
      "netcdf p {\ndimensions:\n\ttime = 1 ;\n\tlatitude = 1 ;\n\tlongitude = 1 ;\nvariables:\n"
      "\tshort prec(time, latitude, longitude) ;\n\t\tprec:scale_factor = 0.1 ;\n"
      "\t\tprec:add_offset = 2. ;\ndata:\n\n time = 0 ;\n latitude = 1 ;\n longitude = 1 ;\n"
      " prec = 15 ;\n}\n");
  // The values recorded by the earlier readings are dropped, so the count of 1 below speaks for
  // this text alone.
  engine.taken.clear();
  EXPECT_TRUE(engine.read_CDL(packed, "prec", "p.CDL"));
  ASSERT_EQ(engine.taken.size(), 1u);
  // The stored 15 becomes 15 * 0.1 + 2 = 3.5: the scale is applied first, then the offset.
  EXPECT_NEAR(engine.taken[0].value, 3.5f, 1e-6);
}

// Checks how a file name gives element and period, and how a place becomes a label. The result of
// element_of_name is null for an unknown name, as "wind_1980" shows, so it may be followed
// directly only for names known to match.
TEST(Sarvelin_names, ElementsPeriodsAndLabels) {
  const Sarvelin::NC_Time_series series("d/Tmax_19800101_19891231.nc", *Sarvelin::element_of_name("Tmax"));
  EXPECT_TRUE(series.has_period());
  EXPECT_EQ(series.start_date.get_date32(), 1980001);
  // 1989 is no leap year, so 31 December is day 365.
  EXPECT_EQ(series.end_date.get_date32(), 1989365);
  EXPECT_EQ(series.element.variable_code, 0x02870001u);
  EXPECT_EQ(
      Sarvelin::NC_Time_series("x_prec_20000101_20001231.nc", Sarvelin::gridded_elements[1]).start_date.get_date32(),
      2000001);
  EXPECT_FALSE(Sarvelin::NC_Time_series("Tmax_1980.nc", Sarvelin::gridded_elements[4]).has_period());
  // The digits have the right form, but there is no month 13: a period counts only when its dates
  // exist.
  EXPECT_FALSE(Sarvelin::NC_Time_series("Tmax_19801301_19801231.nc", Sarvelin::gridded_elements[4]).has_period());
  // The name contains two known elements, and RH is the one chosen.
  EXPECT_STREQ(Sarvelin::element_of_name("RH_Tmax_1980")->name, "RH");
  EXPECT_EQ(Sarvelin::element_of_name("wind_1980"), nullptr);
  // The last two arguments are the decimals: -15.756 rounds to -15.76. Latitude is padded to two
  // whole digits and longitude to three, so labels have a steady width and the sign parts the two
  // numbers. In the next check, a longitude of exactly 0 gets a minus sign.
  EXPECT_EQ(Sarvelin::signed_label(-15.756f, -47.93f, 2, 2), "-15.76-047.93");
  EXPECT_EQ(Sarvelin::signed_label(5.5f, 0.0f, 1, 1), "+05.5-000.0");
}

// Percent and bar need an expected count to be drawn, so a reset without one drops them and closes
// the gap: count and elapsed end up in places 0 and 1. With an expected count of 10 the bar stays.
TEST(Progress_display, ResetKeepsOnlyElementsWithoutAnExpectedCount) {
  ORVEX::Progress_display display;
  for (const char *element : {"count", "percent", "elapsed", "bar"}) display.set_layout(element);
  display.current_count = 7;
  display.reset();
  EXPECT_EQ(display.element_count, 2);
  EXPECT_EQ(display.elements[0], ORVEX::layout_element::count);
  EXPECT_EQ(display.elements[1], ORVEX::layout_element::elapsed);
  EXPECT_EQ(display.element_set, 3);
  EXPECT_EQ(display.current_count, 0u);
  ORVEX::Progress_display counted;
  counted.set_layout("bar");
  counted.expected_count = 10;
  counted.reset();
  EXPECT_EQ(counted.element_count, 1);
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Sarvelin_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  // The word -q is a known option, so that run gets as far as the search for grids and fails
  // there. With --help the run ends before it says anything on its error stream.
  test_support::expect_entry_cases(Sarvelin::run, {
                                                      {{"-q"}, 1, "error: no netCDF file (*.nc) found in "},
                                                      {{"--help"}, 0, ""},
                                                  });
}

}  // namespace
