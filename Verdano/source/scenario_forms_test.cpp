// The scenario forms' rule: a scenario's folder and name for both forms, the
// scenarios a folder holds, where the model runs, and the scenario of the
// other form that holds a new scenario's name.

#include "Verdano/source/scenario_forms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// These paths need not exist, because the folder and the name come from the path's text.
// "v1.2.vdn" loses only its last extension, and "Base.VDN" keeps its capital in the folder name.
// The ".vdn" row has no extension, so it counts as some other file in Scenarios and takes that
// folder's name.
TEST(Scenario_forms, FolderAndNameOfEitherForm) {
  struct Case {
    const char *file, *folder, *name;
  } cases[] = {{"/p/Scenarios/base.vdn", "/p/Scenarios/base", "base"},
               {"/p/Scenarios/Base.VDN", "/p/Scenarios/Base", "Base"},
               {"/p/Scenarios/v1.2.vdn", "/p/Scenarios/v1.2", "v1.2"},
               {"/p/Scenarios/VDSAMPLE19/.Verdano_scenario", "/p/Scenarios/VDSAMPLE19", "VDSAMPLE19"},
               {"/p/Scenarios/a vs b.vdn", "/p/Scenarios/a vs b", "a vs b"},
               {"/p/Scenarios/.vdn", "/p/Scenarios", "Scenarios"}};
  for (const Case &c : cases) {
    EXPECT_EQ(Verdano::scenario_folder_of(c.file), fs::path(c.folder)) << c.file;
    EXPECT_EQ(Verdano::scenario_name_of(c.file), c.name) << c.file;
  }
  // A bare folder scenario file: the current folder, by its name.
  EXPECT_EQ(Verdano::scenario_name_of(Verdano::scenario_file_name), fs::current_path().filename().string());
}

// Builds one tree with both forms and several near misses, then asks for each name as a new
// scenario of one form.
TEST(Scenario_forms, TheOtherFormHoldingANameIsFoundWhateverItsCase) {
  test_support::Temporary_folder folder;
  folder.write("Scenarios/base.vdn", "[scenario]\n");
  folder.write("Scenarios/Upper.VDN", "[scenario]\n");
  folder.write("Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  folder.make_folder("Scenarios/base/Output");            // a .vdn scenario's own folder
  folder.make_folder("Scenarios/odd/.Verdano_scenario");  // no scenario file
  folder.make_folder("Scenarios/folder.vdn");             // no scenario file
  const fs::path scenarios = folder / "Scenarios";
  using Verdano::Scenario_form;
  // The form is that of the new scenario, and the holder is the file of the opposite form, empty
  // when the name is free. A clash within the same form is not reported: "VDSAMPLE19" as a folder
  // expects an empty holder although that folder exists. The rows "upper" and "vdsample19" expect
  // the spelling on disk, not the one asked for.
  struct Case {
    const char *name;
    Scenario_form form;
    std::string holder;
  } cases[] = {{"base", Scenario_form::folder, folder / "Scenarios/base.vdn"},
               {"upper", Scenario_form::folder, folder / "Scenarios/Upper.VDN"},
               {"base", Scenario_form::vdn_file, ""},
               {"VDSAMPLE19", Scenario_form::vdn_file, folder / "Scenarios/VDSAMPLE19/.Verdano_scenario"},
               {"vdsample19", Scenario_form::vdn_file, folder / "Scenarios/VDSAMPLE19/.Verdano_scenario"},
               {"VDSAMPLE19", Scenario_form::folder, ""},
               {"odd", Scenario_form::vdn_file, ""},
               {"folder", Scenario_form::folder, ""},
               {"", Scenario_form::folder, ""},
               {"new", Scenario_form::vdn_file, ""}};
  for (const Case &c : cases)
    EXPECT_EQ(Verdano::scenario_holding_name(scenarios, c.name, c.form).string(), c.holder)
        << c.name << (c.form == Scenario_form::folder ? " as a folder" : " as a .vdn");
}

// What a scenarios folder lists: each form once, nothing else.
TEST(Scenario_forms, AFolderListsTheScenariosOfBothForms) {
  test_support::Temporary_folder folder;
  folder.write("Scenarios/base.vdn", "[scenario]\n");
  folder.write("Scenarios/Upper.VDN", "[scenario]\n");
  folder.write("Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  folder.make_folder("Scenarios/base/Output");            // base.vdn's own folder
  folder.make_folder("Scenarios/plain");                  // no scenario file
  folder.make_folder("Scenarios/odd/.Verdano_scenario");  // a folder, not the file
  folder.make_folder("Scenarios/folder.vdn");             // a folder, not a .vdn file
  folder.write("Scenarios/notes.txt", "");
  // Left out of the list, as its name starts with a dot.
  folder.write("Scenarios/.vdn", "");
  // The two links are treated differently: the linked folder is not listed, while the linked file
  // appears as "linked.vdn" beside its target.
  fs::create_directory_symlink(folder / "Scenarios/VDSAMPLE19", folder / "Scenarios/linked");
  fs::create_symlink(folder / "Scenarios/base.vdn", folder / "Scenarios/linked.vdn");
  const fs::path scenarios = folder / "Scenarios";
  // The expected order follows character codes: "U" and "V" come before "b" and "l".
  EXPECT_EQ(Verdano::list_scenarios(scenarios),
            (std::vector<std::string>{"Upper.VDN", "VDSAMPLE19", "base.vdn", "linked.vdn"}));
  // A folder that cannot be listed gives an empty list rather than a failure.
  EXPECT_TRUE(Verdano::list_scenarios(folder / "missing").empty());
  // In the rows that are no scenario the file equals the entry, since scenario_file_of_entry
  // returns what it was given when there is no scenario file inside. "missing.vdn" has a fitting
  // name but no entry on disk, which shows that the name alone is not enough.
  struct Case {
    const char *entry;
    bool scenario;
    const char *file;
  } cases[] = {{"base.vdn", true, "base.vdn"},
               {"VDSAMPLE19", true, "VDSAMPLE19/.Verdano_scenario"},
               {"base", false, "base"},
               {"plain", false, "plain"},
               {"odd", false, "odd"},
               {"folder.vdn", false, "folder.vdn"},
               {"notes.txt", false, "notes.txt"},
               {"missing.vdn", false, "missing.vdn"}};
  for (const Case &c : cases) {
    EXPECT_EQ(Verdano::is_scenario_entry(scenarios / c.entry), c.scenario) << c.entry;
    EXPECT_EQ(Verdano::scenario_file_of_entry(scenarios / c.entry), scenarios / c.file) << c.entry;
  }
  // The output folder is worked out without looking at the disk: base/Output was made above,
  // VDSAMPLE19/Output was not, and both are expected.
  EXPECT_EQ(Verdano::scenario_output_folder_of(scenarios / "base.vdn"), scenarios / "base/Output");
  EXPECT_EQ(Verdano::scenario_output_folder_of(scenarios / "VDSAMPLE19/.Verdano_scenario"),
            scenarios / "VDSAMPLE19/Output");
}

// The model runs in the scenario's folder, made when missing; the file by
// its full name.
TEST(Scenario_forms, TheRunPlaceIsTheScenariosFolderMadeWhenMissing) {
  test_support::Temporary_folder folder;
  folder.write("p/Scenarios/base.vdn", "[scenario]\n");
  folder.write("p/Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  folder.write("p/Scenarios/blocked.vdn", "[scenario]\n");
  // A plain file stands where the folder of blocked.vdn has to be made, which forces the failure
  // checked at the end.
  folder.write("p/Scenarios/blocked", "a file in the folder's place");
  // The cases use relative names, which resolve against the current folder, so this object has to
  // live until the last call.
  test_support::Working_folder in{folder / "p"};
  std::string failure;
  // The second row goes through ".." to check that the full name comes back normalized.
  struct Case {
    const char *file, *absolute, *folder;
  } cases[] = {{"Scenarios/base.vdn", "p/Scenarios/base.vdn", "p/Scenarios/base"},
               {"Scenarios/../Scenarios/VDSAMPLE19/.Verdano_scenario", "p/Scenarios/VDSAMPLE19/.Verdano_scenario",
                "p/Scenarios/VDSAMPLE19"}};
  // The folder p/Scenarios/base does not exist before its case runs, so the directory check shows
  // that the call made it. The VDSAMPLE19 folder is already there and has to be accepted as it is.
  for (const Case &c : cases) {
    const auto place = Verdano::scenario_run_place(c.file, failure);
    // Stops the test here on failure, because the lines below dereference the place.
    ASSERT_TRUE(place) << c.file << ": " << failure;
    EXPECT_EQ(place->file, folder / c.absolute);
    EXPECT_EQ(place->folder, folder / c.folder);
    EXPECT_TRUE(fs::is_directory(place->folder));
  }
  EXPECT_FALSE(Verdano::scenario_run_place("Scenarios/blocked.vdn", failure));
  EXPECT_EQ(failure, "The scenario folder " + (folder / "p/Scenarios/blocked") +
                         " cannot be made: a file of that name is in its place.");
}

// Both rules of the model program over the installed versions, in a suite
// folder whose path holds "uite_4" and in another; and the run: its folder
// made, already there, or not to be made, and its words kept as given.
TEST(Scenario_forms, TheModelRunOfEitherRuleStartsInTheScenariosFolder) {
  using Verdano::Model_choice;
  test_support::Temporary_folder folder;
  // The rules part in the "45" row of "VD_suite_4": the path rule gives version 4, the other
  // version 5. With nothing installed the path rule still names a program, while the other gives
  // an empty string.
  struct Case {
    const char *suite;      // the suite folder's name
    const char *installed;  // the model programs in its Verdano folder: "4", "5", "45" or ""
    const char *by_installation_path, *version_5_first;  // the program chosen; empty: none
  } cases[] = {
      {"VD_suite_4", "4", "Verdano_4", "Verdano_4"},     {"VD_suite_4", "5", "Verdano_5", "Verdano_5"},
      {"VD_suite_4", "45", "Verdano_4", "Verdano_5"},    {"VD_suite_4", "", "Verdano_4", ""},
      {"Verdano_suite", "4", "Verdano_4", "Verdano_4"},  {"Verdano_suite", "5", "Verdano_5", "Verdano_5"},
      {"Verdano_suite", "45", "Verdano_5", "Verdano_5"}, {"Verdano_suite", "", "Verdano_5", ""},
  };
  int count = 0;
  for (const Case &c : cases) {
    // Each case in a folder of its own: the suite's folder keeps its name.
    const std::string suite_folder = std::to_string(++count) + "/" + c.suite;
    // Made even when no program is installed, so the "" rows test an empty model folder, not a
    // missing one.
    folder.make_folder(suite_folder + "/Verdano");
    const std::string root = folder / suite_folder;
    // Takes one character at a time: "45" writes Verdano_4 and then Verdano_5. The files get
    // execute permission so that they can count as programs.
    for (const char *version = c.installed; *version; ++version)
      fs::permissions(folder.write(suite_folder + "/Verdano/Verdano_" + *version, "#!/bin/sh\n"), fs::perms::owner_all);
    const VD::Suite_Directory suite(ORVEX::OS::Directory_entry_name_concrete(root, ORVEX::OS::entry_type_directory));
    EXPECT_EQ(Verdano::model_program(suite, Model_choice::by_installation_path),
              root + "/Verdano/" + c.by_installation_path)
        << root << " " << c.installed;
    EXPECT_EQ(Verdano::model_program(suite, Model_choice::version_5_first),
              *c.version_5_first ? root + "/Verdano/" + c.version_5_first : std::string())
        << root << " " << c.installed;
  }

  folder.write("p/Scenarios/base.vdn", "[scenario]\n");
  // This folder exists before the run, whereas the one for base.vdn has to be made by it.
  folder.make_folder("p/Scenarios/ran");
  folder.write("p/Scenarios/ran.vdn", "[scenario]\n");
  folder.write("p/Scenarios/blocked.vdn", "[scenario]\n");
  folder.write("p/Scenarios/blocked", "a file in the folder's place");
  // A space, quotes, a trailing backslash and an empty word are what quoting or splitting would
  // damage; model_run has to hand them on untouched.
  const std::vector<std::string> words{"/data/my plots.fmt", "/data/my \"best\" format.fmt", R"(C:\formats\)", ""};
  struct Run {
    const char *scenario, *folder;  // the folder empty: not to be made
  } runs[] = {{"p/Scenarios/base.vdn", "p/Scenarios/base"},
              {"p/Scenarios/./ran.vdn", "p/Scenarios/ran"},
              {"p/Scenarios/blocked.vdn", ""}};
  for (const Run &r : runs) {
    std::string failure;
    // The program path need not exist, as model_run only carries it. The words are passed by
    // value, so each run starts from the full list even though model_run moves its own copy.
    const std::optional<Verdano::Model_run> run =
        Verdano::model_run("/suite/Verdano_5", folder / r.scenario, words, failure);
    // The blocked case ends here: there is no run to look into, only the message from
    // scenario_run_place.
    if (!*r.folder) {
      EXPECT_FALSE(run);
      EXPECT_EQ(failure, "The scenario folder " + (folder / "p/Scenarios/blocked") +
                             " cannot be made: a file of that name is in its place.");
      continue;
    }
    ASSERT_TRUE(run) << failure;
    EXPECT_EQ(run->program, "/suite/Verdano_5");
    // The expected name is built from the folder, so the "./" in the ran.vdn row must have been
    // removed.
    EXPECT_EQ(run->scenario, folder / (std::string(r.folder) + ".vdn"));
    EXPECT_EQ(run->arguments, words);
    EXPECT_EQ(run->folder, folder / r.folder);
    EXPECT_TRUE(fs::is_directory(run->folder));
  }
}

// No files are needed, since the message is made from the path and the name. A .vdn holder is
// named by its file, a folder scenario by its folder without ".Verdano_scenario", and the refused
// name keeps the caller's letter case: "vdsample19" held by VDSAMPLE19.
TEST(Scenario_forms, ARefusedNameNamesTheScenarioThatHoldsIt) {
  EXPECT_EQ(Verdano::name_held_refusal("/p/Scenarios/base.vdn", "base"),
            "The scenario /p/Scenarios/base.vdn already holds the name base: choose another name.");
  EXPECT_EQ(Verdano::name_held_refusal("/p/Scenarios/VDSAMPLE19/.Verdano_scenario", "vdsample19"),
            "The scenario /p/Scenarios/VDSAMPLE19 already holds the name vdsample19: choose another name.");
}

}  // namespace
