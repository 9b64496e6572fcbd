/*
 * Runs the convertor on small network exports inside a temporary folder, then reads back what it
 * left there: daily values, import log, station record and messages. The fixture's run() builds
 * the export and the response file and returns the convertor's result; stored() then reads one day
 * of one variable from the database. The two meet through file names below the shared folder, so
 * an import has to come before the values it is checked by. Header recognition and identifier
 * matching are tested by direct calls that need no files.
 */
#include "programs/Mossvarrow/engine/mossvarrow_convertor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/testdata/entry_cases.h"
#include "convert/testdata/import_fixture.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/string/ascii.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/daily_value.h"

namespace {

// Keys for looking up values in the written databases; Tavg also serves to check which layout a
// header is matched to.
constexpr std::uint32_t Tmax = 0x02870001, Tavg = 0x01870001, precip = 0x05820001, ws = 0x01A20001, Srad = 0x01860201;

using Stored = zeb_test::Daily_value;

class Mossvarrow_import : public zeb_test::Import_fixture {
protected:
  // Takes the export's lines as a JSON array of rows, the first normally the header, and hands
  // them to the script as one argument. The result is the convertor's own; the tests expect it to
  // equal the number of data lines that follow a header, so 3 for three days.
  int run(const std::string &export_name, const std::string &rows, const std::string &more_lines = "") {
    folder.make_folder("ZEB/convert/stations");
    const std::string export_file = folder / export_name;
    const test_support::Program_output made =
        test_support::run_program({"/usr/bin/python3", TESTDATA_DIR "/make_network_files.py",
                                   folder / "ZEB/convert/stations/Mossvarrow.csv", export_file, rows});
    // EXPECT and not ASSERT: an ASSERT returns without a value and does not compile in a function
    // that returns int.
    EXPECT_EQ(made.status, 0) << "make_network_files.py could not run";
    // more_lines lands at the end of the [convert] section, so each line added there must be a
    // complete key=value with its own line end.
    const std::string response =
        folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + export_file + "\n" + more_lines);
    return run_convertor<Mossvarrow_format_convertor>("Mossvarrow", {response}, folder / "ZEB");
  }

  // The date is the year times 1000 plus the day of the year: 2010005 is 5 January 2010.
  Stored stored(const std::string &database_name, std::uint32_t variable, double date) {
    return zeb_test::daily_value(folder / database_name, variable, date);
  }
};

// Three days cover three situations: 5 January is plain, 6 January has missing markers and another
// date form, and 7 January has values out of range, an empty field, an unreadable one and a row
// one cell short.
TEST_F(Mossvarrow_import, MetricColumnsAreStoredInTheirUnitsAndMissingMarkersLogged) {
  const std::string rows = R"j([
    ["Station Num", "Date", "Max Air Temp (C)", "Avg Air Temp (C)", "Total Precip (mm)", "Avg Wind Speed (m/s)",
     "Total Solar Rad (MJ/m2)", "Avg Leaf Wet"],
    ["7", "2010-01-05", "25.5", "20", "3.5", "2.5", "5.25", "1"],
    ["7", "01/06/2010", "99999", "MISSING", "0", "0", "6", "1"],
    ["7", "2010-01-07", "55", "21", "", "abc", "20"]
  ])j";
  EXPECT_EQ(run("station007.csv", rows), 3);
  const std::string db = "station007.ZEB";
  using Case = zeb_test::Expected_value;
  // Values out of range are kept and only marked: 55 stays 55 with quality 133, and 20 stays 20
  // with 139. A missing value is stored as 99999 with quality 130, whether the export wrote 99999
  // or the word MISSING.
  for (const Case &c :
       std::vector<Case>{{"a maximum", Tmax, 2010005, 25.5f, 0},
                         {"an average", Tavg, 2010005, 20.0f, 0},
                         {"precipitation in mm", precip, 2010005, 3.5f, 0},
                         {"wind in m/s", ws, 2010005, 2.5f, 0},
                         {"solar radiation", Srad, 2010005, 5.25f, 0},
                         {"a month/day/year date is the same calendar", Srad, 2010006, 6.0f, 0},
                         {"solar radiation above 0.85 of the extraterrestrial", Srad, 2010007, 20.0f, 139},
                         {"99999 is missing", Tmax, 2010006, 99999.0f, 130},
                         {"a text MISSING is missing", Tavg, 2010006, 99999.0f, 130},
                         {"no wind is a value in this build", ws, 2010006, 0.0f, 0},
                         {"55 warns high", Tmax, 2010007, 55.0f, 133}}) {
    const Stored s = stored(db, c.variable, c.date);
    EXPECT_NEAR(s.value, c.value, 1e-3) << c.what;
    // Qualities are codes, so they are compared exactly, while values get a tolerance for the
    // float storage.
    EXPECT_EQ(s.quality, c.quality) << c.what;
  }
  // These two checks ask only for a code of 128 or more, not for a particular one.
  EXPECT_GE(stored(db, precip, 2010007).quality, 128);  // empty field
  EXPECT_GE(stored(db, ws, 2010007).quality, 128);      // unreadable field
  const std::string log = test_support::read_file(folder / "station007.ZEB_import_log").value_or("");
  // The whole log is compared, so it also proves what is absent: no line for 5 January, and no
  // word on the empty precipitation or the unreadable wind of 7 January. Dates keep the export's
  // spelling, and the findings of one day share a line.
  EXPECT_EQ(log, (folder / "station007.csv") +
                     "\n01/06/2010,max. air temperature missing indicator found:99999,avg. air temperature missing "
                     "indicator found:MISSING\n2010-01-07,max. air temperature warning: out of range (high) "
                     "(55.00000 ),solar radiation error: out of range (high) (20.00000 )\n");
  // The station "7" of the catalogue through the last three characters "007".
  ZEB::Database_file_indexed database((folder / db).c_str(), ORVEX::binary_mode_read, false);
  // ASSERT ends the test here; the geolocation record is dereferenced below and must not be null.
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  const Geolocation &g = database.get_geolocation_record()->get_geolocation();
  EXPECT_EQ(g.station_name, "Seven Oaks");
  EXPECT_NEAR(g.longitude, -98.25, 1e-4);
  EXPECT_NEAR(g.elevation, 304.8, 1e-2);
  EXPECT_EQ(g.comment, "north field");
}

// The import log is made anew beside its place: a link planted at its name
// is replaced, never written through.
TEST_F(Mossvarrow_import, TheImportLogIsNeverWrittenThroughALinkAtItsName) {
  const std::string victim = folder.write("victim.txt", "the user's own\n");
  // The link occupies the exact name the log will take, the database name followed by _import_log.
  std::filesystem::create_symlink(victim, folder / "station007.ZEB_import_log");
  const std::string rows = R"j([
    ["Station Num", "Date", "Max Air Temp (C)"],
    ["7", "2010-01-05", "99999"]
  ])j";
  EXPECT_EQ(run("station007.csv", rows), 1);
  // The three checks need one another. An untouched victim would also result if no log were
  // written, and reading the log follows links, so the name must be shown to be no link and to
  // hold the new text.
  EXPECT_EQ(test_support::read_file(victim).value_or(""), "the user's own\n");
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "station007.ZEB_import_log"));
  EXPECT_NE(test_support::read_file(folder / "station007.ZEB_import_log").value_or("").find("99999"),
            std::string::npos);
}

// Both rows are the same but for the day, so the differing qualities can come only from the rule
// for the station's period. Day 172 of the leap year 2004 is 20 June and day 173 is 21 June, the
// date the log names.
TEST_F(Mossvarrow_import, EnglishUnitsAreConvertedAndStationRulesMarkBadPeriods) {
  const std::string rows = R"j([
    ["UNIT_ID", "Year", "DOY", "TmaxF", "Rain_in", "WindAvg_mph", "Rs_Langley"],
    ["310112", "2004", "172", "50", "1", "10", "20"],
    ["310112", "2004", "173", "50", "1", "10", "20"]
  ])j";
  EXPECT_EQ(run("310112.csv", rows), 2);
  // 50 F is 10 C, 1 inch is 25.4 mm and 10 mph is 4.4704 m/s.
  EXPECT_NEAR(stored("310112.ZEB", Tmax, 2004172).value, 10.0f, 1e-4);
  EXPECT_NEAR(stored("310112.ZEB", precip, 2004172).value, 25.4f, 1e-3);
  EXPECT_NEAR(stored("310112.ZEB", ws, 2004172).value, 4.4704f, 1e-3);
  EXPECT_EQ(stored("310112.ZEB", Tmax, 2004172).quality, 0);
  EXPECT_EQ(stored("310112.ZEB", Tmax, 2004173).quality, 128);
  EXPECT_EQ(stored("310112.ZEB", Srad, 2004173).quality, 128);
  const std::string log = test_support::read_file(folder / "310112.ZEB_import_log").value_or("");
  EXPECT_NE(log.find("2004-06-21,All elements specifically deemed invalid"), std::string::npos) << log;
}

// Two exports give two databases, and the table below names the one each case reads. The units
// code is checked beside the value, since a converted number with the wrong code would be misread
// later.
TEST_F(Mossvarrow_import, ColumnsAreStoredConvertedToTheLayoutsUnits) {
  constexpr std::uint32_t wind_direction = 0x01A20002;
  EXPECT_EQ(run("074.csv", R"j([["UNIT_ID", "Date", "Avg Wind Dir", "Avg Wind Speed (m/s)", "Total Precip (mm)"],
                                ["74", "2021-01-01", "350", "4", "1.0"]])j"),
            1);
  EXPECT_EQ(run("310112.csv", R"j([["UNIT_ID", "Year", "DOY", "TmaxF", "Rain_in", "WindAvg_mph", "Rs_Langley"],
                                   ["310112", "2004", "172", "80", "0", "5", "500"]])j"),
            1);
  const struct {
    const char *what, *database;
    std::uint32_t variable;
    double date;
    float value;
    // 500 langleys at 0.04184 MJ/m2 each make 20.92, and 80 F is (80 - 32) / 1.8 = 26.6667 C.
    std::uint32_t units;
  } cases[] = {{"wind direction in degrees from north", "074.ZEB", wind_direction, 2021001, 350.0f, 0x4006},
               {"500 langleys", "310112.ZEB", Srad, 2004172, 500 * 0.04184f, 0x28804C06},
               {"80 F", "310112.ZEB", Tmax, 2004172, 26.6667f, 0x0100}};
  for (const auto &c : cases) {
    const Stored s = stored(c.database, c.variable, c.date);
    EXPECT_NEAR(s.value, c.value, 1e-3) << c.what;
    EXPECT_LT(s.quality, 128) << c.what;
    EXPECT_EQ(s.units, c.units) << c.what;
  }
}

// The database the response file names takes the station, under its name
// and letter case; a name that ends in a separator names the folder, where
// the database is named after the source; without a name it goes beside the
// source. The run names the database it wrote; nothing else is written.
TEST_F(Mossvarrow_import, WritesIntoTheDatabaseTheResponseFileNames) {
  const std::string rows = R"j([["Station Num", "Date", "Max Air Temp (C)", "Total Precip (mm)"],
    ["7", "2010-01-05", "25.5", "3.5"]])j";
  const struct {
    const char *what;
    std::string named;     // ZEB_filename; empty: none
    std::string database;  // the file written, below the folder
  } cases[] = {
      {"a file name", "out/station.zeb", "out/station.zeb"},
      {"a file name in other letter case", "out/Station.ZeB", "out/Station.ZeB"},
      {"a folder", "out/", "out/station007.ZEB"},
      {"no name", "", "station007.ZEB"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Both possible output places are cleared first; a database left by the case before would
    // otherwise appear in the list of written files.
    std::filesystem::remove_all(folder / "out");
    std::filesystem::remove(folder / "station007.ZEB");
    folder.make_folder("out");
    // With no name the response file has no ZEB_filename line at all, rather than one with an
    // empty value.
    EXPECT_EQ(run("station007.csv", rows, c.named.empty() ? "" : "ZEB_filename=" + (folder / c.named) + "\n"), 1);
    EXPECT_NEAR(stored(c.database, Tmax, 2010005).value, 25.5f, 1e-4);
    // Gathers all databases below the folder in any letter case, since one case writes .ZeB.
    // Comparing with a list of one catches a second database as well as a misplaced one. The
    // folder ZEB has no extension and is not counted.
    std::vector<std::string> written;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder.path()))
      if (ORVEX::ascii::to_lower(entry.path().extension().string()) == ".zeb")
        written.push_back(entry.path().lexically_relative(folder.path()).string());
    EXPECT_EQ(written, std::vector<std::string>{c.database});
    // The station keeps the name of the source, station007, even where the database is called
    // station.
    EXPECT_NE(out.str().find("Mossvarrow: station station007 into \"" + (folder / c.database) + "\""),
              std::string::npos)
        << out.str();
  }
}

TEST_F(Mossvarrow_import, DataBeforeAnyHeaderIsReportedAndAMissingInputFails) {
  // The early line is reported but does not stop the import: the day after the header still
  // counts, hence 1.
  EXPECT_EQ(run("early.csv", R"j([["1", "2"], ["Station Num", "Date", "Max Air Temp"], ["7", "2010-01-05", "20"]])j"),
            1);
  EXPECT_NE(errors.str().find("a data line before any column header line"), std::string::npos) << errors.str();
  const std::string response =
      folder.write("missing.rsp", "[convert]\noperation=import\ntarget_filename=" + (folder / "nothing.csv") + "\n");
  // run() cannot serve here because it creates the export first, so the convertor is built
  // directly with the response file as its argument.
  const char *argv[] = {"Mossvarrow", response.c_str()};
  Mossvarrow_format_convertor convertor(2, argv, out, errors);
  EXPECT_EQ(convertor.convert(), -1);
  ZEB::release_suite_globals();
  // A failed import must not leave an empty database behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "nothing.ZEB"));
}

// The shipped daily export (CR LF), with its lines ended LF, CR LF and
// CR CR LF (a file passed twice through a CR LF conversion): every form
// stores the same values of every column, the last one too, and says the same.
TEST_F(Mossvarrow_import, EveryFormOfLineEndStoresTheSameValues) {
  const std::string sample =
      test_support::read_file(SUITE_SOURCE_DIR "/examples/import/mossvarrow_daily.csv").value_or("");
  // An unreadable sample becomes empty text through value_or, and without this check the
  // comparison would have nothing to compare.
  ASSERT_FALSE(sample.empty());
  constexpr std::uint32_t Tmin = 0x03870001, RHavg = 0x01830001;
  folder.make_folder("ZEB/convert/stations");
  // The last column matters most: it borders the line end, so a carriage return left over would
  // cling to its field. The 90 days run from 2021001 to 2021090, 31 March.
  expect_every_line_end_alike(
      sample, folder / "out.zeb", {Tmax, Tmin, Tavg, RHavg, ws, Srad, precip}, 2021001, 90,
      [&](const std::string &text) {
        const std::string response = folder.write(
            "convert.rsp", "[convert]\noperation=import\ntarget_filename=" + folder.write("daily.csv", text) +
                               "\nZEB_filename=" + (folder / "out.zeb") + "\n");
        EXPECT_EQ((run_convertor<Mossvarrow_format_convertor>("Mossvarrow", {response}, folder / "ZEB")), 90);
      });
  // The precipitation column (the last) has its days; every field is a number.
  EXPECT_LT(stored("out.zeb", precip, 2021001).quality, 128);
  EXPECT_LT(stored("out.zeb", precip, 2021090).quality, 128);
  EXPECT_EQ(errors.str().find("not a number"), std::string::npos) << errors.str();
}

// A header that names its unit decides its column's units, whatever the
// header line's "(mm)" rule says for the others.
TEST(identify_Mossvarrow_column, AUnitNamedInTheHeaderDecidesForItsColumn) {
  // Headers that name a unit are paired with the opposite line_metric, so following the line's
  // rule would fail. The last two name none and take Fahrenheit or Celsius codes from the line.
  const struct {
    const char *header;
    bool line_metric;
    std::uint32_t units;
  } cases[] = {
      {"Max Air Temp (C)", false, 0x0100},
      {"Max Air Temp (F)", true, 0x8100},
      {"Avg Wind Speed (m/s)", false, 0x16802000},
      {"Avg Wind Speed (mph)", true, 0x1880A00B},
      {"Total Precip (mm)", false, 0x2043},
      {"Total Precip (in)", true, 0xA001},
      {"Max Air Temp", false, 0x8100},
      {"Max Air Temp", true, 0x0100},
  };
  for (const auto &c : cases)
    EXPECT_EQ(identify_Mossvarrow_column(c.header, c.line_metric).units, c.units) << c.header << ' ' << c.line_metric;
}

// A header can contain the words of several columns, and the test that comes first wins: with both
// Avg Air Temp and Max Air Temp present, the average is chosen. Avg and Temp alone are not enough,
// as the soil temperature shows.
TEST(identify_Mossvarrow_column, TestsTheWordsInOrder) {
  EXPECT_EQ(identify_Mossvarrow_column("Avg Air Temp Max Air Temp", true).layout->variable_code, Tavg);
  EXPECT_EQ(identify_Mossvarrow_column("Max Air Temp (F)", false).units, 0x8100u);
  EXPECT_EQ(identify_Mossvarrow_column("Rs_Langley", false).units, 0x28C2CC00u);  // langleys
  EXPECT_EQ(identify_Mossvarrow_column("Avg Soil Temp", true).kind, Mossvarrow_column::ignored);
  EXPECT_EQ(identify_Mossvarrow_column("Julian Date", true).kind, Mossvarrow_column::date);
}

// Equal endings do not suffice: 74 matches 074 and 100074 but not 555074, because what stands
// before the short identifier must be one of the accepted completions.
TEST(Mossvarrow_identifiers_match, CompletesShortIdentifiersWithTheUnitPrefixes) {
  EXPECT_TRUE(Mossvarrow_identifiers_match("100074", "74"));
  EXPECT_TRUE(Mossvarrow_identifiers_match("007", "7"));
  EXPECT_TRUE(Mossvarrow_identifiers_match("074", "74"));
  EXPECT_FALSE(Mossvarrow_identifiers_match("555074", "74"));
  EXPECT_FALSE(Mossvarrow_identifiers_match("abc", "xyz123"));
  EXPECT_TRUE(Mossvarrow_identifiers_match("310112", "310112"));
}

TEST(Mossvarrow_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Mossvarrow", Mossvarrow::run);
}

}  // namespace
