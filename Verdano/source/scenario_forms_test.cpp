// The scenario forms' rule: a scenario's folder and name for both forms, and
// the scenario of the other form that holds a new scenario's name.

#include "Verdano/source/scenario_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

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

}  // namespace
