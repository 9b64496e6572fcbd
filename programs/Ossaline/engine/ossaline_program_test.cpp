// The stream-gauge importer as its users run it, against a loopback stand-in
// for the water-data service: the query as Python's urllib reads it, the
// cache file of the day, and the values as Python's csv and xlrd read the
// written tables.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST_F(Ossaline_program, FailedAnswersAndBadTablesFailWithTheirCause) {
  struct Case {
    int status;
    std::string body;
    std::string message;
    bool cached;
  };
  const std::string no_sites = folder.write("no_sites.rdb", "agency_cd\tdatetime\t1_00060_00003\n5s\t20d\t14n\n");
  // Answers that are no whole table: read before they become the day's cache.
  const std::string cut = folder.write("cut.rdb", "# data\nagency_cd\tsite_no\tdatetime\t1_00060_00003\n");
  const std::string binary = folder.write("binary.rdb", std::string("agency_cd\tsite_no\n5s\t15s\n\0\x01\n", 28));
  const std::string page = folder.write("page.rdb", "<html><body>busy</body></html>\n");
  const std::string endless = folder.write("endless.rdb", "agency_cd\tsite_no\n" + std::string((1u << 20) + 1, 'x'));
  for (const Case &c : {Case{404, answer, "error: failed Internet request: http://water.example.net/nwis/dv/?", false},
                        Case{500, answer, "error: failed Internet request: http://water.example.net/nwis/dv/?", false},
                        Case{200, "-", "error: download empty (deleting): ", false},
                        // A table of no data lines is no cache for later runs.
                        Case{200, no_sites, "The rdb table is missing the site_no column", false},
                        Case{200, cut, "is cut short (the column header has no format line); it is not kept", false},
                        Case{200, binary, "is binary", false},
                        Case{200, page, "holds no data (no agency_cd column header line)", false},
                        Case{200, endless, "line 2 is longer than 1048576 bytes", false}}) {
    SCOPED_TRACE(c.status);
    for (const std::string &name : cache_files()) fs::remove(work / name);
    fs::remove(log);
    test_support::Service_double service(c.status, c.body, log);
    ASSERT_NE(service.port, 0);
    EXPECT_EQ(run(service, {"--web", "-sites=01646500", "-url=http://water.example.net/nwis", "gauge.TDF"}), 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    // A failed request says why.
    if (c.status >= 400) {
      EXPECT_NE(errors.find(": HTTP status " + std::to_string(c.status) + "\n"), std::string::npos) << errors;
    }
    EXPECT_EQ(cache_files().size(), c.cached ? 1u : 0u);
    if (c.body == no_sites) {
      EXPECT_NE(errors.find("error: no data lines were imported from " + (work / cache_name()).string()),
                std::string::npos)
          << errors;
    }
    for (const auto &entry : fs::directory_iterator(work))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// A description that declares no column, or a named response file that cannot
// be read, fails the run before anything is asked or written.
TEST_F(Ossaline_program, AnUnusableDescriptionOrResponseFileIsNamedBeforeAnythingIsAsked) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  folder.write("work/empty.TDF", "");
  folder.write("work/cut.TDF", "[format]\ndescription=cut\n");
  ASSERT_EQ(::mkfifo((work / "fifo.rsp").c_str(), 0600), 0);
  const struct {
    std::string word, message;
  } cases[] = {
      {"empty.TDF", "empty.TDF is empty"},
      {"cut.TDF", "cut.TDF declares no column"},
      {"--response=fifo.rsp", "response file is not a regular file: fifo.rsp"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<std::string> words{"--web", "-sites=01646500", "-url=http://water.example.net/nwis", c.word};
    if (c.word.starts_with("--")) words.push_back("gauge.TDF");
    EXPECT_EQ(run(service, words), 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(cache_files().empty());
  }
}

TEST_F(Ossaline_program, RefusesSiteCodesThatAreNotPlain) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  EXPECT_EQ(run(service, {"--web", "-sites=01646500,0164&x=1", "-url=http://water.example.net/nwis"}), 1);
  EXPECT_NE(errors.find("\"0164&x=1\" is not plain"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(log));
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

}  // namespace

namespace {

TEST_F(Ossaline_program, OptionWordsOfTheFrameworkReachIt) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  EXPECT_EQ(run(service, {"--web", "--dry-run", "-sites=01646500", "-url=http://water.example.net/nwis", "gauge.TDF"}),
            1);
  EXPECT_NE(errors.find("create: " + (work / cache_name()).string() + " # download disabled for trial mode"),
            std::string::npos)
      << errors;
  EXPECT_FALSE(fs::exists(log));
  EXPECT_TRUE(cache_files().empty());
}

}  // namespace

namespace {

TEST_F(Ossaline_program, AWorkbookThatCannotBeWrittenFailsTheRun) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  const std::string target = (work / "missing" / "gauges.xls").string();
  EXPECT_EQ(run(service, {"--web", "-sites=01646500", "-url=http://water.example.net/nwis", "gauge.TDF",
                          "target_filename=" + target}),
            1);
  EXPECT_NE(errors.find(target), std::string::npos) << errors;
}

}  // namespace

namespace {

TEST_F(Ossaline_program, WithoutAFormatDescriptionTheDownloadIsKeptAndLocalFilesAreRefused) {
  fs::remove(work / "gauge.TDF");
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  ASSERT_EQ(run(service, {"--web", "-sites=01646500", "-url=http://water.example.net/nwis"}), 0) << errors;
  EXPECT_EQ(cache_files(), std::vector<std::string>{cache_name()});
  EXPECT_EQ(run(service, {"-url=http://water.example.net/nwis"}), 1);
  EXPECT_NE(errors.find(cache_name() + ": no tabular format description"), std::string::npos) << errors;
}

}  // namespace

namespace {

// The request routine takes a host only by its top-level domain: any other
// address is refused by name before anything is asked or written.
TEST_F(Ossaline_program, RefusesServiceAddressesWithoutAKnownHost) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  const std::string port = std::to_string(service.port);
  for (const std::string &url : {"http://127.0.0.1:" + port + "/nwis", "http://localhost:" + port + "/nwis",
                                 std::string("http://intranet/nwis"), "http://[::1]:" + port + "/nwis"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(run(service, {"--web", "-sites=01646500", "-url=" + url, "gauge.TDF"}), 1);
    EXPECT_NE(errors.find("error: the service address " + url + " names no host"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(cache_files().empty());
    EXPECT_FALSE(fs::exists(work / "USGS_01646500.dat"));
  }
}

}  // namespace

namespace {

// An option word the program does not take is reported, and nothing is asked
// or written; the workbook format arguments are taken.
TEST_F(Ossaline_program, ReportsOptionsItDoesNotTakeAndHonoursTheWorkbookFormat) {
  test_support::Service_double service(200, answer, log);
  ASSERT_NE(service.port, 0);
  for (const std::string &word : {std::string("--target_filename=out.xls"), std::string("--bogus=1")}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(run(service, {"--web", "-sites=01646500", "-url=http://water.example.net/nwis", "gauge.TDF", word}), 1);
    EXPECT_NE(errors.find("error: the option \"" + word.substr(0, word.find('=')) + "\" is not one this program takes"),
              std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(cache_files().empty());
    EXPECT_FALSE(fs::exists(work / "USGS_01646500.dat"));
  }
  ASSERT_EQ(run(service, {"--web", "-sites=01646500", "-url=http://water.example.net/nwis", "gauge.TDF",
                          "target_filename=out.xls", "--target_filetype=Excel", "--target_interface=BIFF5"}),
            0)
      << errors;
  const test_support::Program_output head =
      test_support::run_program({"/usr/bin/python3", "-c", "import sys; print(open(sys.argv[1], 'rb').read(6).hex())",
                                 (work / "out.xls").string()});
  EXPECT_EQ(head.output, "090808000005\n");  // a BIFF5 stream
  EXPECT_EQ(test_support::xls_cells((work / "out.xls").string()).sheets, "USGS_01646500;USGS_02037500;");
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
