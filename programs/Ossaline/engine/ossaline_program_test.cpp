// The stream-gauge importer as its users run it, against a loopback stand-in
// for the water-data service: the query as Python's urllib reads it, the
// cache file of the day, and the values as Python's csv and xlrd read the
// written tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "VD_suite/web/import_engine_abstract.h"
#include "VD_suite/web/testdata/importer_test_support.h"
#include "orvex/command/testdata/entry_cases.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Ossaline/engine/nwis_import_engine.h"

namespace fs = std::filesystem;
using test_support::lines_of;
using test_support::outside_reader;

namespace {

const std::string answer = SUITE_SOURCE_DIR "/programs/Ossaline/engine/testdata/two_sites.rdb";

// Date, discharge as the service gives it (cubic feet per second), water
// temperature in degrees Fahrenheit (the service gives Celsius).
const char *const gauge_TDF =
    "[format]\ndescription=daily discharge\ncolumn:count=3\n"
    "[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
    "[column:1]\ncaption=date\nontology=timestamp\ndata_type=date\n"
    "[column:2]\ncaption=discharge\nontology=USGS/NWIS/00060_00003\nprecision=1\n"
    "[column:3]\ncaption=water\nontology=USGS/NWIS/00010_00003\nunits=\xB0"
    "F\nprecision=2\n";

class Ossaline_program : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(work);
    folder.write("work/gauge.TDF", gauge_TDF);
  }
  int run(const test_support::Service_double &service, const std::vector<std::string> &words) {
    return test_support::run_importer(service, OSSALINE_PROGRAM, words, work, folder / "errors.txt", errors);
  }
  std::vector<std::string> cache_files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(work))
      if (entry.path().extension() == ".rdb") names.push_back(entry.path().filename().string());
    return names;
  }
  static std::string cache_name() { return "_" + std::to_string(VD::today_date()) + ".rdb"; }

  test_support::Temporary_folder folder;
  const fs::path work = folder.path() / "work";
  const std::string log = folder / "requests.txt";
  std::string errors;
};

TEST_F(Ossaline_program, AsksForTheSitesAndWritesEachSiteThroughTheFormat) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0) << "the loopback service (/usr/bin/python3) did not start";
  ASSERT_EQ(run(service, {"--web", "-sites=01646500,02037500", "startDT=2020-01-01", "endDT=2020-01-31",
                          "parameterCd=00060,00010", "note=a&b c", "-url=http://water.example.net/nwis", "gauge.TDF"}),
            0)
      << errors;
  EXPECT_EQ(outside_reader("query", log),
            "path /nwis/dv\nformat=rdb\nsites=01646500,02037500\n"
            "startDT=2020-01-01\nendDT=2020-01-31\nparameterCd=00060,00010\n"
            "note=a&b c\n");
  EXPECT_EQ(cache_files(), std::vector<std::string>{cache_name()});
  // The end of reading looks for an optional points file.
  EXPECT_NE(errors.find("info: searching for optional Geocoordinates (points) file.\n"), std::string::npos) << errors;
  // 4.5 C = 40.1 F; "Ice" and the empty field store nothing (and their
  // date no row).
  EXPECT_EQ(lines_of(outside_reader("table", (work / "USGS_01646500.dat").string())),
            (std::vector<std::string>{"date|discharge|water", "2020-01-01|1000.0|40.10"}));
  EXPECT_EQ(lines_of(outside_reader("table", (work / "USGS_02037500.dat").string())),
            (std::vector<std::string>{"date|discharge|water", "2020-01-01|353.1|"}));
}

TEST_F(Ossaline_program, KeepsOneCacheFileADayAndWritesAnExcelWorkbook) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  const std::vector<std::string> words = {"--web", "-sites=01646500", "-url=http://water.example.net/nwis", "gauge.TDF",
                                          "target_filename=" + (work / "gauges.xls").string()};
  ASSERT_EQ(run(service, words), 0) << errors;
  ASSERT_EQ(run(service, words), 0) << errors;
  EXPECT_EQ(test_support::requested_paths(log).size(), 2u);  // every run downloads anew
  EXPECT_EQ(cache_files(), std::vector<std::string>{cache_name()});
  test_support::Workbook_dump book = test_support::xls_cells((work / "gauges.xls").string());
  EXPECT_EQ(book.sheets, "USGS_01646500;USGS_02037500;");
  EXPECT_EQ(book.cells["USGS_01646500!0,1"], "T discharge");
  EXPECT_EQ(book.cells["USGS_01646500!1,0"], "T 2020-01-01");
  ASSERT_EQ(book.cells["USGS_01646500!1,1"].substr(0, 2), "N ");
  EXPECT_NEAR(std::stod(book.cells["USGS_01646500!1,1"].substr(2)), 1000, 1e-6);
  ASSERT_EQ(book.cells["USGS_01646500!1,2"].substr(0, 2), "N ");
  EXPECT_NEAR(std::stod(book.cells["USGS_01646500!1,2"].substr(2)), 40.1, 1e-4);
  EXPECT_EQ(book.cells.count("USGS_01646500!2,1"), 0u);
  EXPECT_NEAR(std::stod(book.cells["USGS_02037500!1,1"].substr(2)), 353.1, 1e-4);
}

// Answers that are no table of the service fail with the table's fault, and
// none is kept as the cache of the day.
TEST_F(Ossaline_program, BadTablesFailWithTheirCause) {
  struct Case {
    std::string body;
    std::string message;
  };
  const std::string no_sites = folder.write("no_sites.rdb", "agency_cd\tdatetime\t1_00060_00003\n5s\t20d\t14n\n");
  // Answers that are no whole table: read before they become the day's cache.
  const std::string cut = folder.write("cut.rdb", "# data\nagency_cd\tsite_no\tdatetime\t1_00060_00003\n");
  const std::string binary = folder.write("binary.rdb", std::string("agency_cd\tsite_no\n5s\t15s\n\0\x01\n", 28));
  const std::string page = folder.write("page.rdb", "<html><body>busy</body></html>\n");
  for (const Case &c : {// A table of no data lines is no cache for later runs.
                        Case{no_sites, "The rdb table is missing the site_no column"},
                        Case{cut, "is cut short (the column header has no format line); it is not kept"},
                        Case{binary, "is binary"}, Case{page, "holds no data (no agency_cd column header line)"}}) {
    SCOPED_TRACE(c.body);
    for (const std::string &name : cache_files()) fs::remove(work / name);
    fs::remove(log);
    test_support::Service_double service(200, c.body, log);
    ASSERT_NE(service.port, 0);
    EXPECT_EQ(run(service, {"--web", "-sites=01646500", "-url=http://water.example.net/nwis", "gauge.TDF"}), 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_TRUE(cache_files().empty());
    if (c.body == no_sites) {
      EXPECT_NE(errors.find("error: no data lines were imported from " + (work / cache_name()).string()),
                std::string::npos)
          << errors;
    }
    for (const auto &entry : fs::directory_iterator(work))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// The program's parameter files know no comments: a "#" is part of the value.
TEST_F(Ossaline_program, AHashInTheFormatDescriptionIsPartOfTheValue) {
  fs::copy_file(answer, work / "saved.rdb");
  std::string format = gauge_TDF;
  const std::string caption = "caption=discharge\n";
  format.replace(format.find(caption), caption.size(), "caption=discharge # cfs\n");
  folder.write("work/gauge.TDF", format);
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  ASSERT_EQ(run(service, {"gauge.TDF"}), 0) << errors;
  EXPECT_EQ(lines_of(outside_reader("table", (work / "USGS_02037500.dat").string())).front(),
            "date|discharge # cfs|water");
}

TEST_F(Ossaline_program, ImportsTheLocalRdbFilesWithoutTheWeb) {
  fs::copy_file(answer, work / "saved.rdb");
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  ASSERT_EQ(run(service, {"gauge.TDF"}), 0) << errors;
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(lines_of(outside_reader("table", (work / "USGS_02037500.dat").string())),
            (std::vector<std::string>{"date|discharge|water", "2020-01-01|353.1|"}));
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Ossaline_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  test_support::expect_entry_cases(
      Ossaline::run, {
                         {{}, 0, "general options:"},
                         {{"-q", "missing.TDF"}, 1, "error: the format description missing.TDF cannot be read"},
                     });
}

}  // namespace
