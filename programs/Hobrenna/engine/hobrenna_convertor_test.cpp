/*
 * Checks the importer by running it on exports written into the fixture's folder, then reading
 * back the database, the returned count and the texts on both streams. An import test usually
 * takes one path: make_export writes the export, import_response names it and the database, run
 * starts the program, stored fetches a day's value. Runs within one test share out.zeb, so a later
 * run meets the database of an earlier one. The tests after the fixture's call the date reader,
 * the preamble splitter and the program's entry directly.
 */
#include "programs/Hobrenna/engine/hobrenna_convertor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert/testdata/entry_cases.h"
#include "convert/testdata/import_fixture.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/daily_value.h"

namespace {

constexpr std::uint32_t Tmax = 0x02870001, Tmin = 0x03870001, precip = 0x05820001, ws = 0x01A20001, Srad = 0x01860201;

using Stored = zeb_test::Daily_value;

class Hobrenna_import : public zeb_test::Import_fixture {
protected:
  // Writes the export with Python's csv module.
  std::string make_export(const std::string &delimiter, const std::string &kind, const std::vector<std::string> &more,
                          const std::string &name = "export.csv") {
    // The kind decides what the further words mean: "rows" takes one JSON text whose first row is
    // the header line, "years" takes a first year and a number of years.
    std::vector<std::string> argv{"/usr/bin/python3", TESTDATA_DIR "/make_export.py", folder / name, delimiter, kind};
    argv.insert(argv.end(), more.begin(), more.end());
    const test_support::Program_output made = test_support::run_program(argv);
    // An ASSERT cannot stand in a function that returns a string, so after a failure the test runs
    // on with the path of an export that may not exist.
    EXPECT_EQ(made.status, 0) << "make_export.py could not run";
    return folder / name;
  }

  // Runs the program on a response file with the words; its result.
  int run(const std::string &response, std::vector<std::string> words = {}) {
    // The response file's path has to be the first word; the key=value words after it amend what
    // the file says.
    words.insert(words.begin(), folder.write("convert.rsp", response));
    return run_convertor<Hobrenna_Convertor>("Hobrenna", words);
  }

  std::string import_response(const std::string &export_file) {
    // The operation stands ahead of the two paths because OnlyTheExactOperationImportRunsTheImport
    // replaces the first "import" it finds, and a path may hold that word too.
    return "[convert]\noperation=import\ntarget_filename=" + export_file + "\nZEB_filename=" + (folder / "out.zeb") +
           "\n";
  }

  // The date is YYYYDDD, so 2010003 asks for 3 January 2010. A quality of 128 or more is how the
  // tests recognise a day without a usable value.
  Stored stored(std::uint32_t variable, double date) {
    return zeb_test::daily_value(folder / "out.zeb", variable, date);
  }
};

// Each data row brings its own cases: a full row; a row one field short with zeros and -60; a
// one-digit day with unreadable rain and no fields after TMX; a day that is no date; empty fields
// with a maximum of 120. The names end in blanks so that their removal can be seen.
const char *const sample_rows = R"([
  ["ID", "STATION_NUM", "DATE", "RAIN", "TMX", "TMN", "SRAD", "WND", "XX"],
  ["7", "Empangeni  ", "01-Jan-2010", "0.0021", "29.5", "18.2", "22.1", "2.5", "1"],
  ["7", "Empangeni  ", "02-Jan-2010", "0", "0", "-60", "21", "0"],
  ["7", "Empangeni  ", "3-Jan-2010", "abc", "55"],
  ["7", "Empangeni  ", "xx-Jan-2010", "0", "30", "17"],
  ["8", "Empangeni B  ", "04-Jan-2010", "", "120", "16", "", "3"]
])";

TEST_F(Hobrenna_import, StoresEachValueWithItsGradeUnderTheLineDate) {
  const std::string export_file = make_export("comma", "rows", {sample_rows});
  // Five rows go in and four count, since the row dated "xx-Jan-2010" is skipped.
  EXPECT_EQ(run(import_response(export_file)), 4);
  using Case = zeb_test::Expected_value;
  // The last number is the quality code expected beside the value. A doubtful value is kept as
  // read and only graded: 120 comes back as 120 with code 139. Rain of 0.0021 m is 2.1 mm.
  const std::vector<Case> cases{
      {"a measured maximum", Tmax, 2010001, 29.5f, 0},
      {"rain in metres becomes millimetres", precip, 2010001, 2.1f, 0},
      {"solar radiation", Srad, 2010001, 22.1f, 0},
      {"wind speed", ws, 2010001, 2.5f, 0},
      {"a freezing maximum is a value", Tmax, 2010002, 0.0f, 0},
      {"a calm day is missing", ws, 2010002, 0.0f, 130},
      {"-60 warns low", Tmin, 2010002, -60.0f, 132},
      {"55 warns high", Tmax, 2010003, 55.0f, 133},
      {"120 is an error high", Tmax, 2010004, 120.0f, 139},
  };
  for (const Case &c : cases) {
    const Stored s = stored(c.variable, c.date);
    EXPECT_NEAR(s.value, c.value, 1e-4) << c.what;
    EXPECT_EQ(s.quality, c.quality) << c.what;
  }
  // Nothing is stored for a missing or unreadable field: no stale value of
  // the line before, no 0.
  for (const auto &[variable, date] : std::vector<std::pair<std::uint32_t, double>>{
           {Tmin, 2010003}, {precip, 2010003}, {precip, 2010004}, {Srad, 2010004}, {Srad, 2010003}})
    EXPECT_GE(stored(variable, date).quality, 128) << std::hex << variable << " " << std::dec << date;
  // An unknown caption is reported and its column passed over; the other columns of the same line
  // are still stored.
  EXPECT_NE(errors.str().find("Ignoring element (not currently used by VD Suite applications: XX\n"),
            std::string::npos);
  EXPECT_NE(errors.str().find("column RAIN: \"abc\" is not a number"), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find("line 10 skipped: the DATE \"xx-Jan-2010\" is not a date"), std::string::npos)
      << errors.str();
  EXPECT_NE(out.str().find("Identifying columns/elements:\nID\nSTATION_NUM\nDATE\n"), std::string::npos);
  EXPECT_NE(out.str().find("Writing ZEB files:\n4 data lines imported"), std::string::npos) << out.str();

  // The station's place is not among the daily values, so the database is opened directly to reach
  // its geolocation record.
  ZEB::Database_file_indexed database((folder / "out.zeb").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  const ZEB::Geolocation_record *location = database.get_geolocation_record();
  // The test must stop here on null, as the next line dereferences the pointer.
  ASSERT_NE(location, nullptr);
  const Geolocation &g = location->get_geolocation();
  // 28 degrees 32 minutes 10 seconds south is -(28 + 0.53333 + 0.00278) = -28.53611; south is
  // negative, east positive.
  EXPECT_NEAR(g.latitude, -(28 + 32.0 / 60 + 10.0 / 3600), 1e-4);
  EXPECT_NEAR(g.longitude, 31.9, 1e-4);
  EXPECT_NEAR(g.elevation, 123.5, 1e-4);
  // The identifier and name of the last data line, trailing blanks removed.
  EXPECT_EQ(g.station_ID, "8");
  EXPECT_EQ(g.station_name, "Empangeni B");
}

TEST_F(Hobrenna_import, TabsSeparateTheFieldsWhenTheHeaderHasNoCommaAndABlankLineEndsTheData) {
  const std::string export_file = make_export(
      "tab", "rows",
      {R"([["ID", "X", "DATE", "TMX"], ["7", "a", "05-Jan-2010", "25.5"], ["7", "b", "06-Jan-2010", "26"], [],
           ["7", "c", "07-Jan-2010", "27"]])"});
  // The empty row ends the data after two lines, so 07-Jan-2010 is neither counted nor stored, as
  // the quality check below confirms.
  EXPECT_EQ(run(import_response(export_file)), 2);
  EXPECT_NEAR(stored(Tmax, 2010005).value, 25.5f, 1e-5);
  EXPECT_NEAR(stored(Tmax, 2010006).value, 26.0f, 1e-5);
  EXPECT_GE(stored(Tmax, 2010007).quality, 128);
  EXPECT_NE(errors.str().find("Ignoring element (not currently used by VD Suite applications: X\n"), std::string::npos);
}

// "tmx" differs from the known caption "TMX" in case alone and is still ignored, which leaves the
// line without a value to store.
TEST_F(Hobrenna_import, AHeaderIsMatchedExactly) {
  const std::string export_file =
      make_export("comma", "rows", {R"([["ID", "DATE", "tmx"], ["7", "05-Jan-2010", "25.5"]])"});
  // Nothing stored: the import fails.
  EXPECT_EQ(run(import_response(export_file)), -1);
  EXPECT_NE(errors.str().find("applications: tmx\n"), std::string::npos);
  EXPECT_NE(errors.str().find("nothing was imported from \"" + export_file + "\""), std::string::npos);
  // The run leaves no database behind, nor a working copy.
  std::set<std::string> left;
  // A directory is listed in no fixed order, so the names go into a set, which also makes an
  // unexpected extra file fail the comparison.
  for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"convert.rsp", "data_home", "export.csv"}));
}

TEST_F(Hobrenna_import, AnExportThatCannotBeOpenedFailsBeforeTheDatabaseIsMade) {
  EXPECT_EQ(run(import_response(folder / "missing.csv")), -1);
  EXPECT_NE(errors.str().find("Cannot open the export file \"" + (folder / "missing.csv") + "\""), std::string::npos)
      << errors.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "out.zeb"));
}

TEST_F(Hobrenna_import, ADatabaseThatCannotBeWrittenFailsAndNothingIsMade) {
  const std::string export_file = make_export("comma", "rows", {sample_rows});
  // The parent folder does not exist, and the importer is expected to report that rather than
  // create it.
  const std::string database = folder / "no such folder/out.zeb";
  EXPECT_EQ(run("[convert]\noperation=import\ntarget_filename=" + export_file + "\nZEB_filename=" + database + "\n"),
            -1);
  EXPECT_NE(errors.str().find("Cannot write the ZEB database \"" + database + "\""), std::string::npos) << errors.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "no such folder"));
}

TEST_F(Hobrenna_import, OnlyTheExactOperationImportRunsTheImport) {
  const std::string export_file = make_export("comma", "rows", {sample_rows});
  std::string response = import_response(export_file);
  response.replace(response.find("import"), 6, "Import");
  // Any other operation is refused before anything is read or written.
  EXPECT_EQ(run(response), -1);
  EXPECT_NE(errors.str().find("the operation \"Import\" is neither import nor export"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "out.zeb"));
  // An unreadable file gives an empty text here, which differs from the response and so fails the
  // check.
  EXPECT_EQ(test_support::read_file(folder / "convert.rsp").value_or(""), response);
  // The export is not implemented: it fails after the pause, and the
  // failed run leaves the response file as it was.
  response.replace(response.find("Import"), 6, "export");
  EXPECT_EQ(run(response), -1);
  EXPECT_NE(errors.str().find("Export for ZEB -> Hobrenna is not currently implemented."), std::string::npos);
  EXPECT_NE(out.str().find("Press [Return] key or click [X] close button.\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "out.zeb"));
  EXPECT_EQ(test_support::read_file(folder / "convert.rsp").value_or(""), response);
}

TEST_F(Hobrenna_import, CommandLineWordsAmendTheResponseBeforeTheRun) {
  const std::string export_file = make_export("comma", "rows", {sample_rows});
  // The file asks for an export and names no files. A count of 4 is reached only if the words
  // replace the operation and supply both names.
  EXPECT_EQ(run("[convert]\noperation=export\n",
                {"operation=import", "target_filename=" + export_file, "ZEB_filename=" + (folder / "out.zeb")}),
            4);
  EXPECT_TRUE(std::filesystem::exists(folder / "out.zeb"));
}

TEST_F(Hobrenna_import, ANewRunUpdatesTheDatabaseAndKeepsOtherYears) {
  // 2001 and 2002 are both common years, hence 365 lines each. Day 100 of 2001 is looked up after
  // the second run, so it shows that the import of 2002 left the earlier year in place.
  EXPECT_EQ(run(import_response(make_export("comma", "years", {"2001", "1"}))), 365);
  EXPECT_EQ(run(import_response(make_export("comma", "years", {"2002", "1"}))), 365);
  EXPECT_LT(stored(Tmax, 2001100).quality, 128);
  EXPECT_LT(stored(Tmax, 2002100).quality, 128);
}

// The shipped export (CR LF), with its lines ended LF, CR LF and CR CR LF (a
// file passed twice through a CR LF conversion): every form stores the same
// values of every column, the last one too, and says the same.
TEST_F(Hobrenna_import, EveryFormOfLineEndStoresTheSameValues) {
  const std::string sample =
      test_support::read_file(SUITE_SOURCE_DIR "/examples/import/hobrenna_export.csv").value_or("");
  // Without this stop a sample that cannot be read would go on as an empty text.
  ASSERT_FALSE(sample.empty());
  const std::uint32_t FAO = 0x05830004, RHmax = 0x02830001, RHmean = 0x01830001, RHmin = 0x03830001, Tmean = 0x01870001;
  // The sample covers 90 days from 2021001, that is January to March 2021: 31 + 28 + 31. The
  // function given last imports one form of the text and expects all 90 lines to count.
  expect_every_line_end_alike(
      sample, folder / "out.zeb", {FAO, precip, RHmax, RHmean, RHmin, Srad, Tmax, Tmean, Tmin, ws}, 2021001, 90,
      [&](const std::string &text) { EXPECT_EQ(run(import_response(folder.write("export.csv", text))), 90); });
  // The wind column (the last) has its days; its caption is known.
  EXPECT_LT(stored(ws, 2021001).quality, 128);
  EXPECT_LT(stored(ws, 2021090).quality, 128);
  EXPECT_EQ(errors.str().find("Ignoring element"), std::string::npos) << errors.str();
}

// The day of the year follows the leap years: 29 February 2000 is 31 + 29 = 60 and 31 December
// 2012 is 366, while 1900, divisible by 100 but not by 400, has no 29 February. A year of two
// digits is refused rather than completed.
TEST(read_export_date, ReadsDayMonthYearWithAnEnglishMonth) {
  EXPECT_EQ(read_export_date("05-Jan-2010"), 2010005);
  EXPECT_EQ(read_export_date("5-jan-2010"), 2010005);
  EXPECT_EQ(read_export_date("31-Dec-2012"), 2012366);
  EXPECT_EQ(read_export_date("29-Feb-2000"), 2000060);
  EXPECT_EQ(read_export_date("29-Feb-1900"), std::nullopt);
  EXPECT_EQ(read_export_date("00-Jan-2010"), std::nullopt);
  EXPECT_EQ(read_export_date("05-Foo-2010"), std::nullopt);
  EXPECT_EQ(read_export_date("05-Jan-10"), std::nullopt);
  EXPECT_EQ(read_export_date(""), std::nullopt);
}

// The usual form, read as it stands, gives what a date after a blank (read
// the general way) gives, for every day and many damaged ones.
TEST(read_export_date, TheUsualFormReadsAsTheGeneralWay) {
  // The lists mix good parts with damaged ones of the same or nearly the same length, and all are
  // combined: 16 days, 18 months, 11 years and 5 pairs of separators make 15840 texts.
  const char *const months[] = {"Jan", "feb", "MAR", "Apr", "May", "Jun", "Jul",  "Aug", "Sep",
                                "Oct", "Nov", "Dec", "Foo", "J-n", "Ja",  "Janu", "J n", "\xE4pr"};
  const char *const years[] = {"2010", "2000", "1900", "2012", "0000", "9999", "-200", "20 0", "201", "20100", "2o10"};
  const char *const days[] = {"0",  "1",  "5",  "9",  "00", "01", "09", "10",
                              "28", "29", "30", "31", "32", "99", "-1", "1a"};
  int usual = 0;
  for (const char *day : days)
    for (const char *month : months)
      for (const char *year : years)
        for (const char *separators : {"--", "//", "-/", "/-", "-x"}) {
          const std::string text = std::string(day) + separators[0] + month + separators[1] + year;
          EXPECT_EQ(read_export_date(text), read_export_date(" " + text)) << text;
          if (read_export_date(text)) ++usual;
        }
  // Two readers that refuse everything would agree as well, so real dates must be among the texts.
  // With hyphens alone, the twelve real months and the years 2010, 2000, 1900, 2012 and 9999
  // already give 567.
  EXPECT_GT(usual, 500);
}

TEST(Hobrenna_Convertor, SplitsPreambleLinesAtTheFirstColon) {
  std::string key = "k", value = "v";
  EXPECT_TRUE(Hobrenna_Convertor::split_key_value("Latitude: 28S: x", key, value));
  EXPECT_EQ(key, "Latitude");
  EXPECT_EQ(value, "28S: x");
  // The colon is the last character, so the value would start beyond the end of the line; it has
  // to come out empty.
  EXPECT_TRUE(Hobrenna_Convertor::split_key_value("End:", key, value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(Hobrenna_Convertor::split_key_value("no separator", key, value));
  // The key is still the one from the call before, because a line without a colon leaves both
  // strings alone.
  EXPECT_EQ(key, "End");
}

// The words are passed without the program's name, as main passes them.
TEST(Hobrenna_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Hobrenna", Hobrenna::run);
}

}  // namespace
