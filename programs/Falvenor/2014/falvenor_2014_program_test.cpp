// The 2014 build as its users run it: hourly station rows imported into
// daily records through a response file, exported again to a text table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "orvex/command/testdata/entry_cases.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Falvenor/engine/falvenor_run.h"

namespace {

using tdf_test::stored_value;
using tdf_test::write_text;

constexpr std::uint32_t max_temperature = 0x02870001;
constexpr std::uint32_t min_temperature = 0x03870001;
constexpr std::uint32_t precipitation = 0x05820001;
constexpr std::uint32_t solar_radiation = 0x01860201;

class Falvenor_program : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  test_support::Program_output falvenor(const std::vector<std::string> &words) const {
    std::vector<std::string> command{FALVENOR_PROGRAM};
    command.insert(command.end(), words.begin(), words.end());
    return test_support::run_program(command, {true, {}});
  }
  test_support::Temporary_folder folder;
};

TEST_F(Falvenor_program, ImportsHourlyRowsAsDailyValuesAndExportsThem) {
  // Station, year, day of year, temperature, rain and hourly-average
  // irradiance, comma-separated.
  write_text(path("hourly.TDF"),
             "[format]\ncolumn:count=6\n[data_markers]\nmissing=NA\n"
             "[column_headers]\nrows=1\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "[detail_lines]\ntime_step_units=hour\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "[identification]\nID_column=1\n"
             "[column:1]\nname=station\ndata_type=string\n"
             "[column:2]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:3]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:4]\nname=temperature\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=1870001\n"
             "[column:5]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n"
             "[column:6]\nname=irradiance\ndata_type=float32\nvariable_code=1860209\n");
  std::string rows = "station,year,doy,temperature,rain,irradiance\n";
  for (int hour = 0; hour < 24; ++hour)  // day 100: 0.1 mm an hour, 250 W/m² for 12 hours
    rows += "K7,2014,100," + std::to_string(5 + hour % 12) + ",0.1," + (hour >= 6 && hour < 18 ? "250" : "0") + "\n";
  rows += "K7,2014,101,3,NA,100\n";
  write_text(path("hourly.txt"), rows);
  write_text(path("import.rsp"), "[convert]\noperation=import\nZEB_filename=" + path("any.ZEB") + "\ntarget_filename=" +
                                     path("hourly.txt") + "\nformat_filename=" + path("hourly.TDF") + "\n");
  test_support::Program_output run = falvenor({path("import.rsp")});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string zeb = path("K7.ZEB");
  EXPECT_NEAR(stored_value(zeb, max_temperature, 2014100).value, 16.0f, 1e-4);
  EXPECT_NEAR(stored_value(zeb, min_temperature, 2014100).value, 5.0f, 1e-4);
  EXPECT_NEAR(stored_value(zeb, precipitation, 2014100).value, 2.4f, 1e-4);
  EXPECT_NEAR(stored_value(zeb, solar_radiation, 2014100).value, 10.8f, 1e-4);  // 3000 Wh/m²
  EXPECT_NEAR(stored_value(zeb, solar_radiation, 2014101).value, 0.36f, 1e-4);  // the last day is written too

  // The export of the daily values, read back by Python's csv module; the
  // response file is rewritten and read by configparser.
  write_text(path("daily.TDF"),
             "[format]\ncolumn:count=4\n[data_markers]\nmissing=-99\n"
             "[column_headers]\nrows=1\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=tmax\ncaption=Tmax\ndata_type=float32\nunits=\xB0"
             "C\nprecision=1\nvariable_code=2870001\n"
             "[column:4]\nname=rain\ncaption=Rain\ndata_type=float32\nunits=mm\nprecision=1\nvariable_code=5820001\n");
  write_text(path("export.rsp"),
             "[convert]\noperation=export\nZEB_filename=" + zeb + "\ntarget_filename=" + path("daily.csv") +
                 "\nformat_filename=" + path("daily.TDF") + "\n[years]\nearliest=2014\nlatest=2014\n");
  run = falvenor({path("export.rsp")});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string table = tdf_test::rows_by_python_csv(path("daily.csv"), ',');
  EXPECT_EQ(table.substr(0, table.find('\n') + 1), "||Tmax|Rain\n");
  EXPECT_NE(table.find("\n2014|100|16.0|2.4\n2014|101|3.0|-99\n"), std::string::npos) << table;
  const test_support::Program_output keys =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser, sys\n"
                                 "p = configparser.RawConfigParser(strict=False)\n"
                                 "p.read(sys.argv[1], encoding='latin-1')\n"
                                 "print(p['convert']['operation'], p['years']['earliest'], p['years']['latest'])\n",
                                 path("export.rsp")});
  EXPECT_EQ(keys.output, "export 2014 2014\n");
}

TEST_F(Falvenor_program, NeverRewritesATableNamedFirst) {
  write_text(path("table.txt"), "year,doy,rain\n2014,1,0.5\n");
  const test_support::Program_output run = falvenor({path("table.txt"), "operation=import"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("is not a convert response file"), std::string::npos) << run.output;
  EXPECT_EQ(tdf_test::read_text(path("table.txt")), "year,doy,rain\n2014,1,0.5\n");
}

// The program installed in a suite (a link in Suite/ZEB/convert) finds the
// NCDC station list below the suite's ZEB folder: a table named after its
// station (1995.txt) goes into 1995.ZEB at the list's place, and a database
// of the station at another place is refused by its place, as one of another
// station is by its key when no list is installed; a rerun of the station
// is taken.
TEST_F(Falvenor_program, FindsTheStationListOfTheSuiteItIsInstalledIn) {
  std::filesystem::create_directories(path("Suite/Nimbrel"));
  std::filesystem::create_directories(path("Suite/ZEB/convert"));
  std::filesystem::create_directories(path("Suite/ZEB/stations/NCDC"));
  std::filesystem::create_symlink(FALVENOR_PROGRAM, path("Suite/ZEB/convert/Falvenor"));
  const auto install_list = [&](const std::string &station, int latitude) {
    char line[200];
    std::snprintf(line, sizeof line, "%-6s %-6s%-30s%-32s%-3s%-26s%3d%7d%7d%.1f", station.c_str(), "99999", "ALPHA",
                  "UNITED STATES", "AL", "SOME COUNTY", 1, latitude, -11815, 50.5);
    write_text(path("Suite/ZEB/stations/NCDC/sodstn.txt"), std::string("heading one\nheading two\n") + line + "\n");
  };
  // The description's name chooses the NCDC network.
  write_text(path("NCDC.TDF"),
             "[format]\ncolumn:count=3\n[column_headers]\nrows=1\n[detail_lines]\n"
             "time_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=tmax\ndata_type=float32\nunits=\xB0"
             "C\nprecision=1\nvariable_code=2870001\n");
  for (const char *station : {"1995", "1996"})
    write_text(path(std::string(station) + ".txt"), "year\tdoy\ttmax\n2021\t1\t14.5\n");
  const auto import = [&](const std::string &table) {
    write_text(path("import.rsp"), "[convert]\noperation=import\nformat_filename=NCDC.TDF\ntarget_filename=" + table +
                                       "\nZEB_filename=db.ZEB\n");
    return test_support::run_program(
        {"/usr/bin/env", "XDG_DATA_HOME=" + path("data_home"), path("Suite/ZEB/convert/Falvenor"), "import.rsp"},
        {true, {}}, folder.path().string());
  };
  const std::string database = path("1995.ZEB");

  install_list("1995", 4630);
  test_support::Program_output run = import("1995.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NEAR(stored_value(database, max_temperature, 2021001).value, 14.5f, 1e-4);
  {
    ZEB::Database_file_indexed opened(database.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(opened.initialize());
    ASSERT_NE(opened.get_geolocation_record(), nullptr);
    EXPECT_NEAR(opened.get_geolocation_record()->get_geolocation().latitude, 46.5, 1e-3);
  }
  run = import("1995.txt");
  EXPECT_EQ(run.status, 0) << "a rerun of the station at its place: " << run.output;

  // The list now places the station one degree south: its database is refused.
  install_list("1995", 4530);
  std::string before = tdf_test::read_text(database);
  run = import("1995.txt");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("at 46.5"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("at 45.5"), std::string::npos) << run.output;
  EXPECT_TRUE(tdf_test::read_text(database) == before) << "the database changed";

  // Without a list, the station is its key: the database of station 1996
  // under the name 1995.ZEB is refused, and the station's own is taken.
  std::filesystem::remove(path("Suite/ZEB/stations/NCDC/sodstn.txt"));
  std::filesystem::remove(database);
  ASSERT_EQ(import("1996.txt").status, 0);
  std::filesystem::rename(path("1996.ZEB"), database);
  before = tdf_test::read_text(database);
  run = import("1995.txt");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("holds station 1996, not station 1995"), std::string::npos) << run.output;
  EXPECT_TRUE(tdf_test::read_text(database) == before) << "the database changed";
  std::filesystem::remove(database);
  ASSERT_EQ(import("1995.txt").status, 0);
  run = import("1995.txt");
  EXPECT_EQ(run.status, 0) << "a rerun of the station by its key: " << run.output;
  EXPECT_NEAR(stored_value(database, max_temperature, 2021001).value, 14.5f, 1e-4);
}

// The entry hands its words to the run and its streams to what the run says;
// the help goes to the output.
TEST(Falvenor_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsStreams) {
  test_support::expect_entry_cases(Falvenor::run_2014, {
                                                           {{"--help"}, 0, "usage: Falvenor <response file>", true},
                                                           {{"bogus"}, 1, "error: cannot read the response file bogus"},
                                                       });
}

}  // namespace
