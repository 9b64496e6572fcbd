// The scenario operations of the project editor on fixture projects: reset
// from the active scenario, combinatorial generation, output comparison,
// the import of version 3 simulation control files.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/os/process.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"
#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"
#include "programs/Kestrane/engine/scenario_comparison.h"
#include "programs/Kestrane/engine/scenario_files.h"
#include "programs/Kestrane/engine/scenario_generation.h"
#include "programs/Kestrane/engine/scenario_reset.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::Temporary_folder;

// The section of that name in a file, or empty.
std::string section_of(const std::string &file, const std::string &name) {
  for (const Kestrane::Section_text &section : Kestrane::split_sections(read_file(file).value_or("")))
    if (section.name == name) return section.text;
  return {};
}

// Whether Python's configparser reads the file (latin-1: units carry ³ and ²).
bool configparser_reads(const std::string &file) {
  if (!platform::os::find_executable("python3")) return true;
  const std::optional<int> status = platform::os::run_process({"python3", "-c",
                                                               "import configparser,sys\n"
                                                               "p=configparser.RawConfigParser(strict=True)\n"
                                                               "p.optionxform=str\n"
                                                               "p.read_file(open(sys.argv[1],encoding='latin-1'))\n",
                                                               file});
  return status && *status == 0;
}

std::vector<std::string> files_in(const fs::path &folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- Reset ---------------------------------------------------------------------

// A file as it stands (bytes, identity, size, time), for "left as it was".
// Its time is put back first, so that a rewrite within the clock's tick
// shows too.
class File_kept {
public:
  explicit File_kept(const std::string &file) : file(file) {
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(24 * 400));
    bytes = read_file(file);
    state = platform::os::file_state(file);
  }
  bool kept() const { return bytes && read_file(file) == bytes && platform::os::file_state(file) == state; }

private:
  std::string file;
  std::optional<std::string> bytes;
  std::optional<platform::os::File_state> state;
};

// Whether every line of the text ends with CR LF.
bool every_line_ends_with_CR_LF(const std::string &text) {
  return !text.empty() && text.back() == '\n' &&
         std::count(text.begin(), text.end(), '\n') ==
             static_cast<std::ptrdiff_t>(std::count(text.begin(), text.end(), '\r'));
}

class Scenario_reset : public ::testing::Test {
protected:
  void SetUp() override {
    active = folder.write(
        "Scenarios/a.vdn",
        "\xEF\xBB\xBF[scenario]\r\ndescription=active\r\n[H2O]\r\nrecalibrate_date=2001100\r\n"
        "[salt]\r\nwater_table_salinity=2.5\r\n[CO2]\r\ninitial_CO2_conc=400.00000000\r\n[co2]\r\nx=1\r\n");
    b = folder.write("Scenarios/b.vdn",
                     "[scenario]\ndescription=bee\n[H2O]\nrecalibrate_date=2002200\n[CO2]\n"
                     "initial_CO2_conc=300.00000000\n[co2]\nx=2\n");
    c = folder.write("Scenarios/c.vdn", "[scenario]\ndescription=sea\n");
    d = folder.write("Scenarios/d.vdn", "[scenario]\ndescription=unchecked\n");
  }
  std::vector<Kestrane::Scenario_item> items() const {
    return {{"a.vdn", true}, {"b.vdn", true}, {"c.vdn", true}, {"d.vdn", false}, {"missing.vdn", true}};
  }
  Temporary_folder folder;
  std::string active, b, c, d;
};

TEST_F(Scenario_reset, SoilWaterGivesTheActiveScenariosH2OAndSaltAndLeavesTheRest) {
  const File_kept a_kept(active), d_kept(d);
  int steps = 0;
  const Kestrane::Reset_outcome outcome =
      Kestrane::reset_scenarios(active, folder / "Scenarios", items(), Kestrane::reset_soil_water, [&] { ++steps; });
  EXPECT_TRUE(outcome.failure.empty());
  EXPECT_EQ(steps, 5);  // every item counts
  EXPECT_EQ(outcome.reset, (std::vector<std::string>{b, c}));
  ASSERT_EQ(outcome.skipped.size(), 1u);
  EXPECT_EQ(outcome.skipped[0], (folder / "Scenarios/missing.vdn") + ": cannot be read: No such file or directory");
  EXPECT_TRUE(a_kept.kept());  // never its own target
  EXPECT_TRUE(d_kept.kept());

  EXPECT_NE(section_of(b, "H2O").find("recalibrate_date=2001100"), std::string::npos);
  EXPECT_NE(section_of(b, "salt").find("water_table_salinity=2.5"), std::string::npos);
  EXPECT_NE(section_of(b, "CO2").find("initial_CO2_conc=300"), std::string::npos);
  EXPECT_NE(section_of(b, "co2").find("x=2"), std::string::npos);
  EXPECT_NE(section_of(b, "scenario").find("description=bee"), std::string::npos);
  EXPECT_NE(section_of(c, "H2O").find("recalibrate_date=2001100"), std::string::npos);
  EXPECT_NE(section_of(c, "salt").find("water_table_salinity=2.5"), std::string::npos);
  EXPECT_TRUE(configparser_reads(b));
  EXPECT_TRUE(configparser_reads(c));
}

TEST_F(Scenario_reset, GroupsSelectSectionsByExactName) {
  struct Case {
    std::uint32_t groups;
    const char *CO2, *co2, *H2O;
    bool kept;
  };
  const Case cases[] = {
      // lower-case co2 is not CO2
      {Kestrane::reset_CO2, "initial_CO2_conc=400", "x=2", "recalibrate_date=2002200", false},
      {Kestrane::reset_crop_production_function, "initial_CO2_conc=300", "x=2", "recalibrate_date=2002200", true},
      {0, "initial_CO2_conc=300", "x=2", "recalibrate_date=2002200", true},
  };
  for (const Case &test : cases) {
    SetUp();
    const File_kept b_kept(b);
    const Kestrane::Reset_outcome outcome =
        Kestrane::reset_scenarios(active, folder / "Scenarios", items(), test.groups);
    EXPECT_EQ(outcome.reset, (std::vector<std::string>{b, c})) << test.groups;
    EXPECT_EQ(b_kept.kept(), test.kept) << test.groups;
    EXPECT_NE(section_of(b, "CO2").find(test.CO2), std::string::npos) << test.groups;
    EXPECT_NE(section_of(b, "co2").find(test.co2), std::string::npos) << test.groups;
    EXPECT_NE(section_of(b, "H2O").find(test.H2O), std::string::npos) << test.groups;
  }
}

TEST_F(Scenario_reset, AnUnreadableActiveScenarioWritesNoTarget) {
  const File_kept b_kept(b);
  const Kestrane::Reset_outcome outcome = Kestrane::reset_scenarios(folder / "Scenarios/none.vdn", folder / "Scenarios",
                                                                    items(), Kestrane::reset_soil_water);
  EXPECT_EQ(outcome.failure,
            "the active scenario " + (folder / "Scenarios/none.vdn") + " cannot be read: No such file or directory");
  EXPECT_TRUE(outcome.reset.empty());
  EXPECT_TRUE(b_kept.kept());
}

// A target is saved as its own document: a reset that changes none of its
// values leaves it as it was (bytes, time, identity); one that changes some
// keeps its comment lines, the keys no entry declares and its CR LF. The
// active scenario's keys that no entry declares are values of its sections
// too.
TEST(Scenario_reset_target, ChangesOnlyWhatDiffersAndKeepsTheTargetsOwnLines) {
  const std::string target_text =
      "[scenario]\r\ndescription=B\r\n; my note\r\n[CO2]\r\nbaseline=350\r\nmine=1\r\n# hash note\r\n"
      "[field_notes]\r\nplot=north\r\n";
  struct Case {
    const char *name, *active;
    std::uint32_t groups;
    std::vector<std::string> lines;  // none: left as it was
  };
  const Case cases[] = {
      {"the same undeclared value", "[scenario]\ndescription=A\n[CO2]\nbaseline=350\n", Kestrane::reset_CO2, {}},
      {"no group", "[scenario]\ndescription=A\n[CO2]\nbaseline=400\n", 0, {}},
      {"the crop production function", "[CO2]\nbaseline=400\n", Kestrane::reset_crop_production_function, {}},
      {"sections both files lack: the defaults on both sides",
       "[scenario]\ndescription=A\n",
       Kestrane::reset_soil_water | Kestrane::reset_manure | Kestrane::reset_soil_nitrogen,
       {}},
      {"an undeclared value changed",
       "[scenario]\ndescription=A\n[CO2]\nbaseline=400\n",
       Kestrane::reset_CO2,
       {"\nbaseline=400\r\n", "\nmine=1\r\n"}},
      {"an undeclared key the target lacks",
       "[CO2]\nbaseline=350\nramp=2\n",
       Kestrane::reset_CO2,
       {"\nramp=2\r\n", "\nbaseline=350\r\n"}},
      {"a declared value changed",
       "[CO2]\nbaseline=350\ninitial_CO2_conc=410\n",
       Kestrane::reset_CO2,
       {"\ninitial_CO2_conc=410", "\nbaseline=350\r\n"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Temporary_folder folder;
    const std::string active = folder.write("Scenarios/a.vdn", c.active);
    const std::string target = folder.write("Scenarios/b.vdn", target_text);
    const File_kept kept(target);
    const Kestrane::Reset_outcome outcome =
        Kestrane::reset_scenarios(active, folder / "Scenarios", {{"a.vdn", true}, {"b.vdn", true}}, c.groups);
    EXPECT_EQ(outcome.reset, std::vector<std::string>{target});
    EXPECT_TRUE(outcome.skipped.empty()) << outcome.skipped.front();
    EXPECT_EQ(kept.kept(), c.lines.empty());
    if (c.lines.empty()) continue;
    const std::string text = read_file(target).value_or("");
    EXPECT_TRUE(every_line_ends_with_CR_LF(text)) << text;
    std::vector<std::string> lines = c.lines;
    for (const char *own : {"\ndescription=B\r\n", "\n; my note\r\n", "\n# hash note\r\n", "\nplot=north\r\n"})
      lines.push_back(own);
    for (const std::string &line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("baseline="), text.rfind("baseline="));  // one line of the key
    EXPECT_TRUE(configparser_reads(target));
  }
}

// A name the reset copies reaches from the target's folder the file it
// reached from the active scenario's (a folder scenario lies a folder
// deeper); a name that reaches nothing stays as written.
TEST(Scenario_reset_target, CopiedNamesReachTheSameFilesFromTheTargetsFolder) {
  Temporary_folder folder;
  folder.write("formats/plots.FMT", "[format]\n");
  const std::string active = folder.write(
      "Scenarios/a.vdn", "[output]\nreport_format=../formats/plots.FMT\noptions=..\\opts\\none.vd_output_options\n");
  const std::string target = folder.write("Scenarios/F/.Verdano_scenario", "[scenario]\ndescription=F\n");
  const Kestrane::Reset_outcome outcome =
      Kestrane::reset_scenarios(active, folder / "Scenarios", {{"F", true}}, Kestrane::reset_output);
  EXPECT_EQ(outcome.reset, std::vector<std::string>{target});
  const std::string output = section_of(target, "output");
  EXPECT_NE(output.find("\nreport_format=../../formats/plots.FMT\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\noptions=..\\opts\\none.vd_output_options\n"), std::string::npos) << output;
}

// ---- Generation ----------------------------------------------------------------

class Scenario_generation : public ::testing::Test {
protected:
  void SetUp() override {
    folder.write("Database/Soil/deep.sil", "[soil]\n");
    folder.write("Database/Soil/sandy.SIL", "[soil]\n");
    folder.write("Database/Soil/notes.txt", "not a soil");
    folder.write("Database/Weather/valley.ZEB", "");
    folder.write("Database/Rotation/readme", "");  // no .rot: the template's rotation
    request.template_scenario =
        folder.write("Scenarios/template.vdn",
                     "[scenario]\ndescription=base\n[parameter_filenames]\nrotation=" + (folder / "corn.rot") + "\n");
    folder.write("corn.rot", "[rotation]\n");
    request.database_folder = folder / "Database";
    request.generated_folder = folder / "Generated_scenarios";
  }
  Kestrane::Generation_outcome generate() {
    names.clear();
    return Kestrane::generate_combinatorial_scenarios(
        request, {[&](const std::string &name, std::uint32_t) { names.push_back(name); }, {}});
  }
  std::string generated(const std::string &name) const { return (fs::path(request.generated_folder) / name).string(); }
  std::string description(const std::string &name) const {
    Verdano_scenario scenario;
    Kestrane::read_scenario(generated(name), scenario);
    return scenario.description;
  }
  Temporary_folder folder;
  Kestrane::Generation_request request;
  std::vector<std::string> names;
};

TEST_F(Scenario_generation, AFolderThatCannotBeMadeIsNamedWithItsCause) {
  folder.write("Generated_scenarios", "a file where the folder would go");
  const Kestrane::Generation_outcome outcome = generate();
  EXPECT_EQ(outcome.written, 0u);
  EXPECT_EQ(outcome.problems, (std::vector<std::string>{request.generated_folder +
                                                        ": the folder cannot be made: a file of that name is in its "
                                                        "place"}));
}

TEST_F(Scenario_generation, OneScenarioPerCombinationWithTheTemplatesOtherFiles) {
  const Kestrane::Generation_outcome outcome = generate();
  EXPECT_EQ(outcome.written, 2u);
  EXPECT_TRUE(outcome.problems.empty());
  EXPECT_EQ(names, (std::vector<std::string>{"00001.vdn", "00002.vdn"}));
  EXPECT_EQ(files_in(folder.path() / "Generated_scenarios"), names);
  EXPECT_EQ(description("00001.vdn"), "base deep.sil valley.ZEB corn.rot ");
  EXPECT_EQ(description("00002.vdn"), "base sandy.SIL valley.ZEB corn.rot ");
  Verdano_scenario second;
  Kestrane::read_scenario(generated("00002.vdn"), second);
  // Names are kept in the parameter files' own form, with backslashes.
  const auto stored = [](const std::string &path) {
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
  };
  EXPECT_EQ(stored(second.soil.c_str()), stored(folder / "Database/Soil/sandy.SIL"));
  EXPECT_EQ(stored(second.rotation.c_str()), stored(folder / "corn.rot"));
  EXPECT_TRUE(configparser_reads(generated("00002.vdn")));
  EXPECT_NE(Kestrane::generation_message(outcome).find("2 scenarios were generated"), std::string::npos);
}

// The generated scenarios are new files: a link at a scenario's name is
// replaced (the file it names stays as it was), and a file of its name in
// other letter case stays byte for byte beside the new one.
TEST_F(Scenario_generation, AScenarioReplacesALinkAtItsNameAndLeavesAFileOfOtherCase) {
  const std::string outside = folder.write("outside.vdn", "OUTSIDE\n");
  fs::create_directories(folder / "Generated_scenarios");
  fs::create_symlink(outside, generated("00001.vdn"));
  const std::string other_case = folder.write("Generated_scenarios/00002.VDN", "my notes\n");
  const Kestrane::Generation_outcome outcome = generate();
  EXPECT_EQ(outcome.written, 2u);
  EXPECT_TRUE(outcome.problems.empty());
  EXPECT_EQ(read_file(outside).value_or(""), "OUTSIDE\n");
  EXPECT_FALSE(fs::is_symlink(generated("00001.vdn")));
  EXPECT_EQ(read_file(other_case).value_or(""), "my notes\n");
  EXPECT_EQ(description("00001.vdn"), "base deep.sil valley.ZEB corn.rot ");
  EXPECT_EQ(description("00002.vdn"), "base sandy.SIL valley.ZEB corn.rot ");
}

TEST_F(Scenario_generation, InitializationSetsMultiplyAndLeaveNothingBehind) {
  folder.write("Database/initialization/moisture/dry.VD_init", "[H2O]\nrecalibrate_date=2001111\n");
  folder.write("Database/initialization/moisture/wet.VD_init", "[H2O]\nrecalibrate_date=2001222\n");
  folder.write("Database/initialization/moisture/broken.VD_init", std::string("\0\x01\x02 binary", 10));
  const fs::path working = fs::current_path();
  const std::vector<std::string> before = files_in(working);
  const Kestrane::Generation_outcome outcome = generate();
  EXPECT_EQ(outcome.written, 4u);
  EXPECT_EQ(files_in(folder.path() / "Generated_scenarios"),
            (std::vector<std::string>{"00001.vdn", "00002.vdn", "00003.vdn", "00004.vdn"}));
  EXPECT_EQ(description("00001.vdn"), "base deep.sil valley.ZEB corn.rot  dry.VD_init");
  EXPECT_EQ(description("00004.vdn"), "base sandy.SIL valley.ZEB corn.rot  wet.VD_init");
  EXPECT_NE(section_of(generated("00002.vdn"), "H2O").find("recalibrate_date=2001222"), std::string::npos);
  ASSERT_EQ(outcome.problems.size(), 1u);  // the damaged file, by name, once
  EXPECT_NE(outcome.problems[0].find("broken.VD_init: is not a parameter file, skipped"), std::string::npos);
  EXPECT_EQ(files_in(working), before);  // no intermediate file in the working folder

  // A second set of three: six per combination; a rerun numbers from 1 again.
  for (const char *name : {"a", "b", "c"})
    folder.write(std::string("Database/initialization/wind/") + name + ".VD_init", "[scenario]\n");
  EXPECT_EQ(generate().written, 12u);
  EXPECT_EQ(names.front(), "00001.vdn");
  EXPECT_EQ(files_in(folder.path() / "Generated_scenarios").size(), 12u);
}

TEST_F(Scenario_generation, AnEmptyInitializationSetGeneratesNothingAndSaysWhy) {
  folder.make_folder("Database/initialization/empty");
  const Kestrane::Generation_outcome outcome = generate();
  EXPECT_EQ(outcome.written, 0u);
  EXPECT_EQ(files_in(folder.path() / "Generated_scenarios"), std::vector<std::string>{});
  EXPECT_EQ(Kestrane::generation_message(outcome),
            "No scenario was generated: the initialization set \"empty\" holds no .VD_init file.");
  EXPECT_EQ(Kestrane::generated_scenario_name(123456), "123456.vdn");
}

// A generated scenario reaches, from the generated folder, the files the
// template's relative names reach from the template's folder, and those an
// initialization file's names reach from that file's; a name that reaches
// nothing and the record's placeholders stay as written.
TEST_F(Scenario_generation, RelativeNamesReachTheSameFilesFromTheGeneratedFolder) {
  folder.write("shared/wx/w.zeb", "zeb");
  folder.write("project/Crop/wheat.crp", "[crop]\n");
  request.template_scenario =
      folder.write("shared/templates/t.vdn",
                   "[scenario]\ndescription=T\n[parameter_filenames]\nweather=..\\wx\\w.zeb\nwater_table=gone.wtb\n");
  request.database_folder = folder.make_folder("project/Database");
  request.generated_folder = folder / "project/Generated_scenarios";
  const std::vector<std::string> lines = {"\nweather=..\\..\\shared\\wx\\w.zeb\n", "\nwater_table=gone.wtb\n",
                                          "\nsoil=<Required (This must be selected)>\n",
                                          "\nrecalibration=<Optional (Currently not selected).rcl\n"};
  ASSERT_EQ(generate().written, 1u);
  std::string text = read_file(generated("00001.vdn")).value_or("");
  for (const std::string &line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // Through an initialization set, whose file names a crop by its own folder.
  folder.write("project/Database/initialization/residue/wheat.VD_init",
               "[incorporated_residue]\nprevious_crop=../../../Crop/wheat.crp\n");
  ASSERT_EQ(generate().written, 1u);
  text = read_file(generated("00001.vdn")).value_or("");
  for (const std::string &line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_NE(text.find("\nprevious_crop=../Crop/wheat.crp\n"), std::string::npos) << text;
}

// ---- Comparison ----------------------------------------------------------------

class Scenario_comparison : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *database : {"daily.zeb", "season.zeb", "annual.zeb", "harvest.zeb"}) {
      folder.write(std::string("Scenarios/a/Output/") + database, "a");
      if (std::string(database) != "harvest.zeb") folder.write(std::string("Scenarios/b/Output/") + database, "b");
    }
    active = folder.write("Scenarios/a.vdn", "[scenario]\n");
    other = folder.write("Scenarios/b.vdn", "[scenario]\n");
    log = folder / "started.log";
    setenv("KESTRANE_STAND_IN_LOG", log.c_str(), 1);
  }
  Kestrane::Comparison_outcome compare(const std::string &with) {
    return Kestrane::compare_scenario_outputs(
        active, with, root, SUITE_SOURCE_DIR "/programs/Kestrane/testdata/stand_in",
        [](const std::string &program, const std::vector<std::string> &arguments, bool wait) {
          EXPECT_TRUE(wait);
          std::vector<std::string> argv{program};
          argv.insert(argv.end(), arguments.begin(), arguments.end());
          const std::optional<int> status = platform::os::run_process(argv);
          return status && *status == 0;
        });
  }
  std::string lines() const { return read_file(log).value_or(""); }
  Temporary_folder folder;
  std::string active, other, log;
  std::string root = folder / "scenario_comparison";
};

TEST_F(Scenario_comparison, RunsTheToolPerDatabaseBothHave) {
  const Kestrane::Comparison_outcome outcome = compare(other);
  ASSERT_TRUE(outcome.compared);
  EXPECT_EQ(outcome.failures, std::vector<std::string>{});
  EXPECT_EQ(outcome.folder, root + "/a vs b");
  EXPECT_EQ(outcome.databases, (std::vector<std::string>{"daily.zeb", "season.zeb", "annual.zeb"}));
  const std::string out = root + "/a vs b/Output/";
  EXPECT_EQ(lines(), "stand_in [" + out + "daily.zeb] [" + folder / "Scenarios/a/Output/daily.zeb" + "] [" +
                         folder / "Scenarios/b/Output/daily.zeb" + "]\n" + "stand_in [" + out + "season.zeb] [" +
                         folder / "Scenarios/a/Output/season.zeb" + "] [" + folder / "Scenarios/b/Output/season.zeb" +
                         "]\n" + "stand_in [" + out + "annual.zeb] [" + folder / "Scenarios/a/Output/annual.zeb" +
                         "] [" + folder / "Scenarios/b/Output/annual.zeb" + "]\n");
  EXPECT_EQ(Kestrane::list_comparisons(root), std::vector<std::string>{"a vs b"});
}

TEST_F(Scenario_comparison, ARepeatReplacesOnlyItsOwnFolder) {
  compare(other);
  folder.write("scenario_comparison/a vs b/Output/stale.zeb", "old");
  // "b.v2" loses one extension only: "a vs b.v2" is a folder of its own.
  folder.write("Scenarios/b.v2/Output/daily.zeb", "b2");
  const Kestrane::Comparison_outcome second = compare(folder.write("Scenarios/b.v2.vdn", "[scenario]\n"));
  EXPECT_EQ(second.folder, root + "/a vs b.v2");
  EXPECT_TRUE(fs::exists(root + "/a vs b/Output/stale.zeb"));
  compare(other);
  EXPECT_FALSE(fs::exists(root + "/a vs b/Output/stale.zeb"));
  EXPECT_EQ(Kestrane::list_comparisons(root), (std::vector<std::string>{"a vs b", "a vs b.v2"}));
}

TEST_F(Scenario_comparison, NothingRunsForItselfOrAScenarioWithoutOutputs) {
  EXPECT_FALSE(compare(active).compared);
  EXPECT_FALSE(compare(folder.write("Scenarios/c.vdn", "[scenario]\n")).compared);
  EXPECT_EQ(lines(), "");
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(Kestrane::has_outputs(active));
  // A tool that cannot start is named.
  const Kestrane::Comparison_outcome failed = Kestrane::compare_scenario_outputs(
      active, other, root, "no-such-compare",
      [](const std::string &, const std::vector<std::string> &, bool) { return false; });
  ASSERT_EQ(failed.failures.size(), 3u);
  EXPECT_EQ(failed.failures[0], "no-such-compare (daily.zeb)");
}

// ---- Version 3 simulation control files ----------------------------------------

TEST(Version_3_import, ImportsEachReadableFileAndNamesTheOthers) {
  Temporary_folder folder;
  const std::string wheat = folder.write("old/wheat.SIM",
                                         "[version]\nmajor=3\nrelease=2\nminor=1\n\n[simulation]\n"
                                         "description=Wheat after fallow\nsoil_filename=deep.sil\n\n[initialize]\n"
                                         "surface_residue=0.2\n[V3_only]\nkept=1\n");
  // As the world writes them: a byte-order mark, CRLF, blank fields.
  const std::string fallow = folder.write("old/fallow.sim",
                                          "\xEF\xBB\xBF[version]\r\nmajor=3\r\n\r\n[simulation]\r\ndescription=\r\n"
                                          "location_filename=\r\n");
  const std::string binary = folder.write("old/binary.SIM", std::string("[simulation]\n\0\x01\x02", 16));
  const std::string prose = folder.write("old/prose.SIM", "Not a parameter file at all.\n");
  const std::string missing = folder / "old/missing.SIM";
  // An existing scenario of the name is replaced when the caller says so,
  // asked for by its full name; the files that cannot be read ask nothing.
  folder.write("project/Scenarios/fallow.vdn", "[scenario]\ndescription=earlier\n");
  std::vector<std::string> asked;
  const auto replace = [&asked](const std::string &existing) {
    asked.push_back(existing);
    return true;
  };

  const Kestrane::Import_outcome outcome = Kestrane::import_version_3_simulations(
      {wheat, binary, fallow, prose, missing}, folder / "project/Scenarios", replace);
  EXPECT_EQ(asked, std::vector<std::string>{folder / "project/Scenarios/fallow.vdn"});
  EXPECT_TRUE(outcome.kept.empty());
  EXPECT_EQ(outcome.written, (std::vector<std::string>{folder / "project/Scenarios/wheat.vdn",
                                                       folder / "project/Scenarios/fallow.vdn"}));
  EXPECT_EQ(outcome.failures,
            (std::vector<std::string>{binary + ": is not a parameter file", prose + ": is not a parameter file",
                                      missing + ": cannot be read: No such file or directory"}));
  EXPECT_EQ(files_in(folder / "project/Scenarios"), (std::vector<std::string>{"fallow.vdn", "wheat.vdn"}));
  // The keys of version 3 land in the sections of the current scenario file.
  const std::string written = folder / "project/Scenarios/wheat.vdn";
  EXPECT_NE(section_of(written, "scenario").find("description=Wheat after fallow\n"), std::string::npos);
  EXPECT_NE(section_of(written, "parameter_filenames").find("soil=deep.sil"), std::string::npos);
  EXPECT_NE(section_of(written, "V3_only").find("kept=1"), std::string::npos);
  const std::string replaced = folder / "project/Scenarios/fallow.vdn";
  EXPECT_EQ(read_file(replaced)->find("earlier"), std::string::npos);
  EXPECT_TRUE(configparser_reads(written));
  EXPECT_TRUE(configparser_reads(replaced));

  // A scenarios folder that cannot be made imports nothing and says so.
  folder.write("blocked", "a file where the folder would go");
  const Kestrane::Import_outcome blocked =
      Kestrane::import_version_3_simulations({wheat}, folder / "blocked/Scenarios", replace);
  EXPECT_TRUE(blocked.written.empty());
  ASSERT_EQ(blocked.failures.size(), 1u);
  EXPECT_EQ(blocked.failures[0], (folder / "blocked/Scenarios") +
                                     ": the scenarios folder cannot be made: a file of that name is in its place");

  // A target that is no regular file is left alone and named with its
  // cause, without a question.
  const std::string pipe = folder / "project/Scenarios/wheat.vdn";
  std::filesystem::remove(pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  asked.clear();
  const Kestrane::Import_outcome refused =
      Kestrane::import_version_3_simulations({wheat}, folder / "project/Scenarios", replace);
  EXPECT_EQ(refused.failures, (std::vector<std::string>{pipe + ": cannot be written: not a regular file: a FIFO"}));
  EXPECT_TRUE(asked.empty());
}

// The user's own scenario at an imported name: asked for at the moment it
// would be replaced (so also when an earlier file of the same import wrote
// it), kept byte for byte on No while the other files are imported.
TEST(Version_3_import, AnExistingScenarioIsReplacedOnlyWhenTheCallerSaysSo) {
  const std::string mine = "; mine\r\n[scenario]\r\ndescription=My own B\r\n[field_notes]\r\nplot=north\r\n";
  struct Case {
    const char *name;
    bool existing, link, twice, answer;
    std::size_t questions;
    bool b_is_mine, b_is_new;  // what b.vdn holds afterwards
  } cases[] = {
      {"a scenario kept on No", true, false, false, false, 1, true, false},
      {"a scenario replaced on Yes", true, false, false, true, 1, false, true},
      {"a link kept on No", true, true, false, false, 1, true, false},
      {"a link replaced on Yes, its file untouched", true, true, false, true, 1, false, true},
      {"none there: no question", false, false, false, false, 0, false, true},
      {"two files of one name: the second asks", false, false, true, false, 1, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Temporary_folder folder;
    const std::string scenarios = folder / "project/Scenarios", b = folder / "project/Scenarios/b.vdn";
    const std::string own = folder.write("own/b.vdn", mine);
    if (c.existing && c.link) {
      fs::create_directories(scenarios);
      fs::create_symlink(own, b);
    } else if (c.existing) {
      folder.write("project/Scenarios/b.vdn", mine);
    }
    const std::string old_b = folder.write("old/b.SIM", "[scenario]\ndescription=Old B from version 3\n");
    const std::string old_c = folder.write("old/c.SIM", "[scenario]\ndescription=Old C\n");
    std::vector<std::string> files{old_b, old_c};
    if (c.twice) files.push_back(folder.write("old/b.sim", "[scenario]\ndescription=Another B\n"));
    std::vector<std::string> asked;
    const Kestrane::Import_outcome outcome =
        Kestrane::import_version_3_simulations(files, scenarios, [&](const std::string &existing) {
          asked.push_back(existing);
          return c.answer;
        });
    EXPECT_EQ(asked, std::vector<std::string>(c.questions, b));
    EXPECT_TRUE(outcome.failures.empty());
    const bool b_kept = c.questions && !c.answer;
    EXPECT_EQ(outcome.kept, b_kept ? std::vector<std::string>{b} : std::vector<std::string>{});
    EXPECT_EQ(outcome.written.size(), files.size() - (b_kept ? 1 : 0));
    const std::string b_now = read_file(b).value_or("");
    EXPECT_EQ(b_now == mine, c.b_is_mine);
    EXPECT_EQ(b_now.find("Old B from version 3") != std::string::npos, c.b_is_new);
    EXPECT_EQ(fs::is_symlink(b), c.link && !c.answer);
    // The other chosen file is imported whatever the answer; the link's file is never written through.
    EXPECT_NE(read_file(scenarios + "/c.vdn").value_or("").find("Old C"), std::string::npos);
    EXPECT_EQ(read_file(own), mine);
  }
}

// An imported file's scenario name is one "<- New" would take: a name the
// project file cannot keep, or one a folder scenario holds (also in other
// letter case), names the file with the words "<- New" gives, writes and
// asks nothing for it, and the other chosen files are imported.
TEST(Version_3_import, ANameNewScenarioRefusesIsNamedAndNothingIsWritten) {
  struct Case {
    const char *name;
    const char *stem;
    const char *folder_scenario;  // "" for none
  } cases[] = {
      {"a \"#\" the project file reads as a comment", "maize#2", ""},
      {"a line break in the name", "maize\nbarley", ""},
      {"a folder scenario of that name", "maize", "maize"},
      {"a folder scenario in other letter case", "maize", "MAIZE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Temporary_folder folder;
    const std::string scenarios = folder.make_folder("project/Scenarios");
    if (*c.folder_scenario)
      folder.write("project/Scenarios/" + std::string(c.folder_scenario) + "/.Verdano_scenario", "[scenario]\n");
    const std::string words = Kestrane::new_vdn_scenario(scenarios, std::string(c.stem) + ".vdn", "").refusal;
    ASSERT_FALSE(words.empty());
    const std::vector<std::string> before = files_in(scenarios);
    const std::string refused = folder.write("old/" + std::string(c.stem) + ".SIM", "[scenario]\ndescription=Old\n");
    const std::string wheat = folder.write("old/wheat.SIM", "[scenario]\ndescription=Wheat\n");
    std::vector<std::string> asked;
    const Kestrane::Import_outcome outcome =
        Kestrane::import_version_3_simulations({refused, wheat}, scenarios, [&](const std::string &existing) {
          asked.push_back(existing);
          return true;
        });
    EXPECT_EQ(outcome.failures, std::vector<std::string>{refused + ": " + words});
    EXPECT_EQ(outcome.written, std::vector<std::string>{scenarios + "/wheat.vdn"});
    EXPECT_TRUE(outcome.kept.empty());
    EXPECT_TRUE(asked.empty());
    std::vector<std::string> after = before;
    after.push_back("wheat.vdn");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(files_in(scenarios), after);
  }
}

TEST(Model_run_options, OneFormatForAllRunsIsOneWordAsItIs) {
  EXPECT_EQ(Kestrane::model_run_options(false, "/formats/plots.FMT"), std::vector<std::string>{});
  for (const char *format : {"/formats/my plots.FMT", "/data/my \"best\" format.fmt", R"(C:\formats\)"})
    EXPECT_EQ(Kestrane::model_run_options(true, format), std::vector<std::string>{format});
}

// A document that is no regular file is named with the cause (the project
// editor's start says it once).
TEST(Kestrane_parameter_file_fault, NamesWhyAFileCannotBeRead) {
  Temporary_folder folder;
  const std::string fifo = folder / "f.vdp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file, problem;
  } cases[] = {{fifo, "cannot be read: not a regular file: a FIFO"},
               {folder.make_folder("d.vdp"), "cannot be read: Is a directory"},
               {folder / "missing.vdp", "cannot be read: No such file or directory"},
               {folder.write("prose.vdp", "just prose\n"), "is not a parameter file"},
               {folder.write("good.vdp", "[project]\n"), ""}};
  for (const Case &c : cases) EXPECT_EQ(Kestrane::parameter_file_fault(c.file), c.problem) << c.file;
}

// "<- New" and the model's run, as the project editor makes them.
// "<- New" copying a scenario of another folder: each relative name reaches
// the same file from the scenarios folder, with its own separator (also the
// names this record keeps undeclared, which the scenario editor writes); a
// name that reaches nothing and a placeholder stay as written. The copy
// keeps the copied scenario's comment lines, undeclared keys and CR LF.
TEST(Kestrane_new_vdn_scenario, ACopyFromAnotherFolderReachesTheSameFiles) {
  Temporary_folder folder;
  folder.write("other/Database/w.zeb", "zeb");
  folder.write("other/Database/s.VD_soil", "[soil]\n");
  const std::string copied =
      folder.write("other/Scenarios/src.vdn",
                   "[scenario]\r\ndescription=Src\r\n; my note\r\n[parameter_filenames]\r\n"
                   "weather_database=../Database/w.zeb\r\nsoil=..\\Database\\s.VD_soil\r\nwater_table=gone.wtb\r\n"
                   "[mine]\r\nkey=1\r\n");
  const Kestrane::New_scenario made = Kestrane::new_vdn_scenario(folder.make_folder("demo/Scenarios"), "copy", copied);
  ASSERT_EQ(made.refusal, "");
  const std::string text = read_file(made.file).value_or("");
  for (const char *line :
       {"\nweather_database=../../other/Database/w.zeb\r\n", "\nsoil=..\\..\\other\\Database\\s.VD_soil\r\n",
        "\nwater_table=gone.wtb\r\n", "\nweather=<Required (This must be selected)>\r\n", "\ndescription=Src\r\n",
        "\n; my note\r\n", "\nkey=1\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_TRUE(every_line_ends_with_CR_LF(text)) << text;
  EXPECT_TRUE(configparser_reads(made.file));
}

TEST(Kestrane_new_vdn_scenario, WritesTheScenarioOrSaysWhyNot) {
  Temporary_folder folder;
  const std::string scenarios = folder.make_folder("p/Scenarios");
  folder.write("p/Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  const std::string copied = folder.write("p/Scenarios/a.vdn", "[scenario]\ndescription=copied\n");
  const Kestrane::New_scenario made = Kestrane::new_vdn_scenario(scenarios, "rainfed", copied);
  EXPECT_EQ(made.refusal, "");
  EXPECT_EQ(made.file, folder / "p/Scenarios/rainfed.vdn");
  EXPECT_NE(read_file(made.file).value_or("").find("description=copied"), std::string::npos);
  // A scenario made from nothing runs the project editor's period, under
  // the keys of both generations.
  const std::string fresh = read_file(Kestrane::new_vdn_scenario(scenarios, "fresh", "").file).value_or("");
  for (const char *line :
       {"\nstart_date=2000001\n", "\nstop_date=2001001\n", "\nstarting_date=2000001\n", "\nending_date=2001001\n"})
    EXPECT_NE(fresh.find(line), std::string::npos) << line << fresh;
  struct Case {
    const char *name, *refusal;
  } cases[] = {{"", "To create a new scenario, first enter the new scenario name"},
               {"a/b", "A scenario name cannot hold a folder: a/b"},
               {"vdsample19.vdn", "held"}};
  for (const Case &c : cases) {
    const std::string expected = std::string(c.refusal) == "held"
                                     ? "The scenario " + (folder / "p/Scenarios/VDSAMPLE19") +
                                           " already holds the name vdsample19: choose "
                                           "another name."
                                     : c.refusal;
    EXPECT_EQ(Kestrane::new_vdn_scenario(scenarios, c.name, "").refusal, expected) << c.name;
  }
  EXPECT_FALSE(fs::exists(folder / "p/Scenarios/vdsample19.vdn"));

  std::string failure;
  const auto run =
      Kestrane::prepare_model_run(folder / "p/.VD_project", "/suite/Verdano_5", made.file, {"a.fmt"}, failure);
  ASSERT_TRUE(run) << failure;
  EXPECT_EQ(run->program, "/suite/Verdano_5");
  EXPECT_EQ(run->arguments, std::vector<std::string>{"a.fmt"});
  EXPECT_EQ(run->project, folder / "p/.VD_project");
  EXPECT_EQ(run->scenario, made.file);
  EXPECT_EQ(run->folder, folder / "p/Scenarios/rainfed");
  EXPECT_TRUE(fs::is_directory(run->folder));

  // The model program the project names: none or the suite's model by its
  // bare name is the suite's; a relative name is taken from the project
  // file's folder, never from the working folder; one not on this machine
  // is named.
  const std::string model = folder.write("p/models/my_model", "#!/bin/sh\n");
  fs::permissions(model, fs::perms::owner_all);
  const std::string absolute_model = folder.write("elsewhere/model", "#!/bin/sh\n");
  fs::permissions(absolute_model, fs::perms::owner_all);
  const std::string project = folder / "p/.VD_project";
  struct Model_case {
    std::string named;
    std::optional<std::string> program;  // none: refused
  } models[] = {
      {"", "/suite/Verdano_5"},           {"Verdano_5", "/suite/Verdano_5"}, {"Verdano_5.exe", "/suite/Verdano_5"},
      {absolute_model, absolute_model},   {"models/my_model", model},        {"./models/../models/my_model", model},
      {"models/not_there", std::nullopt},
  };
  for (const Model_case &c : models) {
    SCOPED_TRACE(c.named);
    std::string refusal;
    const std::optional<std::string> program =
        Kestrane::project_model_program(c.named, project, "/suite/Verdano_5", refusal);
    EXPECT_EQ(program, c.program);
    if (!c.program) {
      EXPECT_EQ(refusal, "The simulation model program " + (folder / "p/models/not_there") +
                             " that the project names (Model selection) is not on this machine, or cannot be run: "
                             "choose the model program there.");
    }
  }
}

// The project keeps its active scenario by the file's name: a name its
// reader would take otherwise is refused, saying how it would be read,
// before anything is made; a name it reads back as written is taken.
TEST(Kestrane_new_vdn_scenario, ANameTheProjectFileCannotKeepIsRefusedBeforeAnyFileIsMade) {
  Temporary_folder folder;
  const std::string scenarios = folder.make_folder("p/Scenarios");
  const std::string copied = folder.write("p/a.vdn", "[scenario]\ndescription=copied\n");
  struct Case {
    std::string name;
    std::optional<std::string> read_as;  // none: taken
  } cases[] = {{"x #y", "x"},   {"#x", ""},       {"a\nb", "a"},     {"a\r\nb.vdn", "a"}, {"k=v", {}},
               {"; first", {}}, {" leading", {}}, {"trailing ", {}}, {"a\rb", {}},        {"F\xC3\xA4lt", {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE("named \"" + c.name + "\"");
    const Kestrane::New_scenario made = Kestrane::new_vdn_scenario(scenarios, c.name, copied);
    if (!c.read_as) {
      EXPECT_EQ(made.refusal, "");
      EXPECT_TRUE(fs::is_regular_file(made.file));
      continue;
    }
    const std::string file_name = c.name.ends_with(".vdn") ? c.name : c.name + ".vdn";
    EXPECT_EQ(made.refusal, "The project file cannot keep the scenario name \"" + c.name + "\": its reader takes \"" +
                                file_name + "\" as \"" + *c.read_as +
                                "\" (\"#\" starts a comment there, and a line ends at a line break)");
    EXPECT_EQ(made.file, "");
  }
  // Only the names taken were made.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto &entry : fs::directory_iterator(scenarios)) ++files;
  EXPECT_EQ(files, 6u);
}

}  // namespace
