/*
 * Drives the import wizard's engine against a temporary suite tree, with a real child process
 * standing in for each convertor. A test installs a convertor name, writes sources, makes a run
 * and calls import_files. It then checks the argument vectors the child logged, the response or
 * location files, and the messages, listed names and failures. The run's services capture the
 * fixture, so a run must not outlive its test. The log, messages and listed names add up over the
 * runs of one test, while failures start empty with each new run.
 */
#include "programs/Vollicrane/engine/import_wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/vv_file.h"
#include "platform/os/process.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"

namespace Vollicrane {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so a log that no run has written yet gives no
// runs instead of an error.
std::string read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A suite tree whose ZEB folder holds the stand-in under the names asked
// for; runs go through the process layer (argument vectors, no shell).
class TZEB_Vollicrane_form : public ::testing::Test {
protected:
  // The log is only named here, not created. STAND_IN_STATUS starts without a value, and the test
  // of failing convertors sets it to choose the exit status.
  void SetUp() override {
    ZEB_folder = folder.make_folder("suite/ZEB");
    log = folder / "log";
    environment.set("STAND_IN_LOG", log);
    environment.set("STAND_IN_STATUS", std::nullopt);
    source_folder = folder.make_folder("sources");
    target_folder = folder.make_folder("targets");
    choices.target_output_folder = target_folder;
  }
  // Every convertor is a link to the same program, which logs the name it was started under; that
  // name tells the runs apart. create_symlink throws when the link exists, so a name goes into a
  // subfolder once per test.
  void install(const std::string &name, const std::string &subfolder = "convert") {
    fs::create_directories(fs::path(ZEB_folder) / subfolder);
    fs::create_symlink(STAND_IN_CONVERTOR, fs::path(ZEB_folder) / subfolder / name);
  }
  std::string source(const std::string &name) { return folder.write("sources/" + name, "data\n"); }
  // All runs of a test refer to the fixture's one settings object, so what a run stores there is
  // seen by the next.
  Import_run make_run() {
    Import_run::Services services;
    services.inform = [this](const std::string &text, const std::string &caption) {
      messages.push_back(caption + "|" + text);
    };
    // Warnings land in the same list as messages, in the form "caption|text", so a test cannot
    // tell which of the two services was called.
    services.warn = services.inform;
    services.run_waiting = [this](const std::vector<std::string> &argv) {
      // The exit status comes from the real process, but the last error line is whatever the test
      // put in convertor_says, empty by default.
      return platform::os::Ended_program{platform::os::run_process(argv), convertor_says};
    };
    services.file_done = [this](const std::string &name, std::size_t) { listed.push_back(name); };
    // The tabular convertor is handed over as a full path, not searched for, so tabular tests must
    // install "Falvenor" in the default subfolder.
    return Import_run(ZEB_folder, ZEB_folder + "/convert/Falvenor", settings, services);
  }
  // The runs the stand-in recorded: each its name and arguments.
  std::vector<std::vector<std::string>> runs() const {
    // The log holds one argument per line and a "--" line after each run. The lines "Falvenor",
    // "/s/convert.rsp", "--" give one filled vector and one empty one.
    std::vector<std::vector<std::string>> found(1);
    std::istringstream lines(read(log));
    for (std::string line; std::getline(lines, line);) {
      if (line == "--")
        found.emplace_back();
      else
        found.back().push_back(line);
    }
    // The last vector is the one opened after the final "--", or the initial one when there is no
    // log; it is never a finished run.
    found.pop_back();
    return found;
  }

  // Declared first and so destroyed last, after the environment override that holds a path into
  // it.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string ZEB_folder, log, source_folder, target_folder;
  Nimbrel_Settings settings;
  Import_choices choices;
  std::vector<std::string> messages, listed;
  // The last line the convertor is taken to write on its standard error.
  std::string convertor_says;
};

TEST_F(TZEB_Vollicrane_form, TabularRouteWritesTheResponseFileBesideTheSourceAndTheDatabaseInTheTarget) {
  install("Falvenor");
  choices.TDF_filename = folder / "formats/daily.TDF";
  const std::string file = source("station 1.txt");
  Import_run run = make_run();
  ASSERT_TRUE(run.import_files(tabular_route, {file}, choices));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(run.failures.empty()) << run.failures.front();
  const std::string response = source_folder + "/convert.rsp";
  EXPECT_EQ(run.response_file, response);
  // The response file is the convertor's single argument; database, source and format travel
  // inside it.
  ASSERT_EQ(runs(), (std::vector<std::vector<std::string>>{{"Falvenor", response}}));

  // What the convertor was given, as an outside reader sees it.
  const std::string given = folder.write("given.rsp", read(log + ".rsp"));
  const test_support::Configparser_values values = test_support::read_with_configparser(given);
  ASSERT_EQ(values.status, 0);
  // Despite its name, target_filename holds the source file. ZEB_filename holds the database, here
  // "sources/station 1.txt" turned into "targets/station 1.zeb". The units are "intrinsic" because
  // units_system is still -1.
  const std::pair<const char *, std::string> expected[] = {
      {"convert/command", "import"},
      {"convert/operation", "import"},
      {"convert/ZEB_filename", target_folder + "/station 1.zeb"},
      {"convert/target_filename", file},
      {"convert/station_ID_filter", ""},
      {"convert/format_filename", choices.TDF_filename},
      {"convert/format", ""},
      {"convert/subformat", ""},
      {"convert/units_system", "intrinsic"},
      {"years/earliest", "0"},
      {"years/latest", "9999"},
      {"years/offset", "0"},  // no offset: two-digit years take the pivot's century
      {"import/use_station_name", "false"},
      {"import/calculate_daily", "true"},
  };
  // The key is asserted first because at() throws on a missing one, which would hide the file's
  // text from the report.
  for (const auto &[key, value] : expected) {
    ASSERT_TRUE(values.values.count(key)) << key << " missing from\n" << read(given);
    EXPECT_EQ(values.values.at(key), value) << key;
  }
  EXPECT_TRUE(fs::exists(target_folder + "/station 1.zeb"));
  EXPECT_EQ(listed, std::vector<std::string>{"station 1.txt"});
  // The convertor's answer is read back.
  Convert_response_data_record again;
  ORVEX::VV_File reread(given.c_str(), true);
  ASSERT_TRUE(reread.get(again));
  EXPECT_EQ(again.ZEB_filename, target_folder + "/station 1.zeb");
  // True means a geolocation was imported. The answer is taken from the response file beside the
  // source, not from the copy made above.
  EXPECT_TRUE(run.read_response_status(choices));
}

// The database named on "Output database filename required" takes every
// file of a tabular import, whether it exists yet or not; without one,
// each file names its own.
TEST_F(TZEB_Vollicrane_form, TabularRouteImportsIntoTheDatabaseNamed) {
  install("Falvenor");
  const std::vector<std::string> files{source("data.csv"), source("more.csv")};
  struct Case {
    const char *what;
    std::string named;
    bool exists;
    std::vector<std::string> databases;
  };
  // The target folder wins over the folder of the named database: "elsewhere/mydb.zeb" is expected
  // as "targets/mydb.zeb", whether or not the named file exists.
  const Case cases[] = {
      {"a new database", folder / "elsewhere/mydb.zeb", false, {"mydb.zeb", "mydb.zeb"}},
      {"an existing one", folder / "elsewhere/mydb.zeb", true, {"mydb.zeb", "mydb.zeb"}},
      {"none named", "", false, {"data.zeb", "more.zeb"}},
  };
  for (const Case &c : cases) {
    // Each case starts without the folder, so a database written for one case cannot count as
    // existing in another.
    fs::remove_all(folder / "elsewhere");
    if (c.exists) folder.write("elsewhere/mydb.zeb", "");
    choices.database = c.named;
    choices.station_ID = "ignored";
    std::vector<std::string> databases;
    Import_run run = make_run();
    // The files go in one call each because both sources share a folder, and with it one
    // "convert.rsp"; a joint call would leave only the last response to read.
    for (const std::string &file : files) {
      // Without this, a convertor that did not start would leave the previous file's response to
      // be read as its own.
      fs::remove(log + ".rsp");
      ASSERT_TRUE(run.import_files(tabular_route, {file}, choices)) << c.what;
      databases.push_back(read(log + ".rsp"));
    }
    // The line break in the searched text pins the end of the value, so a longer name that merely
    // begins alike does not pass.
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NE(databases[i].find("ZEB_filename=" + target_folder + "/" + c.databases[i] + "\n"), std::string::npos)
          << c.what << "\n"
          << databases[i];
  }
}

// Both station_ID and station_IDs are filled in every case, so the filter shows that stations
// alone picks between them. For multiple, the two checked entries give "725650 " and "724380 ",
// joined with the last blank kept.
TEST_F(TZEB_Vollicrane_form, StationFilterAndUnitsByThePagesChosen) {
  struct Case {
    Station_choice stations;
    int units;
    const char *filter, *units_system;
  } cases[] = {
      {Station_choice::all, -1, "", "intrinsic"},
      {Station_choice::one, 0, "725650", "metric"},
      {Station_choice::multiple, 1, "725650 724380 ", "US"},
  };
  for (const Case &c : cases) {
    choices.stations = c.stations;
    choices.units_system = c.units;
    choices.station_ID = "725650";
    choices.station_IDs =
        checked_identifiers({"725650 (DENVER)", "724380 INDIANAPOLIS", "723400 X"}, {true, true, false});
    Convert_response_data_record record;
    fill_import_record(record, choices, "/t/a.zeb", "/s/a.txt");
    EXPECT_EQ(record.station_ID_filter, c.filter);
    EXPECT_EQ(record.units_system, c.units_system);
  }
}

// The positional line names the database in the target output folder,
// beside the source when none is given.
TEST_F(TZEB_Vollicrane_form, CanadianFormatRunsThePositionalLineEndingInAllOrTheStation) {
  // Installed one level deeper than the other convertors, so the run has to find it by searching
  // below the ZEB folder.
  install("Nordavell", "convert/legacy");
  const std::string file = source("daily.dly");
  for (const bool into_target : {true, false})
    for (const char *station : {"", "ST \"X\" 1"}) {
      // The log would otherwise grow over the four passes, and the count of one run would fail
      // from the second on.
      std::filesystem::remove(log);
      choices.station_ID = station;
      choices.target_output_folder = into_target ? target_folder : "";
      Import_run run = make_run();
      ASSERT_TRUE(run.import_files(format_Canadian, {file}, choices));
      ASSERT_EQ(runs().size(), 1u);
      // The station stays one argument although it holds blanks, and only its quotes go: ST "X" 1
      // becomes ST X 1. It is passed on even though stations is still all; an empty identifier
      // becomes "all".
      EXPECT_EQ(runs().front(), (std::vector<std::string>{"Nordavell", "import",
                                                          (into_target ? target_folder : source_folder) + "/daily.zeb",
                                                          file, *station ? "ST X 1" : "all"}));
    }
  EXPECT_TRUE(messages.empty());
}

// The year before the extension is dropped to name the other files: "site011990.dat" gives
// "site01.loc" and "site01.zeb". The extension is accepted in either case.
TEST_F(TZEB_Vollicrane_form, EveryDatFileOfTheModelsFormatGetsItsLocationFileAndImport) {
  install("verdano");
  const std::vector<std::string> files{source("site011990.dat"), source("site021991.DAT"), source("x1990.dat")};
  Import_run run = make_run();
  ASSERT_TRUE(run.import_files(format_verdano_3, files, choices));
  // The short name is said and passed on as it is.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "File not imported|This file does not appear to be a Verdano 3 .DAT file:" + files[2]);
  const std::vector<std::vector<std::string>> made = runs();
  ASSERT_EQ(made.size(), 3u);
  // Only the two well-formed names are checked for a location file; the third run is the short
  // name handed on unchanged.
  for (const auto &[prefix, daily] : {std::pair{"site01", files[0]}, std::pair{"site02", files[1]}}) {
    const std::string location = source_folder + "/" + prefix + ".loc";
    const test_support::Configparser_values values = test_support::read_with_configparser(location);
    ASSERT_EQ(values.status, 0) << location;
    EXPECT_EQ(values.values.at("location/weather_filename"), daily);
    EXPECT_EQ(values.values.at("location/database"), target_folder + "/" + prefix + ".zeb");
  }
  // The short name brought a message but is no failure, and it is still listed as done.
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_TRUE(run.failures.empty());
}

// A location file that cannot be written is listed with its cause, and that
// file is not imported.
TEST_F(TZEB_Vollicrane_form, ALocationFileThatCannotBeWrittenIsListedWithItsCause) {
  install("verdano");
  const std::vector<std::string> files{source("site011990.dat")};
  const std::string location = source_folder + "/site01.loc";
  // A folder in the file's place makes the write fail for any user, the superuser included, and
  // with a predictable cause.
  fs::create_directory(location);
  Import_run run = make_run();
  // A failure of a single file still answers true; false is kept for a target folder that cannot
  // be written.
  ASSERT_TRUE(run.import_files(format_verdano_3, files, choices));
  EXPECT_TRUE(runs().empty());
  ASSERT_EQ(run.failures.size(), 1u);
  EXPECT_EQ(run.failures[0], "site011990.dat: the location file " + location + " could not be written: Is a directory");
}

TEST_F(TZEB_Vollicrane_form, MissingAndFailingConvertorsAreListedWithTheirCause) {
  const std::vector<std::string> files{source("a.csv"), source("b.csv")};
  Import_run missing = make_run();
  // Index 14 is the last of the 15 standard formats, the one whose convertor is Mossvarrow. It is
  // not installed yet, so the search fails for both files.
  ASSERT_TRUE(missing.import_files(14, files, choices));
  // Files are reported as done even when their convertor is missing, so the list shows progress
  // and not success.
  EXPECT_EQ(listed, (std::vector<std::string>{"a.csv", "b.csv"}));
  ASSERT_EQ(missing.failures.size(), 2u);
  EXPECT_EQ(missing.failures[0], "a.csv: the convertor Mossvarrow was not found in " + ZEB_folder);
  EXPECT_TRUE(messages.empty());

  install("Mossvarrow");
  environment.set("STAND_IN_STATUS", "3");
  Import_run failing = make_run();
  ASSERT_TRUE(failing.import_files(14, {files[0]}, choices));
  ASSERT_EQ(failing.failures.size(), 1u);
  // convertor_says is still empty here, so the cause stops at the status, with no colon after it.
  EXPECT_EQ(failing.failures[0], "a.csv: the convertor " + ZEB_folder + "/convert/Mossvarrow ended with status 3");

  // A convertor that says why it refused is listed in its own words.
  convertor_says = "Cannot write the database " + target_folder + "/a.zeb: it holds station 3099999, not station 1";
  Import_run refused = make_run();
  ASSERT_TRUE(refused.import_files(14, {files[0]}, choices));
  ASSERT_EQ(refused.failures.size(), 1u);
  EXPECT_EQ(refused.failures[0],
            "a.csv: the convertor " + ZEB_folder + "/convert/Mossvarrow ended with status 3: " + convertor_says);
}

TEST_F(TZEB_Vollicrane_form, UnwritableFoldersAreSaidAndRunNothing) {
  if (test_support::running_as_superuser()) GTEST_SKIP() << "access rights do not bind the superuser";
  install("Mossvarrow");
  const std::string file = source("a.csv");
  // A read-only source folder: its stale response file is not run.
  folder.write("sources/convert.rsp", "[convert]\noperation=export\n");
  fs::permissions(source_folder, fs::perms::owner_write, fs::perm_options::remove);
  Import_run run = make_run();
  ASSERT_TRUE(run.import_files(14, {file}, choices));
  fs::permissions(source_folder, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(runs().empty());
  ASSERT_EQ(run.failures.size(), 1u);
  // The system's own reason follows this text and is left open; only the start and the end of the
  // line are compared.
  const std::string said = "a.csv: the response file " + source_folder + "/convert.rsp could not be written: ";
  EXPECT_EQ(run.failures[0].substr(0, said.size()), said);
  EXPECT_TRUE(run.failures[0].ends_with("; the convertor was not run")) << run.failures[0];

  fs::permissions(target_folder, fs::perms::owner_write, fs::perm_options::remove);
  Import_run refused = make_run();
  // An unwritable target refuses the whole call with a message, whereas the unwritable source
  // folder above only failed its file.
  EXPECT_FALSE(refused.import_files(14, {file}, choices));
  fs::permissions(target_folder, fs::perms::owner_write, fs::perm_options::add);
  // One message in total also shows that the first half reported through failures alone.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(target_folder), std::string::npos);
  EXPECT_TRUE(runs().empty());
}

// A source in a folder whose name holds " #" (the convertors' comment): its
// name cannot be written into the response file, so the convertor is not
// run, the cause is listed, and the response file already there (the
// wizard's second write) is left as it was.
TEST_F(TZEB_Vollicrane_form, ASourceNameTheConvertorWouldMisreadRunsNothingAndSaysWhy) {
  install("Mossvarrow");
  const std::string file = folder.write("sources/run #2/a.csv", "data\n");
  const std::string response = folder / "sources/run #2/convert.rsp";
  // In "sources/run #2/a.csv" the "#" follows a blank, so a reader would stop there and take
  // "sources/run" as the name.
  const std::string refusal = "the entry target_filename of [convert] (\"" + file +
                              "\") would not read back as written: \"#\" at the start or after a blank starts a "
                              "comment in this file";
  // The pass without a file must come first, since the second pass writes the one whose absence
  // the first checks.
  for (const bool there : {false, true}) {
    SCOPED_TRACE(there ? "over the response file there" : "no response file");
    const std::string before = "[convert]\ntarget_filename=old.csv # mine\n";
    if (there) folder.write("sources/run #2/convert.rsp", before);
    Import_run run = make_run();
    ASSERT_TRUE(run.import_files(14, {file}, choices));
    ASSERT_EQ(run.failures.size(), 1u);
    EXPECT_EQ(run.failures[0], "a.csv: the response file " + response + " could not be written: " + refusal +
                                   "; the convertor was not run");
    EXPECT_TRUE(runs().empty());
    if (there) {
      EXPECT_EQ(read(response), before);
    } else {
      EXPECT_FALSE(fs::exists(response));
    }
  }
}

TEST_F(TZEB_Vollicrane_form, ConvertorsAndFormatPagesAreFoundBelowTheZEBFolder) {
  install("Querrasol", "convert/NCDC");
  folder.write("suite/ZEB/Documentation/querrasol.pdf", "x");
  folder.write("suite/ZEB/Documentation/Querrasol.TXT", "x");
  // The whole name is compared, so "querrasol.pdf" is no match, and the path returned keeps the
  // spelling on disk.
  EXPECT_EQ(find_below(ZEB_folder, "querrasol"), ZEB_folder + "/convert/NCDC/Querrasol");
  // The given extension is replaced by each known one in turn. HTM finds nothing and TXT comes
  // before PDF, so the text page wins although both exist.
  EXPECT_EQ(find_help_page(ZEB_folder, "Querrasol.html"), ZEB_folder + "/Documentation/Querrasol.TXT");
  EXPECT_EQ(find_help_page(ZEB_folder, "Mossvarrow.html"), std::nullopt);
}

TEST_F(TZEB_Vollicrane_form, StationIdentifiersFromTheLists) {
  EXPECT_EQ(first_word("725650 (DENVER, US)"), "725650");
  EXPECT_EQ(first_word("725650\tX"), "725650");
  // Every identifier is followed by a blank, the last one too.
  EXPECT_EQ(checked_identifiers({"1 a", "2 b", "3 c"}, {true, false, true}), "1 3 ");
  // In the second case the entry that is not highlighted ends unchecked; it does not keep an
  // earlier state.
  struct Case {
    std::vector<bool> highlighted;
    bool state;
    std::vector<bool> checked;
  } cases[] = {
      {{false, false, false}, true, {true, true, true}},
      {{false, true, true}, true, {false, true, true}},
      {{false, false, false}, false, {false, false, false}},
  };
  for (const Case &c : cases) EXPECT_EQ(select_all(c.highlighted, c.state), c.checked);
  // The numbers are Agency_page values: 1 is NCDC, 4 Canadian and 6 UCAR, which has no regions.
  EXPECT_EQ(region_list(1).size(), 60u);
  EXPECT_EQ(region_list(1)[1], "AK");
  EXPECT_EQ(region_list(4).front(), "AB");
  EXPECT_TRUE(region_list(6).empty());
}

}  // namespace
}  // namespace Vollicrane
