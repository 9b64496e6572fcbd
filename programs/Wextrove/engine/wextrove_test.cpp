// The gridded converter as its users run it, against a loopback subset
// service that serves ncgen-made grids; the databases are read back through
// the ZEB library.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "netCDF/testdata/calendar_cases.h"
#include "orvex/command/testdata/entry_cases.h"
#include "orvex/quality/quality.h"
#include "platform/http/testdata/local_http_server.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Wextrove/engine/export_engine.h"
#include "programs/Wextrove/engine/file_provider.h"
#include "programs/Wextrove/engine/wextrove_arguments.h"
#include "programs/Wextrove/engine/wextrove_program.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/testdata/independent_values.h"
#include "zeb/library/time_query.h"

namespace {

namespace fs = std::filesystem;
using namespace Quentrel::Database;

TEST(Wextrove_ranges, PlannedRangesAndCacheNames) {
  // Days 1 to 365 fill the common year 2010, so the range is no part of a year and its cache file
  // is named by the year alone. The shorter ranges below get a folder for the year and a file
  // named first_last.
  const std::vector<Date_range> year = plan_ranges(2010001, 2010365, {});
  ASSERT_EQ(year.size(), 1u);
  EXPECT_FALSE(year[0].is_part_of_year());
  EXPECT_EQ(compose("c", "pr", year[0], false), "c/pr/2010.nc");
  // A range stays within one year, so a period across New Year splits in two: 2010360 to 2011010
  // becomes days 360 to 365 of 2010 and days 1 to 10 of 2011.
  const std::vector<Date_range> across = plan_ranges(2010360, 2011010, {});
  ASSERT_EQ(across.size(), 2u);
  EXPECT_EQ(compose("c", "pr", across[0], false), "c/pr/2010/360_365.nc");
  EXPECT_EQ(compose("c", "pr", across[1], false), "c/pr/2011/1_10.nc");
  EXPECT_EQ(compose("c", "pr", plan_ranges(2010100, 2010100, {})[0], false), "c/pr/2010/100_100.nc");
  // Days already provided are not planned again; a gap opens a new range.
  const std::vector<Date_range> gap = plan_ranges(2010001, 2010010, {{2010, 4, 5}});
  // Both ends of a range are included: taking days 4 and 5 out of 1 to 10 leaves 1 to 3 and 6 to
  // 10.
  ASSERT_EQ(gap.size(), 2u);
  EXPECT_EQ(gap[0], (Date_range{2010, 1, 3}));
  EXPECT_EQ(gap[1], (Date_range{2010, 6, 10}));
  // export_ranges is given no list of days already held, so it splits by year alone. Two year ends
  // lie between 2010100 and 2012050, which makes three ranges, and the middle one is the whole of
  // 2011.
  const std::vector<Date_range> exported = export_ranges(2010100, 2012050);
  ASSERT_EQ(exported.size(), 3u);
  EXPECT_EQ(exported[0], (Date_range{2010, 100, 365}));
  EXPECT_EQ(exported[1], (Date_range{2011, 1, 365}));
  EXPECT_EQ(exported[2], (Date_range{2012, 1, 50}));
}

TEST(Wextrove_ranges, ServiceURLs) {
  // This text brings its own leading "&" and the URL adds another after the variable, so a doubled
  // "&&" is expected here and again in the request log of the download test.
  const std::string q = "&north=12.500000&west=-45.000000&south=12.490000&east=-44.990000";
  // With no model name the yearly MET file is asked for. The day numbers become calendar dates at
  // midnight, with their colons escaped as %3A, and the last day asked is itself the end time.
  EXPECT_EQ(compose_URL("http://h/thredds/ncss/", "pr", "precipitation_amount", {2010, 1, 5}, q, "", 0),
            "http://h/thredds/ncss/MET/pr/pr_2010.nc?var=precipitation_amount&" + q +
                "&time_start=2010-01-01T00%3A00%3A00Z&time_end=2010-01-05T00%3A00%3A00Z&accept=netcdf");
  // The comparison stops just after the question mark, so it covers the choice of file and not the
  // query. The r6i1p1 part goes with CCSM4; CanESM2 below has r1i1p1.
  EXPECT_EQ(compose_URL("b/", "tasmax", "air_temperature", {2040, 1, 1}, "", "CCSM4", 2).substr(0, 77),
            "b/grid/agg_macav2metdata_tasmax_CCSM4_r6i1p1_rcp85_2006_2099_CONUS_daily.nc?v");
  // Scenario 1 is asked for, yet a day in 2000 must lead to the historical file: for such a year
  // the date decides, not the scenario.
  EXPECT_EQ(compose_URL("b/", "tasmax", "air_temperature", {2000, 60, 60}, "", "CanESM2", 1).substr(0, 83),
            "b/grid/agg_macav2metdata_tasmax_CanESM2_r1i1p1_historical_1950_2005_CONUS_daily.nc?");
  // Day 60 is 29 February in the leap year 2000; counted as in a common year it would come out as
  // 1 March.
  EXPECT_NE(compose_URL("b/", "tasmax", "air_temperature", {2000, 60, 60}, "", "CanESM2", 1).find("2000-02-29"),
            std::string::npos);
  // Here it is the other way round: scenario 0 leads to a historical file even for a day in 2040.
  EXPECT_NE(compose_URL("b/", "tasmax", "air_temperature", {2040, 1, 1}, "", "X", 0).find("historical"),
            std::string::npos);
}

TEST(Wextrove_arguments, ClusterScenarioNamesAndLabels) {
  // km is compared only where valid is true. Of the refused texts, "abc" ends in no unit, "25" has
  // its last digit taken for the unit, and "km" has no number in front of it.
  struct Case {
    const char *text;
    bool valid;
    float km;
  } cases[] = {{"25km", true, 25.0f}, {"2500m", true, 2.5f}, {"0.5km", true, 0.5f},
               {"abc", false, 0.0f},  {"25", false, 0.0f},   {"km", false, 0.0f}};
  for (const Case &c : cases) {
    float km = 0.0f;
    EXPECT_EQ(cluster_radius_of(c.text, km), c.valid) << c.text;
    if (c.valid) {
      EXPECT_FLOAT_EQ(km, c.km) << c.text;
    }
  }
  // The digits alone decide, so the prefix and its letter case do not matter. "abc" falls back to
  // 0, the index that get_end also gives to an empty scenario text.
  EXPECT_EQ(scenario_index_of("rcp45"), 1);
  EXPECT_EQ(scenario_index_of("RCP4.5"), 1);
  EXPECT_EQ(scenario_index_of("rcp85"), 2);
  EXPECT_EQ(scenario_index_of("8.5"), 2);
  EXPECT_EQ(scenario_index_of("abc"), 0);
  EXPECT_TRUE(is_plain_name("CCSM4"));
  // These would leave the model's folder, add a level to it or name no folder at all, since
  // get_end appends the name to the target path.
  for (const char *bad : {"", ".", "..", "../x", "a/b", "a b"}) EXPECT_FALSE(is_plain_name(bad)) << bad;
  // Latitude has two digits before the point and longitude three, both filled with zeros, and a
  // letter takes the place of the sign. Rounding makes 12.3456 into 12.35 and 45.6789 into 045.68.
  // These labels name the database files, so a change here would orphan databases already stored.
  EXPECT_EQ(point_label(12.3456f, -45.6789f, 2, 2), "12.35N045.68W");
  EXPECT_EQ(point_label(5.5f, 5.5f, 2, 2), "05.50N005.50E");
  // Zero is expected with S and W, so N and E belong to values above zero.
  EXPECT_EQ(point_label(0.0f, 0.0f, 1, 1), "00.0S000.0W");
}

TEST(Wextrove_cache, YearsOfACachedClusterFolder) {
  test_support::Temporary_folder folder;
  Extent_cluster cluster;
  // The text names the north-west corner first and the south-east corner second: latitudes 12.40
  // to 12.60, longitudes -45.90 to -45.50.
  ASSERT_TRUE(cluster.extent.set_from_text("12.60N045.90W_12.40N045.50W"));
  cluster.folder = folder / "12.60N045.90W_12.40N045.50W";
  // No vs folder is made, and has_all_years must still accept the cluster: a cache without wind
  // speed counts as holding the year.
  for (const char *name : {"pet", "pr", "rmax", "rmin", "srad", "tmmn", "tmmx"}) {
    // A year may be cached in two forms, as the file 2010.nc or as a folder 2011 of partial
    // ranges. Both must be counted, even though this folder is empty.
    folder.write(std::string("12.60N045.90W_12.40N045.50W/") + name + "/2010.nc", "");
    folder.make_folder(std::string("12.60N045.90W_12.40N045.50W/") + name + "/2011");
  }
  // Five and three digits make no year here. The list below is compared whole, so either of them
  // entering it would fail the test.
  folder.make_folder("12.60N045.90W_12.40N045.50W/pr/10000");
  folder.make_folder("12.60N045.90W_12.40N045.50W/pr/999");
  scan_years(cluster);
  EXPECT_EQ(cluster.years[precipitation], (std::vector<int16_t>{2010, 2011}));
  Geocoordinate inside;
  inside.set_latitude_dec_deg(12.5f);
  inside.set_longitude_dec_deg(-45.7f);
  EXPECT_TRUE(has_all_years(cluster, inside, 2010, 2011));
  // One year lacking at the end of the span is enough for a refusal, although 2010 and 2011 are
  // there.
  EXPECT_FALSE(has_all_years(cluster, inside, 2010, 2012));
  Geocoordinate outside = inside;
  // 13.0 lies north of the extent's 12.60, so the cached years do not count for this point.
  outside.set_latitude_dec_deg(13.0f);
  EXPECT_FALSE(has_all_years(cluster, outside, 2010, 2010));
}

// ---------------------------------------------------------------------------

// The loopback service of ncss_test_server.py, serving folder and logging
// each request to log.
test_support::Local_http_server subset_service(const std::string &folder, const std::string &log) {
  return test_support::Local_http_server(std::string(TESTDATA_DIR) + "/ncss_test_server.py", {folder, log});
}

// A grid of 3 latitudes and 2 longitudes over 3 days, packed as short with a
// scale factor, an offset and a fill (at day 1, row 1, column 1). The time
// variable is "day" (days since 1900, days 1 to 3 of 2010) or, for the
// climate-model grids, "time" in the noleap calendar (days 1 to 3 of 2040).
std::string grid_CDL(const std::string &variable, double base, bool wrapped_longitudes, bool noleap = false,
                     int special = 0) {
  std::ostringstream cdl;
  const std::string time = noleap ? "time" : "day";
  cdl << "netcdf g {\ndimensions:\n\t" << time << " = 3 ;\n\tlat = 3 ;\n\tlon = 2 ;\nvariables:\n"
      << "\tdouble " << time << "(" << time << ") ;\n\t\t" << time << ":units = \"days since 1900-01-01 00:00:00\" ;\n";
  if (noleap) cdl << "\t\ttime:calendar = \"noleap\" ;\n";
  // Both time axes start on 1 January. Up to 2010 there are 110 x 365 days and 27 leap days, 40177
  // in all; without leap days, 2040 starts at 140 x 365 = 51100. The wrapped longitudes name the
  // same meridians: 242.75 - 360 = -117.25.
  cdl << "\tdouble lat(lat) ;\n\tdouble lon(lon) ;\n"
      << "\tshort " << variable << "(" << time << ", lat, lon) ;\n\t\t" << variable << ":scale_factor = 0.1 ;\n\t\t"
      << variable << ":add_offset = " << base << " ;\n\t\t" << variable << ":_FillValue = 32767s ;\n"
      << "data:\n " << time << " = " << (noleap ? "51100, 51101, 51102" : "40177, 40178, 40179")
      << " ;\n lat = 47, 46.75, 46.5 ;\n lon = " << (wrapped_longitudes ? "242.75, 243" : "-117.25, -117") << " ;\n "
      << variable << " = ";
  // The loops follow the declared order of time, latitude and longitude, the last running fastest.
  // The packed number tells the cell: day index 2, row 1, column 0 gives 200 + 10 + 0 + 1 = 211,
  // which unpacks to 21.1 plus the base. A value taken from a wrong cell or day therefore shows.
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) {
        cdl << (t || i || j ? ", " : "");
        // For an underscore ncgen writes the variable's fill value, here 32767. special, where it
        // is not 0, is a packed number as well: 1500 with base 0 unpacks to 150.
        if (t == 1 && i == 1 && j == 1)
          cdl << "_";
        else if (t == 2 && i == 1 && j == 0 && special)
          cdl << special;
        else
          cdl << 100 * t + 10 * i + j + 1;
      }
  cdl << " ;\n}\n";
  return cdl.str();
}

// The value packed at (t, i, j) unpacked.
double grid_value(double base, int t, int i, int j) { return (100 * t + 10 * i + j + 1) * 0.1 + base; }

// name serves twice, as the element's cache folder and as the start of the served file's name.
// base goes into the file as add_offset, so grid_value needs the same number to work out what the
// program should store.
struct Grid_file {
  const char *name;      // variable folder
  const char *standard;  // variable in the file
  double base;
};
// rmax and rmin hold the same variable name, and so do tmmn and tmmx. Their bases differ by 30 and
// 10, so a mix-up of two such files would show in the values.
const Grid_file grids[] = {
    {"pet", "potential_evapotranspiration", 0.0},
    {"pr", "precipitation_amount", 0.0},
    {"rmax", "relative_humidity", 50.0},
    {"rmin", "relative_humidity", 20.0},
    {"srad", "surface_downwelling_shortwave_flux_in_air", 100.0},
    {"tmmn", "air_temperature", 270.0},
    {"tmmx", "air_temperature", 280.0},
    {"vs", "wind_speed", 1.0},
};

// Gives a test three things in one temporary folder: served grids, a work folder with the points,
// and the request log. A test that needs the service starts it and puts its address into the
// environment before calling run, because the program is a child process and reads the address
// from there.
class Wextrove_run : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(served);
    fs::create_directories(work);
    for (const Grid_file &grid : grids) {
      // Only tmmx is written with longitudes 242.75 and 243, so the checks of Tmax also prove that
      // such an axis is matched with points at negative longitudes.
      const std::string cdl = folder.write(std::string("cdl/") + grid.name + ".cdl",
                                           grid_CDL(grid.standard, grid.base, std::string(grid.name) == "tmmx"));
      // The file name equals the last part of the path in the request, as pr_2010.nc in
      // /MET/pr/pr_2010.nc.
      const std::string target = (served / (std::string(grid.name) + "_2010.nc")).string();
      ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", target, cdl}).status, 0)
          << "ncgen (package netcdf-bin) on " << cdl;
    }
    // The elevations run row by row, so the cell at 46.75, -117.25 holds 720.
    const std::string elevation = folder.write(
        "cdl/elevation.cdl",
        "netcdf e {\ndimensions:\n\tlat = 3 ;\n\tlon = 2 ;\nvariables:\n\tdouble lat(lat) ;\n\tdouble lon(lon) ;\n"
        "\tfloat elevation(lat, lon) ;\ndata:\n lat = 47, 46.75, 46.5 ;\n lon = -117.25, -117 ;\n"
        " elevation = 700, 710, 720, 730, 740, 750 ;\n}\n");
    ASSERT_EQ(
        test_support::run_program({"ncgen", "-3", "-o", (served / "metdata_elevationdata.nc").string(), elevation})
            .status,
        0);
    // The points lie about 15 km apart. A radius of 25km therefore joins them in one cluster, and
    // a run without --cluster makes two clusters of one point.
    folder.write("work/points.csv", "ID,lat,lon\n7,46.73,-117.17\n8,46.80,-117.00\n");
  }

  // Runs the program in the work folder; stderr is kept in errors.
  int run(std::vector<std::string> words) {
    // env -C enters the work folder before the program starts, so points.csv, elevation.nc and
    // historical are found and made there while the test keeps its own current folder.
    std::vector<std::string> argv = {"/usr/bin/env", "-C", work.string(), WEXTROVE_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    test_support::Error_output to_file{false, folder / "errors.txt"};
    const int status = test_support::run_program(argv, to_file).status;
    std::ifstream in(folder / "errors.txt");
    // The text of the previous run is replaced, so a check on errors must come before the next
    // run.
    errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  }

  std::vector<std::string> requests() const {
    // The log is read afresh on each call, and a log that does not exist gives an empty list.
    // Tests rely on both: they compare the count before and after a run, or expect no request at
    // all.
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Stands first because members are initialised in the order of their declaration, and served,
  // work and log are built from it.
  test_support::Temporary_folder folder;
  const fs::path served = folder.path() / "served";
  const fs::path work = folder.path() / "work";
  const std::string log = folder / "requests.log";
  std::string errors;
};

// Gives the value for one variable and day and hands its quality code back through quality_code;
// the tests take 128 and above as missing. A database that does not open is reported with EXPECT,
// since gtest's ASSERT macros cannot be used in a function that returns a value.
float stored(const std::string &database_file, uint32_t variable, int32_t date, uint32_t units, int &quality_code) {
  ZEB::Database_file_indexed database(database_file.c_str(), ORVEX::binary_mode_read, false);
  EXPECT_TRUE(database.initialize()) << database_file;
  ORVEX::Quality_clad quality(0);
  uint32_t asked = units;
  const float value = database.get_value(0x20, variable, ZEB::Time_query_single_date(date, 0x1900, 0), asked, quality);
  quality_code = quality.get_code();
  return value;
}

TEST_F(Wextrove_run, DownloadsOnceAndStoresTheGridValuesConverted) {
  const auto service = subset_service(served.string(), log);
  ASSERT_NE(service.port, 0);
  // This address has no slash at its end, while other tests give one. The requests checked below
  // must come out with a single slash before MET, so the program has to accept both forms.
  setenv("WEXTROVE_NCSS_URL", ("http://127.0.0.1:" + std::to_string(service.port) + "/thredds/ncss").c_str(), 1);
  for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
  ASSERT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv", "--verbose"}), 0) << errors;
  // Kept as the measure for the rest of the test: the later runs must leave the number of requests
  // unchanged.
  const std::vector<std::string> first = requests();
  ASSERT_EQ(first.size(), 9u) << errors;  // the elevation grid and 8 elements
  // The client may write the percent escapes in lower case.
  auto upper_escapes = [](std::string text) {
    // Each pass turns one "%3a" into "%3A", so the search from the start finds one match fewer and
    // the loop ends.
    for (std::size_t at = text.find("%3a"); at != std::string::npos; at = text.find("%3a")) text[at + 2] = 'A';
    return text;
  };
  // The box is the extent of the two points without a margin. Its corners are floats printed with
  // six decimals, which is why 46.80 appears as 46.799999 and -117.17 as -117.169998.
  EXPECT_EQ(first[0],
            "/thredds/ncss/MET/elev/metdata_elevationdata.nc?var=elevation&north=46.799999&west=-117.169998&south="
            "46.730000&east=-117.000000&accept=netcdf");
  // Request 0 is the elevation grid, so index 2 is the second element, pr. The doubled "&" is the
  // one the URL test expects too.
  EXPECT_EQ(upper_escapes(first[2]),
            "/thredds/ncss/MET/pr/pr_2010.nc?var=precipitation_amount&&north=46.799999&west=-117.169998&south=46."
            "730000&east=-117.000000&time_start=2010-01-01T00%3A00%3A00Z&time_end=2010-01-03T00%3A00%3A00Z&accept="
            "netcdf");
  // The folder's name joins the north-west and south-east corners of the cluster. Neither is a
  // point here: the first takes its latitude from the second point and its longitude from the
  // first.
  const fs::path cluster = work / "historical" / "46.80N117.17W_46.73N117.00W";
  EXPECT_TRUE(fs::is_regular_file(cluster / "pr" / "2010" / "1_3.nc")) << errors;
  EXPECT_TRUE(fs::is_regular_file(work / "elevation.nc"));

  // Point 46.73, -117.17 lies nearest to row 1 (46.75) and column 0 (-117.25).
  const std::string database = (work / "historical" / "46.73N117.17W.ZEB").string();
  ASSERT_TRUE(fs::is_regular_file(database)) << errors;
  // The expected value is the unpacked grid value times factor plus offset. For Tmax on day 1 the
  // packed 11 gives 281.1 K, stored as 7.95 degrees Celsius. The radiation factor is 86400 seconds
  // divided by a million, so 101.1 W/m2 becomes about 8.74 MJ/m2.
  struct Check {
    uint32_t variable;
    uint32_t units;
    double base;
    double factor;
    double offset;
  } checks[] = {
      {0x2870001, 0x100, 280.0, 1.0, -273.15},      // Tmax, K to degrees Celsius
      {0x3870001, 0x100, 270.0, 1.0, -273.15},      // Tmin
      {0x5860201, 0x28804C06, 100.0, 0.0864, 0.0},  // W/m2 to MJ/m2 a day
      {0x5820001, 0x2043, 0.0, 1.0, 0.0},           // precipitation, mm
      {0x2830001, 3, 50.0, 1.0, 0.0},               // RHmax
  };
  for (const Check &check : checks)
    for (int t = 0; t < 3; ++t) {
      int quality = 0;
      const float value = stored(database, check.variable, 2010001 + t, check.units, quality);
      EXPECT_NEAR(value, grid_value(check.base, t, 1, 0) * check.factor + check.offset, 0.02)
          << std::hex << check.variable << " day " << t;
      EXPECT_EQ(quality, 1);
    }
  // The second point: row 1, column 1 holds the fill on day 2: nothing stored there.
  const std::string second = (work / "historical" / "46.80N117.00W.ZEB").string();
  int quality = 0;
  // 46.80 is 0.05 from row 46.75 and 0.2 from row 47, so this point also reads row 1, but column
  // 1: the packed 12 gives 1.2 mm.
  EXPECT_NEAR(stored(second, 0x5820001, 2010001, 0x2043, quality), grid_value(0.0, 0, 1, 1), 0.01);
  stored(second, 0x5820001, 2010002, 0x2043, quality);
  EXPECT_GE(quality, 128) << "a fill value is not stored as a good value";

  // A rerun requests nothing and finds the cache.
  ASSERT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv"}), 0) << errors;
  // The count is unchanged only if all eight grids and the elevation grid were taken from disk.
  EXPECT_EQ(requests().size(), first.size());
  // A trial downloads nothing, elevation included.
  fs::remove(work / "elevation.nc");
  // Days 4 and 5 are not cached and the elevation grid has just been removed, so a normal run
  // would have something to download. The trial must end with 0 all the same.
  ASSERT_EQ(run({"2010001", "2010005", "--cluster=25km", "points.csv", "--dry-run"}), 0) << errors;
  EXPECT_EQ(requests().size(), first.size());
  EXPECT_FALSE(fs::exists(work / "elevation.nc"));
  // A damaged cached file is named, its values go nowhere and the run fails.
  const fs::path tmmx = cluster / "tmmx" / "2010" / "1_3.nc";
  // The whole file is held in memory so that it can be put back once the damaged run is checked.
  const std::string kept = [&] {
    std::ifstream in(tmmx, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  std::ofstream(tmmx, std::ios::binary | std::ios::trunc) << kept.substr(0, 40);
  // The first run's database holds a good Tmax for these days; left in place it would hide that
  // the damaged grid gave nothing.
  fs::remove(database);
  EXPECT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv", "--download=false"}), 1);
  EXPECT_NE(errors.find(tmmx.string() + ": not read as a netCDF classic file"), std::string::npos) << errors;
  int tmax_quality = 0;
  // stored also expects the database to open, so the other elements must have been written
  // although tmmx failed and the run returned 1.
  stored(database, 0x2870001, 2010001, 0x100, tmax_quality);
  EXPECT_GE(tmax_quality, 128);
  std::ofstream(tmmx, std::ios::binary | std::ios::trunc) << kept;
  // A point listed in "bad_points" gets no database; export only.
  fs::remove(database);
  // The list takes labels as they stand in the database names, one to a line. The other point is
  // still exported, which lets the run end with 0.
  std::ofstream(work / "bad_points") << "46.73N117.17W\n";
  ASSERT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv", "--download=false"}), 0) << errors;
  EXPECT_NE(errors.find("excluded: 46.73N117.17W"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(database));
  EXPECT_EQ(requests().size(), first.size());
}

// Every value of a variable as python3-netcdf4 reads it.
std::vector<double> python_values(const std::string &file, const std::string &variable) {
  const test_support::Program_output read = test_support::run_program(
      {"/usr/bin/python3", "-B", std::string(SUITE_SOURCE_DIR) + "/netCDF/testdata/read_reference.py", file, variable});
  EXPECT_EQ(read.status, 0) << "python3-netcdf4 on " << file;
  // A missing value, printed as "_", becomes NAN instead of being skipped, so a position in the
  // list still matches its cell in the grid.
  std::vector<double> values;
  std::istringstream lines(read.output);
  std::string line;
  std::getline(lines, line);  // the shape
  while (std::getline(lines, line)) values.push_back(line == "_" ? NAN : std::stod(line));
  return values;
}

// Works for an axis in rising or falling order. Of two equally near entries the first is kept, and
// an empty axis gives 0, so the caller must know that the axis holds something.
std::size_t nearest(const std::vector<double> &axis, double value) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < axis.size(); ++i)
    if (std::fabs(axis[i] - value) < std::fabs(axis[best] - value)) best = i;
  return best;
}

TEST_F(Wextrove_run, PointDatabasesHoldTheirLocationAndElevation) {
  const auto service = subset_service(served.string(), log);
  setenv("WEXTROVE_NCSS_URL", ("http://127.0.0.1:" + std::to_string(service.port) + "/thredds/ncss/").c_str(), 1);
  for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
  ASSERT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv"}), 0) << errors;
  // The expected numbers are read from the elevation grid in the work folder by python3-netcdf4,
  // not by the reader under test.
  const std::string grid = (work / "elevation.nc").string();
  const std::vector<double> latitudes = python_values(grid, "lat");
  const std::vector<double> longitudes = python_values(grid, "lon");
  const std::vector<double> elevations = python_values(grid, "elevation");
  // The cell index worked out below stays within the list only if the elevations form a full
  // latitude by longitude table.
  ASSERT_EQ(elevations.size(), latitudes.size() * longitudes.size());
  struct Point {
    const char *label;
    float latitude, longitude;  // as the points file gives them
  } points[] = {{"46.73N117.17W", 46.73f, -117.17f}, {"46.80N117.00W", 46.80f, -117.00f}};
  for (const Point &point : points) {
    SCOPED_TRACE(point.label);
    const std::string file = (work / "historical" / (std::string(point.label) + ".ZEB")).string();
    ZEB::Database_file_indexed database(file.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    const ZEB::Geolocation_record *record = database.get_geolocation_record();
    ASSERT_NE(record, nullptr);
    const Geolocation &location = record->get_geolocation();
    EXPECT_TRUE(location.presence & Geolocation::geocoordinate_present);
    EXPECT_TRUE(location.presence & Geolocation::screening_height_present);
    EXPECT_FLOAT_EQ(location.latitude, point.latitude);
    EXPECT_FLOAT_EQ(location.longitude, point.longitude);
    // Rows of latitude come first in the flat list: row 1, column 0 on an axis of two longitudes
    // is 1 x 2 + 0 = 2.
    const std::size_t cell =
        nearest(latitudes, point.latitude) * longitudes.size() + nearest(longitudes, point.longitude);
    EXPECT_FLOAT_EQ(location.elevation, static_cast<float>(elevations[cell]));
    // The points file gives no height; 10 is what the program itself stores.
    EXPECT_FLOAT_EQ(location.screening_height, 10.0f);
  }
}

TEST_F(Wextrove_run, AnOptionNothingDeclaresIsRefusedByNameBeforeAnythingIsWritten) {
  setenv("WEXTROVE_NCSS_URL", "http://127.0.0.1:9/thredds/ncss/", 1);  // never asked
  // The unknown option stands first in one command line and between the usual words in the other,
  // so its position must not matter. The second line leaves downloads on, and still nothing may be
  // fetched or made.
  for (const std::vector<std::string> &words :
       {std::vector<std::string>{"--bogus", "2010001", "2010031", "--cluster=25km", "points.csv", "--download=false"},
        std::vector<std::string>{"2010001", "2010031", "-x", "--cluster=25km", "points.csv"}}) {
    const std::string word = words[0] == "--bogus" ? "--bogus" : "-x";
    EXPECT_EQ(run(words), 1) << word << "\n" << errors;
    EXPECT_NE(errors.find("error: " + word + " is no option of this program"), std::string::npos) << errors;
    std::vector<std::string> entries;
    // points.csv was put there by SetUp. A target folder, an elevation grid or a list of invalid
    // wind files would show as a further entry; run keeps errors.txt one level up, outside this
    // folder.
    for (const auto &entry : fs::directory_iterator(work)) entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"points.csv"}) << word;
  }
}

TEST_F(Wextrove_run, DamagedOrMismatchedCachedGridsAreNamedAndFailTheRun) {
  const auto service = subset_service(served.string(), log);
  setenv("WEXTROVE_NCSS_URL", ("http://127.0.0.1:" + std::to_string(service.port) + "/thredds/ncss/").c_str(), 1);
  for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
  ASSERT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv"}), 0) << errors;
  const fs::path tmmx = work / "historical" / "46.80N117.17W_46.73N117.00W" / "tmmx" / "2010" / "1_3.nc";
  const std::string whole = [&] {
    std::ifstream in(tmmx, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  // The cuts below need a file long enough to have a header beyond 40 bytes and data in its last
  // 30. The 18 packed values alone take 36 bytes, so a cut of 30 at the end leaves the header
  // whole.
  ASSERT_GT(whole.size(), 300u);
  // The tmmx grid made by ncgen from its CDL text, edited.
  auto made = [&](const std::string &from, const std::string &to, const std::string &from2 = "",
                  const std::string &to2 = "") {
    // Each call starts from the unedited text. The text to replace must occur in it, because
    // replace throws when find has returned npos.
    std::string cdl = grid_CDL("air_temperature", 280.0, true);
    cdl.replace(cdl.find(from), from.size(), to);
    if (!from2.empty()) cdl.replace(cdl.find(from2), from2.size(), to2);
    const std::string source = folder.write("cdl/edited.cdl", cdl);
    const std::string target = folder / "edited.nc";
    EXPECT_EQ(test_support::run_program({"ncgen", "-3", "-o", target, source}).status, 0) << "ncgen on " << cdl;
    std::ifstream in(target, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // With an unlimited time dimension the data lie in records, one for a day: 8 bytes of time and
  // 12 of packed values, 60 bytes for three days. Losing the last 30 therefore cuts into the
  // records.
  const std::string unlimited = made("\tday = 3 ;", "\tday = UNLIMITED ;");
  // cause is the text that must follow the file's path in the message. The time-axis case moves
  // the days back by 365, from 40177 to 39812: the file is well formed, but its days are 2009001
  // to 2009003.
  struct Case {
    const char *what;
    std::string content;
    const char *cause;
  } cases[] = {
      {"data part cut short", whole.substr(0, whole.size() - 30),
       ": not read as a netCDF classic file: the data part is cut short"},
      {"unlimited dimension cut short", unlimited.substr(0, unlimited.size() - 30),
       ": not read as a netCDF classic file: the data part is cut short"},
      {"time axis outside the period", made("40177, 40178, 40179", "39812, 39813, 39814"),
       ": its time axis (2009001 to 2009003) holds none of the days 2010001 to 2010003"},
      {"header cut short", whole.substr(0, 40), ": not read as a netCDF classic file: the header is cut short"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The file is rewritten from nothing for each case, so one case does not build on the damage
    // of the one before.
    std::ofstream(tmmx, std::ios::binary | std::ios::trunc) << c.content;
    EXPECT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv", "--download=false"}), 1);
    EXPECT_NE(errors.find("error: " + tmmx.string() + c.cause), std::string::npos) << errors;
  }
  // A cached grid that is no regular file is named with its cause.
  fs::remove(tmmx);
  // A folder under the grid's name exists but cannot be read as a file, so the run has to report
  // the system's cause and not a fault of the format.
  fs::create_directory(tmmx);
  EXPECT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv", "--download=false"}), 1);
  EXPECT_NE(errors.find("error: the cached grid " + tmmx.string() + " cannot be read: Is a directory"),
            std::string::npos)
      << errors;
  // The folder must go first, because a file cannot be opened for writing under its name.
  fs::remove(tmmx);
  // A whole file with an unlimited time dimension is read in full.
  std::ofstream(tmmx, std::ios::binary | std::ios::trunc) << unlimited;
  ASSERT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv", "--download=false"}), 0) << errors;
  int quality = 0;
  const std::string database = (work / "historical" / "46.73N117.17W.ZEB").string();
  // Day 3 is the last record: the packed 211 gives 301.1 K, so 27.95 degrees Celsius shows that
  // the reading went through to the end of the file.
  EXPECT_NEAR(stored(database, 0x2870001, 2010003, 0x100, quality), grid_value(280.0, 2, 1, 0) - 273.15, 0.02);
  // A run whose cached grids hold none of the days asked stores nothing and fails.
  EXPECT_EQ(run({"2010010", "2010012", "--cluster=25km", "points.csv", "--download=false"}), 1);
  EXPECT_NE(
      errors.find("error: no point was exported: the cache holds no grid file of the days asked (2010010 to 2010012)"),
      std::string::npos)
      << errors;

  // An elevation grid that cannot give elevations (a header of one huge
  // lat dimension, a folder) fails the run before any point is exported.
  const fs::path elevation = work / "elevation.nc";
  // The elevation grid is kept so that the work folder has it again after the two cases.
  const std::string kept = [&] {
    std::ifstream in(elevation, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  // The length is passed because the bytes contain zeros; built from the literal alone, the string
  // would stop at the first one.
  const std::string lat_only =
      std::string("CDF\x02\0\0\0\0\0\0\0\x0a\0\0\0\x01\0\0\0\x03lat\0\xec\x3d\x08\x02", 28) + std::string(16, '\0');
  const struct {
    bool folder;
    const char *cause;
  } elevation_cases[] = {{false, "it holds no lat and lon coordinates"}, {true, "Is a directory"}};
  for (const auto &c : elevation_cases) {
    SCOPED_TRACE(c.cause);
    // The database of the earlier run is removed, so finding none after the run proves that this
    // run made none.
    fs::remove_all(work / "historical" / "46.73N117.17W.ZEB");
    fs::remove(elevation);
    if (c.folder)
      fs::create_directory(elevation);
    else
      std::ofstream(elevation, std::ios::binary) << lat_only;
    EXPECT_EQ(run({"2010001", "2010003", "--cluster=25km", "points.csv", "--download=false"}), 1);
    // Named as found: a folder is found by no upward search, so by its name.
    EXPECT_NE(errors.find("elevation.nc cannot be read: " + std::string(c.cause)), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(work / "historical" / "46.73N117.17W.ZEB"));
    // remove_all takes away both forms, the file and the folder, before the next case or the
    // restoring of the grid.
    fs::remove_all(elevation);
  }
  std::ofstream(elevation, std::ios::binary) << kept;
}

// A period the cached grids do not hold: no database is made, one that exists
// stays byte for byte, and the run names the period, not the points.
TEST(Wextrove_export, APeriodTheCacheLacksMakesNoDatabaseAndIsNamed) {
  test_support::Temporary_folder folder;
  // The sample script fills the folder with the points file and a cache of days 1 to 31 of 2010.
  // No service is started, so the runs of this test keep downloads off.
  ASSERT_EQ(test_support::run_program(
                {"/usr/bin/python3", "-B", std::string(SUITE_SOURCE_DIR) + "/examples/gridded_sample.py", folder / ""})
                .status,
            0);
  const auto run = [&](const char *first, const char *last) {
    return test_support::run_program({"/usr/bin/env", "-C", folder / "", WEXTROVE_PROGRAM, first, last,
                                      "--cluster=25km", "points.csv", "--download=false"},
                                     {true, {}});
  };
  // Maps each database's name to its bytes, so that comparing two such maps finds a changed, added
  // or lost database. The historical folder must exist already, and here the sample cache provides
  // it.
  const auto databases = [&] {
    std::map<std::string, std::string> found;
    for (const auto &entry : fs::directory_iterator(folder / "historical"))
      if (entry.path().extension() == ".ZEB") {
        std::ifstream in(entry.path(), std::ios::binary);
        found[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
      }
    return found;
  };
  // The cache's message names the period and what the cache holds of its year.
  const std::string cache = (fs::path(folder / "historical") / "46.80N117.17W_46.73N117.00W").string();
  // held is the part of the message that says what the cache has for that year. It carries its own
  // "; " at the end and is empty when there is nothing to say.
  const auto expect_period_named = [&](const test_support::Program_output &ran, const std::string &period,
                                       const std::string &held) {
    EXPECT_EQ(ran.status, 1) << ran.output;
    EXPECT_NE(ran.output.find("error: the cache " + cache + " holds no grid file of the days " + period + " (" + held +
                              "downloads are off); nothing exported for them\n"),
              std::string::npos)
        << ran.output;
    EXPECT_NE(ran.output.find("error: no point was exported: the cache holds no grid file of the days asked (" +
                              period + ")\n"),
              std::string::npos)
        << ran.output;
    // A lack in the cache must be blamed neither on the points nor on a programming error.
    EXPECT_EQ(ran.output.find("no points imported"), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find("programmer:"), std::string::npos) << ran.output;
  };
  {
    SCOPED_TRACE("no database before");
    // The cache has nothing at all of 2011, so the message goes straight from the period to the
    // downloads.
    expect_period_named(run("2011001", "2011031"), "2011001 to 2011031", "");
    EXPECT_TRUE(databases().empty());
  }
  const test_support::Program_output made = run("2010001", "2010031");
  ASSERT_EQ(made.status, 0) << made.output;
  const std::map<std::string, std::string> before = databases();
  ASSERT_EQ(before.size(), 2u);
  // After the days the cache holds, and partly over them (the file of other
  // days is not taken for these): the databases of January 2010 stay.
  for (const auto &[first, last] : {std::pair{"2010032", "2010040"}, std::pair{"2010020", "2010040"}}) {
    SCOPED_TRACE(first);
    // Even the period that shares days 20 to 31 with the cached file 1_31.nc exports nothing, and
    // the bytes compared next must be those of the first run.
    expect_period_named(run(first, last), std::string(first) + " to " + last, "it holds 2010001 to 2010031; ");
    EXPECT_EQ(databases(), before);
  }
  // Grids of the period whose every value is missing (python3-netcdf4 writes
  // their fill value): no value stored, no database made.
  for (const auto &entry : fs::recursive_directory_iterator(folder / "historical")) {
    // Leaves the databases in the same folder alone.
    if (entry.path().extension() != ".nc") continue;
    // Only the variables with three dimensions are filled, so the axes keep their values and the
    // days are still found. Switching off masking and scaling writes the raw fill number;
    // otherwise the library would treat it as a physical value and pack it.
    ASSERT_EQ(test_support::run_program(
                  {"/usr/bin/python3", "-c",
                   "import netCDF4, sys\nd = netCDF4.Dataset(sys.argv[1], 'a')\n"
                   "for v in d.variables.values():\n"
                   "    if v.ndim == 3:\n        v.set_auto_maskandscale(False)\n        v[:] = v._FillValue\n"
                   "d.close()\n",
                   entry.path().string()})
                  .status,
              0)
        << "python3-netcdf4 on " << entry.path();
  }
  // Without this the databases of the successful run would still be there, and the check for an
  // empty folder could not hold.
  for (const auto &[name, bytes] : before) fs::remove(fs::path(folder / "historical") / name);
  // The same words succeeded earlier in this test, so the fill values are the one thing that can
  // make this run fail.
  const test_support::Program_output masked = run("2010001", "2010031");
  EXPECT_EQ(masked.status, 1) << masked.output;
  EXPECT_NE(masked.output.find("error: no value was stored"), std::string::npos) << masked.output;
  EXPECT_TRUE(databases().empty()) << masked.output;
}

// A cache that lacks the grid of one element for the period: the grid is
// named, the other elements are stored as a whole cache stores them, and the
// run fails without blaming the points.
TEST(Wextrove_export, AGridTheCacheLacksForOneElementIsNamedAndTheOthersAreStored) {
  test_support::Temporary_folder folder;
  ASSERT_EQ(test_support::run_program(
                {"/usr/bin/python3", "-B", std::string(SUITE_SOURCE_DIR) + "/examples/gridded_sample.py", folder / ""})
                .status,
            0);
  const auto run = [&] {
    return test_support::run_program({"/usr/bin/env", "-C", folder / "", WEXTROVE_PROGRAM, "2010001", "2010031",
                                      "--cluster=25km", "points.csv", "--download=false"},
                                     {true, {}});
  };
  const fs::path historical = folder / "historical";
  // The order matters: expected is filled in the same order, and the last loop pairs the two by
  // index.
  const std::vector<std::string> databases{(historical / "46.73N117.17W.ZEB").string(),
                                           (historical / "46.80N117.00W.ZEB").string()};
  const test_support::Program_output whole = run();
  ASSERT_EQ(whole.status, 0) << whole.output;
  // What the whole cache stores, less the precipitation (its 31 days stored).
  std::vector<zeb_test::Independent_values> expected;
  const uint32_t precipitation_code = 0x5820001;
  // The key of an entry is a pair of variable code and date, so first.first is the code.
  const auto is_precipitation = [&](const auto &entry) { return entry.first.first == precipitation_code; };
  for (const std::string &database : databases) {
    expected.push_back(zeb_test::independent_values(SUITE_SOURCE_DIR, database));
    // All 31 days must be there with a full cache; otherwise finding none after the grid is
    // removed would prove nothing.
    EXPECT_EQ(std::count_if(expected.back().begin(), expected.back().end(),
                            [&](const auto &entry) { return is_precipitation(entry) && entry.second.quality < 128; }),
              31);
    std::erase_if(expected.back(), is_precipitation);
    ASSERT_FALSE(expected.back().empty());
    // Removing the database makes the second run start empty, so a precipitation found later
    // cannot stem from the first.
    fs::remove(database);
  }
  const fs::path grid = historical / "46.80N117.17W_46.73N117.00W/pr/2010/1_31.nc";
  fs::remove(grid);
  const test_support::Program_output lacking = run();
  // The run counts as failed although both databases are written: a grid lacking for the days
  // asked is reported through the exit code as well as by name.
  EXPECT_EQ(lacking.status, 1) << lacking.output;
  EXPECT_NE(
      lacking.output.find("error: the cache holds no pr grid of the days 2010001 to 2010031 (downloads are off): " +
                          grid.string() + " is missing; no pr values are stored for them\n"),
      std::string::npos)
      << lacking.output;
  EXPECT_EQ(lacking.output.find("no points imported"), std::string::npos) << lacking.output;
  EXPECT_EQ(lacking.output.find("programmer:"), std::string::npos) << lacking.output;
  // This message would be untrue here, since the other elements were stored.
  EXPECT_EQ(lacking.output.find("no database was written"), std::string::npos) << lacking.output;
  for (std::size_t d = 0; d < databases.size(); ++d) {
    SCOPED_TRACE(databases[d]);
    ASSERT_TRUE(fs::is_regular_file(databases[d])) << lacking.output;
    const zeb_test::Independent_values values = zeb_test::independent_values(SUITE_SOURCE_DIR, databases[d]);
    for (const auto &entry : values) {
      const auto &[key, value] = entry;
      SCOPED_TRACE(testing::Message() << std::hex << key.first << std::dec << " " << key.second);
      if (is_precipitation(entry)) {
        // An entry may exist for the day as long as it is marked missing; a quality below 128
        // would mean that a value was made up.
        EXPECT_GE(value.quality, 128) << "a precipitation the cache lacks is stored";
        continue;
      }
      const auto wanted = expected[d].find(key);
      ASSERT_NE(wanted, expected[d].end());
      // Exact equality is right here, because both runs convert the same grid values in the same
      // way.
      EXPECT_EQ(value.value, wanted->second.value);
      EXPECT_EQ(value.quality, wanted->second.quality);
    }
    // The loop above finds values that were added or changed; this one finds values that were
    // lost.
    for (const auto &[key, value] : expected[d])
      EXPECT_TRUE(values.count(key)) << std::hex << key.first << std::dec << " " << key.second << " not stored";
  }
}

TEST(Wextrove_export, HeavyRainIsKeptAsTheGridHoldsIt) {
  // The example's cache, with 250 mm on day 5 in every cell (python3-netcdf4
  // writes it and reads it back).
  test_support::Temporary_folder folder;
  ASSERT_EQ(test_support::run_program(
                {"/usr/bin/python3", "-B", std::string(SUITE_SOURCE_DIR) + "/examples/gridded_sample.py", folder / ""})
                .status,
            0);
  const std::string grid = folder / "historical/46.80N117.17W_46.73N117.00W/pr/2010/1_31.nc";
  // Index 4 on the time axis is the fifth day, 2010005. The script closes the file and opens it
  // again before printing, so the number comes from what was written.
  const test_support::Program_output written =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import netCDF4, sys\nd = netCDF4.Dataset(sys.argv[1], 'a')\n"
                                 "d['precipitation_amount'][4, :, :] = 250.0\nd.close()\n"
                                 "print(float(netCDF4.Dataset(sys.argv[1])['precipitation_amount'][4, 0, 0]))\n",
                                 grid});
  ASSERT_EQ(written.status, 0) << "python3-netcdf4 on " << grid;
  // The value read back is the one to compare with, as storing 250 in the file may round it a
  // little.
  const double in_grid = std::stod(written.output);
  ASSERT_NEAR(in_grid, 250.0, 0.01);
  const test_support::Program_output ran =
      test_support::run_program({"/usr/bin/env", "-C", folder / "", WEXTROVE_PROGRAM, "2010001", "2010031",
                                 "--cluster=25km", "points.csv", "--download=false"},
                                {true, {}});
  ASSERT_EQ(ran.status, 0) << ran.output;
  int quality = 0;
  const float value = stored(folder / "historical/46.73N117.17W.ZEB", 0x5820001, 2010005, 0x2043, quality);
  // A large amount must be neither capped nor marked missing, so the value and the quality are
  // both checked.
  EXPECT_NEAR(value, in_grid, 0.01);
  EXPECT_LT(quality, 128);
}

TEST_F(Wextrove_run, FailedEmptyAndCutAnswersLeaveNoFile) {
  fs::remove(served / "vs_2010.nc");            // 404
  // The three marker files are empty themselves; their suffix tells the service how to answer for
  // the grid of that name.
  std::ofstream(served / "pet_2010.nc.empty");  // an empty 200
  std::ofstream(served / "rmax_2010.nc.cut");   // a body cut short
  std::ofstream(served / "metdata_elevationdata.nc.empty");
  const auto service = subset_service(served.string(), log);
  setenv("WEXTROVE_NCSS_URL", ("http://127.0.0.1:" + std::to_string(service.port) + "/thredds/ncss/").c_str(), 1);
  EXPECT_EQ(run({"2010001", "2010003", "points.csv"}), 1);
  // Without --cluster the point is a cluster of its own, so both corners in the folder's name are
  // the same.
  const fs::path cluster = work / "historical" / "46.73N117.17W_46.73N117.17W";
  // A failure of one element must not keep the others from being downloaded.
  EXPECT_TRUE(fs::is_regular_file(cluster / "pr" / "2010" / "1_3.nc")) << errors;
  for (const char *element : {"vs", "pet", "rmax"}) {
    // A file left under the final name would be taken as cached by the next run, and the grid
    // would not be asked for again.
    EXPECT_FALSE(fs::exists(cluster / element / "2010" / "1_3.nc")) << element;
    EXPECT_FALSE(fs::exists(cluster / element / "2010" / "1_3.nc.part")) << element;
  }
  EXPECT_FALSE(fs::exists(work / "elevation.nc"));
  EXPECT_NE(errors.find("error: failed Internet request: http://127.0.0.1"), std::string::npos) << errors;
  EXPECT_NE(errors.find("error: download empty (deleting): "), std::string::npos) << errors;
  // A failed request says why: the status, the transfer cut short.
  const auto message_of = [&](const std::string &element) {
    // Returns the whole line that holds the element's request, or an empty text, which fails both
    // checks below. On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the
    // text.
    const std::size_t at = errors.find("/MET/" + element + "/" + element + "_2010.nc?");
    if (at == std::string::npos) return std::string();
    const std::size_t start = errors.rfind('\n', at) + 1;
    return errors.substr(start, errors.find('\n', at) - start);
  };
  EXPECT_TRUE(message_of("vs").ends_with(": HTTP status 404")) << errors;
  EXPECT_NE(message_of("rmax").find("&accept=netcdf: transfer closed with "), std::string::npos) << errors;
}

// The list of invalid wind files is put in place whole: a link standing at
// its name is replaced (the file it names stays), a FIFO is refused with a
// message and the run goes on (no hang), an old list is replaced, not
// rewritten (another name of it keeps the old text).
TEST_F(Wextrove_run, TheInvalidWindListReplacesWhatStandsAtItsNameWithoutWritingThroughIt) {
  const auto service = subset_service(served.string(), log);
  ASSERT_NE(service.port, 0);
  setenv("WEXTROVE_NCSS_URL", ("http://127.0.0.1:" + std::to_string(service.port) + "/thredds/ncss").c_str(), 1);
  for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
  test_support::Temporary_folder outside;
  // The other file lies outside the work folder, and its content shows whether anything was
  // written through the link or into the old list.
  const fs::path other = outside.path() / "other.txt";
  const fs::path list = work / "invalid_UAS_VAS_files.txt";
  enum class Entry { link, fifo, old_file };
  for (const Entry entry : {Entry::link, Entry::fifo, Entry::old_file}) {
    SCOPED_TRACE(static_cast<int>(entry));
    // remove takes away the entry itself, so a link goes and the file it names stays until the
    // next statement.
    fs::remove(list);
    fs::remove(other);
    switch (entry) {
      case Entry::link:
        std::ofstream(other) << "OUTSIDE";
        fs::create_symlink(other, list);
        break;
      case Entry::fifo:
        ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        break;
      case Entry::old_file:
        std::ofstream(list) << "OLD";
        // The hard link gives the old list a second name. Rewriting the list in place would change
        // both names; putting a new file there leaves "OLD" under this one.
        fs::create_hard_link(list, other);
        break;
    }
    test_support::Error_output to_file{false, folder / "errors.txt"};
    // Opening a FIFO that has no reader can block for good. timeout ends such a run after 60
    // seconds with status 124, which cannot be mistaken for the program's own 0 or 1.
    const int status =
        test_support::run_program({"/usr/bin/timeout", "60", "/usr/bin/env", "-C", work.string(), WEXTROVE_PROGRAM,
                                   "2010001", "2010003", "--cluster=25km", "points.csv"},
                                  to_file)
            .status;
    std::ifstream errors_in(folder / "errors.txt");
    const std::string errors((std::istreambuf_iterator<char>(errors_in)), std::istreambuf_iterator<char>());
    if (status == 124) {
      ADD_FAILURE() << "the run hung";
      continue;
    }
    EXPECT_EQ(status, 0) << errors;
    for (const auto &item : fs::directory_iterator(work))
      EXPECT_NE(item.path().filename().string()[0], '.') << "a working file is left: " << item.path();
    if (entry == Entry::fifo) {
      // symlink_status looks at the entry without following it. That matters below too: a link
      // left in place would otherwise pass as the regular file it points to.
      EXPECT_TRUE(fs::is_fifo(fs::symlink_status(list)));
      EXPECT_NE(errors.find("invalid_UAS_VAS_files.txt\": it is a FIFO"), std::string::npos) << errors;
      continue;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(list)));
    EXPECT_EQ(fs::file_size(list), 0u);  // no invalid wind in these grids
    std::ifstream in(other);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, entry == Entry::link ? "OUTSIDE" : "OLD");
  }
}

TEST_F(Wextrove_run, BadWordsStopBeforeAnyDownload) {
  const auto service = subset_service(served.string(), log);
  setenv("WEXTROVE_NCSS_URL", ("http://127.0.0.1:" + std::to_string(service.port) + "/thredds/ncss/").c_str(), 1);
  // The four lines fail on different checks in get_end: a date not given, day 400 of a year, a
  // distance without a unit, and a model name with slashes.
  const std::vector<std::vector<std::string>> lines = {
      {"2010001", "points.csv"},             // no period
      {"2010001", "2010400", "points.csv"},  // no such day
      {"2010001", "2010003", "--cluster=far", "points.csv"},
      {"2010001", "2010003", "--GCM=../../x", "points.csv"},
  };
  for (const auto &line : lines) {
    EXPECT_EQ(run(line), 1) << line[1];
    EXPECT_NE(errors.find("error:"), std::string::npos) << errors;
  }
  // The service is running, so a request sent in spite of the bad words would be seen in the log.
  EXPECT_TRUE(requests().empty());
  EXPECT_FALSE(fs::exists(work / "historical"));
  // Joined to work/historical, "../../x" would lead to this place beside the work folder.
  EXPECT_FALSE(fs::exists(folder.path() / "x"));
}

TEST_F(Wextrove_run, ClimateModelGridsGiveWindFromItsComponentsAndReferenceET) {
  // The climate model's files: no wind speed and no potential ET, but wind components.
  struct Model_file {
    // variable names the element in the served file's name, and standard is the variable inside.
    // special replaces one packed value on day 3 at row 1, column 0, the cell of the first point.
    const char *variable;
    const char *standard;
    double base;
    int special;
  } files[] = {
      {"pr", "precipitation", 0.0, 0},          {"rhsmax", "relative_humidity", 50.0, 0},
      {"rhsmin", "relative_humidity", 20.0, 0}, {"rsds", "surface_downwelling_shortwave_flux_in_air", 100.0, 0},
      {"tasmin", "air_temperature", 270.0, 0},  {"tasmax", "air_temperature", 280.0, 0},
      {"uas", "eastward_wind", 0.0, 1500},      {"vas", "northward_wind", 0.0, 0},
      {"huss", "specific_humidity", 0.0, 0},
  };
  for (const Model_file &file : files) {
    const std::string cdl = folder.write(std::string("cdl/") + file.variable + ".cdl",
                                         grid_CDL(file.standard, file.base, false, true, file.special));
    // 2040 with rcp85 belongs to the file of 2006 to 2099, so the served name has to match the one
    // that compose_URL builds for CanESM2.
    const std::string target = (served / (std::string("agg_macav2metdata_") + file.variable +
                                          "_CanESM2_r1i1p1_rcp85_2006_2099_CONUS_daily.nc"))
                                   .string();
    ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", target, cdl}).status, 0);
  }
  const auto service = subset_service(served.string(), log);
  setenv("WEXTROVE_NCSS_URL", ("http://127.0.0.1:" + std::to_string(service.port) + "/thredds/ncss/").c_str(), 1);
  ASSERT_EQ(run({"2040001", "2040003", "--GCM=CanESM2", "--rcp=rcp85", "points.csv"}), 0) << errors;
  // Without --cluster the two points make two clusters, which gives 1 + 2 x 9 = 19 requests.
  EXPECT_EQ(requests().size(), 1u + 2u * 9u);  // the elevation grid, then 9 files per cluster
  const std::string database = (work / "RCP8.5" / "CanESM2" / "46.73N117.17W.ZEB").string();
  ASSERT_TRUE(fs::is_regular_file(database)) << errors;
  int quality = 0;
  // Row 1, column 0: u and v are both (10 + 1 + 100 t) x 0.1.
  for (int t = 0; t < 2; ++t)
    EXPECT_NEAR(stored(database, 0x1A20001, 2040001 + t, 0x16802000, quality),
                std::sqrt(2.0) * grid_value(0.0, t, 1, 0), 0.01);
  // 150 m/s eastward on day 3 is logged and stored as 1.5.
  EXPECT_NEAR(stored(database, 0x1A20001, 2040003, 0x16802000, quality), 1.5, 1e-6);
  std::ifstream invalid(work / "invalid_UAS_VAS_files.txt");
  const std::string logged((std::istreambuf_iterator<char>(invalid)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find(" UAS > 100 m/s: 150"), std::string::npos) << logged;
  // Reference ET is computed for the days written.
  const uint32_t reference_ET =
      common_weather_creators()[Common_weather_creators::ref_ET_penman_monteith].variable_code;
  for (int t = 0; t < 3; ++t) {
    // The formula is not worked out again here; the test asks for a usable value above zero on
    // each of the three days.
    const float ET = stored(database, reference_ET, 2040001 + t, 0x2043, quality);
    EXPECT_LT(quality, 128) << "day " << t;
    EXPECT_GT(ET, 0.0f) << "day " << t;
  }
  // Tmax of the noleap grid, day 2 of 2040.
  EXPECT_NEAR(stored(database, 0x2870001, 2040002, 0x100, quality), grid_value(280.0, 1, 1, 0) - 273.15, 0.02);
}

// A climate model's grids as they lie in the folder of a run without
// download: one file per element of the days asked, for a cluster of one
// point, with the elevation grid beside the points.
class Wextrove_cached_model : public ::testing::Test {
protected:
  // Both corners are the same because the cluster has one point. The runs give a model without a
  // scenario, so index 0 puts them under historical, with the model's name below.
  const std::string cluster = "historical/CanESM2/15.40S047.60W_15.40S047.60W";
  // base is the value on the first step, and each further step adds 1. A stored value therefore
  // tells which step it came from.
  struct Element {
    const char *folder, *variable, *units;
    double base;
  };
  static constexpr Element elements[] = {
      {"tasmax", "air_temperature", "K", 300},  {"tasmin", "air_temperature", "K", 280},
      {"pr", "precipitation", "mm", 1},         {"rsds", "surface_downwelling_shortwave_flux_in_air", "W m-2", 120},
      {"rhsmax", "relative_humidity", "%", 90}, {"rhsmin", "relative_humidity", "%", 40},
      {"uas", "eastward_wind", "m s-1", 1},     {"vas", "northward_wind", "m s-1", 1},
  };
  // The work folder of a case, with its points and elevation grid.
  fs::path prepare(const std::string &name) {
    // Each case gets a folder of its own, so the cache and databases of an earlier case cannot be
    // found by a later one.
    const fs::path work = folder.path() / name;
    fs::create_directories(work);
    std::ofstream(work / "points.csv") << "ID,lat,lon\n1,-15.40,-47.60\n";
    const std::string cdl = (work / "e.cdl").string();
    // All four cells hold the same elevation, so these tests do not depend on which cell is taken.
    std::ofstream(cdl) << "netcdf e { dimensions: lat = 2 ; lon = 2 ;\n"
                          "variables: double lat(lat) ; double lon(lon) ; float elevation(lat, lon) ;\n"
                          "data: lat = -15.375, -15.125 ; lon = -47.625, -47.875 ; elevation = 15, 15, 15, 15 ; }\n";
    EXPECT_EQ(test_support::run_program({"ncgen", "-k", "classic", "-o", (work / "elevation.nc").string(), cdl}).status,
              0)
        << "ncgen (package netcdf-bin)";
    return work;
  }
  // The grids of the days asked (year, days of year from first to last),
  // in the given format, on the calendar of the case.
  std::vector<netCDF_test::Step> write_grids(const fs::path &work, const netCDF_test::Calendar_case &c,
                                             const std::string &format, int year, int first, int last, int steps,
                                             const netCDF_test::Time_axis &axis = {nullptr},
                                             const char *written_units = nullptr) {
    std::vector<netCDF_test::Grid_output> outputs;
    for (const Element &element : elements) {
      const fs::path at = work / cluster / element.folder / std::to_string(year);
      fs::create_directories(at);
      // The file is named for the days asked, whatever days its time axis holds. The cache goes by
      // the name, and the reader then has to place each step by the axis.
      outputs.push_back({(at / (std::to_string(first) + "_" + std::to_string(last) + ".nc")).string(), element.variable,
                         element.units, element.base});
    }
    return netCDF_test::write_calendar_grids(std::string(SUITE_SOURCE_DIR) + "/netCDF/testdata/calendar_grid.py",
                                             format, c, steps, "lat", "lon", outputs, axis, written_units);
  }
  int run(const fs::path &work, const std::string &first, const std::string &last) {
    // HOME is set to the work folder as well, so nothing is picked up from the home folder of
    // whoever runs the tests.
    const test_support::Program_output ran =
        test_support::run_program({"/usr/bin/env", "-C", work.string(), "HOME=" + work.string(), WEXTROVE_PROGRAM,
                                   first, last, "--cluster=25km", "points.csv", "--download=false", "--GCM=CanESM2"},
                                  {true, {}});
    output = ran.output;
    return ran.status;
  }
  test_support::Temporary_folder folder;
  std::string output;
};

// Every calendar the reader takes, across the end of February of a leap
// year and of a common year: each value on the date cftime gives its step,
// a Gregorian day the calendar lacks missing and never a copy of another.
TEST_F(Wextrove_cached_model, EachDayIsStoredOnTheDateItsCalendarGives) {
  int n = 0;
  for (const netCDF_test::Calendar_case &c : netCDF_test::calendar_cases()) {
    SCOPED_TRACE(testing::Message() << "calendar \"" << c.calendar << "\" from " << c.first);
    const fs::path work = prepare("case" + std::to_string(n++));
    const int year = std::stoi(std::string(c.first).substr(0, 4));
    // Days 58 to 62 run from 27 February to 2 March in a leap year and to 3 March in a common one,
    // so the end of February lies inside the range.
    const std::vector<netCDF_test::Step> steps = write_grids(work, c, "NETCDF3_CLASSIC", year, 58, 62, 5);
    ASSERT_EQ(steps.size(), 5u);
    ASSERT_EQ(run(work, std::to_string(year * 1000 + 58), std::to_string(year * 1000 + 62)), 0) << output;
    const zeb_test::Independent_values values = zeb_test::independent_values(
        SUITE_SOURCE_DIR, (work / "historical" / "CanESM2" / "15.40S047.60W.ZEB").string());
    for (int day = 58; day <= 62; ++day) {
      const int32_t date = year * 1000 + day;
      SCOPED_TRACE(date);
      // Stays empty when no step falls on the date. In a noleap calendar from 27 February 2004 the
      // third step is 1 March, day 61: day 60 has no step, and day 61 must hold rain 1 + 2 = 3 and
      // Tmax 302 K, which is 28.85 degrees Celsius.
      std::optional<double> wanted;
      for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].date == date) wanted = static_cast<double>(k);
      const auto rain = values.find({0x05820001, date});
      const auto tmax = values.find({0x02870001, date});
      if (!wanted) {
        // Both forms of missing are accepted: no entry at all, or an entry marked by its quality.
        EXPECT_TRUE(rain == values.end() || rain->second.quality >= 128);
        EXPECT_TRUE(tmax == values.end() || tmax->second.quality >= 128);
        continue;
      }
      ASSERT_NE(rain, values.end());
      ASSERT_NE(tmax, values.end());
      EXPECT_LT(rain->second.quality, 128);
      EXPECT_NEAR(rain->second.value, 1 + *wanted, 1e-4);
      EXPECT_NEAR(tmax->second.value, 300 + *wanted - 273.15, 1e-3);
    }
  }
}

// Grids whose axis is in days, hours, minutes or seconds, whole and lacking
// a day: each value on the date cftime gives its time, the lacking day
// missing. Units the reader does not take are named, and the grid refused.
TEST_F(Wextrove_cached_model, EachDayIsStoredOnTheDateItsTimeGivesInAnyUnit) {
  int n = 0;
  for (const netCDF_test::Time_axis &axis : netCDF_test::time_axis_cases()) {
    SCOPED_TRACE(testing::Message() << axis.units << ", lacking " << axis.lacking);
    const fs::path work = prepare("axis" + std::to_string(n++));
    // Five steps are written for a file named for six days, 58 to 63, so at least one date has no
    // step and must come out missing.
    const std::vector<netCDF_test::Step> steps =
        write_grids(work, {"", "2004-02-27"}, "NETCDF3_CLASSIC", 2004, 58, 63, 5, axis);
    ASSERT_EQ(steps.size(), 5u);
    // A day lacking inside the axis does not fail the run, as long as other days of the period are
    // there.
    ASSERT_EQ(run(work, "2004058", "2004063"), 0) << output;
    const zeb_test::Independent_values values = zeb_test::independent_values(
        SUITE_SOURCE_DIR, (work / "historical" / "CanESM2" / "15.40S047.60W.ZEB").string());
    for (int32_t date = 2004058; date <= 2004063; ++date) {
      SCOPED_TRACE(date);
      std::optional<double> wanted;
      for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].date == date) wanted = static_cast<double>(k);
      const auto tmax = values.find({0x02870001, date});
      if (!wanted) {
        EXPECT_TRUE(tmax == values.end() || tmax->second.quality >= 128);
        continue;
      }
      ASSERT_NE(tmax, values.end());
      EXPECT_LT(tmax->second.quality, 128);
      EXPECT_NEAR(tmax->second.value, 300 + *wanted - 273.15, 1e-3);
    }
  }
  const fs::path work = prepare("unread");
  // The last argument replaces the units text in the file, and the reader must refuse the grid
  // instead of taking the numbers for days.
  write_grids(work, {"", "2004-02-27"}, "NETCDF3_CLASSIC", 2004, 58, 62, 5, {nullptr}, "fortnights since 1900-01-01");
  EXPECT_EQ(run(work, "2004058", "2004062"), 1);
  EXPECT_NE(output.find("error: " + (work / cluster / "pr" / "2004" / "58_62.nc").string() +
                        ": its time units \"fortnights since 1900-01-01\" are not read; not exported"),
            std::string::npos)
      << output;
  // The grid was refused for its units, so its time axis must not be blamed as well.
  EXPECT_EQ(output.find("holds none of the days"), std::string::npos) << output;
}

// Grids that are all refused, each by name, end the run with one line that
// says so; the points, which were read, are not blamed.
TEST_F(Wextrove_cached_model, ARunWhoseGridsAreAllRefusedSaysSo) {
  // Both cases must end in the same last line, although one file is whole but in another format
  // and the other is a classic file cut to 300 bytes.
  struct Case {
    const char *what;
    const char *format;
    bool cut;
  } cases[] = {{"netCDF-4", "NETCDF4", false}, {"cut short", "NETCDF3_CLASSIC", true}};
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = prepare("refused" + std::to_string(n++));
    write_grids(work, {"noleap", "2004-02-27"}, c.format, 2004, 58, 62, 5);
    if (c.cut)
      for (const auto &entry : fs::recursive_directory_iterator(work / "historical"))
        if (entry.path().extension() == ".nc") fs::resize_file(entry.path(), 300);
    EXPECT_EQ(run(work, "2004058", "2004062"), 1);
    EXPECT_EQ(output.find("programmer:"), std::string::npos) << output;
    EXPECT_EQ(output.find("no points imported"), std::string::npos) << output;
    // The 8 is the number of entries in elements, so it has to change with that table.
    const std::string last = "error: no point was exported: none of the 8 grids could be read\n";
    // Guards the subtraction below, which is unsigned and would wrap if the output were shorter
    // than the line looked for.
    ASSERT_GE(output.size(), last.size()) << output;
    EXPECT_EQ(output.substr(output.size() - last.size()), last) << output;
    EXPECT_NE(output.find((work / cluster / "pr" / "2004" / "58_62.nc").string()), std::string::npos) << output;
  }
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Wextrove_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  // The run function is called directly here, not through the built program. Each case gives the
  // words, the exit code and a text expected among the messages. The two bad lines carry
  // --dry-run, and --help returns 0 although no dates are given, because run looks for it before
  // asking whether the options are complete.
  test_support::expect_entry_cases(
      Wextrove::run,
      {
          {{"--dry-run", "--cluster=abc", "2010001", "2010031"},
           1,
           "error: --cluster=abc is not a distance such as 25km or 2500m"},
          {{"--dry-run", "2010031", "2010001"}, 1, "error: the period 2010031 to 2010001 is not two dates YYYYDDD"},
          {{"--help"}, 0, ""},
      });
}

}  // namespace
