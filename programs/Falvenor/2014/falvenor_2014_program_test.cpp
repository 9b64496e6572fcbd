// The 2014 build as its users run it: hourly station rows imported into
// daily records through a response file, exported again to a text table.
#include <gtest/gtest.h>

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

// The entry hands its words to the run and its streams to what the run says;
// the help goes to the output.
TEST(Falvenor_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsStreams) {
  test_support::expect_entry_cases(Falvenor::run_2014, {
                                                           {{"--help"}, 0, "usage: Falvenor <response file>", true},
                                                           {{"bogus"}, 1, "error: cannot read the response file bogus"},
                                                       });
}

}  // namespace
