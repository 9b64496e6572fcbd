/*
 * Drives the two older builds as a user would, by words on a command line, and checks what is left
 * behind: status, message and log texts, the rewritten response file, exported rows and stored
 * database values. The usual path is to write a format file and a table into the test's folder,
 * import them, then look values up by variable and date or export them again. Rewritten response
 * files and exported tables are read through Python, so an error shared by the tool's own reader
 * and writer would still show. Several tests chain runs: an export needs the database that an
 * earlier import in the same test made, which is why those imports are asserted. Where a test
 * needs something the command line cannot reach, it builds the convertor directly.
 */
#include "convert/tabular/falvenor_older_run.h"
#include "convert/tabular/falvenor_older_convertors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include <algorithm>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "orvex/parameters/item_walk.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using tdf_test::read_text;
using tdf_test::stored_value;
using tdf_test::write_text;
using ZEB::falvenor::Build;

// These codes are the "variable_code" keys of the format texts below, which are written in
// hexadecimal without a prefix: "variable_code=5820001" is stored under 0x05820001. Change a code
// here and in the format texts together, or the lookups ask for a variable that the import did not
// store.
constexpr std::uint32_t precipitation = 0x05820001;
constexpr std::uint32_t max_temperature = 0x02870001;

// A daily comma-separated table: year, day of year, precipitation, maximum
// temperature; -99 marks a missing value.
const char *const daily_TDF =
    "[format]\n"
    "column:count=4\n"
    "[data_markers]\n"
    "missing=-99\n"
    "[column_headers]\n"
    "rows=1\n"
    "delimiter_comma=true\n"
    "delimiter_tab=false\n"
    "[detail_lines]\n"
    "time_step_units=d\n"
    "delimiter_comma=true\n"
    "delimiter_tab=false\n"
    "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:3]\nname=precip\ncaption=Precipitation\ndata_type=float32\nunits=mm\nprecision=1\n"
    "variable_code=5820001\n"
    "[column:4]\nname=tmax\ncaption=Maximum temperature\ndata_type=float32\nunits=\xB0"
    "C\nprecision=1\nvariable_code=2870001\n";

// What one run leaves for a test to check. The status starts at -1, which is neither the success
// (0) nor the failure (1) of a conversion, so an outcome that was not filled in matches no
// expectation here.
struct Outcome {
  int status = -1;
  std::string errors, log;
};

// Puts a program name before the words, because the command line is read from index 1, and keeps
// the error and log streams apart so that a test can tell on which of them a text came. The help
// stream is dropped.
Outcome run(Build build, const std::vector<std::string> &words) {
  std::vector<const char *> argv{"Falvenor"};
  // The pointers borrow the text of the caller's strings. They hold because the list is constant
  // and outlives the call, so do not build argv from temporaries.
  for (const std::string &word : words) argv.push_back(word.c_str());
  std::ostringstream out, errors, log;
  Outcome result;
  // The count includes the program name: one word gives an argc of 2.
  result.status = ZEB::falvenor::run(build, static_cast<int>(argv.size()), argv.data(), out, errors, log);
  result.errors = errors.str();
  result.log = log.str();
  return result;
}

// The keys of a rewritten response file as Python's configparser reads them:
// "section.key=value" lines.
std::string response_by_configparser(const std::string &file) {
  // configparser lowers the case of keys by default; optionxform = str keeps "ZEB_filename" as
  // written. strict=False accepts a repeated section or key, and latin-1 decodes whatever bytes
  // the file holds. Its read() passes over a file it cannot open, so a missing response file gives
  // empty output with status 0. A check that a key is absent therefore needs a check beside it
  // that another key is present.
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser, sys\n"
                                 "p = configparser.RawConfigParser(strict=False)\n"
                                 "p.optionxform = str\n"
                                 "p.read(sys.argv[1], encoding='latin-1')\n"
                                 "for s in p.sections():\n"
                                 "    for k, v in p.items(s):\n"
                                 "        print(s + '.' + k + '=' + v)\n",
                                 file});
  // ASSERT_EQ returns without a value and so cannot stand in a function that returns a string. A
  // failure is recorded here and the caller goes on with whatever output there is.
  EXPECT_EQ(read.status, 0) << "configparser could not read " << file;
  return read.output;
}

// For the comma-separated exports. Cells come back joined by "|" and rows ended by a line feed, so
// an expected text such as "\n2000|1|3.0|4.0\n" pins a whole row and not just a part of one.
std::string rows_by_python_csv(const std::string &file) { return tdf_test::rows_by_python_csv(file, ','); }

// GoogleTest makes a new fixture object for each test, so the folder member is built anew each
// time and one test's "daily.TDF" or "s.ZEB" is no input of another.
class Falvenor_older_builds : public ::testing::Test {
protected:
  // Joins the name to the folder and creates nothing. A name with a folder in it, such as
  // "db/ST01.ZEB", needs that folder made first, except where its absence is the point of the
  // check.
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  test_support::Temporary_folder folder;
};

TEST(Generated_data_file_name, TheYearIsTheNamesLastFourCharacters) {
  // The four characters are counted back from the extension, or from the end when there is none:
  // "station1997.txt" gives 1997. "ab12" is no number and gives 0, as does an empty name, while
  // "999" has fewer than four characters and is still read as 999.
  const std::pair<const char *, std::uint16_t> cases[] = {
      {"data/station1997.txt", 1997}, {"C:\\data\\x1997", 1997}, {"ab12.dat", 0}, {"999", 999}, {"", 0}};
  for (const auto &[name, year] : cases) EXPECT_EQ(ZEB::year_of_file_name(name), year) << name;
}

TEST(Daily_tally, WindDirectionIsTheDirectionOfTheMeanVector) {
  // An arithmetic mean would give 180 for 350 and 10, the opposite direction; the mean of the two
  // unit vectors points to 0.
  const struct {
    std::vector<double> directions;
    double mean;
  } cases[] = {{{350, 10}, 0}, {{80, 100}, 90}, {{270, 300, 330}, 300}, {{180}, 180}};
  for (const auto &c : cases) {
    // A tally accumulates with each append, so it has to be made inside the loop; otherwise the
    // directions of one case would weigh on the next.
    ZEB::Daily_tally tally;
    for (const double d : c.directions) tally.append(d, 0);
    // The comparison is a plain difference and does not wrap at north: for 350 and 10 a result of
    // 359.999 would fail, although it is almost the same direction as 0.
    EXPECT_NEAR(tally.vector_mean_direction(), c.mean, 1e-9) << c.directions.front();
  }
  ZEB::Daily_tally tally;
  // One tally keeps count, sum and extremes together: 4.0 - 1.5 + 2.5 gives the sum 5.0, with -1.5
  // and 4.0 as the extremes. The second argument of append is the quality of the value.
  for (const double v : {4.0, -1.5, 2.5}) tally.append(v, 5);
  EXPECT_EQ(tally.count, 3u);
  EXPECT_DOUBLE_EQ(tally.sum, 5.0);
  EXPECT_DOUBLE_EQ(tally.minimum, -1.5);
  EXPECT_DOUBLE_EQ(tally.maximum, 4.0);
  EXPECT_EQ(tally.quality, 5);  // the last value's
}

TEST(Convert_response_text, TellsAResponseRecordFromOtherFiles) {
  struct Case {
    std::string text;
    bool response;
  };
  // One known section is enough, and it need not be [convert]: the second case has just [years],
  // after a comment and with carriage returns. The binary case passes its length explicitly, since
  // a string built from the bare literal would end at the embedded zero byte.
  const Case cases[] = {
      {"[convert]\noperation=import\nZEB_filename=a.ZEB\n", true},
      {"# made by the wizard\r\n[years]\r\nearliest=1990\r\n", true},
      {"[unknown]\nkey=value\n", false},                     // no section of the record
      {"year,doy,precip\n2001,1,0.5\n", false},              // a table
      {std::string("ZEB\0\x01\x02[convert]\n", 12), false},  // binary
      {"[convert\noperation=import\n", false},               // a broken header
      {"[convert]\n=value\n", false},                        // a value without a key
      {"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(ZEB::falvenor::text_reads_as_convert_response(c.text), c.response) << c.text;
}

// Follows one response file through the whole circle: it is read as the single word, its import is
// run, and the file is written back with what the run changed.
TEST_F(Falvenor_older_builds, The2016BuildImportsByItsResponseFileAndRewritesIt) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("station.txt"),
             "year,doy,precip,tmax\n"
             "2001,1,0.5,12.5\n"
             "2001,2,-99,0\n"  // the marker: missing, stored as 0 with quality missing; 0 °C stays
             "2001,3,0,-99.00000001\n");
  // The status key is given as true, while the table holds no location at all. The run has to
  // replace it with its own result, which the checks on the rewritten file look for.
  write_text(path("convert.rsp"), "[convert]\noperation=import\nZEB_filename=" + path("station.ZEB") +
                                      "\ntarget_filename=" + path("station.txt") + "\nformat_filename=" +
                                      path("daily.TDF") + "\n[status]\nlocation_info_imported=true\n");
  // One word is enough here: it has the extension "rsp" and its text reads as a convert record, so
  // the operation and the three file names come from the file.
  const Outcome r = run(Build::b2016, {path("convert.rsp")});
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(r.log.find("Import complete"), std::string::npos) << r.log;
  const std::string zeb = path("station.ZEB");
  // Dates are looked up as year * 1000 + day of year, so 2001001 is the first day of 2001.
  EXPECT_FLOAT_EQ(stored_value(zeb, precipitation, 2001001).value, 0.5f);
  EXPECT_EQ(stored_value(zeb, precipitation, 2001001).quality, ORVEX::quality_measured);
  const tdf_test::Stored missing = stored_value(zeb, precipitation, 2001002);
  // Without this check a day that was not stored at all could pass for one stored as missing.
  EXPECT_TRUE(missing.found);
  EXPECT_EQ(missing.value, 0.0f);
  EXPECT_EQ(missing.quality, ORVEX::quality_missing);
  // Row 2 holds a marked precipitation and a real 0 °C. Both are stored as 0, so just the quality
  // tells them apart.
  EXPECT_EQ(stored_value(zeb, max_temperature, 2001002).quality, ORVEX::quality_measured);
  // The table says -99.00000001, which as a float32 is exactly -99. It is expected to count as the
  // marker although its text differs.
  EXPECT_EQ(stored_value(zeb, max_temperature, 2001003).quality, ORVEX::quality_missing);
  EXPECT_EQ(stored_value(zeb, precipitation, 2001003).quality, ORVEX::quality_measured);

  const std::string keys = response_by_configparser(path("convert.rsp"));
  EXPECT_NE(keys.find("convert.operation=import\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("convert.target_filename=" + path("station.txt") + "\n"), std::string::npos) << keys;
  // Two checks are needed: the key must still be in the file, and its value must no longer be
  // true. The second alone would also pass if the key had been dropped.
  EXPECT_NE(keys.find("status.location_info_imported="), std::string::npos) << keys;
  EXPECT_EQ(keys.find("status.location_info_imported=true"), std::string::npos) << keys;
  EXPECT_EQ(keys.find("geolocation."), std::string::npos) << keys;  // none was given
  // The first 20 characters are the heading line. The table is named by target_filename, the key
  // that an export writes to, so this shows that the import left the beginning of its input as it
  // was.
  EXPECT_EQ(read_text(path("station.txt")).substr(0, 20), "year,doy,precip,tmax");
}

TEST_F(Falvenor_older_builds, The2016BuildExportsByWordsNarrowedOnlyByTheYears) {
  write_text(path("daily.TDF"), daily_TDF);
  // One day of 1999 and two of 2000, so that a limit on years and a limit on dates would leave
  // different rows.
  write_text(path("s.txt"), "year,doy,precip,tmax\n1999,365,1,2\n2000,1,3,4\n2000,2,-99,5\n");
  // The table and the format exist, so bare words can name them: ".TDF" marks the format file and
  // an extension other than zeb or tdf makes the word the target. The database does not exist yet.
  // A bare word for a new file is accepted just as the target of an export, so the database has to
  // be given by its key.
  ASSERT_EQ(
      run(Build::b2016, {"operation=import", path("s.txt"), path("daily.TDF"), "ZEB_filename=" + path("s.ZEB")}).status,
      0);
  // A ZEB file word without an operation selects the export; the table
  // that does not exist yet becomes the target after it.
  const Outcome r = run(Build::b2016, {path("s.ZEB"), path("daily.TDF"), path("out.csv"), "[years]", "earliest=2000",
                                       "[date_times]", "earliest=2000002"});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string rows = rows_by_python_csv(path("out.csv"));
  // The heading line is made of captions. The year and day columns have none in the format, so
  // their cells are empty and the line begins with two separators.
  EXPECT_EQ(rows.substr(0, rows.find('\n')), "||Precipitation|Maximum temperature");
  EXPECT_EQ(rows.find("\n1999|"), std::string::npos) << rows;             // the years key narrows
  EXPECT_NE(rows.find("\n2000|1|3.0|4.0\n"), std::string::npos) << rows;  // the date_times key does not
  // The marker is written as it stands in the format, "-99", and not as a number with the column's
  // one decimal, which would be "-99.0".
  EXPECT_NE(rows.find("\n2000|2|-99|5.0\n"), std::string::npos) << rows;
  // The export writes a row for every day of the year and not just for the two days imported: 2000
  // is a leap year, so 366. Had 1999 come through as well, the count would be higher.
  EXPECT_NE(r.log.find("366 rows written"), std::string::npos) << r.log;
}

TEST_F(Falvenor_older_builds, The2016BuildReadsQuotedDelimitersAndWritesTheOlderLines) {
  write_text(path("notes.TDF"),
             "[format]\ncolumn:count=4\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ntext_quote_mode=double\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=note\ndata_type=string\n"
             "[column:4]\nname=rain\ndata_type=float32\nunits=mm\nprecision=1\nvariable_code=5820001\n");
  // A delimiter inside quotes and a last line without its line end.
  write_text(path("notes.txt"), "year,doy,note,rain\n2016,138,\"wet, windy\",4.5\n2016,139,dry,0");
  // The format switches the comma on and leaves the tab key out. The import must still split at
  // commas, or there would be no rain column to read.
  ASSERT_EQ(
      run(Build::b2016, {"operation=import", path("notes.txt"), path("notes.TDF"), "ZEB_filename=" + path("notes.ZEB")})
          .status,
      0);
  // Splitting at the comma inside "wet, windy" would shift the cells, and the rain column would
  // get the rest of the note instead of 4.5.
  EXPECT_FLOAT_EQ(stored_value(path("notes.ZEB"), precipitation, 2016138).value, 4.5f);
  // Day 139 is the line without a line end. Its value is 0, so found and quality are checked to
  // show that the row was read and not filled in.
  const tdf_test::Stored last = stored_value(path("notes.ZEB"), precipitation, 2016139);
  EXPECT_TRUE(last.found);
  EXPECT_EQ(last.quality, ORVEX::quality_measured);

  // A date-time column without a format text writes YYYY-MM-DD; comma with
  // the reset tab writes the tab (the last enabled delimiter).
  write_text(path("dated.TDF"),
             "[format]\ncolumn:count=2\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\n"
             "[column:1]\nname=date\ndata_type=datetime\nunits=date\nrecord_date=true\n"
             "[column:2]\nname=rain\ncaption=Rain\ndata_type=float32\nunits=mm\nprecision=1\nvariable_code=5820001\n");
  // "dated.txt" does not exist yet and is accepted as the target because the operation is already
  // "export" by then: key words are parsed before file words, wherever they stand in the line.
  const Outcome r = run(Build::b2016, {"operation=export", path("notes.ZEB"), path("dated.TDF"), path("dated.txt"),
                                       "[years]", "latest=2016"});
  ASSERT_EQ(r.status, 0) << r.errors;
  // This goes to the helper without a comma, unlike the other exports of this build, because the
  // file is written with tabs.
  const std::string rows = tdf_test::rows_by_python_csv(path("dated.txt"));
  // Day 138 of 2016 is 17 May: January to April have 31 + 29 + 31 + 30 = 121 days in a leap year,
  // and 121 + 17 = 138.
  EXPECT_NE(rows.find("\n2016-05-17|4.5\n2016-05-18|0.0\n"), std::string::npos) << rows;
}

TEST_F(Falvenor_older_builds, The2016BuildWritesTheMissingMarkerWhereTheNewestWritesStaticTexts) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("s.txt"), "year,doy,precip,tmax\n2001,1,0.5,12.5\n");
  ASSERT_EQ(
      run(Build::b2016, {"operation=import", path("s.txt"), path("daily.TDF"), "ZEB_filename=" + path("s.ZEB")}).status,
      0);
  std::string format = daily_TDF;
  // The 14 characters are the length of "column:count=4". The count has to rise with the added
  // section so that it covers column 5.
  format.replace(format.find("column:count=4"), 14, "column:count=5");
  format += "[column:5]\nname=site\ncaption=Site\ndata_type=string\nstatic_text=Hill Farm\n";
  write_text(path("site.TDF"), format);
  ASSERT_EQ(run(Build::b2016, {"operation=export", path("s.ZEB"), path("site.TDF"), path("site.csv")}).status, 0);
  const std::string rows = rows_by_python_csv(path("site.csv"));
  // The text "Hill Farm" of the format does not reach the table with this build; the cell holds
  // the missing marker, though the column has no stored variable behind it.
  EXPECT_NE(rows.find("\n2001|1|0.5|12.5|-99\n"), std::string::npos) << rows;
}

TEST_F(Falvenor_older_builds, The2016BuildReadsDegreesMinutesAndSecondsOfHeaderTexts) {
  write_text(path("site.TDF"),
             "[format]\nmetadata_field:count=2\ncolumn:count=3\n[column_headers]\nrows=2\n"
             "[metadata_field:1]\nrow=1\npos=10\nfield=ZEB_location\nlocation_variable=latitude_deg_min_sec\n"
             "[metadata_field:2]\nrow=2\npos=11\nfield=ZEB_location\nlocation_variable=longitude_deg_min_sec\n"
             "[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  // Positions count from 1: "latitude " takes 9 characters, so the value starts at 10, and
  // "longitude " takes 10, so it starts at 11. The two lines write the parts differently, one with
  // degree, minute and second signs and one with blanks, and both forms must be read.
  write_text(path("site.txt"),
             "latitude 40\xB0"
             "12'13\"S\nlongitude 117 10 46W\nyear\tdoy\train\n2016\t1\t1.5\n");
  ASSERT_EQ(
      run(Build::b2016, {"operation=import", path("site.txt"), path("site.TDF"), "ZEB_filename=" + path("site.ZEB")})
          .status,
      0);
  // Opened for reading after the run has returned. initialize() is asserted before the geolocation
  // record is asked for, and that record is asserted not to be null because the next lines go
  // through the pointer.
  ZEB::Database_file_indexed database(path("site.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  // 40 + 12/60 + 13/3600 is 40.203611, negative for south; 117 + 10/60 + 46/3600 is 117.179444,
  // negative for west. One second of arc is about 0.00028 degrees, so the tolerance of 0.0001 also
  // catches dropped seconds.
  EXPECT_NEAR(database.get_geolocation_record()->get_geolocation().latitude, -40.203611, 1e-4);
  EXPECT_NEAR(database.get_geolocation_record()->get_geolocation().longitude, -117.179444, 1e-4);
}

// Loads one format with the newest convertor and with the 2016 one and compares the units code
// that each gives a column. Of the seven labels, "kg ha" and "cfs" separate the two; the other
// five must agree.
TEST_F(Falvenor_older_builds, TheOlderBuildsReadUnitsLabelsByTheirFourteenSpecialLabels) {
  const struct {
    const char *label;
    std::uint32_t older, newest;
  } cases[] = {
      {"mbar", 0x5802, 0x5802},  // hectopascal
      {"\xBA"
       "Cd",
       0x19000100, 0x19000100},  // the masculine ordinal read as the degree sign
      {"Whr/m\xB2", 0x28804D00, 0x28804D00},
      {"kg ha", 0xFFFF, 0x2A020603},  // not split at the blank: one simple label
      {"cfs", 0xB005, 0x1680B005},    // no special label of these builds
      {"YYYYDDD", 0x1001, 0x1001},
      {"HH:MM", 0x1000, 0x1000},
  };
  std::string format = "[format]\ncolumn:count=" + std::to_string(std::size(cases)) + "\n";
  // Sections are numbered from 1 while the cases count from 0, so case 0 is [column:1]. The later
  // comparison by index relies on the columns coming back in this order.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    format += "[column:" + std::to_string(i + 1) + "]\nname=c" + std::to_string(i + 1) +
              "\ndata_type=float32\nunits=" + cases[i].label + "\n";
  write_text(path("units.TDF"), format);
  std::ostringstream errors, log;
  // The convertors are built directly because run() does not show the columns it has read. No
  // table or database is named: loading the format is as far as this test goes.
  ZEB::Convertor_arguments arguments;
  arguments.operation = "import";
  arguments.format_file_word = path("units.TDF");
  // Takes the base class by reference, so the same steps run for both convertors and a difference
  // in the codes comes from the convertor, not from the test.
  const auto units_of = [&](Falvenor_convertor &convertor) {
    convertor.load_format();
    std::vector<std::uint32_t> codes;
    ORVEX::for_each_item(convertor.TDF.columns, [&](ORVEX::Item *item) {
      // The cast yields null for an item that is not a column and is not checked, so this holds
      // just while the list contains nothing but columns.
      codes.push_back(dynamic_cast<ORVEX::Tabular_column *>(item)->get_units_code());
    });
    return codes;
  };
  Falvenor_convertor newest(arguments, errors, log);
  ZEB::Falvenor_convertor_2016 older(arguments, errors, log);
  const std::vector<std::uint32_t> newest_codes = units_of(newest), older_codes = units_of(older);
  // Both sizes are asserted before the loop, which indexes the two lists by case; a shorter list
  // would be read past its end.
  ASSERT_EQ(older_codes.size(), std::size(cases));
  ASSERT_EQ(newest_codes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(older_codes[i], cases[i].older) << cases[i].label;
    EXPECT_EQ(newest_codes[i], cases[i].newest) << cases[i].label;
  }
}

TEST_F(Falvenor_older_builds, RefusesAnOperationThatIsNotExactlyImportOrExport) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("table.txt"), "year,doy,precip,tmax\n2001,1,0.5,12.5\n");
  // "Export" differs from the accepted word by its capital alone. The file still reads as a
  // convert record, so it gets past the reading of the command line and is refused by the check of
  // the operation.
  write_text(path("convert.rsp"), "[convert]\noperation=Export\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" +
                                      path("table.txt") + "\nformat_filename=" + path("daily.TDF") + "\n");
  const std::string before = read_text(path("convert.rsp"));
  // The extension "rsp" and the record's content satisfy both builds, so the same file serves for
  // both, and the second pass also needs the first to have left it alone.
  for (const Build build : {Build::b2016, Build::b2014}) {
    const Outcome r = run(build, {path("convert.rsp")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("\"Export\" is neither import nor export"), std::string::npos) << r.errors;
  }
  // The two wrong guesses would leave different traces: taken as an export, the run could replace
  // the table named as its target; taken as an import, it could create the database. Neither may
  // happen, and the response file keeps its text.
  EXPECT_EQ(read_text(path("table.txt")), "year,doy,precip,tmax\n2001,1,0.5,12.5\n");
  EXPECT_EQ(read_text(path("convert.rsp")), before);
  EXPECT_FALSE(std::filesystem::exists(path("x.ZEB")));
}

TEST_F(Falvenor_older_builds, OnlyAResponseRecordNamedFirstIsReadAndRewritten) {
  write_text(path("daily.TDF"), daily_TDF);
  const std::string table = "year,doy,precip,tmax\n2001,1,0.5,12.5\n";
  write_text(path("table.txt"), table);
  // The 2014 build takes any existing file first: a table is not a response file.
  Outcome r = run(Build::b2014, {path("table.txt"), "operation=import", "ZEB_filename=" + path("t.ZEB"),
                                 "target_filename=" + path("table.txt"), "format_filename=" + path("daily.TDF")});
  // The words after the table would make a complete import on their own, so the failure comes from
  // the first word alone. The build stops there instead of skipping the word and going on.
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_NE(r.errors.find("is not a convert response file"), std::string::npos) << r.errors;
  EXPECT_EQ(read_text(path("table.txt")), table);
  EXPECT_FALSE(std::filesystem::exists(path("t.ZEB")));
  // A response record of any extension is read and rewritten by the 2014 build.
  write_text(path("job.txt"), "[convert]\noperation=import\nZEB_filename=" + path("t.ZEB") +
                                  "\ntarget_filename=" + path("table.txt") + "\nformat_filename=" + path("daily.TDF") +
                                  "\nnote=kept\n[export]\nallow_16bit_floats=yes\n");
  // The record comes from the file and the words amend it. The [geolocation] section is given as a
  // word, not in the file, and that is enough for it to be written back.
  r = run(Build::b2014, {path("job.txt"), "[geolocation]", "station_name=Hill"});
  EXPECT_EQ(r.status, 0) << r.errors;
  const std::string keys = response_by_configparser(path("job.txt"));
  EXPECT_NE(keys.find("convert.format_filename=" + path("daily.TDF")), std::string::npos) << keys;
  EXPECT_NE(keys.find("convert.note=kept"), std::string::npos) << keys;              // an undeclared line stays
  EXPECT_NE(keys.find("export.allow_16bit_floats=yes"), std::string::npos) << keys;  // undeclared in this build
  EXPECT_NE(keys.find("geolocation.station_name=Hill"), std::string::npos) << keys;  // given, so written back
  // The 2016 build reads a response file only with the extension rsp.
  const std::string job = read_text(path("job.txt"));
  // For this build "job.txt" is an ordinary file word and becomes the target, which without an
  // operation means the table to import. The status is left unchecked; what counts is that the
  // file keeps its text.
  r = run(Build::b2016, {path("job.txt")});
  EXPECT_EQ(read_text(path("job.txt")), job);
}

// An import that names no database (2016 build) or no table (both builds)
// is refused by the key it lacks before a row is read; nothing is written,
// the response file stays as it was.
TEST_F(Falvenor_older_builds, AnImportWithoutADatabaseOrATableNamedIsRefusedByItsKey) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("t.csv"), "year,doy,precip,tmax\n2021,1,7.2,4.3\n");
  // The responses use bare file names, which are looked up from the working folder. The first two
  // cases differ in whether ZEB_filename is left out or given empty, and both must end in the same
  // message.
  struct Case {
    Build build;
    std::string response;
    const char *message;
  } cases[] = {
      {Build::b2016, "[convert]\noperation=import\ntarget_filename=t.csv\nformat_filename=daily.TDF\n",
       "No ZEB database is named (ZEB_filename)\n"},
      {Build::b2016, "[convert]\noperation=import\ntarget_filename=t.csv\nformat_filename=daily.TDF\nZEB_filename=\n",
       "No ZEB database is named (ZEB_filename)\n"},
      {Build::b2014, "[convert]\noperation=import\nformat_filename=daily.TDF\ntarget_filename=\nZEB_filename=a.ZEB\n",
       "Cannot open the tabular file \"\" (target_filename): no file is named\n"},
      {Build::b2016, "[convert]\noperation=import\nformat_filename=daily.TDF\ntarget_filename=\nZEB_filename=a.ZEB\n",
       "Cannot open the tabular file \"\" (target_filename): no file is named\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.response);
    write_text(path("n.rsp"), c.response);
    // The snapshot has to follow the writing of "n.rsp"; taken earlier, it would differ from the
    // later one because of the test's own write.
    const std::map<std::string, std::uint64_t> before = test_support::folder_snapshot(folder.path());
    // The lambda limits the life of the working-folder object to the run, so the relative names in
    // the response resolve there and the comparison afterwards no longer depends on it.
    const Outcome r = [&] {
      const test_support::Working_folder in(folder.path());
      return run(c.build, {"n.rsp"});
    }();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    EXPECT_NE(r.log.find("Import failed"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("Import complete"), std::string::npos) << r.log;
    // Compares the whole folder and not just named files, so a database or an output under an
    // unexpected name would show as well.
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before);
  }
}

TEST_F(Falvenor_older_builds, ReportsMissingInputsAndUnwritableTargetsNamingTheFile) {
  write_text(path("daily.TDF"), daily_TDF);
  Outcome r = run(Build::b2016, {"operation=import", "format_filename=" + path("none.TDF"),
                                 "target_filename=" + path("daily.TDF"), "ZEB_filename=" + path("x.ZEB")});
  EXPECT_EQ(r.status, 1);
  // The two builds word this message differently, and each keeps its own text. For a file that
  // does not exist, the message ends with the name and gives no cause.
  EXPECT_NE(r.errors.find("warning: Unable to find format parameters file:" + path("none.TDF")), std::string::npos);
  r = run(Build::b2014, {"operation=import", "format_filename=" + path("none.TDF")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("Unable to format parameters file:" + path("none.TDF")), std::string::npos);
  // One that is there but cannot be read is named with its cause, never opened.
  ASSERT_EQ(::mkfifo(path("fifo.TDF").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder.TDF"));
  r = run(Build::b2014, {"operation=import", "format_filename=" + path("fifo.TDF")});
  EXPECT_NE(r.errors.find("Unable to format parameters file:" + path("fifo.TDF") + ": not a regular file: a FIFO\n"),
            std::string::npos)
      << r.errors;
  // No table or database is named in this run or the one before. The format file is checked first,
  // so its message comes before those missing names matter.
  r = run(Build::b2016, {"operation=import", "format_filename=" + path("folder.TDF")});
  EXPECT_NE(
      r.errors.find("warning: Unable to find format parameters file:" + path("folder.TDF") + ": Is a directory\n"),
      std::string::npos)
      << r.errors;
  // An export needs a database that is already there. The format is readable here, so the run gets
  // past that check to the one on the database.
  r = run(Build::b2014, {"operation=export", "format_filename=" + path("daily.TDF"), "ZEB_filename=" + path("no.ZEB")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("Unable to find ZEB file to export from:" + path("no.ZEB")), std::string::npos);
  r = run(Build::b2016, {"operation=import", "format_filename=" + path("daily.TDF"),
                         "target_filename=" + path("absent.txt"), "ZEB_filename=" + path("x.ZEB")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find(path("absent.txt")), std::string::npos) << r.errors;
  // The missing table must be noticed before the database is created; otherwise a failed import
  // would leave an empty one behind.
  EXPECT_FALSE(std::filesystem::exists(path("x.ZEB")));
  // An export into a folder that does not exist.
  write_text(path("s.txt"), "year,doy,precip,tmax\n2001,1,0.5,12.5\n");
  // Makes a sound database first, so that the folder missing from the target's path is the one
  // thing wrong with the export after it.
  ASSERT_EQ(run(Build::b2016, {"operation=import", "format_filename=" + path("daily.TDF"),
                               "target_filename=" + path("s.txt"), "ZEB_filename=" + path("s.ZEB")})
                .status,
            0);
  r = run(Build::b2016, {"operation=export", "format_filename=" + path("daily.TDF"),
                         "target_filename=" + path("no/such/t.txt"), "ZEB_filename=" + path("s.ZEB")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find(path("no/such/t.txt")), std::string::npos) << r.errors;
}

}  // namespace

namespace {

// In the temperature and humidity codes used here, 02 leads the day's maximum and 03 its minimum,
// while the remaining digits are shared; 01 leads the average, as in the hourly columns.
constexpr std::uint32_t min_temperature = 0x03870001;
constexpr std::uint32_t max_humidity = 0x02830001;
constexpr std::uint32_t min_humidity = 0x03830001;
// The irradiance column of the hourly format has the code 1860209. The day's energy is looked up
// under this other code, so the import has to convert and not just add up.
constexpr std::uint32_t solar_radiation = 0x01860201;

// There is no hour column: the rows of a day share the same year and day, and it is
// time_step_units=hour that says what one row stands for. The marker is the text "NA", so no
// number in the table can be mistaken for it.
const char *const hourly_TDF =
    "[format]\ncolumn:count=6\n[data_markers]\nmissing=NA\n[column_headers]\nrows=1\n"
    "[detail_lines]\ntime_step_units=hour\n"
    "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:3]\nname=temperature\ndata_type=float32\nunits=\xB0"
    "C\nvariable_code=1870001\n"
    "[column:4]\nname=humidity\ndata_type=float32\nunits=%\nvariable_code=1830001\n"
    "[column:5]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n"
    "[column:6]\nname=irradiance\ndata_type=float32\nvariable_code=1860209\n";

TEST_F(Falvenor_older_builds, The2014BuildAggregatesHourlyRowsIntoDailyValues) {
  write_text(path("hourly.TDF"), hourly_TDF);
  write_text(path("hourly.txt"),
             "year\tdoy\ttemperature\thumidity\train\tirradiance\n"
             "2014\t74\t10\t80\t0.5\t100\n"
             "2014\t74\t15\t60\t0\t200\n"
             "2014\t74\t12\tNA\t1.0\t300\n"  // a missing humidity takes no part in the day's values
             "2014\t75\t5\t90\t0\t50\n"
             "2014\t75\t0\t85\t0\t0\n");  // 0 °C and a dry hour are values
  // "any.ZEB" lends just its folder to the result. The database gets the name of the table
  // instead, "hourly.ZEB".
  const Outcome r = run(Build::b2014, {"operation=import", "format_filename=" + path("hourly.TDF"),
                                       "target_filename=" + path("hourly.txt"), "ZEB_filename=" + path("any.ZEB")});
  ASSERT_EQ(r.status, 0) << r.errors;
  // Without identifier columns the station is named after the table.
  const std::string zeb = path("hourly.ZEB");
  ASSERT_TRUE(std::filesystem::exists(zeb)) << r.errors;
  struct Expected {
    std::uint32_t variable;
    double date;
    float value;
  };
  // Day 74 has 0.5 + 0 + 1.0 = 1.5 mm of rain and 100 + 200 + 300 = 600 Wh/m²; times 3600 J per Wh
  // that is 2.16 MJ/m². Its humidity extremes come from 80 and 60 alone. On day 75, 50 Wh/m² gives
  // 0.18 MJ/m², and the 0 °C hour must become the minimum.
  const Expected expected[] = {
      {max_temperature, 2014074, 15.0f}, {min_temperature, 2014074, 10.0f},
      {max_humidity, 2014074, 80.0f},    {min_humidity, 2014074, 60.0f},
      {precipitation, 2014074, 1.5f},    {solar_radiation, 2014074, 2.16f},  // 600 Wh/m² in MJ/m²
      {max_temperature, 2014075, 5.0f},  {min_temperature, 2014075, 0.0f},
      {max_humidity, 2014075, 90.0f},    {min_humidity, 2014075, 85.0f},
      {precipitation, 2014075, 0.0f},    {solar_radiation, 2014075, 0.18f},
  };
  for (const Expected &e : expected) {
    SCOPED_TRACE(testing::Message() << std::hex << e.variable << std::dec << " on " << e.date);
    const tdf_test::Stored stored = stored_value(zeb, e.variable, e.date);
    EXPECT_NEAR(stored.value, e.value, 1e-4);
    EXPECT_LT(stored.quality, ORVEX::quality_not_valid);
  }
  // Without calculate_daily only the columns' own values are stored.
  std::filesystem::create_directory(path("plain"));
  // Written to a folder of its own: in the first folder, the daily values of the run before would
  // still be in "hourly.ZEB" and could be found by the check below.
  const Outcome plain =
      run(Build::b2014,
          {"operation=import", "format_filename=" + path("hourly.TDF"), "target_filename=" + path("hourly.txt"),
           "ZEB_filename=" + path("plain/any.ZEB"), "[import]", "calculate_daily=false"});
  ASSERT_EQ(plain.status, 0) << plain.errors;
  EXPECT_FALSE(stored_value(path("plain/hourly.ZEB"), max_temperature, 2014074).found);
}

// Hourly rows numbered 0-23 or 1-24, across the end of a year: each day's
// values as Python sums and averages the rows of that day (hour 24 being
// the day's last hour).
TEST_F(Falvenor_older_builds, The2014BuildTalliesEachHourIntoItsOwnDay) {
  constexpr std::uint32_t avg_temperature = 0x01870001, avg_humidity = 0x01830001;
  // Unlike the format before, this one has an hour column that is part of the date, so the import
  // has to decide to which day each hour belongs.
  write_text(path("h.TDF"),
             "[format]\ncolumn:count=6\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=hour\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=hour\ndata_type=int16\nunits=hour\nrecord_date=true\n"
             "[column:4]\nname=temperature\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=1870001\n"
             "[column:5]\nname=humidity\ndata_type=float32\nunits=%\nvariable_code=1830001\n"
             "[column:6]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  struct Case {
    const char *name;
    int first_hour;    // 0 or 1
    const char *days;  // year,doy pairs
  };
  // The two year ends differ in length: 2015 ends with day 365, and 2016, a leap year, with day
  // 366. With hours 1-24, hour 24 of 2015,365 must stay in 2015 and not open 2016,1.
  const Case cases[] = {{"hours 1-24", 1, "2014,74 2014,75"},
                        {"hours 0-23", 0, "2014,74 2014,75"},
                        {"hours 1-24 over the year end", 1, "2015,364 2015,365 2016,1"},
                        {"hours 0-23 over the year end", 0, "2016,365 2016,366 2017,1"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The index is the distance of the element from the start of the array, which works because
    // the loop variable is a reference and not a copy. Both table and database are called "h", so
    // a folder for each case keeps them apart.
    const std::string folder_name = std::string("case") + std::to_string(&c - cases);
    std::filesystem::create_directory(path(folder_name));
    // Python writes the table and, per day, the values it expects.
    const test_support::Program_output made = test_support::run_program(
        {"/usr/bin/python3", "-c",
         "import sys\n"
         "first = int(sys.argv[2]); days = [tuple(map(int, d.split(','))) for d in sys.argv[3].split()]\n"
         "rows = []\n"
         "with open(sys.argv[1], 'w') as table:\n"
         "    table.write('year\\tdoy\\thour\\ttemperature\\thumidity\\train\\n')\n"
         "    for n, (y, d) in enumerate(days):\n"
         "        for h in range(first, first + 24):\n"
         "            t, rh, p = 10 + h % 12 + n, 40 + h + n, (h % 5) * 0.25\n"
         "            table.write('%d\\t%d\\t%d\\t%g\\t%g\\t%g\\n' % (y, d, h, t, rh, p))\n"
         "            rows.append((y * 1000 + d, t, rh, p))\n"
         "for day in sorted({r[0] for r in rows}):\n"
         "    of = [r for r in rows if r[0] == day]\n"
         "    ts = [r[1] for r in of]; rhs = [r[2] for r in of]\n"
         "    print(day, min(ts), max(ts), sum(ts) / len(ts), min(rhs), max(rhs), sum(rhs) / len(rhs),\n"
         "          sum(r[3] for r in of))\n",
         path(folder_name + "/h.txt"), std::to_string(c.first_hour), c.days});
    ASSERT_EQ(made.status, 0);
    const Outcome r = run(Build::b2014, {"operation=import", "format_filename=" + path("h.TDF"),
                                         "target_filename=" + path(folder_name + "/h.txt"),
                                         "ZEB_filename=" + path(folder_name + "/any.ZEB")});
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string zeb = path(folder_name + "/h.ZEB");
    std::istringstream expected(made.output);
    int days = 0;
    double last_day = 0;
    // Reads eight numbers a day and ends when a read fails. For 2014,74 with hours 1-24 they are
    // 2014074, then 10, 21 and 15.5 °C, then 41, 64 and 52.5 % humidity, and 12.5 mm of rain. Hour
    // 24 has the highest humidity, so giving it to another day would lower the maximum to 63.
    for (double day, t_min, t_max, t_mean, rh_min, rh_max, rh_mean, rain;
         expected >> day >> t_min >> t_max >> t_mean >> rh_min >> rh_max >> rh_mean >> rain;) {
      ++days;
      last_day = day;
      const struct {
        std::uint32_t variable;
        double value;
      } values[] = {{min_temperature, t_min}, {max_temperature, t_max}, {avg_temperature, t_mean},
                    {min_humidity, rh_min},   {max_humidity, rh_max},   {avg_humidity, rh_mean},
                    {precipitation, rain}};
      for (const auto &v : values) {
        SCOPED_TRACE(testing::Message() << "day " << day << " variable " << std::hex << v.variable);
        const tdf_test::Stored stored = stored_value(zeb, v.variable, day);
        EXPECT_NEAR(stored.value, v.value, 1e-4);
        EXPECT_LT(stored.quality, ORVEX::quality_not_valid);
      }
    }
    // The loop above checks nothing if Python printed nothing, and less if a line could not be
    // read. Each day in the text has one comma, so counting commas gives the number of days that
    // must have been checked.
    EXPECT_EQ(days, static_cast<int>(std::count(c.days, c.days + std::strlen(c.days), ',')));
    // No day after the last: hour 24 is no hour of the next day.
    ORVEX::Date_time_clad<double> next(last_day);
    // Stepping the date by the calendar matters at a year's end, where adding 1 to the number
    // could name a day that does not exist.
    next.inc_day(1);
    const tdf_test::Stored after = stored_value(zeb, min_temperature, next.get_datetime64());
    // A record may hold this day as long as it is graded as no value; what must not be there is a
    // usable minimum.
    EXPECT_FALSE(after.found && after.quality < ORVEX::quality_not_valid) << "a value on " << next.get_datetime64();
  }
}

TEST_F(Falvenor_older_builds, The2014BuildImportsOneDatabasePerStation) {
  write_text(path("stations.TDF"),
             "[format]\ncolumn:count=4\n[data_markers]\nmissing=NA\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\n[identification]\nID_column=1\n"
             "[column:1]\nname=station\ndata_type=string\n"
             "[column:2]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:3]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:4]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  write_text(path("stations.txt"),
             "station\tyear\tdoy\train\n"
             "ST01\t2014\t1\t0\n"  // a dry day stays a value: the marker is no number
             "ST02\t2014\t1\t2.5\n"
             "ST01\t2014\t2\t3.5\n"   // ST01 again: its database is opened anew
             "../up\t2014\t1\t9\n");  // an identifier never leaves the database folder
  std::filesystem::create_directory(path("db"));
  // The database named here lends its folder "db"; the file names come from the identifier column,
  // one for each station.
  const Outcome r = run(Build::b2014, {"operation=import", "format_filename=" + path("stations.TDF"),
                                       "target_filename=" + path("stations.txt"), "ZEB_filename=" + path("db/x.ZEB")});
  ASSERT_EQ(r.status, 0) << r.errors;
  const tdf_test::Stored dry = stored_value(path("db/ST01.ZEB"), precipitation, 2014001);
  EXPECT_TRUE(dry.found);
  EXPECT_EQ(dry.value, 0.0f);
  EXPECT_EQ(dry.quality, ORVEX::quality_measured);
  // The rows of ST01 stand on both sides of one of ST02. Day 2 must be added to the database that
  // already holds day 1, so the checks on both days together show that reopening did not start it
  // afresh.
  EXPECT_FLOAT_EQ(stored_value(path("db/ST01.ZEB"), precipitation, 2014002).value, 3.5f);
  EXPECT_FLOAT_EQ(stored_value(path("db/ST02.ZEB"), precipitation, 2014001).value, 2.5f);
  // Joined to the folder unchanged, "../up" would mean "db/../up.ZEB", which is this file beside
  // the folder.
  EXPECT_FALSE(std::filesystem::exists(path("up.ZEB")));
  // The separator must have been replaced and the database kept in the folder. Which of the dots
  // are replaced too is left open, so three spellings are accepted.
  EXPECT_TRUE(std::filesystem::exists(path("db/.._up.ZEB")) || std::filesystem::exists(path("db/___up.ZEB")) ||
              std::filesystem::exists(path("db/_._up.ZEB")));

  // With a filter only the filtered station's rows are imported.
  std::filesystem::create_directory(path("filtered"));
  // Uses a folder of its own, since "ST01.ZEB" already exists in the other one and the check for
  // its absence would fail.
  ASSERT_EQ(run(Build::b2014, {"operation=import", "format_filename=" + path("stations.TDF"),
                               "target_filename=" + path("stations.txt"), "ZEB_filename=" + path("filtered/x.ZEB"),
                               "station_ID_filter=ST02"})
                .status,
            0);
  EXPECT_TRUE(std::filesystem::exists(path("filtered/ST02.ZEB")));
  EXPECT_FALSE(std::filesystem::exists(path("filtered/ST01.ZEB")));
}

TEST_F(Falvenor_older_builds, The2014BuildKnowsNoISO6709HeaderItem) {
  write_text(path("site.TDF"),
             "[format]\nmetadata_field:count=2\ncolumn:count=3\n[column_headers]\nrows=1\n"
             "[metadata_field:1]\nrow=1\npos=4\nwidth=4\nfield=ZEB_location\nlocation_variable=station_ID\n"
             "[metadata_field:2]\nrow=1\npos=12\nfield=ZEB_location\nlocation_variable=ISO 6709:2008\n"
             "[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  // "ID " takes 3 characters, so the station starts at position 4 and is 4 wide; "ID ST09 at "
  // takes 11, so the point starts at 12.
  write_text(path("site.txt"), "ID ST09 at +40.25-075.50/\nyear\tdoy\train\n2014\t1\t1.5\n");
  for (const Build build : {Build::b2016, Build::b2014}) {
    const std::string folder_name = build == Build::b2014 ? "db2014" : "db2016";
    std::filesystem::create_directory(path(folder_name));
    // The file has the same name as the station in the heading, so the path holds whether a build
    // names its database by ZEB_filename or by the station.
    const std::string database_name = path(folder_name + "/ST09.ZEB");
    const Outcome r = run(build, {"operation=import", "format_filename=" + path("site.TDF"),
                                  "target_filename=" + path("site.txt"), "ZEB_filename=" + database_name});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_FLOAT_EQ(stored_value(database_name, precipitation, 2014001).value, 1.5f) << folder_name;
    ZEB::Database_file_indexed database(database_name.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    ASSERT_NE(database.get_geolocation_record(), nullptr) << folder_name;
    const Geolocation &where = database.get_geolocation_record()->get_geolocation();
    EXPECT_EQ(where.station_ID, "ST09");
    if (build == Build::b2016) {
      EXPECT_NEAR(where.latitude, 40.25, 1e-4);
      EXPECT_NEAR(where.longitude, -75.5, 1e-4);
    } else {  // the point is no item of this build: the coordinates stay unset
      // Presence is a set of flags, and the one for coordinates is tested alone: the record does
      // exist, because the station's identifier was stored in it.
      EXPECT_FALSE(where.presence & Geolocation::geocoordinate_present);
      EXPECT_NEAR(where.latitude, 0.0, 1e-3);
    }
  }
}

TEST_F(Falvenor_older_builds, The2014BuildGivesAHeaderLocationWithoutElevationNone) {
  write_text(
      path("site.TDF"),
      "[format]\nmetadata_field:count=2\ncolumn:count=3\n[column_headers]\nrows=1\n"
      "[metadata_field:1]\nrow=1\npos=1\nwidth=6\nfield=ZEB_location\nlocation_variable=latitude_decimal_degrees\n"
      "[metadata_field:2]\nrow=1\npos=8\nfield=ZEB_location\nlocation_variable=longitude_decimal_degrees\n"
      "[detail_lines]\ntime_step_units=d\n"
      "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
      "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
      "[column:3]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  // The latitude is a true 0 on the equator, so a location must not be taken for unset because one
  // of its numbers is 0. It fills the first 6 characters, and the longitude starts at the eighth.
  write_text(path("site.txt"), "0.0000 30.5\nyear\tdoy\train\n2014\t1\t1.5\n");
  for (const Build build : {Build::b2016, Build::b2014}) {
    const std::string database_name = path(build == Build::b2014 ? "equator2014.ZEB" : "equator2016.ZEB");
    const Outcome r = run(build, {"operation=import", "format_filename=" + path("site.TDF"),
                                  "target_filename=" + path("site.txt"), "ZEB_filename=" + database_name});
    ASSERT_EQ(r.status, 0) << r.errors;
    ZEB::Database_file_indexed database(database_name.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    ASSERT_NE(database.get_geolocation_record(), nullptr) << database_name;
    const Geolocation &where = database.get_geolocation_record()->get_geolocation();
    EXPECT_NEAR(where.latitude, 0.0, 1e-6);
    EXPECT_NEAR(where.longitude, 30.5, 1e-4);
    // The heading gives no elevation, so neither number comes from the table: the 2014 build
    // stores 0.00001 and the 2016 build 840. The location must count as valid under the 2014 rules
    // with either of them.
    EXPECT_FLOAT_EQ(where.elevation, build == Build::b2014 ? 0.00001f : 840.0f) << database_name;
    EXPECT_TRUE(legacy::ORVEX::Geocoordinate_2014(where).is_valid());
  }
}

TEST_F(Falvenor_older_builds, The2014BuildLocatesANewStationByTheCatalogue) {
  // A station list of the network that the format file's name chooses
  // (13 heading lines, then a station).
  std::string list;
  for (int line = 0; line < 13; ++line) list += "heading\n";
  // The path below "lists" is the one the catalogue looks for under its list folder, so it has to
  // be kept as it is. The list writes coordinates in hundredths of a degree: +4512 is 45.12, not
  // 45 degrees 12 minutes, which would be 45.2.
  folder.write("lists/convert/stations/WMO/globalSOD_stnlist-sorted.txt",
               list + "725650        DENVER              US +4512 -12030  1611\n");
  write_text(path("WMO daily.TDF"),
             "[format]\ncolumn:count=4\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\n[identification]\nID_column=1\n"
             "[column:1]\nname=station\ndata_type=string\n"
             "[column:2]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:3]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:4]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  write_text(path("rows.txt"), "station\tyear\tdoy\train\n725650\t2014\t1\t2\nUNKNOWN\t2014\t1\t3\n");
  std::ostringstream errors, log;
  // Built by hand because the test must set the folder of the station lists on the convertor, for
  // which run() offers no way.
  ZEB::Convertor_arguments arguments;
  arguments.operation = "import";
  arguments.format_file_word = path("WMO daily.TDF");
  arguments.target_file = path("rows.txt");
  arguments.ZEB_files.push_back(path("x.ZEB"));
  arguments.use_station_name = true;
  {
    // The inner block ends the convertor's life before the databases are opened below, so nothing
    // it does on destruction is still outstanding. The list folder must be set before convert(),
    // which looks the stations up.
    ZEB::Falvenor_convertor_2014 convertor(arguments, errors, log);
    convertor.stations.set_station_list_folder(path("lists"));
    EXPECT_EQ(convertor.convert(), 0) << errors.str();
  }
  // Named after the catalogue's station name, located by its entry.
  ASSERT_TRUE(std::filesystem::exists(path("DENVER.ZEB"))) << errors.str();
  // The row names the station 725650, yet the file is called after "DENVER": use_station_name is
  // set and the list knows the number.
  EXPECT_FLOAT_EQ(stored_value(path("DENVER.ZEB"), precipitation, 2014001).value, 2.0f);
  {
    ZEB::Database_file_indexed database(path("DENVER.ZEB").c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    ASSERT_NE(database.get_geolocation_record(), nullptr);
    EXPECT_NEAR(database.get_geolocation_record()->get_geolocation().latitude, 45.12, 1e-3);
    EXPECT_NEAR(database.get_geolocation_record()->get_geolocation().longitude, -120.3, 1e-3);
  }
  // A station the catalogue does not know keeps its identifier and no location.
  EXPECT_FLOAT_EQ(stored_value(path("UNKNOWN.ZEB"), precipitation, 2014001).value, 3.0f);
}

TEST_F(Falvenor_older_builds, The2014BuildScreensEveryValueByItsStationsValidator) {
  write_text(path("t.TDF"),
             "[format]\ncolumn:count=3\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=tmax\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=2870001\n");
  // Both values are well-formed numbers; 25 is an ordinary daily maximum and 95 is not a plausible
  // one, so just the second should lose its good grade.
  write_text(path("t.txt"), "year\tdoy\ttmax\n2014\t1\t25\n2014\t2\t95\n");
  ASSERT_EQ(run(Build::b2014, {"operation=import", "format_filename=" + path("t.TDF"),
                               "target_filename=" + path("t.txt"), "ZEB_filename=" + path("t.ZEB")})
                .status,
            0);
  EXPECT_EQ(stored_value(path("t.ZEB"), max_temperature, 2014001).quality, ORVEX::quality_measured);
  const tdf_test::Stored implausible = stored_value(path("t.ZEB"), max_temperature, 2014002);
  // An implausible value is stored with a poor grade and not left out, so the day has to be found.
  EXPECT_TRUE(implausible.found);
  EXPECT_GE(implausible.quality, ORVEX::quality_not_valid) << int(implausible.quality) << ' ' << implausible.value;
}

// A value the screening grades as a warning or an error is still the
// measured value: it replaces the new record's missing day with its grade.
TEST_F(Falvenor_older_builds, The2014BuildKeepsAScreenedValueWithItsGrade) {
  write_text(path("t.TDF"),
             "[format]\ncolumn:count=3\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=tmax\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=2870001\n");
  write_text(path("t.txt"), "year\tdoy\ttmax\n2021\t1\t4.3\n2021\t2\t55.0\n2021\t3\t150.0\n");
  const Outcome ran = run(Build::b2014, {"operation=import", "format_filename=" + path("t.TDF"),
                                         "target_filename=" + path("t.txt"), "ZEB_filename=" + path("t.ZEB")});
  ASSERT_EQ(ran.status, 0) << ran.errors;
  const struct {
    double date;
    float value;
    // The two poor values get different grades, 55 the grade 133 and 150 the grade 139, while the
    // stored numbers stay those of the table. Exact grades are compared here, so a change of the
    // temperature limits or of the grading shows in this test.
    int quality;
  } days[] = {{2021001, 4.3f, ORVEX::quality_measured}, {2021002, 55.0f, 133}, {2021003, 150.0f, 139}};
  for (const auto &day : days) {
    const tdf_test::Stored stored = stored_value(path("t.ZEB"), max_temperature, day.date);
    EXPECT_TRUE(stored.found) << day.date;
    EXPECT_FLOAT_EQ(stored.value, day.value) << day.date;
    EXPECT_EQ(int(stored.quality), day.quality) << day.date;
  }
}

TEST_F(Falvenor_older_builds, The2014BuildScreensByTheRowsOfItsOwnVariableTable) {
  // The daytime vapour pressure deficit under the code of the tool's table:
  // 2 kPa passes, 5.5 kPa is above its warning limit of 5.
  constexpr std::uint32_t daytime_deficit = 0x01830607;
  write_text(path("vpd.TDF"),
             "[format]\ncolumn:count=3\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=vpd\ndata_type=float32\nunits=kP\nvariable_code=1830607\n");
  // The two days lie on either side of the limit, so a build that had no row for this code, and
  // hence no limit, would pass the first check and fail the last one.
  write_text(path("vpd.txt"), "year\tdoy\tvpd\n2014\t1\t2\n2014\t2\t5.5\n");
  const Outcome ran = run(Build::b2014, {"operation=import", "format_filename=" + path("vpd.TDF"),
                                         "target_filename=" + path("vpd.txt"), "ZEB_filename=" + path("vpd.ZEB")});
  ASSERT_EQ(ran.status, 0) << ran.errors;
  EXPECT_EQ(stored_value(path("vpd.ZEB"), daytime_deficit, 2014001).quality, ORVEX::quality_measured) << ran.errors;
  const tdf_test::Stored high = stored_value(path("vpd.ZEB"), daytime_deficit, 2014002);
  EXPECT_TRUE(high.found);
  EXPECT_GE(high.quality, ORVEX::quality_not_valid) << int(high.quality) << ' ' << high.value;
}

TEST_F(Falvenor_older_builds, The2014BuildTakesTheYearOfRowsFromTheTablesName) {
  // The rows carry a day of the year and no year. With year_filename_suffix set, the year is taken
  // from the table's name.
  write_text(path("doy.TDF"),
             "[format]\ncolumn:count=2\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
             "[identification]\nyear_filename_suffix=true\n"
             "[column:1]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:2]\nname=rain\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  write_text(path("farm1997.txt"), "doy\train\n32\t6.5\n");
  ASSERT_EQ(run(Build::b2014, {"operation=import", "format_filename=" + path("doy.TDF"),
                               "target_filename=" + path("farm1997.txt"), "ZEB_filename=" + path("x.ZEB")})
                .status,
            0);
  // "farm1997" gives the year 1997 and day 32 is 1 February, so the date is 1997 * 1000 + 32 =
  // 1997032. The database is named after the table too, not "x.ZEB".
  EXPECT_FLOAT_EQ(stored_value(path("farm1997.ZEB"), precipitation, 1997032).value, 6.5f);
}

TEST_F(Falvenor_older_builds, The2014BuildDerivesAndExportsRelativeHumidity) {
  write_text(path("rh.TDF"),
             "[format]\ncolumn:count=4\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n"
             "delimiter_comma=true\ndelimiter_tab=false\n"
             "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=average\ncaption=RH\ndata_type=float32\nunits=%\nprecision=1\nvariable_code=1830001\n"
             "[column:4]\nname=minimum\ncaption=RHmin\ndata_type=float32\nunits=%\nprecision=1\n"
             "variable_code=3830001\n");
  // The table gives average and minimum, and the import derives the maximum as 2 * average -
  // minimum. Day 1 gives 140 - 50 = 90; day 2 gives 160 - 50 = 110, which is cut to 100; day 3
  // gives 50 - 50 = 0, below the day's minimum, and so is no valid maximum.
  write_text(path("rh.txt"), "year,doy,average,minimum\n2014,1,70,50\n2014,2,80,50\n2014,3,25,50\n");
  ASSERT_EQ(run(Build::b2014, {"operation=import", "format_filename=" + path("rh.TDF"),
                               "target_filename=" + path("rh.txt"), "ZEB_filename=" + path("rh.ZEB")})
                .status,
            0);
  EXPECT_FLOAT_EQ(stored_value(path("rh.ZEB"), max_humidity, 2014001).value, 90.0f);
  EXPECT_FLOAT_EQ(stored_value(path("rh.ZEB"), max_humidity, 2014002).value, 100.0f);
  EXPECT_GE(stored_value(path("rh.ZEB"), max_humidity, 2014003).quality, ORVEX::quality_not_valid);

  write_text(path("convert.rsp"), "[convert]\noperation=export\nZEB_filename=" + path("rh.ZEB") + "\ntarget_filename=" +
                                      path("out.csv") + "\nformat_filename=" + path("rh.TDF") + "\n");
  // This build, too, runs from a response file alone; the file names the table's format again, now
  // for writing.
  const Outcome r = run(Build::b2014, {path("convert.rsp")});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string rows = rows_by_python_csv(path("out.csv"));
  // The average is the mean of the day's maximum and minimum; a day without
  // a maximum stays missing.
  EXPECT_NE(rows.find("\n2014|1|70.0|50.0\n"), std::string::npos) << rows;
  // The average is worked out anew from the stored extremes and not returned as imported: (100 +
  // 50) / 2 = 75, although the table said 80. Day 1 comes back as 70 because its maximum was not
  // cut.
  EXPECT_NE(rows.find("\n2014|2|75.0|50.0\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n2014|3|-99|50.0\n"), std::string::npos) << rows;
  // The write-back follows a run that succeeded, and the operation must still be in the file, so
  // that the same response file can be run again.
  EXPECT_NE(response_by_configparser(path("convert.rsp")).find("convert.operation=export"), std::string::npos);
}

}  // namespace
