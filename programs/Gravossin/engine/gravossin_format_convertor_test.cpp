/*
 * Checks the decoding of single summary-of-the-day lines, then whole imports from a text source
 * into station databases. The decoding tests build a line by hand and read the record's fields.
 * The import tests share one temporary folder: make_file has a script write the source, run or a
 * hand-written response file starts the convertor, and stored or a direct walk reads the databases
 * back. The status is checked along with the files and messages: 4 for an import that went
 * through, 1 when a bad line cut it short after something was stored, -1 when nothing was stored
 * or a station was refused.
 */
#include "programs/Gravossin/engine/gravossin_format_convertor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "convert/testdata/entry_cases.h"
#include "convert/testdata/import_fixture.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/binary_data_record.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/record_base.h"
#include "zeb/library/testdata/daily_value.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/variable_format.h"

namespace {

// The codes under which the tests look up stored days. The expected values are in degrees Celsius
// for the two temperatures and in millimetres for precip, whatever units the source line had.
constexpr std::uint32_t Tmax = 0x02870001, Tmin = 0x03870001, precip = 0x05820001;

// A record line: the header, then the day groups (sign, 5-character value, flag 1, flag 2).
std::string record_line(const std::string &element, const std::string &units, const std::string &days) {
  // The header fills 30 columns: 3 + 6 for the mark and station, 2 for the suffix, 4 for the
  // element, 2 for the units, 4 + 2 for year and month, and 7 more. An element or units text of
  // another length would shift every column after it.
  std::string line =
      "DLY012345"
      "99" +
      element + units +
      "2000"
      " 2"
      "0031   " +
      days;
  // 30 header columns and 31 groups of 12 make 402. Days without a group become blanks, so a test
  // can give just the days it cares about.
  line.resize(402, ' ');
  return line;
}

std::string day_group(int day, char sign, const std::string &value, char flag) {
  // A group must be 12 columns wide, so a day below 10 gets a leading blank and value has to bring
  // its own padding to 5 characters. Day 1 with '-', "  123" and a blank flag gives " 100-  123
  // ".
  std::string group = (day < 10 ? " " : "") + std::to_string(day) + "00" + sign + value + flag + ' ';
  return group;
}

TEST(Gravossin_element_record, DecodesTheColumnsOfARecord) {
  // TF counts tenths of a degree, so "  123" with the sign '-' becomes -12.3. The seven days
  // checked cover one flag each, and day 7 has no group at all.
  const Gravossin_element_record record(record_line(
      "TMAX", "TF",
      day_group(1, '-', "  123", ' ') + day_group(2, ' ', "  724", 'E') + day_group(3, ' ', "-9999", 'M') +
          day_group(4, ' ', "  100", '4') + day_group(5, ' ', "   50", 'B') + day_group(6, ' ', "   60", 'T')));
  EXPECT_EQ(record.station_ID, "012345");
  EXPECT_EQ(record.station_suffix, "99");
  EXPECT_EQ(record.element, 50);
  EXPECT_EQ(record.year, 2000);
  EXPECT_EQ(record.month, 2);
  EXPECT_TRUE(record.units_known);
  // The record keeps the source's units and only names them by this code; 72.4 stays 72.4 here.
  // The change to Celsius shows up in the stored values of the import tests.
  EXPECT_EQ(record.units_code, 0x8100u);
  // The day arrays are indexed by the day of the month, so index 2 is the second day and not the
  // third.
  EXPECT_EQ(record.day_number[2], 2);
  struct Case {
    int day;
    float value;
    int quality;
  };
  // Flag M gives quality 130 and the value 0 instead of -999.9. E and B both give 4, while '4' and
  // T leave the quality at 0. A blank group reads as value 0 with quality 0, so the quality alone
  // does not tell an absent day from a good zero.
  for (const Case &c : {Case{1, -12.3f, 0}, Case{2, 72.4f, 4}, Case{3, 0, 130}, Case{4, 10, 0}, Case{5, 5, 4},
                        Case{6, 6, 0}, Case{7, 0, 0}}) {
    EXPECT_NEAR(record.value[c.day], c.value, 1e-4) << "day " << c.day;
    EXPECT_EQ(record.quality[c.day], c.quality) << "day " << c.day;
  }
}

TEST(Gravossin_element_record, LooksUpElementsAndUnits) {
  struct Case {
    const char *element, *units;
    int code;
    bool known;
    std::uint32_t units_code;
    float scale;
  };
  // Elements match in either letter case, and the units with a blank on either side. The two
  // lookups are independent: SN01 has no code and gives 0 although its units are known, and EVAP
  // keeps code 9 although XX is unknown. Unknown units leave the code 0 and the scale 1, so the
  // raw 100 stays 100; with HI it becomes 1.
  for (const Case &c : {Case{"PRCP", "HI", 28, true, 0xA001, 0.01f}, Case{"tmax", " F", 50, true, 0x8100, 1},
                        Case{"TMIN", "F ", 51, true, 0x8100, 1}, Case{"SN01", "TF", 0, true, 0x8100, 0.1f},
                        Case{"SNyz", "TM", 44, true, 0x2000, 0.00001f}, Case{"EVAP", "XX", 9, false, 0, 1}}) {
    const Gravossin_element_record record(record_line(c.element, c.units, day_group(1, ' ', "  100", ' ')));
    EXPECT_EQ(record.element, c.code) << c.element;
    EXPECT_EQ(record.units_known, c.known) << c.units;
    EXPECT_EQ(record.units_code, c.units_code) << c.units;
    EXPECT_NEAR(record.value[1], 100 * c.scale, 1e-6) << c.units;
  }
}

// A JSON list of 31 numbers whatever the month, in which day d holds first + step * (d - 1).
// days(50, 1) runs from 50 to 80, so day 29 is 78.
std::string days(int first, int step) {
  std::string text = "[";
  for (int d = 1; d <= 31; ++d) text += (d > 1 ? "," : "") + std::to_string(first + step * (d - 1));
  return text + "]";
}

class Gravossin_format_convertor_import : public zeb_test::Import_fixture {
protected:
  // The base class goes first because it prepares the fixture this one builds on. The folder must
  // exist before databases() is called, since iterating over a missing directory throws.
  void SetUp() override {
    Import_fixture::SetUp();
    folder.make_folder("databases");
  }

  // Each call replaces source.txt, so a test with several sources has to run each before it makes
  // the next.
  std::string make_file(const std::string &records) {
    std::vector<std::string> argv = {"/usr/bin/python3", TESTDATA_DIR "/make_sod.py", folder / "source.txt", records};
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning
    // a string cannot do. After a failure the test goes on with the path it was given.
    EXPECT_EQ(test_support::run_program(argv).status, 0) << "make_sod.py could not run";
    return folder / "source.txt";
  }

  // Returns the convertor's status. The extra text is added to the response file and must bring
  // its own line end, as the station filter test does.
  int run(const std::string &source, const std::string &extra = "", const std::string &operation = "import") {
    // Only the folder of any.zeb matters to the import: the databases are named after their
    // stations, such as 012345.ZEB, and no any.zeb is counted afterwards.
    const std::string response = write_response(operation, source, folder / "databases/any.zeb", extra);
    return run_convertor<Gravossin_format_convertor>("Gravossin", {response}, folder / "stations");
  }

  using Stored = zeb_test::Daily_value;
  // The date is the year times 1000 plus the day of the year, so 2000032 is 1 February 2000.
  Stored stored(const std::string &station, std::uint32_t variable, double date) {
    return zeb_test::daily_value(folder / ("databases/" + station + ".ZEB"), variable, date);
  }

  // Counts every entry of the folder, so a leftover file of any other kind would also make a test
  // fail. The empty braces are the end iterator.
  std::size_t databases() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder / "databases"), {}));
  }
};

// The numbers are chosen for easy conversion: 125 hundredths of an inch are 31.75 mm, 50 F is 10
// C, -4 F is -20 C, and 100 tenths are 10 C. The flags are keyed by day of the month, so "3" lands
// on day 34 of the year. The years 2000 and 1900 differ in having a leap day.
const std::string february_records =
    R"([{"id": "012345", "element": "PRCP", "units": "HI", "year": 2000, "month": 2, "values": )" + days(125, 0) +
    R"(, "flags": {"3": "M", "4": "E"}},
        {"id": "012345", "element": "TMAX", "units": "F ", "year": 2000, "month": 2, "values": )" +
    days(50, 1) + R"(},
        {"id": "012345", "element": "TMIN", "units": "F ", "year": 2000, "month": 2, "values": )" +
    days(-4, 0) + R"(},
        {"id": "054321", "element": "TMAX", "units": "TC", "year": 1900, "month": 2, "values": )" +
    days(100, 0) + R"(}])";

TEST_F(Gravossin_format_convertor_import, StoresTheDaysOfEachMonth) {
  // Lines ended LF, CR LF, and CR CR LF (a CR LF file converted once more).
  for (const char *line_end : {"\n", "\r\n", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(line_end)));
    // Starting from an empty folder makes each pass prove that its own line ends were read;
    // databases left by the pass before would satisfy the checks below.
    std::filesystem::remove_all(folder / "databases");
    folder.make_folder("databases");
    const std::string source = make_file(february_records);
    folder.write("source.txt", with_line_ends(test_support::read_file(source).value_or(""), line_end));
    // 4 is a status and not the number of records, although the source happens to hold four: the
    // filter test expects 4 for a single station too.
    EXPECT_EQ(run(source), 4) << errors.str();
    EXPECT_EQ(errors.str(), "");
    struct Case {
      const char *what;
      const char *station;
      std::uint32_t variable;
      double date;
      float value;
      std::int32_t quality;
    };
    // The day flagged M keeps its converted value of 31.75 and is marked as missing by quality 130
    // alone. Day 60 of 2000 is 31 + 29, the 29th of February, whose 78 F checks both the leap day
    // and the conversion.
    for (const Case &c :
         std::vector<Case>{{"hundredths of inches in millimetres", "012345", precip, 2000032, 31.75f, 0},
                           {"a day flagged M is missing", "012345", precip, 2000034, 31.75f, 130},
                           {"a day flagged E is estimated", "012345", precip, 2000035, 31.75f, 4},
                           {"Fahrenheit in Celsius", "012345", Tmax, 2000032, 10, 0},
                           {"the leap day of 2000", "012345", Tmax, 2000060, (78 - 32) / 1.8f, 0},
                           {"a negative value", "012345", Tmin, 2000033, -20, 0},
                           {"tenths of degrees Celsius", "054321", Tmax, 1900059, 10, 0}}) {
      const Stored s = stored(c.station, c.variable, c.date);
      EXPECT_NEAR(s.value, c.value, 1e-3) << c.what;
      EXPECT_EQ(s.quality, c.quality) << c.what;
    }
    // A new station database starts with its BOF marker of version 256.
    {
      // The inner block closes this database before stored opens it again and before the next pass
      // removes the folder.
      ZEB::Database_file_indexed database((folder / "databases/012345.ZEB").c_str(), ORVEX::binary_mode_read, false);
      ASSERT_TRUE(database.initialize());
      // The cast gives null if the first record is of another type; the assertion below then ends
      // the test before the pointer is used.
      const auto *marker = dynamic_cast<ZEB::Marker_BOF_record *>(database.goto_BOF());
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(marker->database_version, 256);
    }
    // February 1900 has 28 days: day 60 of 1900 is the 1st of March, not stored.
    EXPECT_NE(stored("054321", Tmax, 1900060).quality, 0);
    // The same boundary in a leap year: February 2000 ends on day 60, so day 61 must hold nothing
    // although the source lists 31 values.
    EXPECT_NE(stored("012345", Tmax, 2000061).quality, 0);
    EXPECT_NE(out.str().find("Reading input file(s):\n012345\r"), std::string::npos);
    EXPECT_NE(out.str().find("Writing ZEB files:\n"), std::string::npos);
  }
}

TEST_F(Gravossin_format_convertor_import, TheFilterSelectsStationsAndAllRecordsCount) {
  const std::string source = make_file(february_records);
  struct Case {
    const char *filter;
    std::size_t databases;
  };
  // "all" and an empty filter both select every station, while names are separated by blanks. The
  // word is case-sensitive: "ALL" is taken as a station name that matches nothing.
  for (const Case &c : {Case{"all", 2}, Case{"", 2}, Case{"012345 054321", 2}, Case{"054321", 1}, Case{"ALL", 0}}) {
    std::filesystem::remove_all(folder / "databases");
    folder.make_folder("databases");
    // A filter that selects no station imports nothing: the run fails.
    EXPECT_EQ(run(source, std::string("station_ID_filter=") + c.filter + "\n"), c.databases ? 4 : -1) << c.filter;
    EXPECT_EQ(databases(), c.databases) << c.filter;
  }
}

TEST_F(Gravossin_format_convertor_import, TheFirstLineThatIsNoRecordEndsTheImportAndIsReported) {
  const std::string one =
      R"({"id": "012345", "element": "TMAX", "units": "TC", "year": 2001, "month": 1, "values": )" + days(100, 0) + "}";
  // A heading as the first line stops the reading before anything is stored, hence -1 and no
  // database. The message counts the good record behind it as the one line left out.
  EXPECT_EQ(run(make_file(R"([{"raw": "STATION ELEMENT UNITS"}, )" + one + "]")), -1);
  EXPECT_EQ(databases(), 0u);
  EXPECT_NE(errors.str().find("line 1 of"), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find("the 1 line(s) after it are not imported"), std::string::npos) << errors.str();
  // Here a good record comes before the empty line and is stored, so the status is 1. The third
  // line is as good as the first but is not read.
  EXPECT_EQ(run(make_file("[" + one + R"(, {"raw": ""}, )" + one + "]")), 1);
  EXPECT_NE(errors.str().find("line 2 of"), std::string::npos) << errors.str();
  // Leading blanks are dropped, so an indented record is too short.
  EXPECT_EQ(run(make_file(R"([{"raw": "   DLY"}])")), -1);
}

TEST_F(Gravossin_format_convertor_import, RecordsThatCannotBeStoredLeaveNoDatabase) {
  // Three records fail in different ways: unknown units, an element that leaves no database
  // although the decoder knows HI, and a station whose six characters form a path instead of a
  // file name.
  const std::string records =
      R"([{"id": "012345", "element": "TMAX", "units": "XX", "year": 2001, "month": 1, "values": )" + days(100, 0) +
      R"(}, {"id": "023456", "element": "EVAP", "units": "HI", "year": 2001, "month": 1, "values": )" + days(100, 0) +
      R"(}, {"id": "../../", "element": "TMAX", "units": "TC", "year": 2001, "month": 1, "values": )" + days(100, 0) +
      "}]";
  // A station refused for its name fails the run.
  EXPECT_EQ(run(make_file(records)), -1);
  EXPECT_NE(errors.str().find("the units \"XX\" of station 012345 are not known"), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find("cannot name a database file"), std::string::npos) << errors.str();
  // The run stored no value: no database it made is left.
  EXPECT_EQ(databases(), 0u);
}

TEST_F(Gravossin_format_convertor_import, AHashInTheResponseFileIsPartOfTheValue) {
  // This program's response files know no comments, not even after a blank.
  const std::string source = make_file(february_records);
  // The name puts the hash behind a blank, the place where a reader that knows comments would cut
  // the value to end at "a".
  folder.make_folder("a #1");
  const std::string moved = folder / "a #1/source.txt";
  // Moving the file leaves nothing at the old path, so the import can succeed only if the whole
  // value was taken.
  std::filesystem::rename(source, moved);
  EXPECT_EQ(run(moved), 4) << errors.str();
  EXPECT_EQ(databases(), 2u);
}

// This program's response file: white space at the start of a line is no
// part of it, and a line without "=" is kept.
TEST_F(Gravossin_format_convertor_import, TheResponseFileIsReadByThisProgramsLineRules) {
  const std::string source = make_file(february_records);
  // Blanks and a tab stand before the keys, a line has no equals sign, and other.rsp is a file
  // this test never makes. None of it may keep the import from ending with 4.
  const std::string text = "[convert]\n  operation=import\n\ttarget_filename=" + source +
                           "\n ZEB_filename=" + (folder / "databases/any.zeb") +
                           "\na note without equals\n[inherit]\n1=other.rsp\n";
  // The text is written directly and not through run, so that its odd lines reach the program
  // exactly as they stand.
  const std::string response = folder.write("convert.rsp", text);
  EXPECT_EQ(run_convertor<Gravossin_format_convertor>("Gravossin", {response}, folder / "stations"), 4) << errors.str();
  EXPECT_EQ(databases(), 2u);
  // The run changed nothing of it: every line stays as written.
  EXPECT_EQ(test_support::read_file(response).value_or(""), text);
}

// Twenty lines of white space alone are twenty empty lines here: the
// reading stops after them, and a key below them is not read.
TEST_F(Gravossin_format_convertor_import, TwentyLinesOfWhiteSpaceEndTheReadingOfTheResponseFile) {
  const std::string source = make_file(february_records);
  folder.make_folder("read");
  folder.make_folder("late");
  for (const char *blank : {"  ", "\t", " \t "}) {
    SCOPED_TRACE(testing::PrintToString(blank));
    std::string text =
        "[convert]\noperation=import\ntarget_filename=" + source + "\nZEB_filename=" + (folder / "read/any.zeb") + "\n";
    for (int i = 0; i < 20; ++i) (text += blank) += '\n';
    text += "ZEB_filename=" + (folder / "late/any.zeb") + "\n";
    const std::string response = folder.write("convert.rsp", text);
    // Emptied so that the message looked for below comes from this pass.
    errors.str("");
    EXPECT_EQ(run_convertor<Gravossin_format_convertor>("Gravossin", {response}, folder / "stations"), 4)
        << errors.str();
    EXPECT_NE(errors.str().find("the reading stopped at line 25, after 20 empty lines"), std::string::npos)
        << errors.str();
    EXPECT_TRUE(std::filesystem::exists(folder / "read/012345.ZEB"));
    // Had the key below the gap been read, its value would have sent the databases here.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "late"));
    EXPECT_EQ(test_support::read_file(response).value_or(""), text);
  }
}

// Lines without "=" and lines beginning with "=" stay as written, and the
// next run reads the file again. A failed run leaves the response file as it
// was.
TEST_F(Gravossin_format_convertor_import, LinesWithoutEqualsStayAsWrittenAndTheNextRunReadsThem) {
  const std::string source = make_file(february_records);
  const std::string head = "[convert]\noperation=import\ntarget_filename=" + source +
                           "\nZEB_filename=" + (folder / "databases/any.zeb") + "\n";
  // The last set also has a section of its own with the key k twice; rewriting from parsed keys
  // could merge or reorder these lines.
  for (const char *lines : {"first bare\nsecond bare\n", "=by hand\n", "bare one\n=second\n[user]\nk=1\nk=2\n"}) {
    const std::string response = folder.write("convert.rsp", head + lines);
    // The second run reads the file the first one left and imports into databases that already
    // exist; both must end with 4.
    for (int run_number = 1; run_number <= 2; ++run_number) {
      errors.str("");
      EXPECT_EQ(run_convertor<Gravossin_format_convertor>("Gravossin", {response}, folder / "stations"), 4)
          << lines << " run " << run_number << ": " << errors.str();
      EXPECT_EQ(test_support::read_file(response).value_or(""), head + lines);
    }
  }
  // The source does not exist, so the run fails, and the bare line at the end shows whether the
  // file was touched.
  const std::string failing = "[convert]\noperation=import\ntarget_filename=" + (folder / "missing.txt") + "\nkept\n";
  const std::string response = folder.write("convert.rsp", failing);
  EXPECT_EQ(run_convertor<Gravossin_format_convertor>("Gravossin", {response}, folder / "stations"), -1);
  EXPECT_EQ(test_support::read_file(response).value_or(""), failing);
}

TEST_F(Gravossin_format_convertor_import, ExportIsRefusedAndAMissingFileReported) {
  // Only the operation differs from a good import, so the refusal cannot come from the source. It
  // must happen before a database is made.
  EXPECT_EQ(run(make_file(february_records), "", "export"), -1);
  EXPECT_NE(errors.str().find("Export for ZEB -> NCDC is not currently implemented."), std::string::npos);
  EXPECT_NE(out.str().find("Press [Return] key or click [X] close button."), std::string::npos);
  EXPECT_EQ(databases(), 0u);
  EXPECT_EQ(run(folder / "missing.txt"), -1);
  EXPECT_NE(errors.str().find("Cannot open the summary-of-the-day file"), std::string::npos);
}

}  // namespace

TEST_F(Gravossin_format_convertor_import, RecordsOfNewerProgramsInADatabaseSurviveTheImport) {
  // A station database that a newer program wrote: an ontological variable
  // definition and a series of 16-bit floats.
  const std::string database_name = folder / "databases/012345.ZEB";
  {
    // The inner block ends the writing before the import opens the same file.
    zeb_test::Written_database writing(database_name.c_str());
    ZEB::Database_file file(writing.access(), true);
    ASSERT_TRUE(file.initialize());
    auto definition = std::make_unique<ZEB::Variable_definition_format_ontological_record>();
    // The series below carries the same variable code, which ties it to this definition.
    definition->definition.variable_code.set(0x8D000001);
    definition->definition.ontology = "newer:variable";
    file.append_record(std::move(definition), false);
    auto series = std::make_unique<ZEB::Binary_data_record_clad>(
        ZEB::Data_record_creation_layout(0x28, 0x8D000001, 0x2043, ZEB::UT_day, 0, 0), 2005001.0, true);
    ORVEX::Quality_clad quality(0);
    // 2.5 has an exact 16-bit form, so the comparison after the import can ask for equality.
    series->set_at(0, 2.5f, quality, true);
    // Has to come before append_record: moving the pointer away leaves series null.
    ASSERT_TRUE(series->stores_float16());
    file.append_record(std::move(series), false);
  }
  EXPECT_EQ(run(make_file(february_records)), 4) << errors.str();
  ZEB::Database_file file(database_name.c_str(), ORVEX::binary_mode_read, true);
  ASSERT_TRUE(file.initialize());
  bool ontology_kept = false, series_kept = false;
  // Goes through the records from the first until goto_next gives null, so they are found wherever
  // the import left them.
  for (ZEB::Record_base *record = file.goto_BOF(); record; record = file.goto_next()) {
    if (auto *definition = dynamic_cast<ZEB::Variable_definition_format_ontological_record *>(record))
      ontology_kept = definition->definition.ontology == "newer:variable";
    // Only a series with 0x30 in these code bits is compared; one with other bits there cannot
    // overwrite the result.
    if (auto *series = dynamic_cast<ZEB::Binary_data_record_cowl *>(record))
      if ((series->get_code() & 0x70) == 0x30) series_kept = series->value_at(0) == 2.5f;
  }
  EXPECT_TRUE(ontology_kept);
  EXPECT_TRUE(series_kept);
  // The import has to add its own days as well; surviving records alone would also be seen if
  // nothing had been written.
  EXPECT_EQ(stored("012345", Tmax, 2000032).value, 10);
}

TEST(Gravossin_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Gravossin", Gravossin::run);
}
