// The importer as its users run it, against a loopback stand-in for the
// agency's service: the queries as Python's urllib reads them, the cache
// file of the day, and the converted values as Python's csv and xlrd read
// the written tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "VD_suite/web/import_engine_abstract.h"
#include "VD_suite/web/testdata/importer_test_support.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/command/testdata/entry_cases.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Quimbert/engine/usbr_met_engine.h"

namespace fs = std::filesystem;
using test_support::lines_of;
using test_support::outside_reader;

namespace {

// The path ends in a slash because file names are appended to it as plain strings.
const std::string fixtures = SUITE_SOURCE_DIR "/programs/Quimbert/engine/testdata/";

// Date, Tmax and Tmin in degrees Celsius, rain in mm, solar radiation in
// MJ/m2, wind in m/s, humidity in percent ("\xB0" is the degree sign).
const char *const daily_TDF =
    "[format]\ndescription=agency daily\ncolumn:count=7\n"
    "[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
    "[column:1]\ncaption=date\nontology=timestamp\ndata_type=date\n"
    "[column:2]\ncaption=Tmax\nontology=USBR/met/MX\nunits=\xB0"
    "C\nprecision=2\n"
    "[column:3]\ncaption=Tmin\nontology=USBR/met/MN\nunits=\xB0"
    "C\nprecision=2\n"
    "[column:4]\ncaption=rain\nontology=USBR/met/PP\nunits=mm\nprecision=2\n"
    "[column:5]\ncaption=solar\nontology=USBR/met/SR\nunits=MJ/m\xB2\nprecision=3\n"
    "[column:6]\ncaption=wind\nontology=USBR/met/UA\nunits=m/sec\nprecision=3\n"
    "[column:7]\ncaption=RH\nontology=USBR/met/TA\nunits=%\nprecision=1\n";

// A new fixture object serves each test, so the temporary folder, the request log and the messages
// start afresh. The loopback service gets the path of `log`, and outside_reader("query", log)
// turns what was recorded there into readable lines for comparison.
class Quimbert_program : public ::testing::Test {
protected:
  // The template goes into the same folder that run() hands to the importer, which lets the tests
  // name it simply as daily.TDF.
  void SetUp() override {
    fs::create_directories(work);
    folder.write("work/daily.TDF", daily_TDF);
  }
  // The result is the importer's exit status. `errors` is passed along for its messages, so a test
  // must look at it before the next run.
  int run(const test_support::Service_double &service, const std::vector<std::string> &words) {
    return test_support::run_importer(service, QUIMBERT_PROGRAM, words, work, folder / "errors.txt", errors);
  }
  // Only files directly in the work folder count. A directory iterator promises no order, so
  // compare the number of names or look for one name, not their sequence.
  std::vector<std::string> cache_files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(work))
      if (entry.path().extension() == ".USBR_met") names.push_back(entry.path().filename().string());
    return names;
  }
  // The day is taken when this is called, not when the importer ran.
  static std::string cache_name(const std::string &station) {
    return station + "_" + std::to_string(VD::today_date()) + ".USBR_met";
  }

  // `folder` must stay declared before `work` and `log`: members are initialised in the order of
  // declaration, and both take their paths from it.
  test_support::Temporary_folder folder;
  const fs::path work = folder.path() / "work";
  const std::string log = folder / "requests.txt";
  std::string errors;
};

// The service gives both stations the same answer, which works because the emitter takes only the
// code after the last blank of a column heading and does not compare the station before it. The
// full table is therefore checked for AAAA alone.
TEST_F(Quimbert_program, QueriesEachStationAndWritesConvertedValuesIntoItsSheet) {
  test_support::Service_double service(200, fixtures + "two_days.txt", log);
  ASSERT_NE(service.port, 0) << "the loopback service (/usr/bin/python3) did not start";
  ASSERT_EQ(run(service, {"--web", "stations=AAAA,BB-2", "startDT=2020-01-01", "endDT=2020-01-31", "pcodes=MX,M N",
                          "-url=http://agency.example.net/pn-bin", "daily.TDF"}),
            0)
      << errors;
  // The first year, month and day are startDT, the second endDT. "M N" must come back with its
  // blank, which shows that the blank survives its way through the address.
  const std::string common = "year=2020\nmonth=1\nday=1\nyear=2020\nmonth=1\nday=31\npcode=MX\npcode=M N\n";
  EXPECT_EQ(outside_reader("query", log), "path /pn-bin/daily.pl\n" + common + "station=AAAA\n" +
                                              "path /pn-bin/daily.pl\n" + common + "station=BB-2\n");
  // Each station has a cache file of its own, hence two for AAAA and BB-2.
  EXPECT_EQ(cache_files().size(), 2u);
  EXPECT_TRUE(fs::exists(work / cache_name("AAAA")));
  // 50 F = 10 C, 32 F = 0 C, 0.1 in = 2.54 mm, 100 Ly = 4.184 MJ/m2,
  // 10 mph = 4.470 m/s; "M" and "NO DATA" store nothing.
  EXPECT_EQ(
      lines_of(outside_reader("table", (work / "AAAA.dat").string())),
      (std::vector<std::string>{"date|Tmax|Tmin|rain|solar|wind|RH", "2020-01-01|10.00|0.00|2.54|4.184|4.470|80.0",
                                "2020-01-02|15.00||25.40|8.368|0.000|"}));
  EXPECT_TRUE(fs::exists(work / "BB-2.dat"));
}

// The stations, the period and the codes given in a response file make the
// query the same words make on the command line.
TEST_F(Quimbert_program, AResponseFileGivesTheQueryItsWordsGiveOnTheCommandLine) {
  test_support::Service_double service(200, fixtures + "two_days.txt", log);
  ASSERT_NE(service.port, 0) << "the loopback service (/usr/bin/python3) did not start";
  // Each word has its own line here, so "M N" needs no quotes to keep its blank.
  const std::string response = folder.write("work/query.rsp",
                                            "stations=AAAA,BB-2\nstartDT=2020-01-01\nendDT=2020-01-31\npcodes=MX,M N\n"
                                            "-url=http://agency.example.net/pn-bin\n");
  ASSERT_EQ(run(service, {"--web", "--response=" + response, "daily.TDF"}), 0) << errors;
  const std::string common = "year=2020\nmonth=1\nday=1\nyear=2020\nmonth=1\nday=31\npcode=MX\npcode=M N\n";
  EXPECT_EQ(outside_reader("query", log), "path /pn-bin/daily.pl\n" + common + "station=AAAA\n" +
                                              "path /pn-bin/daily.pl\n" + common + "station=BB-2\n");
}

// With neither startDT nor endDT given, the period begins and ends today, which is why `day`
// stands twice in the expected query.
TEST_F(Quimbert_program, WithoutCodesAsksForTheImportedOnesOfToday) {
  test_support::Service_double service(200, fixtures + "two_days.txt", log);
  ASSERT_NE(service.port, 0);
  ASSERT_EQ(run(service, {"--web", "station=AAAA", "-url=http://agency.example.net/pn-bin", "daily.TDF"}), 0) << errors;
  const ORVEX::Date_clad_32 today(VD::today_date());
  const std::string day = "year=" + std::to_string(today.get_year()) + "\nmonth=" + std::to_string(today.get_month()) +
                          "\nday=" + std::to_string(today.get_DOM()) + "\n";
  // The codes are written out and compared in order, so a change to the set that is asked for by
  // default must be repeated here.
  std::string codes;
  for (const char *code :
       {"ET", "ETRS", "ETOS", "MM", "MN", "MX", "PE", "PP", "RHN", "SP", "SR", "SY", "TA", "UA", "UD", "YM"})
    codes += std::string("pcode=") + code + "\n";
  EXPECT_EQ(outside_reader("query", log), "path /pn-bin/daily.pl\n" + day + day + codes + "station=AAAA\n");
}

TEST_F(Quimbert_program, ACutOrUnreadableAnswerIsNamedAndNotKept) {
  const std::string whole = test_support::read_file(fixtures + "two_days.txt").value_or("");
  // Without this check a fixture lacking "END DATA" would spoil the first case unnoticed: find()
  // would give npos, and substr() would then return the whole text instead of a cut one.
  ASSERT_NE(whole.find("END DATA"), std::string::npos);
  struct Case {
    std::string name, body, message;
  };
  // The binary body is built with an explicit length because a plain C string would end at its
  // zero byte.
  const Case cases[] = {
      {"cut", whole.substr(0, whole.find("END DATA")), "is cut short"},
      {"binary", std::string("BEGIN DATA\n\0\x01\x02\nEND DATA\n", 21), "is binary"},
      {"no data", "<html><body>busy</body></html>\n", "holds no data"},
  };
  // The cases share one work folder, so a cache or sheet left by one would also show in those
  // after it. Each case starts its own service, as the answer file is fixed when the service is
  // made.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answer = folder.write("answer.txt", c.body);
    test_support::Service_double service(200, answer, log);
    ASSERT_NE(service.port, 0);
    const std::vector<std::string> words = {"--web", "station=AAAA", "-url=http://agency.example.net/pn-bin",
                                            "daily.TDF"};
    EXPECT_EQ(run(service, words), 1);
    // The message has to carry the address that was asked, up to the start of its query.
    EXPECT_NE(errors.find("http://agency.example.net/pn-bin/daily.pl?"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_TRUE(cache_files().empty());
    EXPECT_FALSE(fs::exists(work / "AAAA.dat"));
  }
}

TEST_F(Quimbert_program, RefusesStationCodesThatAreNotPlain) {
  test_support::Service_double service(200, fixtures + "two_days.txt", log);
  ASSERT_NE(service.port, 0);
  for (const std::string word : {"stations=AAAA,../up", "station=a/b"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(run(service, {"--web", word, "-url=http://agency.example.net/pn-bin", "daily.TDF"}), 1);
    EXPECT_NE(errors.find("is not plain"), std::string::npos) << errors;
  }
  // No log means no request. The first word lists the plain code AAAA before the bad one, so the
  // whole list has to be checked before the first station is queried.
  EXPECT_FALSE(fs::exists(log));
  EXPECT_TRUE(cache_files().empty());
}

TEST_F(Quimbert_program, WritesAnExcelWorkbookOfOneSheetPerStation) {
  test_support::Service_double service(200, fixtures + "two_days.txt", log);
  ASSERT_NE(service.port, 0);
  ASSERT_EQ(run(service, {"--web", "stations=AAAA", "-url=http://agency.example.net/pn-bin", "daily.TDF",
                          "target_filename=" + (work / "daily.xls").string()}),
            0)
      << errors;
  // Cells are keyed by sheet, row and column, both counted from 0, and their text starts with "T "
  // for text or "N " for a number. "AAAA!1,3" is thus the rain of the first day.
  test_support::Workbook_dump book = test_support::xls_cells((work / "daily.xls").string());
  EXPECT_EQ(book.sheets, "AAAA;");
  EXPECT_EQ(book.cells["AAAA!0,0"], "T date");
  EXPECT_EQ(book.cells["AAAA!1,0"], "T 2020-01-01");
  EXPECT_EQ(book.cells["AAAA!2,0"], "T 2020-01-02");
  // The workbook must hold the value unrounded: 10 mph is 4.4704 m/s here, while the text table
  // shows 4.470 for the template's precision of 3. A rounded cell would be off by 0.0004, more
  // than the tolerance of 0.00001.
  const struct {
    const char *cell;
    double value;
  } numbers[] = {{"AAAA!1,1", 10}, {"AAAA!1,2", 0},  {"AAAA!1,3", 2.54}, {"AAAA!1,4", 4.184}, {"AAAA!1,5", 4.4704},
                 {"AAAA!1,6", 80}, {"AAAA!2,1", 15}, {"AAAA!2,3", 25.4}, {"AAAA!2,4", 8.368}, {"AAAA!2,5", 0}};
  for (const auto &number : numbers) {
    SCOPED_TRACE(number.cell);
    // This has to stop the test before std::stod, which throws on a missing cell's empty text.
    ASSERT_EQ(book.cells[number.cell].substr(0, 2), "N ");
    EXPECT_NEAR(std::stod(book.cells[number.cell].substr(2)), number.value, 1e-5);
  }
  // count() is used because operator[] would create the cell it looks for. The two cells are Tmin
  // and RH of the second day, which have no value.
  EXPECT_EQ(book.cells.count("AAAA!2,2"), 0u);
  EXPECT_EQ(book.cells.count("AAAA!2,6"), 0u);
}

// An answer without a data section imports nothing: said by name, no sheet
// written or replaced, and no cache kept for later runs.
TEST_F(Quimbert_program, AnAnswerWithoutDataLeavesNoSheetAndNoCache) {
  const std::string body = folder.write("nodata.txt", "<html>Station not found</html>\n");
  test_support::Service_double service(200, body, log);
  ASSERT_NE(service.port, 0);
  // A sheet from an earlier import, which must survive the refused answer unchanged.
  folder.write("work/NOBEGIN.dat", "old\n");
  // The second run shows whether the first left something behind: a kept cache could answer it
  // without a request, and the log would then hold one path instead of two.
  for (int run_number = 0; run_number < 2; ++run_number) {
    SCOPED_TRACE(run_number);
    EXPECT_EQ(
        run(service, {"--web", "stations=NOBEGIN", "pcodes=MX", "-url=http://agency.example.net/pn-bin", "daily.TDF"}),
        1);
    // The answer is refused as it arrives, before anything is imported from it.
    EXPECT_NE(errors.find("holds no data (no BEGIN DATA line); it is not kept"), std::string::npos) << errors;
    EXPECT_TRUE(cache_files().empty());
    EXPECT_EQ(test_support::read_file((work / "NOBEGIN.dat").string()).value_or(""), "old\n");
  }
  // Each run asked anew.
  EXPECT_EQ(test_support::requested_paths(log).size(), 2u);
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Quimbert_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  // The cases give the words, the exit status and a piece of the expected message. All three end
  // before a station is queried, so no loopback service is needed.
  test_support::expect_entry_cases(Quimbert::run,
                                   {
                                       {{}, 1, "general options:"},
                                       {{"-q"}, 1, "error: no station given (station=, stations= or -stations=)"},
                                       {{"-q", "station=../x"}, 1, "error: the station code \"../x\" is not plain"},
                                   });
}

}  // namespace
