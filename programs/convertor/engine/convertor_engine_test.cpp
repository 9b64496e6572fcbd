/*
 * Tests the convertor from outside and from inside. The first fixture starts the built program in
 * a temporary work folder over a small survey of map units 100 and 200, and judges a run by its
 * exit status, its messages and the "sil" files it leaves. The second uses the arguments, points,
 * generator and entry function in the test's own process, so it has to replace the current folder,
 * standard input and the global arguments and put them back. Several tests read files with Python
 * as an independent reader, so that a mistake shared by the project's own writer and reader would
 * still show. Tests whose successive runs write different files remove them in between, because a
 * run is judged by exactly which files exist.
 */
#include "programs/convertor/engine/convertor_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "USDA/NRCS/statsgo_test_support.h"
#include "USDA/NRCS/survey_test_support.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/parameters/vv_file.h"

namespace {

namespace fs = std::filesystem;

// Looks only at the folder itself, not below it, and goes by the extension alone, so a folder
// named "100.sil" is listed too. The sorted set makes comparisons independent of the order in
// which the directory is read.
std::set<std::string> soil_files_in(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".sil") names.insert(entry.path().filename().string());
  return names;
}

// The folder of the program: the runs' folders are made below it, so that the
// search for a points file in the parent folders meets no stray table.
std::filesystem::path quiet_parent() { return std::filesystem::path(CONVERTOR_PROGRAM).parent_path(); }

// Each test gets its own temporary folder, with the survey, the index and the work folder side by
// side in it. The work folder starts empty, so a table or seclusion file found there is one the
// test has put there.
class convertor_program : public ::testing::Test {
protected:
  // Points the variable below the temporary folder, so that the program does not pick up a value
  // from the environment of whoever runs the tests.
  void SetUp() override { environment.set("VD_DRIVE_C", (folder / "C").c_str()); }
  // Runs the convertor in the work folder; standard input holds the text.
  test_support::Program_output run(std::vector<std::string> words, const std::string &input = "") {
    // The list is taken by value, so putting the program's path in front leaves the caller's words
    // untouched.
    words.insert(words.begin(), CONVERTOR_PROGRAM);
    return test_support::run_program(words, {true, {}}, work, folder.write("input.txt", input));
  }
  // The rows are flat triples of key, latitude and longitude, and the key argument is the name of
  // the key field. The table's name is relative to the temporary folder, not to the work folder:
  // "work/points.dbf" lies where the run starts, "geocoordinates.dbf" one level above it.
  bool points_table(const std::string &name, const std::vector<std::string> &rows, const std::string &key = "MUKEY") {
    std::vector<std::string> arguments{"points_keyed", key, folder / name};
    arguments.insert(arguments.end(), rows.begin(), rows.end());
    return statsgo_test::make_fixture(arguments);
  }

  // Must stay the first member: the initialisers of the survey folder, the work folder and the
  // index option below use it, and members are initialised in the order of their declaration.
  test_support::Temporary_folder folder{quiet_parent()};
  test_support::Environment_override environment;
  std::string tabular = survey_test::make_tabular_folder(folder);
  std::string work = folder.make_folder("work");
  std::string tabular_option = "--tabular=" + tabular;
  std::string index_option = "--index=" + (folder / "index");
};

TEST_F(convertor_program, WithoutPointsEveryMapUnitGetsASoilFile) {
  const auto result = run({tabular_option, index_option});
  ASSERT_EQ(result.status, 0) << result.output;
  // Comparing the whole set also rules out files for map units that the survey does not have.
  EXPECT_EQ(soil_files_in(work), (std::set<std::string>{"100.sil", "200.sil"}));
  for (const std::string &name : soil_files_in(work)) {
    // The parser is told to accept repeated sections and keys and to leave percent signs alone;
    // Latin-1 gives every byte a character, so the reading cannot fail on the encoding. The layer
    // count it prints is then compared with the one our own soil class reads from the same file.
    const auto parsed = test_support::run_program({"/usr/bin/python3", "-c",
                                                   "import configparser, sys\n"
                                                   "c = configparser.ConfigParser(strict=False, interpolation=None)\n"
                                                   "c.read_file(open(sys.argv[1], encoding='latin-1'))\n"
                                                   "print(c.get('profile', 'number_layers'))",
                                                   work + "/" + name},
                                                  {true, {}});
    EXPECT_EQ(parsed.status, 0) << name << ": " << parsed.output;
    Smart_soil_parameters soil;
    ORVEX::VV_File file((work + "/" + name).c_str());
    // Stops the test here, since the layer count compared below means nothing when the file was
    // not read.
    ASSERT_TRUE(file.get(soil)) << name;
    EXPECT_EQ(parsed.output, std::to_string(soil.number_layers) + "\n") << name;
    EXPECT_GE(soil.number_layers, 1) << name;
  }
}

// No survey folder is among the words: the program has to find its own folder through PATH, and
// there the shortcut whose WorkingDirectory line names the survey. Without that the run would have
// no soil source.
TEST_F(convertor_program, StartedByNameItTakesTheSurveyShortcutBesideItself) {
  const std::string bin = folder.make_folder("bin");
  std::filesystem::copy_file(CONVERTOR_PROGRAM, bin + "/convertor");
  folder.write("bin/STATSGO2-tabular.url", "[InternetShortcut]\r\nWorkingDirectory=" + tabular + "\r\n");
  const char *const search = std::getenv("PATH");
  // The new value is put together in full before the variable is replaced, so the pointer from
  // getenv is still good when it is read. An unset PATH gives null and counts as empty text.
  environment.set("PATH", bin + ":" + (search ? search : ""));
  const auto result =
      test_support::run_program({"convertor", index_option}, {true, {}}, work, folder.write("input.txt", ""));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(soil_files_in(work), (std::set<std::string>{"100.sil", "200.sil"})) << result.output;
}

TEST_F(convertor_program, ASoilFileThatCannotBeWrittenIsNamedWithItsCauseAndFailsTheRun) {
  // A folder in the place of the soil file blocks the writing even for a user whom file
  // permissions would not stop.
  fs::create_directory(work + "/100.sil");
  const auto result = run({tabular_option, index_option});
  // One failed file is enough for status 1, although the file of map unit 200 is written in the
  // same run.
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("unable to write soil file: " + work + "/100.sil: Is a directory"), std::string::npos)
      << result.output;
  EXPECT_TRUE(fs::is_directory(work + "/100.sil"));
  EXPECT_TRUE(fs::is_regular_file(work + "/200.sil"));  // written whole
  // The name ".saving" must not remain in any entry, neither for the file that failed nor for the
  // one that succeeded. The whole path is searched, so the temporary folder's own name must not
  // contain it either.
  for (const auto &entry : fs::directory_iterator(work))
    EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path();
}

TEST_F(convertor_program, SoilFilesHaveTheConvertorsLayout) {
  // The script splits at "=" only and keeps the case of the keys, so it compares them as they are
  // written. Filtering the soil section's keys keeps their order in the file, which makes the
  // printed line a check of order as well as presence. The digit keys of "thickness" must be
  // exactly 1 to the number of layers: for 4 layers 1, 2, 3, 4, with no gap and no fifth.
  ASSERT_EQ(run({tabular_option, index_option}).status, 0);
  // An outside reader: the STATSGO section without the component and with
  // "bound_by_bedrock", the soil section's parameters in the convertor's
  // order without a single cation exchange capacity, layer keys up to the
  // profile's last layer.
  const auto parsed = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, sys\n"
       "c = configparser.ConfigParser(strict=False, interpolation=None, delimiters=('=',))\n"
       "c.optionxform = str\n"
       "c.read_file(open(sys.argv[1], encoding='latin-1'))\n"
       "print(c.has_option('STATSGO', 'component'), c.has_option('STATSGO', 'bound_by_bedrock'),"
       " c.has_option('STATSGO', 'impermeable'), c.has_option('soil', 'cation_exchange_capacity'))\n"
       "keys = [k for k in c['soil'] if k in ('override_curve_number', 'fallow_curve_number', 'surface_storage',"
       " 'steepness', 'slope_length', 'albedo_dry', 'albedo_wet', 'water_vapor_conductance_atmosphere_adj')]\n"
       "print(' '.join(keys))\n"
       "n = int(c.get('profile', 'number_layers'))\n"
       "print(sorted(int(k) for k in c['thickness'] if k.isdigit()) == list(range(1, n + 1)))\n",
       work + "/100.sil"},
      {true, {}});
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  // The first line answers the four questions in turn: no component, a "bound_by_bedrock" entry,
  // no "impermeable" entry, no single cation exchange capacity.
  EXPECT_EQ(parsed.output,
            "False True False False\n"
            "override_curve_number fallow_curve_number surface_storage steepness slope_length albedo_dry albedo_wet "
            "water_vapor_conductance_atmosphere_adj\n"
            "True\n");
  // Our soil class still reads it.
  Smart_soil_parameters soil;
  ORVEX::VV_File file((work + "/100.sil").c_str());
  EXPECT_TRUE(file.get(soil));
}

// Per soil file, read by Python's configparser: its number of layers and its
// bedrock flag; a layer whose sand, clay and silt do not add up to 100 % is named.
std::string soil_summary(const std::string &path) {
  // A layer that is off prints its own line ahead of the summary, so a caller's comparison with a
  // text such as "4 false" fails and shows which layer it was. With a tolerance of 0.01, a sum of
  // 99.995 passes and one of 99.9 is named.
  const auto parsed =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser, sys\n"
                                 "c = configparser.ConfigParser(strict=False, interpolation=None, delimiters=('=',))\n"
                                 "c.read_file(open(sys.argv[1], encoding='latin-1'))\n"
                                 "n = int(c.get('profile', 'number_layers'))\n"
                                 "for layer in range(1, n + 1):\n"
                                 "    total = sum(float(c.get(s, str(layer))) for s in ('sand', 'clay', 'silt'))\n"
                                 "    if abs(total - 100) > 0.01: print('layer', layer, 'texture', total)\n"
                                 "print(n, c.get('STATSGO', 'bound_by_bedrock'))\n",
                                 path},
                                {true, {}});
  // A check that lets the function go on, because the ASSERT forms return without a value and
  // cannot be used in a function that returns a string.
  EXPECT_EQ(parsed.status, 0) << path << ": " << parsed.output;
  return parsed.output;
}

TEST_F(convertor_program, ASoilEndedByBedrockIsMarkedSo) {
  ASSERT_EQ(run({tabular_option, index_option}).status, 0);
  // Both outcomes of the flag are covered, so a constant value could not pass. The exact text also
  // proves that no layer was named for its texture.
  EXPECT_EQ(soil_summary(work + "/100.sil"), "4 false\n");
  EXPECT_EQ(soil_summary(work + "/200.sil"), "1 true\n");  // one layer above the UWB horizon, no filler
}

// Every file below the folder with its content.
std::map<std::string, std::string> tree_of(const std::string &folder) {
  // The keys are paths relative to the folder, folders have the content "folder", and a file that
  // cannot be read has "?". Comparing two such maps shows entries added, removed or changed in
  // content, but not changed times or permissions.
  std::map<std::string, std::string> tree;
  for (const auto &entry : fs::recursive_directory_iterator(folder))
    tree[fs::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? test_support::read_file(entry.path().string()).value_or("?") : "folder";
  return tree;
}

TEST_F(convertor_program, HelpAndDryRunsLeaveTheWorkingFolderAsItWas) {
  ASSERT_TRUE(points_table("work/points.dbf", {"100", "46.73", "-117.17", "200", "46.74", "-117.18"}));
  // Taken after the points table is written, so the table belongs to the expected state. One
  // snapshot serves all cases, since none of them may change anything.
  const auto before = tree_of(work);
  struct Case {
    std::string word, message;
  };
  const std::vector<Case> cases{
      {"-h", "--trial or --dry-run"},
      {"--help", "--trial or --dry-run"},
      {"--trial", "dry run: would write " + work + "/200.sil"},
      {"-trial", "dry run: would write " + work + "/200.sil"},
      {"--dry-run", "dry run: would write " + work + "/100.sil"},
  };
  // Help and dry runs both have to end with status 0. The table holds a point in each map unit, so
  // a dry run has both soil files to name; a case looks for one of them.
  for (const Case &c : cases) {
    // Without --index: the indexes would go to "deleteable" in the working folder.
    const auto result = run({"points.dbf", c.word, tabular_option});
    EXPECT_EQ(result.status, 0) << c.word << ": " << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.word << ": " << result.output;
    EXPECT_EQ(tree_of(work), before) << c.word << ": " << result.output;
  }
}

TEST_F(convertor_program, ADamagedPointsTableIsNamedAndNothingIsConverted) {
  ASSERT_TRUE(points_table("work/points.dbf", {"100", "46.73", "-117.17", "200", "46.74", "-117.18", "100", "46.75",
                                               "-117.19", "200", "46.76", "-117.20"}));
  const auto rows = test_support::run_program(
      {"/usr/bin/python3", "-c", "import dbfread, sys\nprint(len(list(dbfread.DBF(sys.argv[1]))))",
       work + "/points.dbf"},
      {true, {}});
  // Makes sure, with an outside reader, that the undamaged table really holds 4 records; the
  // counts in the messages expected below rest on that.
  ASSERT_EQ(rows.output, "4\n") << "needs python3-dbfread";
  const std::string table = test_support::read_file(work + "/points.dbf").value_or("");
  // Reads a two-byte number with its low byte first, as dBase headers store it: bytes 0x61 0x01
  // give 0x0161, or 353. The casts to unsigned char keep a byte from 0x80 up from turning negative
  // before the two are joined.
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(table[at]) | static_cast<unsigned char>(table[at + 1])
                                                                                << 8);
  };
  std::string fewer = table;
  // Byte 4 is the lowest byte of the header's record count. Changing it alone is enough because a
  // count of 4 leaves the higher bytes zero.
  fewer[4] = 2;  // the header counts 2 of the 4 records
  struct Case {
    const char *name;
    std::string bytes, message;
  };
  // The second case computes its cut from the header: the header's length at byte 8, plus two
  // record lengths from byte 10, plus 10 bytes of the third record. That leaves 2 whole records
  // and a partial one, which must not be counted.
  const std::vector<Case> cases{
      {"cut by 40 bytes", table.substr(0, table.size() - 40),
       "points.dbf: the file ends inside its records: it holds 2 whole records of the 4 its header counts"},
      {"cut after two records", table.substr(0, u16(8) + 2 * u16(10) + 10),
       "points.dbf: the file ends inside its records: it holds 2 whole records of the 4 its header counts"},
      {"counting fewer records than it holds", fewer, "points.dbf: it holds more records than the 2 its header counts"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("work/points.dbf", c.bytes);
    // Each damaged table is tried twice, named on the command line and left to the search in the
    // working folder. If the search passed over the table in silence, the run would have no points
    // and would convert the whole survey.
    for (const std::vector<std::string> &words : {std::vector<std::string>{"points.dbf", tabular_option, index_option},
                                                  std::vector<std::string>{tabular_option, index_option}}) {
      const auto result = run(words);
      EXPECT_EQ(result.status, 1) << result.output;
      EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
      EXPECT_TRUE(soil_files_in(work).empty()) << result.output;
    }
  }
}

TEST_F(convertor_program, APointsTableLimitsTheRunToTheMapUnitsOfItsPoints) {
  const std::string points = folder / "work/points.dbf";
  // Both points lie in map unit 100: they share one soil file, and map unit 200, though in the
  // survey, gets none.
  ASSERT_TRUE(statsgo_test::make_fixture({"points", points, "100", "46.73", "-117.17", "100", "46.74", "-117.18"}));
  const auto result = run({"points.dbf", tabular_option, index_option});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"100.sil"});
}

// A whole key and a wildcard are both tried. Having a pattern also switches off the rule that a
// run without points includes every map unit; otherwise the other file would appear as well.
TEST_F(convertor_program, WordsNoOptionTakesChooseTheMapUnits) {
  EXPECT_EQ(run({"200", tabular_option, index_option}).status, 0);
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"200.sil"});
  // Without this the file of the first run would still be there and be counted for the second.
  fs::remove(work + "/200.sil");
  EXPECT_EQ(run({"1*", tabular_option, index_option}).status, 0);
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"100.sil"});
}

TEST_F(convertor_program, ADryRunNamesTheFilesAndWritesNone) {
  // The status is 0 although nothing is written, because a dry run counts the files it would
  // write.
  const auto result = run({tabular_option, index_option, "--dry-run"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("dry run: would write " + work + "/100.sil"), std::string::npos) << result.output;
  EXPECT_TRUE(soil_files_in(work).empty());
}

// Two different failures with messages of their own. The first run has no survey folder to read.
// The second has a survey, but its only point is in map unit 999, which the survey does not hold,
// so the run ends without a file.
TEST_F(convertor_program, ARunWithoutASoilSourceOrWithoutFilesFails) {
  const auto no_source = run({"--tabular=" + (folder / "missing")});
  EXPECT_EQ(no_source.status, 1) << no_source.output;
  EXPECT_NE(no_source.output.find("error: no soil source"), std::string::npos) << no_source.output;
  const std::string points = folder / "work/points.dbf";
  ASSERT_TRUE(statsgo_test::make_fixture({"points", points, "999", "46.73", "-117.17"}));
  const auto nothing = run({"points.dbf", tabular_option, index_option});
  EXPECT_EQ(nothing.status, 1) << nothing.output;
  EXPECT_NE(nothing.output.find("error: no soil file was written"), std::string::npos) << nothing.output;
  EXPECT_TRUE(soil_files_in(work).empty());
}

TEST_F(convertor_program, WordsTheConvertorsOptionsDoNotTakeBecomeMapUnitPatterns) {
  // The file does exist and holds a point in map unit 100, so the second case below turns on the
  // spelling of the extension and not on a missing file.
  ASSERT_TRUE(points_table("work/points.Dbf", {"100", "46.73", "-117.17"}));
  struct Case {
    std::string word;
    int status;
    std::set<std::string> files;
    std::string message;
  } cases[] = {
      // No "--MUKEY" option here: the word is a pattern that no key matches.
      {"--MUKEY=200", 1, {}, "error: no soil file was written"},
      // Only ".DBF" and ".dbf" name tables: "points.Dbf" is a pattern as well.
      {"points.Dbf", 1, {}, "warn: points.Dbf is neither a dBase table"},
      // A ".dbf" name is a table even when there is no such file: one that
      // cannot be read fails the run before anything is converted.
      {"missing.dbf", 1, {}, "missing.dbf"},
  };
  for (const Case &c : cases) {
    const auto result = run({c.word, tabular_option, index_option});
    EXPECT_EQ(result.status, c.status) << c.word << ": " << result.output;
    EXPECT_EQ(soil_files_in(work), c.files) << c.word;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.word << ": " << result.output;
    // No case expects a file, so this only clears away what a failed case left, to keep it from
    // failing the next ones too.
    for (const std::string &name : soil_files_in(work)) fs::remove(work + "/" + name);
  }
}

// The two tables hold points in different map units, so the soil file shows which one was used:
// "100.sil" means a.dbf, "200.sil" b.dbf, and both files mean that no table was chosen and the run
// had no points.
TEST_F(convertor_program, AmongSeveralTablesInTheFolderTheAnswerChoosesThePointsTable) {
  ASSERT_TRUE(points_table("work/a.dbf", {"100", "46.73", "-117.17"}));
  ASSERT_TRUE(points_table("work/b.dbf", {"200", "46.80", "-117.20"}));
  struct Case {
    std::vector<std::string> words;
    std::string input;
    std::set<std::string> files;
  } cases[] = {
      {{}, "", {"100.sil", "200.sil"}},       // the end of input chooses none: no points
      {{}, "2\n", {"200.sil"}},               // b.dbf
      {{}, "7\n1\n", {"100.sil"}},            // asked again after a number out of range
      {{}, "one\n", {"100.sil", "200.sil"}},  // no number: none
      {{"-q"}, "", {"200.sil"}},              // quiet: the last one listed
  };
  for (const Case &c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {tabular_option, index_option});
    const auto result = run(words, c.input);
    EXPECT_EQ(result.status, 0) << c.input << ": " << result.output;
    EXPECT_EQ(soil_files_in(work), c.files) << c.input << ": " << result.output;
    // The question must appear in exactly the cases without words of their own, which here means
    // without "-q". A case with other words would need a different test of this.
    const bool asked = result.output.find("Enter file number (enter 0 if none of these)") != std::string::npos;
    EXPECT_EQ(asked, c.words.empty()) << result.output;
    for (const std::string &name : soil_files_in(work)) fs::remove(work + "/" + name);
  }
}

// The table lies one level above the working folder. Standard input is empty, which would choose
// nothing if the program asked, so the single file for map unit 200 shows that this name is taken
// without a question.
TEST_F(convertor_program, AGeocoordinatesTableInAParentFolderIsThePointsTable) {
  ASSERT_TRUE(points_table("geocoordinates.dbf", {"200", "46.80", "-117.20"}));
  const auto result = run({tabular_option, index_option});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"200.sil"});
}

TEST_F(convertor_program, AFieldNameWithACommaIsKnownOnlyByItsWholeName) {
  ASSERT_TRUE(points_table("work/keys.dbf", {"100", "46.73", "-117.17"}, "MUKEY,AB"));
  // An outside reader sees the stored name.
  const auto names = test_support::run_program(
      {"/usr/bin/python3", "-c", "import dbfread, sys\nprint(dbfread.DBF(sys.argv[1]).field_names)",
       work + "/keys.dbf"},
      {true, {}});
  ASSERT_EQ(names.status, 0) << "needs python3-dbfread: " << names.output;
  EXPECT_EQ(names.output, "['MUKEY,AB', 'LAT', 'LON']\n");
  // The library's rule ends the name at the comma; the convertor's does not,
  // so the table brings in no survey.
  ORVEX::Data_source_dBase library(work + "/keys.dbf", 1);
  // The same table is opened with the library's default rule first, to show that the two rules
  // really differ for this name: the library sees "MUKEY", which would have selected the survey.
  ASSERT_TRUE(library.initialize());
  EXPECT_EQ(library.get_fields().at(0)->name, "MUKEY");
  // The survey folder is missing on purpose. With a readable one the run would have a soil source
  // whatever the field is called, and the test would say nothing about the name.
  const auto result = run({"keys.dbf", "--tabular=" + (folder / "missing")});
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("error: no soil source"), std::string::npos) << result.output;
}

TEST_F(convertor_program, TheSurveyFoldersAlsoReadUnderTheirLongerNames) {
  // The index goes to a folder of another name than the fixture's, so its existence afterwards
  // proves that the longer index option was followed too, not just the survey option.
  const auto result = run({"--STATSGO2-tabular=" + tabular, "--STATSGO2-index=" + (folder / "index2")});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(soil_files_in(work), (std::set<std::string>{"100.sil", "200.sil"}));
  EXPECT_TRUE(fs::is_directory(folder / "index2"));
}

TEST_F(convertor_program, ASeclusionFileExcludesMapUnitsOfTheWholeSurvey) {
  // The name fits the pattern "*.*clusion" that the option loads. The run has no points, so it
  // starts from both map units; the "- 200" line takes one out and 100 remains.
  folder.write("work/units.seclusion", "# map units left out\n- 200\n");
  const auto result = run({"--seclusions", tabular_option, index_option});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("info: loading accessible seclusion files."), std::string::npos) << result.output;
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"100.sil"});
}

// ---- In-process: arguments, points and the survey generator -----------------

class convertor_engine : public ::testing::Test {
protected:
  void SetUp() override { saved = fs::current_path(); }
  // These settings belong to the whole process and outlive the test. The standard input must get
  // its own buffer back before the fixture's stream is destroyed, or std::cin would keep a pointer
  // to a dead buffer. The global pointer is cleared because it refers to arguments that were local
  // to the test and are gone by now.
  void TearDown() override {
    fs::current_path(saved);
    std::cin.rdbuf(saved_input);
    ORVEX::global_arguments = nullptr;
  }
  // Reads the words as the convertor's command line in the work folder, with
  // the text as standard input.
  void read(Verdano::Brambolet_engine::Arguments &arguments, std::vector<std::string> words,
            const std::string &input = "") {
    fs::current_path(work);
    // The start folder and the global pointer are set before the words are read, so that the
    // recognition already finds them in place.
    arguments.start_directory = ORVEX::OS::Directory_entry_name_concrete(work, ORVEX::OS::entry_type_directory);
    ORVEX::global_arguments = &arguments;
    this->input.str(input);
    // Exchanging the buffer also clears the state of std::cin, so an end of input reached in an
    // earlier reading does not carry over to this text.
    std::cin.rdbuf(this->input.rdbuf());
    // Takes the place of the program's name, which comes first in a real command line.
    words.insert(words.begin(), "convertor");
    std::vector<const char *> argv;
    // The array only points into the strings, so the list of words must not change from here until
    // the reading is done.
    for (const std::string &word : words) argv.push_back(word.c_str());
    ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(arguments);
  }

  test_support::Temporary_folder folder{quiet_parent()};
  std::string work = folder.make_folder("work");
  fs::path saved;
  std::istringstream input;
  // Initialised when the fixture is built, before read() can replace the buffer, so it holds the
  // original one.
  std::streambuf *saved_input = std::cin.rdbuf();
  std::ostringstream out, log;
};

TEST_F(convertor_engine, PointsOptionsAreTakenAsWords) {
  Verdano::Brambolet_engine::Arguments arguments(out, log);
  // Each word takes a different route: "18T" is split into number 18 and letter T, "500m" becomes
  // a cell of 0.5 km, and "46.5N117.0W" becomes the one point. That no inclusion pattern arose,
  // checked last, shows that none of the words was left over.
  read(arguments, {"--UTMzone=18T", "--ID=SITE", "--precision_latitude=4", "500m", "46.5N117.0W", "--tabular=none"});
  EXPECT_TRUE(arguments.valid);
  EXPECT_EQ(arguments.geocoordinates.UTM_zone_number, 18);
  EXPECT_EQ(arguments.geocoordinates.UTM_zone_letter, 'T');
  EXPECT_EQ(arguments.geocoordinates.ID_field_name, "SITE");
  EXPECT_EQ(arguments.geocoordinates.precision_latitude, 4);
  EXPECT_FLOAT_EQ(arguments.geocoordinates.cell_dimension_km, 0.5f);
  EXPECT_EQ(arguments.geocoordinates.coordinates.count(), 1u);
  EXPECT_TRUE(arguments.is_points_given());
  EXPECT_FALSE(arguments.chooses_map_units);
}

TEST_F(convertor_engine, AnExtentThatCannotBeReadStopsTheRun) {
  Verdano::Brambolet_engine::Arguments arguments(out, log);
  // An extent needs two corners joined by an underscore, as in "46.0N117.0W_46.1N117.3W"; here
  // there is one.
  read(arguments, {"--extent=46.5N117.0W", "4km", "--tabular=none"});
  const std::string errors = log.str();
  EXPECT_FALSE(arguments.valid);
  EXPECT_NE(errors.find("error: --extent=46.5N117.0W is not two geocoordinates"), std::string::npos) << errors;
}

// The two numbers of a case differ on purpose: "taken" counts the valid lines read, "points" what
// the list holds afterwards. In the fifth case the second line repeats the first position, so 3
// lines give 2 points; its last line counts although no line end follows. In the fourth, "north"
// ends the loading, so the good third line is not reached. A line that stops before its longitude
// counts as nothing.
TEST_F(convertor_engine, TheTextPointsFileEndsAtAValueThatIsNoNumber) {
  const struct {
    std::string text;
    uint32_t taken, points;
  } cases[] = {
      {"ID LAT LON\n", 0, 0},
      {"ID LAT LON\n1 46.7 -117.1\n2 46.8 -117.2\n", 2, 2},
      {"ID LAT LON\r\n1 46.7 -117.1\r\n2 46.8 -117.2\r\n\r\n", 2, 2},
      {"ID LAT LON\n1 46.7 -117.1\n2 north -117.2\n3 46.9 -117.3\n", 1, 1},
      {"ID LAT LON\n1 46.7 -117.1\n2 46.7 -117.1\n3 46.9 -117.3", 3, 2},  // a repeated point is refused
      {"ID LAT LON\n1 46.7", 0, 0},
  };
  Verdano::Brambolet_engine::Arguments arguments(out, log);
  for (const auto &c : cases) {
    // A new list for each case, since points of an earlier one would add to the count and could
    // make a later point a repeat.
    Verdano::Brambolet_engine::Soil_points points(arguments);
    EXPECT_EQ(points.load_text_file(folder.write("points.txt", c.text)), c.taken) << c.text;
    EXPECT_EQ(points.count(), c.points) << c.text;
  }
  Verdano::Brambolet_engine::Soil_points points(arguments);
  // A file that cannot be opened gives 0, the same as one with a header only; the message is what
  // tells them apart.
  EXPECT_EQ(points.load_text_file(folder / "none.txt"), 0u);
  EXPECT_NE(log.str().find("error: unable to find open: " + (folder / "none.txt")), std::string::npos);
}

TEST_F(convertor_engine, APointsFileBesideAGridIsUsedOnlyWhenTheAnswerIsYes) {
  // Both points lie well outside the extent given below, 46.0 to 46.1 degrees north, so none can
  // coincide with a grid point and be refused as a repeat. That is why a yes adds exactly 2.
  folder.write("work/points.txt", "ID LAT LON\n1 47.5 -118.5\n2 47.6 -118.6\n");
  std::map<std::string, uint32_t> counts;
  for (const std::string answer : {"", "N\n", "yes\n"}) {
    std::ostringstream messages_of_points;
    // Built anew for each answer, so that points and choices of one round do not reach the next.
    Verdano::Brambolet_engine::Arguments arguments(out, messages_of_points);
    read(arguments, {"4km", "--extent=46.0N117.0W_46.1N117.3W", "points.txt", "--tabular=none"}, answer);
    ASSERT_TRUE(arguments.valid) << answer;
    ASSERT_TRUE(arguments.is_points_given());
    std::ostringstream engine_log;
    Verdano::Brambolet_engine engine(arguments, engine_log);
    engine.initialize();
    const std::string messages = messages_of_points.str();
    EXPECT_NE(messages.find("prompt: use also the table file (Y/N) ?"), std::string::npos) << messages;
    counts[answer] = engine.get_points()->count();
  }
  // The grid alone has to supply points, otherwise the comparisons below could hold for a run that
  // made no grid.
  EXPECT_GE(counts[""], 1u);
  EXPECT_EQ(counts["N\n"], counts[""]);  // the end of input answers no
  EXPECT_EQ(counts["yes\n"], counts[""] + 2);
}

TEST_F(convertor_engine, EachSurveyComponentKeepsItsPercentageWithItsSoil) {
  // Stands in for the soil files: it notes the percentage under the soil's name and reports
  // success, so the generators can run without writing soils to disk.
  class Percentages : public VD::Soil_database {
  public:
    bool set_soil(const std::string &name, Soil_parameters_class_common &soil) override {
      stored[name] = soil.survey_support.component_percentage;
      return true;
    }
    std::map<std::string, int> stored;
  };
  const std::string tabular = survey_test::make_tabular_folder(folder);
  const USDA_NRCS::STATSGO2_SSURGO::Database::Arguments survey(tabular, folder / "index");
  ORVEX::Seclusion every(false);
  // The generator asks this object which map units to take; the pattern "*" lets through both of
  // the survey's.
  every.include_pattern_cstr("*");
  std::ostringstream log;
  Percentages convertor, shared;
  Verdano::Brambolet_engine::Survey_soil_generator(survey, every, convertor, log, log).process();
  // Map unit 100: the predominant of 60 % and 40 %; 200: one component of 100 %.
  EXPECT_EQ(convertor.stored, (std::map<std::string, int>{{"100", 60}, {"200", 100}}));
  // The shared generator leaves the percentage unset.
  USDA_NRCS::STATSGO2_SSURGO::Soil_generator(survey, every, shared, log, log).process();
  // Same survey and same inclusion, but 0 for both map units. The percentages above therefore come
  // from the convertor's own completion step and not from the shared generator.
  EXPECT_EQ(shared.stored, (std::map<std::string, int>{{"100", 0}, {"200", 0}}));
}

// The words are passed without a program name, unlike the command line built in read(). Two
// messages are expected, the particular cause and the general one that ends the run, both on the
// error stream; the other stream stays empty because no question is asked.
TEST_F(convertor_engine, TheEntryTakesItsWordsAndSaysWhatStopsTheRunOnItsErrorStream) {
  fs::current_path(work);
  EXPECT_EQ(convertor::run({"--extent=46.5N117.0W", "4km", "--tabular=none"}, out, log), 1);
  EXPECT_NE(log.str().find("error: --extent=46.5N117.0W is not two geocoordinates"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("error: the command line is not complete"), std::string::npos) << log.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(soil_files_in(work).empty());
}

}  // namespace
