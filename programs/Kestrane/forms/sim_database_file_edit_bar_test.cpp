// The project editor's database file bars and float bar binding, offscreen.

#include "programs/Kestrane/forms/sim_database_file_edit_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Plexadane/smart_file_name.h"
#include "platform/forms/application.h"
#include "platform/os/testdata/temporary_folder.h"

namespace Kestrane {
namespace {

namespace fs = std::filesystem;

// Replaces the program starter and the message display with recorders, so the tests look at
// started and messages while no editor runs and no window waits for an answer. The bar, its bound
// file name and the level folders are shared by the tests of both variants.
class TAutoSimDatabaseFileEditBar : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // The starter is reached through a reference that outlives one test, and the recorder put
    // there captures this fixture. TearDown must put the kept one back, or a later start would
    // call into a destroyed object.
    kept_starter = Plexadane::program_starter();
    Plexadane::program_starter() = [this](const std::vector<std::string> &argv) {
      started.push_back(argv);
      return true;
    };
    bar.show_message = [this](const std::string &text, const std::string &caption) {
      messages.push_back(caption + ": " + text);
    };
    // Only the paths are composed here and no folder is made, so a test can begin with a level
    // folder that is missing.
    master = folder / "Simulation/Database/Output";
    project = folder / "Projects/demo/Database/Output";
    // The filter's pattern supplies the extension that [Edit/Create] gives a bare name: "report"
    // becomes "report.vd_output_options".
    file.types = {{"*.vd_output_options", "Output options"}};
  }
  void TearDown() override { Plexadane::program_starter() = kept_starter; }
  void bind() {
    // The scenario folder is null, so the radio group ends at "Project": index 0 is "Arbitrary", 1
    // "Master" and 2 "Project".
    bar.bind_to(&file, "Output report generation options", nullptr, "", nullptr, nullptr, &project, &master);
    bar.set_editor("Ostravine", "");
  }
  std::vector<std::string> items() const {
    std::vector<std::string> shown;
    for (int item = 0; item < bar.database_radiogroup.count(); ++item)
      shown.push_back(bar.database_radiogroup.item(item));
    return shown;
  }

  test_support::Temporary_folder folder;
  Plexadane::Program_starter kept_starter;
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> messages;
  std::string master, project;
  ORVEX::Smart_file_name file;
  // The full qualification is needed because the fixture has the same class name in the inner
  // namespace. The bar is declared last and so is destroyed first, while the file name it was
  // bound to by pointer still exists.
  Kestrane::TAutoSimDatabaseFileEditBar bar;
};

TEST_F(TAutoSimDatabaseFileEditBar, LevelsFollowTheFoldersGivenAndThePathOfTheFile) {
  bind();
  EXPECT_EQ(items(), (std::vector<std::string>{"Arbitrary", "Master", "Project"}));
  struct Case {
    std::string path;
    bool make;
    int level;
  };
  const Case cases[] = {
      // The master database by its path alone, whether or not the file is there.
      {folder / "Simulation/Database/Output/default.vd_output_options", false, 1},
      {folder / "Projects/demo/Database/Output/mine.vd_output_options", true, 2},
      {folder / "Projects/demo/Database/Output/gone.vd_output_options", false, 0},
      {folder / "elsewhere/mine.vd_output_options", true, 0},
      // Without a marker folder nothing is the scenario's, not even a file
      // in the current folder.
      {(fs::current_path() / "here.vd_output_options").string(), false, 0},
  };
  for (const Case &c : cases) {
    // The helper takes a path relative to the temporary folder, so the absolute path of the case
    // is turned back into one. Cases with make false test a path that has no file behind it.
    if (c.make) folder.write(fs::relative(c.path, folder.path()).string(), "[output]\n");
    file.set(c.path);
    bar.Update();
    EXPECT_EQ(bar.database_radiogroup.item_index(), c.level) << c.path;
  }
  // With a scenario marker, a file below it is the scenario's.
  const std::string scenario = folder / "Projects/demo/Scenarios/a";
  const std::string in_scenario = folder.write("Projects/demo/Scenarios/a/x.vd_output_options", "");
  // The same folder serves as the scenario level and as its marker. The level adds the fourth
  // item, and the marker is what lets the file below it count as index 3.
  bar.bind_to(&file, nullptr, nullptr, "", nullptr, &scenario, &project, &master, scenario);
  EXPECT_EQ(items(), (std::vector<std::string>{"Arbitrary", "Master", "Project", "Scenario"}));
  file.set(in_scenario);
  bar.Update();
  EXPECT_EQ(bar.database_radiogroup.item_index(), 3);
}

TEST_F(TAutoSimDatabaseFileEditBar, EditCreateMakesTheMissingProjectFolderAndStartsTheEditor) {
  file.set("report");
  bind();
  // Setting the index and then calling the handler stands for the user's click on "Project". The
  // folder is still missing at this point, so the note is expected in place of the list.
  bar.database_radiogroup.set_item_index(2);
  bar.database_radiogroup_onclick();
  EXPECT_TRUE(bar.no_database_note.visible());
  EXPECT_FALSE(bar.database_filelistbox.visible());
  EXPECT_FALSE(bar.any_dir_note.visible());
  bar.edit_create_button.click();
  EXPECT_TRUE(fs::is_directory(project));
  EXPECT_EQ(file.text(), (fs::path(project) / "report.vd_output_options").string());
  EXPECT_FALSE(bar.no_database_note.visible());
  EXPECT_TRUE(bar.database_filelistbox.visible());
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"Ostravine", file.text()}));
  // Picking a listed file puts it into the bound name.
  folder.write("Projects/demo/Database/Output/other.vd_output_options", "");
  bar.database_filelistbox.refresh();
  // The row is searched by name, so the test does not depend on the order in which the list shows
  // its files.
  for (int row = 0; row < bar.database_filelistbox.count(); ++row)
    if (bar.database_filelistbox.item(row) == "other.vd_output_options") bar.database_filelistbox.set_item_index(row);
  bar.database_filelistbox_onchange();
  EXPECT_EQ(file.text(), (fs::path(project) / "other.vd_output_options").string());
}

TEST_F(TAutoSimDatabaseFileEditBar, EditCreateOnArbitraryAsksForAFolderAndStillEdits) {
  file.set("report");
  bind();
  bar.database_radiogroup.set_item_index(0);
  bar.database_radiogroup_onclick();
  EXPECT_TRUE(bar.any_dir_note.visible());
  EXPECT_FALSE(bar.no_database_note.visible());
  EXPECT_FALSE(bar.database_filelistbox.visible());
  bar.edit_create_button.click();
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 finds a match only at the very start, so this compares the beginning of
  // the message and leaves the rest of its wording free.
  EXPECT_EQ(messages[0].rfind("Folder must be selected: Use the [Select] button", 0), 0u) << messages[0];
  EXPECT_EQ(file.text(), "report.vd_output_options");
  // The missing folder is reported but does not stop the edit: the editor still starts, with the
  // bare name and its added extension. No level folder is made on the way.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][1], "report.vd_output_options");
  EXPECT_FALSE(fs::exists(master));
}

TEST_F(TAutoSimDatabaseFileEditBar, DroppedFilesBecomeTheBoundName) {
  bind();
  const std::string dropped = folder.write("dropped.vd_output_options", "");
  bar.on_drop_files.raise({dropped});
  EXPECT_EQ(file.text(), dropped);
}

// The dropdown variant, in the same folders.
class TAutoSimDatabaseDropdownFileEditBar : public TAutoSimDatabaseFileEditBar {};

TEST_F(TAutoSimDatabaseDropdownFileEditBar, TellsWhatEditCreateWillDo) {
  Kestrane::TAutoSimDatabaseDropdownFileEditBar dropdown;
  // The dropdown gets a copy of the fixture's recorder, so its messages land in the same list. The
  // fixture's own bar stays unbound in this test.
  dropdown.show_message = bar.show_message;
  file.set("report");
  dropdown.bind_to(&file, "Options", nullptr, "", nullptr, nullptr, &project, &master);
  dropdown.set_editor("Ostravine", "");
  EXPECT_FALSE(dropdown.database_filelistbox.visible());
  dropdown.database_radiogroup.set_item_index(2);
  dropdown.database_radiogroup_onclick();
  EXPECT_EQ(dropdown.hint().rfind("There are currently no files", 0), 0u);
  dropdown.edit_create_button.click();
  EXPECT_EQ(file.text(), (fs::path(project) / "report.vd_output_options").string());
  EXPECT_EQ(dropdown.hint(), "[Edit/Create] will create this directory and create specified file name in it.");
  EXPECT_FALSE(dropdown.database_filelistbox.visible());
  dropdown.database_radiogroup.set_item_index(0);
  dropdown.database_radiogroup_onclick();
  EXPECT_TRUE(dropdown.any_dir_note.visible());
  file.set("second");
  dropdown.edit_create_button.click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Folder must be selected: Select a database.", 0), 0u) << messages[0];
  // One start comes from the click on "Project" and one from the click on "Arbitrary", which
  // starts the editor in spite of its message.
  EXPECT_EQ(started.size(), 2u);
}

TEST(Float_bar_binding, ABareUnitsCodeShowsItsAbbreviationWithItsDescriptionAsHint) {
  forms::ensure_application();
  float stored = 0.5f;
  ORVEX::Valid_float32 thickness(stored, 0x2000, "thickness", 2, 0.05f, 0, 1, 0, 3, nullptr, "Evaporative layer",
                                 nullptr);
  Plexadane::TAutoFloat32EditBar bar;
  bind_float_bar(bar, &thickness, nullptr);
  EXPECT_EQ(bar.Description_label(), "Evaporative layer");
  EXPECT_FALSE(bar.help_button.visible());
  EXPECT_EQ(bar.Units_label(), "m");
  EXPECT_FALSE(bar.panel_units.hint().empty());
  // The description's wording is left open: it only has to be present and to differ from the
  // abbreviation shown in the label.
  EXPECT_NE(bar.panel_units.hint(), "m");
  EXPECT_EQ(bar.edit_field.text(), "0.50");
  // Without a value nothing is bound and nothing fails.
  bind_float_bar(bar, nullptr, nullptr);
}

}  // namespace
}  // namespace Kestrane
