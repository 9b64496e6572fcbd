// Every console program that reads a response file, run as a user runs it:
// the lines the run does not change stay byte for byte (comments, lines
// without "=", blank lines, the lines after twenty empty lines, CR LF), a
// key given twice is read by its later line, and a failed run or a run that
// changes nothing leaves the file as it was. One row per program and case.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/convert_wizard/convert_wizard.h"
#include "convert/convert_response_data_record.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Hestramont/engine/export_wizard.h"
#include "programs/Vollicrane/engine/import_wizard.h"

namespace {

namespace fs = std::filesystem;

std::string content_of(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void copy_into(const char *source_relative, const fs::path &to) {
  fs::copy_file(fs::path(SUITE_SOURCE_DIR) / source_relative, to, fs::copy_options::overwrite_existing);
}

bool legacy_source(const char *format, const fs::path &folder) {
  return test_support::run_program({"/usr/bin/python3", SUITE_SOURCE_DIR "/convert/legacy/testdata/legacy_formats.py",
                                    format, (folder / "records.txt").string()})
             .status == 0;
}

struct Program {
  const char *name;
  const char *path;
  // Makes the run's source files in the folder; false when they cannot be made.
  bool (*prepare)(const fs::path &folder);
  // The key lines of a run over them, the source named by source_key.
  std::vector<std::string> keys;
  // The program takes a line that begins with "=" (a build that keeps a
  // line without "=" under the empty key, or one that passes the empty key
  // over); the others refuse such a file.
  bool takes_empty_key_lines;
  const char *section = "convert";  // of the keys
  const char *source_key = "target_filename=";
  // A key word after the response file that changes one of the keys' values
  // (its database); none for a program that takes no such word.
  const char *changed_word = nullptr;
};

bool station_databases(const fs::path &folder) {
  return test_support::run_program(
             {"/usr/bin/python3", SUITE_SOURCE_DIR "/examples/station_databases.py", folder.string()})
             .status == 0;
}

bool falvenor_source(const fs::path &folder) {
  copy_into("examples/export/falvenor_daily.TDF", folder / "falvenor_daily.TDF");
  std::ofstream(folder / "t.csv")
      << "\"Year\",\"Day\",\"Maximum temperature\",\"Minimum temperature\",\"Precipitation\"\n2021,1,4.3,-7.7,7.2\n";
  return true;
}

const std::vector<std::string> falvenor_keys{"operation=import", "ZEB_filename=t.ZEB", "target_filename=t.csv",
                                             "format_filename=falvenor_daily.TDF"};
const std::vector<std::string> legacy_keys{"command=import", "ZEB_filename=", "target_filename=records.txt",
                                           "station_ID_filter="};

const Program programs[] = {
    {"Perrindal",
     PERRINDAL_PROGRAM,
     [](const fs::path &folder) {
       copy_into("examples/import/perrindal_sample.WTH", folder / "a.WTH");
       return true;
     },
     {"operation=import", "target_filename=a.WTH", "ZEB_filename=a.ZEB"},
     false,
     "convert",
     "target_filename=",
     "ZEB_filename=b.ZEB"},
    {"Gravossin",
     GRAVOSSIN_PROGRAM,
     [](const fs::path &folder) {
       copy_into("programs/Gravossin/engine/testdata/fuzz/gravossin_record_fuzz/records.txt", folder / "records.txt");
       return fs::create_directory(folder / "db");
     },
     {"operation=import", "target_filename=records.txt", "ZEB_filename=db/x.zeb"},
     true,
     "convert",
     "target_filename=",
     "ZEB_filename=db/y.zeb"},
    {"Falvenor", FALVENOR_PROGRAM, falvenor_source, falvenor_keys, false, "convert",
     "target_filename=", "ZEB_filename=t2.ZEB"},
    {"Falvenor_debug_2016", FALVENOR_2016_PROGRAM, falvenor_source, falvenor_keys, true, "convert",
     "target_filename=", "ZEB_filename=t2.ZEB"},
    {"Mossvarrow",
     MOSSVARROW_PROGRAM,
     [](const fs::path &folder) {
       copy_into("programs/Mossvarrow/engine/testdata/fuzz/mossvarrow_export_fuzz/metric.csv", folder / "m.csv");
       return true;
     },
     {"operation=import", "target_filename=m.csv", "ZEB_filename=m.zeb"},
     false,
     "convert",
     "target_filename=",
     "ZEB_filename=n.zeb"},
    {"Hobrenna",
     HOBRENNA_PROGRAM,
     [](const fs::path &folder) {
       copy_into("programs/Hobrenna/engine/testdata/fuzz/hobrenna_export_fuzz/comma.csv", folder / "h.csv");
       return true;
     },
     {"operation=import", "target_filename=h.csv", "ZEB_filename=h.zeb"},
     false,
     "convert",
     "target_filename=",
     "ZEB_filename=n.zeb"},
    {"Querrasol",
     QUERRASOL_PROGRAM,
     [](const fs::path &folder) {
       copy_into("programs/Querrasol/engine/testdata/fuzz/querrasol_lines_fuzz/flagged.txt", folder / "q.txt");
       return true;
     },
     {"operation=import", "target_filename=q.txt", "ZEB_filename=q.zeb"},
     false,
     "convert",
     "target_filename=",
     "ZEB_filename=n.zeb"},
    {"Ilvandra",
     ILVANDRA_PROGRAM,
     [](const fs::path &folder) {
       copy_into("programs/Ilvandra/engine/testdata/fuzz/ilvandra_report_fuzz/pages.txt", folder / "i.txt");
       return true;
     },
     {"operation=import", "target_filename=i.txt", "ZEB_filename=i.zeb"},
     false,
     "convert",
     "target_filename=",
     "ZEB_filename=n.zeb"},
    {"Dremmick",
     DREMMICK_PROGRAM,
     [](const fs::path &folder) {
       copy_into("examples/import/dremmick_sample.sr", folder / "farm.sr");
       copy_into("examples/import/dremmick_sample.st", folder / "farm.st");
       copy_into("programs/Dremmick/formats/Dremmick (YEAR JDAY MIN MAX RAIN RAD).tdf", folder / "farm.tdf");
       return true;
     },
     // The database is the one the run names after the series file, so the
     // run changes no value.
     {"operation=import", "ZEB_filename=farm.ZEB", "target_filename=farm.sr", "format_filename=farm.tdf"},
     false},
    // An interpolation into one station's database from the two others.
    {"Tarquillan",
     TARQUILLAN_PROGRAM,
     [](const fs::path &folder) {
       if (!fs::create_directory(folder / "st") || !station_databases(folder / "st")) return false;
       fs::rename(folder / "st/lake_station.ZEB", folder / "lake_station.ZEB");
       return true;
     },
     {"within_radius=500", "source_mode=0", "source_directory=st", "target_ZEB_filename=lake_station.ZEB"},
     true,
     "ZEB_database_interpolate",
     "source_directory="},
    {"Galvorran", GALVORRAN_PROGRAM, [](const fs::path &folder) { return legacy_source("vendor", folder); },
     legacy_keys, false},
    {"Hevrillon", HEVRILLON_PROGRAM, [](const fs::path &folder) { return legacy_source("spanish", folder); },
     legacy_keys, false},
};

std::string lines_of(const std::vector<std::string> &lines, const char *end = "\n") {
  std::string text;
  for (const std::string &line : lines) (text += line) += end;
  return text;
}

// The keys with the source replaced by a file that is not there.
std::vector<std::string> missing_source(const Program &program) {
  std::vector<std::string> keys = program.keys;
  for (std::string &key : keys)
    if (key.starts_with(program.source_key)) key = std::string(program.source_key) + "missing.src";
  return keys;
}

std::string header(const Program &program, const char *end = "\n") {
  return std::string("[") + program.section + "]" + end;
}

enum class Outcome { succeeds, fails };

struct Case {
  const char *name;
  std::string (*file)(const Program &program);
  Outcome (*outcome)(const Program &program);
  const char *said = nullptr;  // in the run's messages
};

Outcome succeeds(const Program &) { return Outcome::succeeds; }

const Case cases[] = {
    {"CommentsAndLinesWithoutEquals",
     [](const Program &p) {
       return "# my note\n" + header(p) + lines_of(p.keys) +
              "; a note\nbare words\nsecond bare\n\nmy_key=keep me\n[user]\nk=1\nk=2\nx=1\n";
     },
     succeeds},
    {"ALineBeginningWithEquals",
     [](const Program &p) { return header(p) + lines_of(p.keys) + "=value line\n[user]\n=first\n=second\n"; },
     [](const Program &p) { return p.takes_empty_key_lines ? Outcome::succeeds : Outcome::fails; }},
    {"CarriageReturnLineEnds",
     [](const Program &p) {
       return "# my note\r\n" + header(p, "\r\n") + lines_of(p.keys, "\r\n") +
              "bare words\r\n\r\n[extra]\r\nmykey=keep me\r\n";
     },
     succeeds},
    {"TwentyOneEmptyLinesThenKeysAndASection",
     [](const Program &p) {
       return header(p) + lines_of(p.keys) + std::string(21, '\n') +
              "ZEB_filename=late/x.zeb\n[user]\nnote=after the blanks\n";
     },
     succeeds, "the reading stopped at line "},
    {"AKeyGivenTwiceIsReadByItsLaterLine",
     [](const Program &p) { return header(p) + lines_of(missing_source(p)) + lines_of(p.keys) + "[user]\nk=1\nk=2\n"; },
     succeeds},
    {"AFailedRun",
     [](const Program &p) { return "# my note\n" + header(p) + lines_of(missing_source(p)) + "bare words\n"; },
     [](const Program &) { return Outcome::fails; }},
};

struct Row {
  const Program *program;
  const Case *row_case;
};

std::vector<Row> rows() {
  std::vector<Row> all;
  for (const Program &program : programs)
    for (const Case &c : cases) all.push_back({&program, &c});
  return all;
}

class Response_file_door : public ::testing::TestWithParam<Row> {};

TEST_P(Response_file_door, TheUsersLinesStayAsWritten) {
  const Program &program = *GetParam().program;
  const Case &c = *GetParam().row_case;
  test_support::Temporary_folder folder;
  ASSERT_TRUE(program.prepare(folder.path())) << "the source files of " << program.name;
  const std::string written = c.file(program);
  const fs::path response = folder.path() / "convert.rsp";
  std::ofstream(response, std::ios::binary) << written;
  // A file the run replaced, even with the same bytes, would have a new time.
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(response, long_ago);
  const Outcome expected = c.outcome(program);
  for (const int run : {1, 2}) {
    SCOPED_TRACE("run " + std::to_string(run));
    const test_support::Program_output result = test_support::run_program(
        {program.path, response.string()}, {.merge = true, .file = {}}, folder.path().string(), "/dev/null");
    if (expected == Outcome::succeeds) {
      EXPECT_EQ(result.status, 0) << result.output;
    } else {
      EXPECT_NE(result.status, 0) << result.output;
    }
    if (c.said) {
      EXPECT_NE(result.output.find(c.said), std::string::npos) << result.output;
    }
    EXPECT_EQ(content_of(response), written);
    EXPECT_EQ(fs::last_write_time(response), long_ago) << "the file was written";
  }
}

std::string row_name(const ::testing::TestParamInfo<Row> &info) {
  return std::string(info.param.program->name) + "_" + info.param.row_case->name;
}

INSTANTIATE_TEST_SUITE_P(Programs, Response_file_door, ::testing::ValuesIn(rows()), row_name);

// A key word on the command line that changes a value: the first run writes
// the new value into that key's line only (CR LF, comments and the other
// lines as written), and a second run reads what it wrote and changes
// nothing.
class Response_file_door_changes : public ::testing::TestWithParam<const Program *> {};

// With the changed key given twice, the later line (the one read) takes the
// new value and the earlier one stays as written, so the next run reads the
// new value.
TEST_P(Response_file_door_changes, AChangedValueGoesIntoItsOwnLineOnly) {
  const Program &program = *GetParam();
  const std::string word = program.changed_word;
  const std::string key = word.substr(0, word.find('=') + 1);
  for (const bool given_twice : {false, true}) {
    SCOPED_TRACE(given_twice ? "the key given twice" : "the key given once");
    test_support::Temporary_folder folder;
    ASSERT_TRUE(program.prepare(folder.path())) << "the source files of " << program.name;
    const std::string earlier = given_twice ? key + "earlier_line_not_read\r\n" : "";
    const std::string written = "# my note\r\n" + header(program, "\r\n") + earlier + lines_of(program.keys, "\r\n") +
                                "bare words\r\n\r\n[user]\r\nk=1\r\n";
    std::string expected = written;
    std::size_t found = expected.find("\n" + key);
    if (given_twice && found != std::string::npos) found = expected.find("\n" + key, found + 1);
    ASSERT_NE(found, std::string::npos);
    const std::size_t line = found + 1;
    expected.replace(line, expected.find('\r', line) - line, word);
    const fs::path response = folder.path() / "convert.rsp";
    std::ofstream(response, std::ios::binary) << written;
    const test_support::Program_output first = test_support::run_program(
        {program.path, response.string(), word}, {.merge = true, .file = {}}, folder.path().string(), "/dev/null");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(content_of(response), expected);
    const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(response, long_ago);
    const test_support::Program_output again = test_support::run_program(
        {program.path, response.string()}, {.merge = true, .file = {}}, folder.path().string(), "/dev/null");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(content_of(response), expected);
    EXPECT_EQ(fs::last_write_time(response), long_ago) << "the file was written";
  }
}

std::vector<const Program *> changing_programs() {
  std::vector<const Program *> all;
  for (const Program &program : programs)
    if (program.changed_word) all.push_back(&program);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Programs, Response_file_door_changes, ::testing::ValuesIn(changing_programs()),
                         [](const ::testing::TestParamInfo<const Program *> &info) {
                           return std::string(info.param->name);
                         });

// The exporters, with a key word on the command line that changes a value:
// a run that succeeds writes the new value into its own line only (the
// other lines, CR LF included, as written, and a second run changes
// nothing); a refused run writes nothing back.
struct Exporter {
  const char *name;
  const char *path;
  const char *format;  // the format description, copied beside the database
  const char *target;  // the target the file names
  bool comments;       // "#" starts a comment, kept after a changed value
};

const Exporter exporters[] = {
    {"Falvenor", FALVENOR_PROGRAM, "examples/export/falvenor_daily.TDF", "o.csv", true},
    {"Falvenor_debug_2016", FALVENOR_2016_PROGRAM, "examples/export/falvenor_daily.TDF", "o.csv", false},
    {"Dremmick", DREMMICK_PROGRAM, "programs/Dremmick/formats/Dremmick (YEAR JDAY MIN MAX RAIN RAD).tdf", "o.sr", true},
};

struct Export_case {
  const char *name;
  const char *word;      // the key word after the response file
  const char *expected;  // the target_filename line afterwards; none when refused
};

const Export_case export_cases[] = {
    {"AnExportThatSucceedsWritesTheChangedValueIntoItsLine", "target_filename=other.out", "target_filename=other.out"},
    {"AnExportRefusedForATargetThatIsAFolderWritesNothing", "target_filename=folder", nullptr},
    {"AnExportRefusedForAMissingFolderWritesNothing", "target_filename=none/o.out", nullptr},
    {"AnExportRefusedForAMissingDatabaseWritesNothing", "ZEB_filename=missing.ZEB", nullptr},
};

struct Export_row {
  const Exporter *exporter;
  const Export_case *row_case;
};

class Response_file_door_exports : public ::testing::TestWithParam<Export_row> {};

TEST_P(Response_file_door_exports, OnlyTheChangedValuesLineIsWrittenAndARefusedRunWritesNothing) {
  const Exporter &exporter = *GetParam().exporter;
  const Export_case &c = *GetParam().row_case;
  test_support::Temporary_folder folder;
  ASSERT_TRUE(station_databases(folder.path()));
  copy_into(exporter.format, folder.path() / "format.tdf");
  fs::create_directory(folder.path() / "folder");
  const std::string target_line = std::string("target_filename=") + exporter.target;
  const std::string before = "# my note\r\n[convert]\r\noperation=export\r\nZEB_filename=valley_plot.ZEB\r\n" +
                             target_line +
                             "  # where it goes\r\nformat_filename=format.tdf\r\nbare words\r\n[user]\r\nk=1\r\n";
  const fs::path response = folder.path() / "convert.rsp";
  std::ofstream(response, std::ios::binary) << before;
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(response, long_ago);
  const test_support::Program_output result = test_support::run_program(
      {exporter.path, response.string(), c.word}, {.merge = true, .file = {}}, folder.path().string(), "/dev/null");
  if (!c.expected) {
    EXPECT_NE(result.status, 0) << result.output;
    EXPECT_EQ(content_of(response), before);
    EXPECT_EQ(fs::last_write_time(response), long_ago) << "the file was written";
    return;
  }
  ASSERT_EQ(result.status, 0) << result.output;
  // A build without comments takes the note as part of the value.
  std::string after = before;
  const std::string old_line = target_line + "  # where it goes";
  after.replace(after.find(old_line), old_line.size(),
                std::string(c.expected) + (exporter.comments ? "  # where it goes" : ""));
  EXPECT_EQ(content_of(response), after);
  // Run again on what the first run wrote: nothing changes.
  fs::last_write_time(response, long_ago);
  const test_support::Program_output again = test_support::run_program(
      {exporter.path, response.string()}, {.merge = true, .file = {}}, folder.path().string(), "/dev/null");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(content_of(response), after);
  EXPECT_EQ(fs::last_write_time(response), long_ago) << "the file was written";
}

std::vector<Export_row> export_rows() {
  std::vector<Export_row> all;
  for (const Exporter &exporter : exporters)
    for (const Export_case &c : export_cases) all.push_back({&exporter, &c});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Exporters, Response_file_door_exports, ::testing::ValuesIn(export_rows()),
                         [](const ::testing::TestParamInfo<Export_row> &info) {
                           return std::string(info.param.exporter->name) + "_" + info.param.row_case->name;
                         });

// The wizards write the record their pages filled over the response file
// beside the source (Vollicrane) or in the current folder (Hestramont) and
// then start a convertor on it. Over a file the user amended, a record that
// gives the values the file holds writes nothing; a value that differs goes
// into its own line; the station a convertor wrote back after the last run
// ([geolocation]) goes.
struct Wizard {
  const char *name;
  void (*fill)(Convert_response_data_record &record, const fs::path &folder);
};

const Wizard wizards[] = {
    {"Vollicrane",
     [](Convert_response_data_record &record, const fs::path &folder) {
       Vollicrane::Import_choices choices;
       Vollicrane::fill_import_record(record, choices, (folder / "station.zeb").string(),
                                      (folder / "station.csv").string());
     }},
    {"Hestramont",
     [](Convert_response_data_record &record, const fs::path &folder) {
       Hestramont::Export_choices choices;
       choices.database = (folder / "site.ZEB").string();
       Hestramont::build_format_record(record, Hestramont::Export_format::Dremmick, choices);
     }},
};

bool write_as_the_wizard(const Wizard &wizard, const fs::path &file) {
  Convert_response_data_record record;
  wizard.fill(record, file.parent_path());
  const std::optional<std::string> cause =
      VD_suite::write_response_record(record, file.string(), platform::os::Run_inputs::none("a test's fixture"));
  EXPECT_FALSE(cause) << *cause;
  return !cause;
}

std::string with_line_ends(const std::string &text, const char *end) {
  std::string result;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) (result += line) += end;
  return result;
}

struct Wizard_case {
  const char *name;
  // The user's file made from the wizard's own text.
  std::string (*file)(const std::string &own);
  // What the wizard's next write leaves; none: the file as it was.
  std::string (*after)(const std::string &own) = nullptr;
};

const Wizard_case wizard_cases[] = {
    {"CommentsAndLinesWithoutEquals",
     [](const std::string &own) {
       return "# my note\n; a note\n" + own + "bare words\nsecond bare\n\nmy_key=keep me\n[user]\nk=1\nk=2\n";
     }},
    {"ALineBeginningWithEquals", [](const std::string &own) { return own + "=value line\n[user]\n=first\n=second\n"; }},
    {"CarriageReturnLineEnds",
     [](const std::string &own) {
       return "# my note\r\n" + with_line_ends(own, "\r\n") + "[extra]\r\nmykey=keep me\r\n";
     }},
    {"TwentyOneEmptyLinesThenKeysAndASection",
     [](const std::string &own) {
       return own + std::string(21, '\n') + "ZEB_filename=late/x.zeb\n[user]\nnote=after the blanks\n";
     }},
    {"AKeyGivenTwiceIsReadByItsLaterLine",
     [](const std::string &own) { return "[convert]\nunits_system=US\n" + own + "[user]\nk=1\nk=2\n"; }},
    {"AValueThatDiffersGoesIntoItsOwnLine",
     [](const std::string &own) {
       std::string text = "# my note\r\n" + with_line_ends(own, "\r\n");
       const std::size_t at = text.find("units_system=intrinsic");
       return text.replace(at, 22, "units_system=US # mine");
     },
     [](const std::string &own) {
       std::string text = "# my note\r\n" + with_line_ends(own, "\r\n");
       const std::size_t at = text.find("units_system=intrinsic");
       return text.replace(at, 22, "units_system=intrinsic # mine");
     }},
    {"TheLastRunsGeolocationGoes",
     [](const std::string &own) { return own + "[geolocation]\nstation_name=Farm\nlatitude=12.5\n[user]\nk=1\n"; },
     [](const std::string &own) { return own + "[user]\nk=1\n"; }},
};

struct Wizard_row {
  const Wizard *wizard;
  const Wizard_case *row_case;
};

class Response_file_door_wizards : public ::testing::TestWithParam<Wizard_row> {};

TEST_P(Response_file_door_wizards, TheUsersLinesStayAsWritten) {
  const Wizard &wizard = *GetParam().wizard;
  const Wizard_case &c = *GetParam().row_case;
  test_support::Temporary_folder folder;
  const fs::path response = folder.path() / "convert.rsp";
  // The wizard's own file, as it writes one where there is none.
  ASSERT_TRUE(write_as_the_wizard(wizard, response));
  const std::string own = content_of(response);
  ASSERT_NE(own.find("units_system=intrinsic"), std::string::npos) << own;
  const std::string written = c.file(own);
  std::ofstream(response, std::ios::binary | std::ios::trunc) << written;
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(response, long_ago);
  const std::string expected = c.after ? c.after(own) : written;
  for (const int run : {1, 2}) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(write_as_the_wizard(wizard, response));
    EXPECT_EQ(content_of(response), expected);
    if (!c.after || run == 2) {
      EXPECT_EQ(fs::last_write_time(response), long_ago) << "the file was written";
    }
    fs::last_write_time(response, long_ago);
  }
}

std::vector<Wizard_row> wizard_rows() {
  std::vector<Wizard_row> all;
  for (const Wizard &wizard : wizards)
    for (const Wizard_case &c : wizard_cases) all.push_back({&wizard, &c});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Wizards, Response_file_door_wizards, ::testing::ValuesIn(wizard_rows()),
                         [](const ::testing::TestParamInfo<Wizard_row> &info) {
                           return std::string(info.param.wizard->name) + "_" + info.param.row_case->name;
                         });

// The programs whose response files carry their command words: each line is
// taken as the same word (the generator: the same words) on the command
// line, and one the program does not take is refused by its line number,
// with exit 1 and nothing written.
struct Word_program {
  const char *name;
  const char *path;
  bool (*prepare)(const fs::path &folder);
  std::vector<std::string> lines;  // a run's own, before the case's line
  const char *taken;               // a word it takes, as the case's line
  bool file_words_taken;           // a file name is one of its words
};

const Word_program word_programs[] = {
    {"Falvenor_debug",
     FALVENOR_DEBUG_PROGRAM,
     [](const fs::path &folder) {
       if (!station_databases(folder)) return false;
       fs::remove(folder / "lake_station.ZEB");
       fs::remove(folder / "ridge_farm.ZEB");
       copy_into("examples/export/falvenor_daily.TDF", folder / "falvenor_daily.TDF");
       return true;
     },
     {"export", "target_filename=o.csv"},
     "format_filename=falvenor_daily.TDF",
     false},
    {"Yarnovel",
     YARNOVEL_PROGRAM,
     [](const fs::path &folder) {
       return test_support::run_program({"/usr/bin/python3", "-B",
                                         SUITE_SOURCE_DIR "/programs/Yarnovel/engine/testdata/make_fixtures.py",
                                         folder.string(), SUITE_SOURCE_DIR})
                  .status == 0;
     },
     {"VIC=cal.txt", "--tabular=tabular"},
     "layers=5",
     // Its geocoordinate file.
     true},
    {"generator",
     GENERATOR_PROGRAM,
     [](const fs::path &folder) {
       fs::create_directories(folder / "Database/Soil");
       fs::create_directories(folder / "template");
       std::ofstream(folder / "soil.seclusion") << "Soil\n";
       std::ofstream(folder / "Database/Soil/s1.VD_soil") << "[soil]\nname=s1\n";
       std::ofstream(folder / "template/.Verdano_scenario") << "[scenario]\nname=template\n";
       return true;
     },
     {"--target=o", "--template=template", "--recognition=soil.seclusion"},
     "-q",
     false},
};

struct Word_case {
  const char *name;
  const char *line;  // none: the program's word it takes
  bool refused;
  bool file_word = false;  // a file name, where the program takes none
};

const Word_case word_cases[] = {
    {"AWordItDoesNotTake", "bogus line", true}, {"AnOptionItDoesNotTake", "--bogus", true},
    {"AFileWord", "x.csv", true, true},         {"AKeyItDoesNotTake", "bogus_key=1", true},
    {"AWordItTakes", nullptr, false},
};

struct Word_row {
  const Word_program *program;
  const Word_case *row_case;
};

class Response_file_door_words : public ::testing::TestWithParam<Word_row> {};

TEST_P(Response_file_door_words, ALineTheProgramDoesNotTakeIsRefusedByItsNumber) {
  const Word_program &program = *GetParam().program;
  const Word_case &c = *GetParam().row_case;
  test_support::Temporary_folder folder;
  ASSERT_TRUE(program.prepare(folder.path())) << "the run folder of " << program.name;
  const std::string line = c.line ? c.line : program.taken;
  const std::string written = lines_of(program.lines) + line + "\n";
  const fs::path response = folder.path() / "r.rsp";
  std::ofstream(response, std::ios::binary) << written;
  const auto before = test_support::folder_snapshot(folder.path());
  const test_support::Program_output result =
      test_support::run_program({program.path, "--response=" + response.string()}, {.merge = true, .file = {}},
                                folder.path().string(), "/dev/null");
  if (c.refused) {
    EXPECT_EQ(result.status, 1) << result.output;
    const std::string where = "line " + std::to_string(program.lines.size() + 1) + " of ";
    EXPECT_NE(result.output.find(where), std::string::npos) << result.output;
    const std::string word = line.substr(0, line.find(' '));
    EXPECT_NE(result.output.find("\"" + word), std::string::npos) << result.output;
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before) << "something was written";
  } else {
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(test_support::folder_snapshot(folder.path()), before) << "the run wrote nothing";
  }
  EXPECT_EQ(content_of(response), written);
}

std::vector<Word_row> word_rows() {
  std::vector<Word_row> all;
  for (const Word_program &program : word_programs)
    for (const Word_case &c : word_cases)
      if (!c.file_word || !program.file_words_taken) all.push_back({&program, &c});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Programs, Response_file_door_words, ::testing::ValuesIn(word_rows()),
                         [](const ::testing::TestParamInfo<Word_row> &info) {
                           return std::string(info.param.program->name) + "_" + info.param.row_case->name;
                         });

}  // namespace
