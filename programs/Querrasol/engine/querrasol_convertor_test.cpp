/*
 * Checks the importer from source file to stored value, and the record parser and element codes on
 * their own. Most import tests describe their lines as JSON, have a Python script write them as a
 * source file, run the convertor through a response file and read single days back from the
 * station's database. The fixture's folder holds the source, the station list and the databases,
 * and its output and error streams are searched for messages. Dates are written as the year
 * followed by a three-digit day of the year, so 2000032 is 1 February 2000.
 */
#include "programs/Querrasol/engine/querrasol_convertor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

constexpr std::uint32_t Tmax = 0x02870001, precip = 0x05820001, ws = 0x01A20001;

using Stored = zeb_test::Daily_value;

// A JSON list of 31 day values: first, first + step, ... with replacements.
std::string days(int first, int step, std::vector<std::pair<int, int>> replaced = {}) {
  // The text always has 31 entries, whatever the month. With first 725 and step 1, day 29 holds
  // 725 + 28 = 753 unless it is replaced.
  std::string text = "[";
  for (int d = 1; d <= 31; ++d) {
    int value = first + step * (d - 1);
    for (const auto &[day, replacement] : replaced)
      if (day == d) value = replacement;
    text += (d > 1 ? "," : "") + std::to_string(value);
  }
  return text + "]";
}

// Each day has two characters, the measurement flag and then the quality flag: "M " sets only the
// first and " 5" only the second. Days that are not named get two blanks, which leave the quality
// at 0.
std::string flags(std::vector<std::pair<int, const char *>> set) {
  std::string text = "[";
  for (int d = 1; d <= 31; ++d) {
    const char *value = "  ";
    for (const auto &[day, flag] : set)
      if (day == d) value = flag;
    text += std::string(d > 1 ? "," : "") + "\"" + value + "\"";
  }
  return text + "]";
}

// The fixture's helpers share one folder, so a test can import, look at the databases and import
// again.
class Querrasol_import : public zeb_test::Import_fixture {
protected:
  // Each call writes to the same source.txt, so a test that needs an earlier source must use it
  // first. The header decides the layout the importer expects and has to suit the records: names
  // and flags need a header that announces them.
  std::string make_file(const std::string &header, const std::string &records) {
    const test_support::Program_output made = test_support::run_program(
        {"/usr/bin/python3", TESTDATA_DIR "/make_querrasol.py", folder / "source.txt", header, records});
    EXPECT_EQ(made.status, 0) << "make_querrasol.py could not run";
    return folder / "source.txt";
  }

  // The database folder is made here because the import fails without one. The name any.zeb
  // supplies only the folder; the files in it are named after the stations. The extra text adds
  // further settings to the response, such as a station filter.
  int run(const std::string &source, const std::string &extra = "") {
    const std::string response = write_response("import", source, folder / "databases/any.zeb", extra);
    folder.make_folder("databases");
    return run_convertor<Querrasol_format_convertor>("Querrasol", {response}, folder / "stations");
  }

  Stored stored(const std::string &station, std::uint32_t variable, double date) {
    return zeb_test::daily_value(folder / ("databases/" + station + ".ZEB"), variable, date);
  }
};

// Has both STATION and an F between spaces, so the importer expects the name column and the flag
// columns.
const char *const flagged_header = "DSET STATION COOPID WBAN NAME CD ELEM UN YEARMO DAHR DAY F F";

TEST_F(Querrasol_import, StoresScaledValuesWithTheQualityOfTheirFlags) {
  const std::string records = R"([
    {"id": "012345", "name": "ALPHA", "element": "TMAX", "units": "TF", "year": 2000, "month": 2,
     "values": )" + days(725, 1, {{3, -99999}}) +
                              R"(, "flags": )" + flags({{2, " 5"}, {4, "M "}, {5, "E0"}, {6, " 4"}}) + R"(},
    {"id": "012345", "name": "ALPHA", "element": "PRCP", "units": "HI", "year": 2000, "month": 2,
     "values": )" + days(125, 0) +
                              R"(, "flags": )" + flags({}) + R"(},
    {"id": "012345", "name": "ALPHA", "element": "AWND", "units": "  ", "year": 2000, "month": 2,
     "values": )" + days(55, 0) +
                              R"(, "flags": )" + flags({}) + R"(},
    {"id": "023456", "name": "BETA", "element": "TSUN", "units": "MN", "year": 2000, "month": 2,
     "values": )" + days(1, 0) +
                              R"(, "flags": )" + flags({}) + R"(}
  ])";
  // All four lines count, the TSUN line too, although it stores no values.
  EXPECT_EQ(run(make_file(flagged_header, records)), 4);
  // 72.5 °F is 22.5 °C; 1.25 inches 31.75 mm; 5.5 mph 2.4587 m/s.
  using Case = zeb_test::Expected_value;
  // The dates follow from February starting at day 32. Day 5 holds 729, which is 72.9 °F or 22.5 +
  // 0.4 * 5 / 9 °C, and its date is 2000036. The leap day holds 753, or 75.3 °F, and its date is
  // 2000060.
  for (const Case &c : std::vector<Case>{{"a measured day", Tmax, 2000032, 22.5f, 0},
                                         {"quality flag 5 is estimated", Tmax, 2000033, 22.5f + 0.1f * 5 / 9, 4},
                                         {"measurement flag E is estimated", Tmax, 2000036, 22.5f + 0.4f * 5 / 9, 4},
                                         {"a leap day is stored", Tmax, 2000060, 22.5f + 2.8f * 5 / 9, 0},
                                         {"an unknown quality is stored too", Tmax, 2000037, 22.5f + 0.5f * 5 / 9, 191},
                                         {"precipitation in hundredths of inches", precip, 2000040, 31.75f, 0},
                                         {"wind in tenths of miles per hour", ws, 2000032, 2.45872f, 0}}) {
    // The quality is compared as well as the value, since a flag changes the quality and leaves
    // the number alone.
    const Stored s = stored("012345", c.variable, c.date);
    EXPECT_NEAR(s.value, c.value, 1e-3) << c.what;
    EXPECT_EQ(s.quality, c.quality) << c.what;
  }
  // Day 3 has blank flags, so its quality comes from the marker value alone.
  EXPECT_EQ(stored("012345", Tmax, 2000034).quality, 130);  // -99999
  EXPECT_EQ(stored("012345", Tmax, 2000035).quality, 130);  // measurement flag M
  // The 30th and 31st day groups of February are parsed, never stored.
  EXPECT_GE(stored("012345", Tmax, 2000061).quality, 128);
  // A date in a year the file does not cover. As for other days without a stored value, the tests
  // accept a quality of 128 or more here.
  EXPECT_GE(stored("012345", Tmax, 2001001).quality, 128);
  // An element without layout still makes its station's database.
  EXPECT_TRUE(std::filesystem::exists(folder / "databases/023456.ZEB"));
  // Progress starts with a carriage return, so each line's text overwrites the one before on a
  // terminal.
  EXPECT_NE(out.str().find("\r2000 2 TMAX"), std::string::npos);
}

// The file with its lines ended LF, CR LF and CR CR LF (a CR LF file
// converted once more): every form stores the same values and qualities, the
// flags of a line's last day too.
TEST_F(Querrasol_import, EveryFormOfLineEndStoresTheSameValues) {
  // January is used because its 31st day is stored. That puts the last flags at the very end of
  // the line, where a wrongly removed character or a leftover carriage return would do harm.
  const std::string records = R"([{"id": "012345", "name": "ALPHA", "element": "TMAX", "units": "TF", "year": 2000,
     "month": 1, "values": )" +
                              days(725, 1) + R"(, "flags": )" + flags({{30, "M "}, {31, "E0"}}) + "}]";
  const std::string text = test_support::read_file(make_file(flagged_header, records)).value_or("");
  // Each form is written over source.txt and imported again, and each import has to report one
  // line. The 31 days from 2000001 are the whole of January.
  expect_every_line_end_alike(text, folder / "databases/012345.ZEB", {Tmax}, 2000001, 31,
                              [&](const std::string &form) { EXPECT_EQ(run(folder.write("source.txt", form)), 1); });
  EXPECT_EQ(stored("012345", Tmax, 2000030).quality, 130);
  EXPECT_EQ(stored("012345", Tmax, 2000031).quality, 4);
}

// The header names neither STATION nor F, so the day groups are 12 characters wide and no flag is
// read. The raw 200 in units TC is 20.0 °C, and both signs of 99999 have to count as missing.
TEST_F(Querrasol_import, WithoutFlagColumnsTheMissingMarkersAreMissingToo) {
  const std::string records = R"([{"id": "012345", "element": "TMAX", "units": "TC", "year": 2001, "month": 1,
     "values": )" + days(200, 0, {{2, -99999}, {3, 99999}}) +
                              "}]";
  EXPECT_EQ(run(make_file("DSET COOPID WBAN CD ELEM UN YEARMO DAHR DAY", records)), 1);
  EXPECT_NEAR(stored("012345", Tmax, 2001001).value, 20.0f, 1e-5);
  EXPECT_EQ(stored("012345", Tmax, 2001001).quality, 0);
  EXPECT_EQ(stored("012345", Tmax, 2001002).quality, 130);
  EXPECT_EQ(stored("012345", Tmax, 2001003).quality, 130);
}

// The third ID fills the six columns of the station field exactly, so it reaches the importer
// uncut. The filter lets it through in both runs, and so both runs fail.
TEST_F(Querrasol_import, TheStationFilterSelectsLinesAndUnsafeKeysMakeNoFile) {
  const std::string records = R"([
    {"id": "012345", "element": "TMAX", "units": "TC", "year": 2001, "month": 1, "values": )" +
                              days(200, 0) + R"(},
    {"id": "099999", "element": "TMAX", "units": "TC", "year": 2001, "month": 1, "values": )" +
                              days(200, 0) + R"(},
    {"id": "../x/y", "element": "TMAX", "units": "TC", "year": 2001, "month": 1, "values": )" +
                              days(200, 0) + R"(}
  ])";
  const std::string source = make_file("DSET COOPID WBAN CD ELEM UN YEARMO DAHR DAY", records);
  // A station refused for its name fails the run; the others are imported.
  EXPECT_EQ(run(source, "station_ID_filter=012345 ../x/y\n"), -1);
  EXPECT_TRUE(std::filesystem::exists(folder / "databases/012345.ZEB"));
  EXPECT_FALSE(std::filesystem::exists(folder / "databases/099999.ZEB"));
  EXPECT_FALSE(std::filesystem::exists(folder / "x.ZEB"));
  EXPECT_NE(errors.str().find("The station \"../x/y\" cannot name a database file"), std::string::npos) << errors.str();
  // Clears the first run's files, so that the 099999 database can only come from the second run,
  // which makes the folder again.
  std::filesystem::remove_all(folder / "databases");
  EXPECT_EQ(run(source, "station_ID_filter=all\n"), -1);
  EXPECT_TRUE(std::filesystem::exists(folder / "databases/099999.ZEB"));
}

// The list line is laid out in fixed widths, with two lines before it standing for the list's
// heading. Its latitude 3130 means 31 degrees 30 minutes, which is why 31.5 is expected.
TEST_F(Querrasol_import, StationsTakeTheirGeolocationFromTheNCDCList) {
  char line[200];
  std::snprintf(line, sizeof line, "%-6s %-6s%-30s%-32s%-3s%-26s%3d%7d%7d%.1f", "012345", "99999", "ALPHA STATION",
                "UNITED STATES", "AL", "SOME COUNTY", 1, 3130, -8715, 50.5);
  folder.write("stations/NCDC/sodstn.txt", std::string("a\nb\n") + line + "\n");
  const std::string records = R"([{"id": "012345", "element": "TMAX", "units": "TC", "year": 2001, "month": 1,
     "values": )" + days(200, 0) +
                              "}]";
  // With use_station_name the database is named after the list's station name instead of its ID,
  // so it is opened under that name below.
  EXPECT_EQ(run(make_file("DSET COOPID", records), "[import]\nuse_station_name=true\n"), 1);
  ZEB::Database_file_indexed database((folder / "databases/ALPHA STATION.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  // An assertion, not an expectation, because the next check reads through this pointer.
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  EXPECT_NEAR(database.get_geolocation_record()->get_geolocation().latitude, 31.5, 1e-5);
  ASSERT_NE(database.get_generating_application_record(), nullptr);
}

// The response is written by hand because run would create the database folder. The last check
// makes sure that the import did not create the missing folder either.
TEST_F(Querrasol_import, ADatabaseFolderThatDoesNotExistFailsTheImport) {
  const std::string records = R"([{"id": "012345", "element": "TMAX", "units": "TC", "year": 2001, "month": 1,
     "values": )" + days(200, 0) +
                              "}]";
  const std::string source = make_file("DSET COOPID", records);
  const std::string response =
      folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + source +
                                      "\nZEB_filename=" + (folder / "no such folder/any.zeb") + "\n");
  const char *argv[] = {"Querrasol", response.c_str()};
  Querrasol_format_convertor convertor(2, argv, out, errors);
  EXPECT_EQ(convertor.convert(), -1);
  ZEB::release_suite_globals();
  EXPECT_NE(errors.str().find("Cannot write the ZEB database"), std::string::npos) << errors.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "no such folder"));
}

TEST_F(Querrasol_import, AnOperationOtherThanImportCreatesNothingAndFails) {
  const std::string records = R"([{"id": "012345", "element": "TMAX", "units": "TC", "year": 2001, "month": 1,
     "values": )" + days(200, 0) +
                              "}]";
  const std::string source = make_file("DSET COOPID", records);
  folder.make_folder("databases");
  // "Import" shows that the operation's case matters, and the empty text that leaving it blank
  // does not fall back to an import.
  for (const char *operation : {"Import", "export", ""}) {
    SCOPED_TRACE(operation);
    const std::string response = write_response(operation, source, folder / "databases/any.zeb");
    EXPECT_EQ(run_convertor<Querrasol_format_convertor>("Querrasol", {response}, folder / "stations"), -1);
    // Named on standard error, by the convertor framework or by Querrasol's export.
    EXPECT_NE(errors.str().find(std::string("the operation \"") + operation + "\""), std::string::npos) << errors.str();
    // The folder exists beforehand, so an empty folder here shows that no database was started
    // before the refusal.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "databases"));
  }
}

TEST_F(Querrasol_import, AFileThatCannotBeOpenedIsReported) {
  EXPECT_EQ(run(folder / "missing.txt"), -1);
  EXPECT_NE(errors.str().find("Cannot open the Querrasol file"), std::string::npos);
}

// An unknown name gives 0, the same code as NONE, so the two cannot be told apart by code. The
// values for AWND and PRCP must agree with the importer's constant and with the record's default
// element.
TEST(NCDC_element_code, MatchesExactlyThenWithoutCase) {
  EXPECT_EQ(NCDC_element_code("NONE"), 0);
  EXPECT_EQ(NCDC_element_code("AWND"), 3);
  EXPECT_EQ(NCDC_element_code("PRCP"), 28);
  EXPECT_EQ(NCDC_element_code("TMAX"), 50);
  EXPECT_EQ(NCDC_element_code("tmax"), 50);
  EXPECT_EQ(NCDC_element_code("SNyz"), 44);
  EXPECT_EQ(NCDC_element_code("XXXX"), 0);
}

// The line has 11 characters and is padded to 407 + 31 + 124 = 562, so every field after the ID is
// read from zero characters.
TEST(NCDC_element_record, ShortLinesArePaddedAndHoldNoValues) {
  const NCDC_element_record record("DLY  012345", true, true);
  EXPECT_EQ(record.station_ID, "012345");
  EXPECT_EQ(record.year, 0);
  EXPECT_FALSE(record.has_value[31]);
  EXPECT_FALSE(record.units_known);
}

TEST_F(Querrasol_import, DaysWithoutANumberStoreNothing) {
  // A line that ends after day 3, and a day of blanks.
  std::string line = "DSET 111111 99999 01 TMAX TC 200201";
  // The numbers are in tenths, so 250 is read back as 25.0 and -15 as -1.5. Day 2 lies between two
  // good days, which shows that a blank field drops only its own day.
  for (const char *day : {"0107    250 ", "0207        ", "0307    -15 "}) line += day;
  const std::string source =
      folder.write("short.txt", "DSET COOPID WBNID CD ELEM UN YEARMO DAHR VALUE\nskip\n" + line + "\n");
  // The line still counts as imported, though only two of its days are stored.
  EXPECT_EQ(run(source), 1);
  EXPECT_NEAR(stored("111111", Tmax, 2002001).value, 25.0f, 1e-5);
  EXPECT_EQ(stored("111111", Tmax, 2002001).quality, 0);
  EXPECT_NEAR(stored("111111", Tmax, 2002003).value, -1.5f, 1e-5);
  for (int day = 4; day <= 31; ++day) EXPECT_GE(stored("111111", Tmax, 2002000 + day).quality, 128) << "day " << day;
  EXPECT_GE(stored("111111", Tmax, 2002002).quality, 128);
}

TEST(Querrasol_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Querrasol", Querrasol::run);
}

}  // namespace
