#include "VD_suite/explorer/vd_explorer_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "VD_suite/explorer/project_creation.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/application/profile_strings.h"
#include "orvex/application/testdata/outside_ini.h"
#include "orvex/application/testdata/stand_in_log.h"
#include "orvex/container/unidirectional_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::widened;

// A suite installed in suite/ with stand-ins for its programs (each records
// its arguments in runs.log), a project p/ and the user's data in data/.
class VD_Explorer_engine : public ::testing::Test {
protected:
  // The environment is redirected before the suite and the engine are built, so anything they look
  // up through these variables while being constructed already lies in the temporary folder.
  void SetUp() override {
    environment.set("XDG_DATA_HOME", folder / "data");
    environment.set("VD_DRIVE_C", folder / "C");
    environment.set("STAND_IN_LOG", log);
    environment.set("STAND_IN_DELAY", std::nullopt);
    // Verdano/Quorvane, the crop editor, is not in this list, and two tests depend on that:
    // opening a crop file must fall back to the shell, and adding a crop file must fail. Adding it
    // here would break both.
    for (const char *program : {"Verdano/Brunnick", "Verdano/Vellamour", "Verdano/Ambrovel", "installation/Panterre"})
      install(program);
    suite = std::make_unique<VD::Suite_Directory>(Directory_entry_name_concrete(folder / "suite", 4));
    engine = std::make_unique<VD_suite::VD_Explorer_engine>(*suite);
    engine->start = [this](const std::vector<std::string> &argv, const std::string &folder) {
      runs.push_back(argv);
      waited.push_back(false);
      return real_start(argv, folder);
    };
    // Nothing is run for a waited launch: it counts as finished with exit code 0 at once, and so
    // leaves no line in the log.
    engine->wait_for = [this](const std::vector<std::string> &argv, const std::string &) {
      runs.push_back(argv);
      waited.push_back(true);
      return std::optional<int>(0);
    };
  }
  // The copy gets the program's name without an extension. copy_file throws when the target
  // exists, so a program can be installed only once in a test, and none of those SetUp installs
  // can be installed again.
  void install(const std::string &program) {
    fs::create_directories(fs::path(folder / ("suite/" + program)).parent_path());
    fs::copy_file(STAND_IN_PROGRAM, folder / ("suite/" + program));
  }
  Directory_entry_name_concrete at(const std::string &relative) const {
    return Directory_entry_name_concrete(folder / relative, 4);
  }
  // The callers pass the number of runs they expect: 1 after a single start, 0 where no program
  // may have been started.
  std::string logged(std::size_t n) const { return test_support::stand_in_log(log, n); }
  // A new engine over a suite with the model installed, whose starts run
  // nothing and are recorded with their working folders.
  void record_model_runs() {
    // The model arrives after SetUp has built the suite, so the suite is reset and a fresh engine
    // made over it. That engine has none of SetUp's hooks, which is why both are set again below.
    // Further programs a test needs, such as ZEB/compare, are installed before this call.
    install("Verdano/Verdano_5");
    suite->reset();
    engine = std::make_unique<VD_suite::VD_Explorer_engine>(*suite);
    // The three lists grow together, so the same index in runs, waited and in_folders means the
    // same launch. The lambda is copied into both hooks and holds only the fixture's pointer, so
    // it outlives this method without harm.
    const auto record = [this](const std::vector<std::string> &argv, const std::string &working_folder, bool wait) {
      runs.push_back(argv);
      waited.push_back(wait);
      in_folders.push_back(working_folder);
    };
    // Success is reported although nothing runs, so these tests see the engine's choices and not
    // the effects of a program; the log stays empty.
    engine->start = [record](const std::vector<std::string> &argv, const std::string &working_folder) {
      record(argv, working_folder, false);
      return true;
    };
    engine->wait_for = [record](const std::vector<std::string> &argv, const std::string &working_folder) {
      record(argv, working_folder, true);
      return std::optional<int>(0);
    };
  }
  // Members are destroyed in reverse order, so the folder, declared first, goes last, after the
  // engine and the suite that refer to paths in it. The log's path is also initialised from it.
  test_support::Temporary_folder folder;
  const std::string log = folder / "runs.log";
  test_support::Environment_override environment;
  test_support::Working_folder stay{fs::current_path()};
  // The engine keeps a reference to the suite and does not own it. Declared before the engine, the
  // suite is destroyed after it; swapping the two would leave that reference dangling during
  // teardown.
  std::unique_ptr<VD::Suite_Directory> suite;
  // The namespace is needed: within the tests the bare name VD_Explorer_engine means the fixture
  // class, not the engine.
  std::unique_ptr<VD_suite::VD_Explorer_engine> engine;
  // Taken from a separate Invocation, so it is still the default starter after SetUp replaces the
  // engine's own. Reading it back from the engine later would make the hook call itself.
  ORVEX::Invocation::Starter real_start = ORVEX::Invocation().start;
  std::vector<std::vector<std::string>> runs;
  // One flag for each entry of runs: true when the engine went through wait_for, false when it
  // went through start. A test that clears one list has to clear the other to keep them in step.
  std::vector<bool> waited;
  // Filled only by the hooks of record_model_runs; it stays empty under SetUp's hooks.
  std::vector<std::string> in_folders;
};

// The cases also fix which sign wins when several apply. p/Scenarios/A/Output/Soil lies in
// Scenarios, below Output and is named Soil, yet it is scenario output; p/Database/Weather/sub
// takes its context from a folder above it.
TEST_F(VD_Explorer_engine, ContextsOfTwelveFolders) {
  folder.write("p/.VD_project", "[project]\n");
  folder.make_folder("p/Scenarios/A/Output/Soil");
  folder.write("p/Scenarios/S/.Verdano_scenario", "[scenario]\n");
  folder.make_folder("p/Database/Weather/sub");
  folder.make_folder("p/Database/Soil");
  // Stands beside Weather and differs only in its first letter, so the test needs a file system
  // that tells letter case apart. Otherwise the two would be one folder and could not give
  // different contexts.
  folder.make_folder("p/Database/weather");
  folder.make_folder("p/MyOutputs");
  folder.make_folder("q/Scenarios");
  // Neither the name nor the path of this folder says anything about a context, so the info tip is
  // the only thing that can lead to soil.
  folder.write("tipped/desktop.ini", "[.ShellClassInfo]\r\nInfoTip=Verdano soil\r\n");
  folder.make_folder("plain");
  folder.make_folder("p/Database/Initial");
  const struct {
    const char *folder;
    std::uint8_t context;
  } cases[] = {
      {"p", VD_suite::context_project},  // its marker, whatever its name
      {"q", VD_suite::context_project},  // a Scenarios sub-folder
      {"p/Database", VD_suite::context_database},
      {"p/Scenarios", VD_suite::context_scenarios},
      {"p/Scenarios/S", VD_suite::context_scenario},  // its marker file
      {"p/Scenarios/A", VD_suite::context_scenario},  // inside Scenarios
      {"p/Scenarios/A/Output/Soil", VD_suite::context_scenario_output},
      {"p/Database/Soil", VD_suite::context_soil},
      {"p/MyOutputs", VD_suite::context_scenario_output},     // "Output" in its name
      {"p/Database/Weather/sub", VD_suite::context_weather},  // "/Weather/" in its path
      {"p/Database/weather", VD_suite::context_arbitrary},    // letter case counts
      {"tipped", VD_suite::context_soil},                     // its desktop.ini's info tip
      {"plain", VD_suite::context_arbitrary},
      {"p/Database/Initial", VD_suite::context_initial},
  };
  // The codes are cast to int because a std::uint8_t would be printed as a character in a failure
  // message. The folder's name is added to tell the rows apart.
  for (const auto &c : cases) EXPECT_EQ(int(engine->identify_context(at(c.folder))), int(c.context)) << c.folder;
  // get_context takes no folder: it answers for the current one, which therefore has to be set
  // first.
  engine->set_current_folder(folder / "p");
  EXPECT_EQ(engine->get_context(), VD_suite::context_project);
}

TEST_F(VD_Explorer_engine, FilesOpenInTheEditorOfTheirKindAtTheTablesPath) {
  engine->set_current_folder(folder / "p");
  std::vector<std::string> shell;
  // Replaces the desktop's own opening of documents. It keeps the verb with the path and reports
  // success, so edit can return true with no program started.
  engine->shell = [&](const ORVEX::OS::Directory_entry_name &document, const std::string &verb) {
    shell.push_back(verb + " " + document.c_str());
    return true;
  };
  const std::string management = folder.write("p/x.VD_management", "[management]\n");
  EXPECT_TRUE(engine->edit(widened(management.c_str())));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::vector<std::string>({folder / "suite/Verdano/Vellamour.exe", management}));
  EXPECT_EQ(logged(1), "Vellamour [" + management + "] end\n");
  // No editor of its kind: the shell's edit verb.
  const std::string text = folder.write("p/x.txt", "notes");
  EXPECT_TRUE(engine->edit(widened(text.c_str())));
  // A single entry also proves that the management file opened earlier did not go to the shell as
  // well.
  EXPECT_EQ(shell, std::vector<std::string>({"edit " + text}));
  // A namesake elsewhere below the suite root does not stand in for a missing editor.
  fs::create_directories(folder / "suite/old/Verdano");
  // A decoy: a search of the suite's tree by file name would find this copy, while the table's
  // path, suite/Verdano/Quorvane, has nothing.
  fs::copy_file(STAND_IN_PROGRAM, folder / "suite/old/Verdano/Quorvane");
  const std::string crop = folder.write("p/wheat.VD_crop", "[crop]\n");
  EXPECT_TRUE(engine->edit(widened(crop.c_str())));
  // Still the one run of the management editor, so the decoy was not started.
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(shell.back(), "edit " + crop);
}

TEST_F(VD_Explorer_engine, ScenariosRunOneAfterTheOtherAndDatabasesCompareTreeByTree) {
  // Installed before record_model_runs, so that the suite's reset and the new engine come after
  // it.
  install("ZEB/compare");
  record_model_runs();
  // G has no scenario file but holds the folders A and B, so it counts as a group and gives two
  // scenarios. B stays one scenario although it has a sub-folder, because Output is part of it. H
  // is empty and is itself a scenario.
  folder.make_folder("p/Scenarios/G/A");
  folder.make_folder("p/Scenarios/G/B/Output");
  folder.make_folder("p/Scenarios/H");
  ORVEX::Unidirectional_list selected;
  selected.append(new Directory_entry_name_concrete(at("p/Scenarios/G")));
  EXPECT_EQ(engine->run_scenarios(selected, false), 2u);
  const std::string model = folder / "suite/Verdano/Verdano_5";
  EXPECT_EQ(runs, std::vector<std::vector<std::string>>(
                      {{model, folder / "p/Scenarios/G/A"}, {model, folder / "p/Scenarios/G/B"}}));
  // With two scenarios the engine waits for each, so the second model run begins only after the
  // first has ended.
  EXPECT_EQ(waited, std::vector<bool>({true, true}));
  EXPECT_EQ(in_folders, std::vector<std::string>({folder / "p/Scenarios/G/A", folder / "p/Scenarios/G/B"}));
  // Cleared together so the next checks see only the next run. in_folders keeps its two entries,
  // as it is not looked at again in this test.
  runs.clear();
  waited.clear();
  ORVEX::Unidirectional_list one;
  one.append(new Directory_entry_name_concrete(at("p/Scenarios/H")));
  EXPECT_EQ(engine->run_scenarios(one, false), 1u);
  // A lone scenario has nothing queued behind it, so it is started without waiting.
  EXPECT_EQ(waited, std::vector<bool>({false}));

  // P1 shares daily.ZEB with P2 and season.ZEB with P3, which makes two comparisons. P1 and P2
  // also share notes.txt, which must not be compared because it is no ZEB database.
  for (const char *file : {"P1/Output/daily.ZEB", "P1/Output/notes.txt", "P1/season.ZEB", "P2/Output/daily.ZEB",
                           "P2/Output/notes.txt", "P3/season.ZEB"})
    folder.write(file, "x");
  runs.clear();
  // The results go into a Comparison folder below the current folder, not beside the compared
  // databases.
  engine->set_current_folder(folder / "work");
  ORVEX::Unidirectional_list others;
  others.append(new Directory_entry_name_concrete(at("P2")));
  others.append(new Directory_entry_name_concrete(at("P3")));
  EXPECT_EQ(engine->compare_databases(at("P1"), others), 2u);
  const std::string compare = folder / "suite/ZEB/compare.exe";
  // The arguments are the first database, the second and the result. The result's path joins the
  // names of the two compared trees and keeps the path inside them: P1 and P2 with
  // Output/daily.ZEB give P1-P2/Output/daily.ZEB.
  EXPECT_EQ(runs, std::vector<std::vector<std::string>>(
                      {{compare, folder / "P1/Output/daily.ZEB", folder / "P2/Output/daily.ZEB",
                        folder / "work/Comparison/P1-P2/Output/daily.ZEB"},
                       {compare, folder / "P1/season.ZEB", folder / "P3/season.ZEB",
                        folder / "work/Comparison/P1-P3/season.ZEB"}}));
  // The hooks run nothing, so this folder was made by the engine before the start. For season.ZEB,
  // which lies at the top of both trees, no folder is made.
  EXPECT_TRUE(fs::is_directory(folder / "work/Comparison/P1-P2/Output"));
  EXPECT_FALSE(fs::exists(folder / "work/Comparison/P1-P3"));
}

// Both scenario forms: a "<name>.vdn" runs on its file in "<name>/" (made
// when missing), a folder scenario on its folder; each once, each there.
TEST_F(VD_Explorer_engine, EachScenarioOfEitherFormRunsOnceInItsOwnFolder) {
  record_model_runs();
  folder.write("p/Scenarios/base.vdn", "[scenario]\n");
  folder.write("p/Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  folder.make_folder("p/Scenarios/VDSAMPLE19/CPF/water");  // not a scenario of its own
  folder.write("p/Scenarios/dup.vdn", "[scenario]\n");
  // Both this folder and dup.vdn are selected below, with the folder first. They are one scenario,
  // so it has to run once and on the file.
  folder.make_folder("p/Scenarios/dup/Output");  // dup.vdn's own folder
  folder.write("p/Scenarios/blocked.vdn", "[scenario]\n");
  // A plain file where the scenario's folder would have to be made, so blocked.vdn has no place to
  // run in.
  folder.write("p/Scenarios/blocked", "a file in the folder's place");
  ORVEX::Unidirectional_list selected;
  // The entries mix files and folders and are handed over with their type undetermined, so the
  // engine has to find out from the disk which form each one has.
  for (const char *entry : {"base.vdn", "VDSAMPLE19", "dup", "dup.vdn", "blocked.vdn"})
    selected.append(new Directory_entry_name_concrete(folder / ("p/Scenarios/" + std::string(entry)),
                                                      ORVEX::OS::entry_type_undetermined));
  engine->set_current_folder(folder / "p/Scenarios");
  // Five entries give four scenarios, since dup and dup.vdn count once. The blocked one is counted
  // too, although only three launches follow: the return value is the number of scenarios found,
  // not of runs.
  EXPECT_EQ(engine->run_scenarios(selected, false), 4u);
  const std::string model = folder / "suite/Verdano/Verdano_5";
  // The order is that of the selection. The argument depends on the form, a file for a .vdn and a
  // folder for the other, while the working folder checked below is the scenario's own folder in
  // both.
  EXPECT_EQ(runs, std::vector<std::vector<std::string>>({{model, folder / "p/Scenarios/base.vdn"},
                                                         {model, folder / "p/Scenarios/VDSAMPLE19"},
                                                         {model, folder / "p/Scenarios/dup.vdn"}}));
  EXPECT_EQ(waited, std::vector<bool>({true, true, true}));
  EXPECT_EQ(in_folders, std::vector<std::string>({folder / "p/Scenarios/base", folder / "p/Scenarios/VDSAMPLE19",
                                                  folder / "p/Scenarios/dup"}));
  EXPECT_TRUE(fs::is_directory(folder / "p/Scenarios/base"));
  // A scenario that cannot run does not stop the rest; it is kept here with its reason, naming the
  // path that is in the way.
  EXPECT_EQ(engine->unrun_scenarios(),
            std::vector<std::string>({"The scenario folder " + (folder / "p/Scenarios/blocked") +
                                      " cannot be made: a file of that name is in its place."}));
}

TEST_F(VD_Explorer_engine, AScenarioIsMadeWithItsFileAndFolderIconAndItsEditorStarts) {
  // This puts only p on disk. p/Scenarios does not exist yet when it is made the current folder
  // below, and is there with its own icon and tip once the scenario is created.
  folder.write("p/.VD_project", "[project]\n");
  engine->set_current_folder(folder / "p/Scenarios");
  const Directory_entry_name_concrete editor(suite->Verdano().Ambrovel_executable(), ORVEX::OS::Components(255));
  EXPECT_TRUE(engine->create_scenario(L"irrigated", L".Verdano_scenario", editor));
  const std::string scenario = folder / "p/Scenarios/irrigated/.Verdano_scenario";
  // The new file holds just its section header and ends its line in CR LF, unlike the markers the
  // tests write themselves.
  EXPECT_EQ(test_support::read_file(scenario), "[scenario]\r\n");
  const std::string ini = folder / "p/Scenarios/irrigated/desktop.ini";
  EXPECT_EQ(test_support::outside_ini_value(ini, ".ShellClassInfo", "InfoTip"), "Verdano scenario");
  EXPECT_EQ(test_support::outside_ini_value(ini, ".ShellClassInfo", "IconFile"),
            folder / "suite/Icons/folder_scenario.ico");
  EXPECT_EQ(test_support::outside_ini_value(ini, ".ShellClassInfo", "IconIndex"), "0");
  // Linux desktops that follow the KDE convention read a folder's icon from .directory and not
  // from desktop.ini, so the same icon is expected in both.
  EXPECT_EQ(test_support::outside_ini_value(folder / "p/Scenarios/irrigated/.directory", "Desktop Entry", "Icon"),
            folder / "suite/Icons/folder_scenario.ico");
  // The parent is decorated as well, with the tip of its own context and not the scenario's.
  EXPECT_EQ(test_support::outside_ini_value(folder / "p/Scenarios/desktop.ini", ".ShellClassInfo", "InfoTip"),
            "Verdano project scenarios");
  EXPECT_EQ(logged(1), "Ambrovel [" + scenario + "] end\n");
  // An existing scenario folder is reused.
  EXPECT_TRUE(engine->set_current_folder(folder / "p/Scenarios"));
  // The current folder is set again before a further creation, so the result does not hang on
  // where the call before left it. A second success means that an existing folder is no reason to
  // refuse.
  EXPECT_TRUE(engine->create_scenario(L"irrigated", L".Verdano_scenario", editor));
  // Names that are no plain folder names are refused.
  engine->set_current_folder(folder / "p/Scenarios");
  // The backslash is refused although Linux allows it in a file name. Read as a path, the last
  // name would lead from p/Scenarios to p/x, which is what the check after the loop looks for.
  for (const wchar_t *name : {L"", L".", L"..", L"a/b", L"..\\x"})
    EXPECT_FALSE(engine->create_scenario(name, L".Verdano_scenario", editor)) << ORVEX::OS::narrowed(name);
  EXPECT_FALSE(fs::exists(folder / "p/x"));
}

// A ".vdn" scenario's folder is "<name>/" beside it: a folder scenario of
// that name would share it.
TEST_F(VD_Explorer_engine, AScenarioIsNotMadeOnTheNameOfAVdnScenario) {
  folder.write("p/.VD_project", "[project]\n");
  folder.write("p/Scenarios/base.vdn", "[scenario]\n");
  // The extension is in capitals, so the scan for .vdn scenarios has to ignore letter case. This
  // one has no folder beside it, while base has: the file alone is enough for a refusal.
  folder.write("p/Scenarios/upper.VDN", "[scenario]\n");
  folder.make_folder("p/Scenarios/base/Output");
  const Directory_entry_name_concrete editor(suite->Verdano().Ambrovel_executable(), ORVEX::OS::Components(255));
  for (const char *name : {"base", "upper"}) {
    engine->set_current_folder(folder / "p/Scenarios");
    EXPECT_FALSE(engine->create_scenario(ORVEX::OS::widened(name), L".Verdano_scenario", editor)) << name;
    // The refusal gives the file as it is spelled on disk, hence upper.VDN. The slash operator
    // binds tighter than the plus signs, so the path is joined before the text is put together.
    EXPECT_EQ(engine->creation_refusal(), "The scenario " + folder / "p/Scenarios" + "/" +
                                              (std::string(name) == "base" ? "base.vdn" : "upper.VDN") +
                                              " already holds the name " + name + ": choose another name.");
    EXPECT_FALSE(fs::exists(folder / "p/Scenarios/" + name + "/.Verdano_scenario")) << name;
  }
  // Neither refused name got as far as starting the editor.
  EXPECT_EQ(logged(0), "");
  engine->set_current_folder(folder / "p/Scenarios");
  EXPECT_TRUE(engine->create_scenario(L"irrigated", L".Verdano_scenario", editor));
  // A success clears the text left by the refusals before it, so a caller can read it after any
  // call.
  EXPECT_EQ(engine->creation_refusal(), "");
}

TEST_F(VD_Explorer_engine, AFolderOtherThanTheCurrentOneGetsItsOwnIconAndTip) {
  folder.write("p/.VD_project", "[project]\n");
  folder.make_folder("p/Database/Weather");
  // The current folder is a project and the decorated one is weather. An engine that used the
  // current folder's context would write the project's icon and tip.
  engine->set_current_folder(folder / "p");
  EXPECT_TRUE(engine->decorate_folder(at("p/Database/Weather"), 0));
  const std::string ini = folder / "p/Database/Weather/desktop.ini";
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(ini, ".ShellClassInfo", "InfoTip"), "ZEB weather");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(ini, ".ShellClassInfo", "IconFile"),
            folder / "suite/Icons/folder_weather.ico");
  // Number 1 also marks the folder as a project.
  folder.make_folder("fresh");
  // This folder is empty and its name says nothing, so the number passed is what brings the
  // project marker into it.
  EXPECT_TRUE(engine->decorate_folder(at("fresh"), 1));
  EXPECT_EQ(test_support::read_file(folder / "fresh/.VD_project"), "[project]\r\n");
}

// The suite installs every folder icon the context table names, from
// VD_suite/icons into its Icons folder (the forms' tests read each file as an
// icon).
TEST(VD_Explorer_engine_context_table, EveryIconItNamesIsBundledInTheIconsFolder) {
  // Needs no fixture, since the table is static and can be read without a suite or an engine.
  for (const VD_suite::Context_row &row : VD_suite::VD_Explorer_engine::context_table) {
    // The pointer is read without a null check, so a row without an icon must hold an empty text,
    // not a null pointer.
    if (*row.icon_file == '\0') continue;
    EXPECT_EQ(row.icon_location, 2) << row.icon_file;
    // Looks in the source tree, not in an installed suite, so a missing icon file shows before
    // anything is installed.
    EXPECT_TRUE(fs::is_regular_file(std::string(SUITE_SOURCE_DIR) + "/VD_suite/icons/" + row.icon_file))
        << row.icon_file;
  }
}

TEST_F(VD_Explorer_engine, TheSoilButtonStartsTheSoilEditorOnTheNewFile) {
  // The context supplies the rest: soil gives the folder soil, the extension VD_soil and the
  // editor Brunnick, so loam becomes soil/loam.VD_soil below the database folder.
  EXPECT_TRUE(engine->add_database_file(at("p/Database"), VD_suite::context_soil, L"loam"));
  EXPECT_EQ(logged(1), "Brunnick [" + (folder / "p/Database/soil/loam.VD_soil") + "] end\n");
  // Each argument is quoted and followed by a space, which is why the expected text ends in one.
  EXPECT_EQ(ORVEX::OS::narrowed(engine->get_command_line()), "\"" + (folder / "suite/Verdano/Brunnick.exe") + "\" \"" +
                                                                 (folder / "p/Database/soil/loam.VD_soil") + "\" ");
  for (const wchar_t *name : {L"", L"..", L"a/b"})
    EXPECT_FALSE(engine->add_database_file(at("p/Database"), VD_suite::context_soil, name));
  // An editor that is not installed is named.
  EXPECT_FALSE(engine->add_database_file(at("p/Database"), VD_suite::context_crop, L"wheat"));
  // The full path where the editor was looked for, so a message can say what is not installed. It
  // follows the table and ends in .exe.
  EXPECT_EQ(engine->get_failed_program(), folder / "suite/Verdano/Quorvane.exe");
}

TEST_F(VD_Explorer_engine, TheUpdaterStartsAsTheUser) {
  EXPECT_TRUE(engine->update_suite());
  // The list holds the program alone, so the updater gets no arguments. at() throws if nothing was
  // started, where plain indexing would read past the end.
  EXPECT_EQ(runs.at(0), std::vector<std::string>({folder / "suite/installation/Panterre.exe"}));
  EXPECT_EQ(logged(1), "Panterre end\n");
}

// Shares its name with the function under test. Inside the tests the bare name means this class,
// so the calls have to be written with their namespace.
class create_project : public ::testing::Test {
protected:
  // No settings file is written, so the master folder is the default one, Simulation on drive C:.
  // The skeleton is put there and serves the calls that name no template.
  void SetUp() override {
    environment.set("VD_DRIVE_C", folder / "C");
    environment.set("XDG_DATA_HOME", folder / "data");
    folder.write("C/Simulation/Projects/skeleton/.VD_project", "[project]\n");
    folder.make_folder("C/Simulation/Projects/skeleton/Scenarios");
    folder.write("C/Simulation/Projects/skeleton/Database/soil/notes.txt", "soil files go here\n");
    folder.make_folder("projects");
  }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
};

// Success is the absence of a value, so the calls are compared with nullopt. A returned value is a
// refusal whose caption and text are checked word for word.
TEST_F(create_project, CopiesTheSkeletonAndNeverTouchesAnExistingProject) {
  EXPECT_EQ(VD_suite::create_project(folder / "projects", "valley", ""), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder / "projects/valley/Scenarios"));
  EXPECT_EQ(test_support::read_file(folder / "projects/valley/Database/soil/notes.txt"), "soil files go here\n");
  // Again under the same name: refused, the project stays as it is.
  folder.write("projects/valley/mine.txt", "kept");
  const auto again = VD_suite::create_project(folder / "projects", "valley", "");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->caption, "Unable to create project");
  EXPECT_EQ(again->text, "A project with this name already exists in the target directory.");
  // The file was added after the project was made, so a refusal that had first replaced or emptied
  // the folder would have lost it.
  EXPECT_EQ(test_support::read_file(folder / "projects/valley/mine.txt"), "kept");
  // Another project as the template.
  EXPECT_EQ(VD_suite::create_project(folder / "projects", "hill", folder / "projects/valley"), std::nullopt);
  // The file came from neither the skeleton nor the suite: a project used as a template is copied
  // with whatever its user has put in it.
  EXPECT_EQ(test_support::read_file(folder / "projects/hill/mine.txt"), "kept");
}

TEST_F(create_project, ProjectsFolderAndTemplatesLieInTheMasterSimulationFolder) {
  struct Case {
    const char *settings;  // of $XDG_DATA_HOME/VD_suite/VD_suite.ini; none when null
    std::string master;
  } cases[] = {
      {nullptr, folder / "C/Simulation"},  // ~/Simulation (drive C: is the home folder)
      {"[VD_suite]\nmaster_simulation_directory=C:\\Sims\\Main\n", folder / "C/Sims/Main"},
      {"[VD_suite]\r\nmaster_simulation_directory=/srv/sim/\r\n", "/srv/sim"},
      {"[VD_suite]\ndescription=no folder named\n", folder / "C/Simulation"},
      // A relative name lies in the settings file's folder, not the working folder.
      {"[VD_suite]\nmaster_simulation_directory=Sims\n", folder / "data/VD_suite/Sims"},
  };
  // The data folder is removed in each round, so the case without a settings file does not find
  // the one of an earlier case. The answers change from round to round, so the settings are read
  // at each call and not kept.
  for (const Case &c : cases) {
    fs::remove_all(folder / "data");
    if (c.settings) folder.write("data/VD_suite/VD_suite.ini", c.settings);
    // The cases show how the setting is cleaned: C:\Sims\Main turns into Sims/Main below the
    // folder that stands for drive C:, and /srv/sim/ loses its trailing slash and the CR of its
    // line end.
    EXPECT_EQ(VD_suite::default_projects_folder(), c.master + "/Projects") << (c.settings ? c.settings : "none");
    EXPECT_EQ(VD_suite::skeleton_project_template(), c.master + "/Projects/skeleton");
    EXPECT_EQ(VD_suite::example_project_template(), c.master + "/Projects/example");
  }
  // The default template is the master folder's skeleton.
  fs::remove_all(folder / "data");
  // Points the master folder at a place that does not exist yet, so the skeleton below
  // C/Simulation must no longer be found.
  folder.write("data/VD_suite/VD_suite.ini", "[VD_suite]\nmaster_simulation_directory=" + (folder / "sim") + "\n");
  const auto missing = VD_suite::create_project(folder / "projects", "valley", "");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text, "The project template " + (folder / "sim/Projects/skeleton") +
                               " does not exist, nor does the suite's own copy (no installed suite was found): run "
                               "scripts/install to put the templates in place.");
  // The parents have to be made first: fs::copy makes the target folder itself but not the folders
  // above it.
  fs::create_directories(folder / "sim/Projects");
  fs::copy(folder / "C/Simulation/Projects/skeleton", folder / "sim/Projects/skeleton", fs::copy_options::recursive);
  EXPECT_EQ(VD_suite::create_project(folder / "projects", "valley", ""), std::nullopt);
  EXPECT_EQ(test_support::read_file(folder / "projects/valley/.VD_project"), "[project]\n");
}

// A template that is no folder is called so; one that holds what a project
// cannot hold names that entry and what it is, and nothing is made; a link
// to a template folder copies that folder.
TEST_F(create_project, ATemplateIsAFolderOfFilesAndFoldersOrIsRefusedByWhatItHolds) {
  folder.write("templates/file", "a file");
  // Opening a FIFO to read can block until something writes to it, so the kind of an entry has to
  // be known before it is opened. Otherwise this test would hang instead of fail.
  ASSERT_EQ(::mkfifo((folder / "templates/fifo").c_str(), 0600), 0);
  folder.write("templates/with_fifo/Scenarios/notes.txt", "n");
  // Lies a level down and beside a file that could be copied, so the check has to go through the
  // whole tree, and the refusal has to name the entry and not just the template.
  ASSERT_EQ(::mkfifo((folder / "templates/with_fifo/Scenarios/pipe").c_str(), 0600), 0);
  folder.make_folder("templates/with_device");
  // The entry itself is a link, which a project may hold. Following it would lead to a device,
  // which a project may not.
  fs::create_symlink("/dev/null", folder / "templates/with_device/null_link");  // a link: copied as a link
  struct Case {
    std::string template_folder, text;
  };
  const Case cases[] = {
      {folder / "templates/file",
       "The project template " + (folder / "templates/file") + " is not a folder: it is a regular file."},
      {folder / "templates/fifo",
       "The project template " + (folder / "templates/fifo") + " is not a folder: it is a FIFO."},
      {folder / "templates/with_fifo", "The project template " + (folder / "templates/with_fifo") +
                                           " cannot be copied: " + (folder / "templates/with_fifo/Scenarios/pipe") +
                                           " is a FIFO, which a project cannot hold."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.template_folder);
    const auto refused = VD_suite::create_project(folder / "projects", "p1", c.template_folder);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->caption, "Unable to create project");
    EXPECT_EQ(refused->text, c.text);
    // No folder is left even where part of the template could have been copied.
    EXPECT_FALSE(fs::exists(folder / "projects/p1"));
  }
  if (fs::exists("/dev/null")) {
    folder.make_folder("templates/device_holder");
    const fs::path device = folder / "templates/device_holder/null";
    // Making a device node needs privileges an ordinary user lacks. Where mknod fails, the check
    // is left out and the test still passes.
    if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0) {
      const auto refused = VD_suite::create_project(folder / "projects", "p1", folder / "templates/device_holder");
      ASSERT_TRUE(refused);
      EXPECT_NE(refused->text.find(device.string() + " is a device"), std::string::npos) << refused->text;
    }
  }
  fs::create_directory_symlink(folder / "C/Simulation/Projects/skeleton", folder / "templates/linked");
  EXPECT_EQ(VD_suite::create_project(folder / "projects", "p2", folder / "templates/linked"), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder / "projects/p2/Scenarios"));
  // The link is followed for the template as a whole, so the project is a folder of its own;
  // otherwise changes to it would reach the skeleton.
  EXPECT_FALSE(fs::is_symlink(folder / "projects/p2"));
  EXPECT_EQ(test_support::read_file(folder / "projects/p2/.VD_project"), "[project]\n");
  EXPECT_EQ(VD_suite::create_project(folder / "projects", "p3", folder / "templates/with_device"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(folder / "projects/p3/null_link"));
}

// A template's relative links reach from the new project, which lies at
// another depth, what they reach from the template: an entry outside it by a
// relative text written anew, an entry of the template in the project's
// copy. A link by full name and one that reaches nothing stay as written.
TEST_F(create_project, RelativeLinksReachFromTheProjectWhatTheyReachFromTheTemplate) {
  folder.write("shared/weather/valley.zeb", "weather");
  folder.write("templates/t/Database/soil/loam.sil", "[soil]\n");
  folder.make_folder("templates/t/Scenarios");
  // Three levels below the temporary folder, while the template lies two levels below it. A link
  // out of the template therefore needs one more step up: ../../../shared/weather becomes
  // ../../../../shared/weather.
  const std::string project = folder / "deep/projects/p";
  struct Case {
    // Relative to the template's top when the link is made, and to the project's top when the copy
    // is checked.
    const char *link;
    std::string text;                    // the template's link
    std::optional<std::string> written;  // the project's link; none: a relative text of its own
    std::optional<std::string> reaches;  // none: nothing
  };
  const Case cases[] = {
      {"Database/weather", "../../../shared/weather", "../../../../shared/weather", folder / "shared/weather"},
      {"Scenarios/weather", "../Database/weather", "../Database/weather", folder / "shared/weather"},
      {"Scenarios/soil", "../Database/soil", "../Database/soil", project + "/Database/soil"},
      {"Scenarios/up", "..", "..", project},
      {"Database/root", "../../..", std::nullopt, folder.path().string()},
      {"full", folder / "shared/weather", folder / "shared/weather", folder / "shared/weather"},
      {"broken", "../nothing_here", "../nothing_here", std::nullopt},
      // It would reach the project's own folder only once the project is made.
      {"made_later", "../../deep/projects/p", "../../deep/projects/p", std::nullopt},
  };
  // A link can be made before its target exists, so the order of the cases does not matter. Only
  // the folders Database and Scenarios have to be there, and the writes above made them.
  for (const Case &c : cases) fs::create_symlink(c.text, fs::path(folder / "templates/t") / c.link);
  ASSERT_EQ(VD_suite::create_project(folder / "deep/projects", "p", folder / "templates/t"), std::nullopt);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.link);
    const fs::path link = fs::path(project) / c.link;
    // Looks at the entry without following it, so a copy of the linked content in place of a link
    // would fail here, and a link that reaches nothing still passes.
    ASSERT_TRUE(fs::is_symlink(link));
    if (c.written)
      EXPECT_EQ(fs::read_symlink(link).string(), *c.written);
    else
      EXPECT_TRUE(fs::read_symlink(link).is_relative()) << fs::read_symlink(link);
    // With an error code, a link that leads nowhere is reported as a failed check and not as an
    // exception that ends the test.
    std::error_code error;
    // The two paths are compared by the entry they reach, not by their text. That is what settles
    // Database/root, for which no exact text is expected.
    if (c.reaches)
      EXPECT_TRUE(fs::equivalent(link, *c.reaches, error)) << error.message();
    else
      EXPECT_FALSE(fs::exists(link));
  }
  // The template's own links are as they were.
  for (const Case &c : cases) EXPECT_EQ(fs::read_symlink(fs::path(folder / "templates/t") / c.link).string(), c.text);
  EXPECT_EQ(test_support::read_file(project + "/Database/soil/loam.sil"), "[soil]\n");
}

// A master simulation folder set after the install holds no templates: the
// suite's own copies serve, and nothing is put into its Projects folder.
TEST_F(create_project, AMissingTemplateOfTheMasterFolderIsTakenFromTheSuitesOwnCopy) {
  folder.write("data/VD_suite/VD_suite.ini", "[VD_suite]\nmaster_simulation_directory=" + (folder / "new") + "\n");
  folder.write("suite/common/projects/example/.VD_project", "[project]\n");
  folder.write("suite/common/projects/example/Database/Crop/example.VD_crop", "[crop]\n");
  VD::Suite_Directory suite(Directory_entry_name_concrete(folder / "suite", 4));
  // Puts the global suite pointer back when the test ends, also when a failed ASSERT returns
  // early. Declared after the suite, it is destroyed before it, so the global never points to a
  // suite that is gone.
  struct Found_suite {
    ORVEX::OS_FS::Suite_directory *const before = ORVEX::OS_FS::suite_directory;
    ~Found_suite() { ORVEX::OS_FS::suite_directory = before; }
  } restored;
  // Set only after the old pointer has been saved in the guard above. From here on the project
  // code can find a suite; in the other tests of this fixture none is set.
  ORVEX::OS_FS::suite_directory = &suite;
  EXPECT_EQ(VD_suite::create_project(folder / "projects", "valley", VD_suite::example_project_template()),
            std::nullopt);
  EXPECT_EQ(test_support::read_file(folder / "projects/valley/Database/Crop/example.VD_crop"), "[crop]\n");
  // The suite's copy is used from where it lies and is not put into the master folder.
  EXPECT_FALSE(fs::exists(folder / "new/Projects/example"));
  // Neither the master folder's template nor the suite's copy: both named.
  const auto neither = VD_suite::create_project(folder / "projects", "hill", "");
  ASSERT_TRUE(neither);
  // The suite has an example but no skeleton, so this request fails in both places. With a suite
  // known, the text gives its path as well.
  EXPECT_EQ(neither->text, "The project template " + (folder / "new/Projects/skeleton") +
                               " does not exist, nor does the suite's own copy " +
                               (folder / "suite/common/projects/skeleton") +
                               ": run scripts/install to put the templates in place.");
  // One the user has is used as it is.
  folder.write("new/Projects/example/.VD_project", "[project]\nmine=1\n");
  EXPECT_EQ(VD_suite::create_project(folder / "projects", "river", VD_suite::example_project_template()), std::nullopt);
  EXPECT_EQ(test_support::read_file(folder / "projects/river/.VD_project"), "[project]\nmine=1\n");
  // This file is only in the suite's example. Its absence shows that the user's template replaces
  // the suite's copy and is not mixed with it.
  EXPECT_FALSE(fs::exists(folder / "projects/river/Database/Crop/example.VD_crop"));
}

TEST_F(create_project, MakesAProjectsFolderThatDoesNotExistYet) {
  // Neither elsewhere nor Projects exists, so more than one level has to be made.
  EXPECT_EQ(VD_suite::create_project(folder / "elsewhere/Projects", "river", ""), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder / "elsewhere/Projects/river/Scenarios"));
  EXPECT_EQ(test_support::read_file(folder / "elsewhere/Projects/river/Database/soil/notes.txt"),
            "soil files go here\n");
  folder.write("taken", "a file");
  const auto blocked = VD_suite::create_project(folder / "taken/Projects", "river", "");
  ASSERT_TRUE(blocked);
  // rfind from position 0 tests only the beginning of the text; the system's reason that follows
  // is left open.
  EXPECT_EQ(blocked->text.rfind("The projects folder " + (folder / "taken/Projects") + " cannot be made: ", 0), 0u)
      << blocked->text;
}

TEST_F(create_project, ATemplateThatIsOrHoldsTheNewFolderIsRefusedBeforeAnythingIsMade) {
  folder.write("projects/alpha/big.dat", std::string(1000, 'x'));
  folder.make_folder("projects/alpha/Scenarios");
  struct Case {
    std::string projects, template_folder;
  };
  // In these cases the new project would lie inside the folder being copied, so the copy could run
  // into its own output. They cover the projects folder itself, another spelling of it, a template
  // one and several levels up, and the root, which holds everything.
  const Case cases[] = {
      {folder / "projects", folder / "projects"},
      {folder / "projects/", folder / "projects/../projects"},
      {folder / "projects/alpha", folder / "projects/alpha"},
      {folder / "projects/alpha/Scenarios/deeper", folder / "projects"},
      {folder / "projects", "/"},
  };
  for (const Case &c : cases) {
    const auto refused = VD_suite::create_project(c.projects, "river", c.template_folder);
    ASSERT_TRUE(refused) << c.projects << " " << c.template_folder;
    EXPECT_EQ(refused->caption, "Unable to create project");
    EXPECT_NE(refused->text.find(" holds the new project folder "), std::string::npos) << refused->text;
    EXPECT_FALSE(fs::exists(fs::path(c.projects) / "river")) << c.projects;
  }
  // This projects folder would have had to be made first. It is still missing, so the check comes
  // before that step.
  EXPECT_FALSE(fs::exists(folder / "projects/alpha/Scenarios/deeper"));
  // A sibling whose name starts with the template's is no part of it.
  EXPECT_EQ(VD_suite::create_project(folder / "projects/alphabet", "river", folder / "projects/alpha"), std::nullopt);
  EXPECT_EQ(test_support::read_file(folder / "projects/alphabet/river/big.dat"), std::string(1000, 'x'));
}

TEST_F(create_project, RefusedNamesMissingTemplatesAndUnwritableFolders) {
  const auto empty = VD_suite::create_project(folder / "projects", "", "");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->caption, "Project name required");
  EXPECT_EQ(empty->text, "A name must be entered to create a project.");
  // Both kinds of slash are refused, as for scenario names, so a project cannot land outside the
  // chosen projects folder.
  for (const char *name : {".", "..", "a/b", "a\\b"}) {
    const auto refused = VD_suite::create_project(folder / "projects", name, "");
    ASSERT_TRUE(refused) << name;
    EXPECT_NE(refused->text.find("is not a folder name"), std::string::npos);
  }
  const auto no_folder = VD_suite::create_project("", "valley", "");
  ASSERT_TRUE(no_folder);
  EXPECT_EQ(no_folder->text, "A projects folder must be chosen to create a project.");
  const auto missing = VD_suite::create_project(folder / "projects", "valley", folder / "nowhere");
  ASSERT_TRUE(missing);
  // A template that was asked for by path gets no hint about the suite's copy: only those of the
  // master folder have one to fall back on.
  EXPECT_EQ(missing->text, "The project template " + (folder / "nowhere") + " does not exist.");
  EXPECT_FALSE(fs::exists(folder / "projects/valley"));
  // The superuser is not held back by permission bits, so both failures below could not be brought
  // about.
  if (!test_support::running_as_superuser()) {
    // A copy that fails part way leaves no project behind (a file it may not read).
    folder.write("broken/.VD_project", "[project]\n");
    folder.write("broken/secret.txt", "s");
    fs::permissions(folder / "broken/secret.txt", fs::perms::none);
    const auto broken = VD_suite::create_project(folder / "projects", "valley", folder / "broken");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->text.rfind("The project template " + (folder / "broken") + " cannot be copied to " +
                                     (folder / "projects/valley") + ": ",
                                 0),
              0u)
        << broken->text;
    // The copy failed on a file it could not read after the folder check had passed, so whatever
    // had been made by then must be gone again.
    EXPECT_FALSE(fs::exists(folder / "projects/valley"));

    // Without write permission the folder can still be entered and listed, so the failure comes
    // from making the project folder and not from looking at the projects folder.
    fs::permissions(folder / "projects", fs::perms::owner_read | fs::perms::owner_exec);
    const auto unwritable = VD_suite::create_project(folder / "projects", "valley", "");
    ASSERT_TRUE(unwritable);
    EXPECT_EQ(unwritable->text,
              "The project folder " + (folder / "projects/valley") + " cannot be made: Permission denied.");
  }
}

}  // namespace
