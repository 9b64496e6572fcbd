/*
 * Runs both families of project folder classes against a real temporary tree and compares the
 * composed names with what is on disk. The first test takes the wide-name classes. The others
 * share a fixture that turns relative names into paths below the temporary folder and remembers
 * the working folder. They go from naming alone through creation on request to the project file,
 * the icon and the database folders, with the master database on a mapped drive at the end.
 */
#include "Verdano/source/project_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(Project_directory, NamesItsFoldersAndMakesOnlyThoseAskedToExist) {
  test_support::Temporary_folder folder;
  const fs::path target = folder.path() / "outer" / "project";
  ASSERT_TRUE(VD::make_folders(target));  // missing ancestors first
  const Verdano::Project_directory project(
      ORVEX::OS::Directory_entry_name_concrete(target.string(), ORVEX::OS::entry_type_directory), true);
  EXPECT_EQ(project.path(), target);
  EXPECT_EQ(fs::path(project.Scenarios().c_str()), target / "Scenarios");
  EXPECT_FALSE(fs::exists(target / "Scenarios"));  // a name only
  const VD::Database_directory &database = project.Database(true);
  EXPECT_TRUE(fs::is_directory(target / "Database"));
  // Equal addresses prove that the second call returns the kept object and does not build another.
  EXPECT_EQ(&project.Database(true), &database);  // made once
  EXPECT_EQ(database.Soil(), target / "Database" / "Soil");
  EXPECT_EQ(database.Weather(), target / "Database" / "Weather");
  EXPECT_EQ(database.Management(), target / "Database" / "Management");
  // Asking for Database makes that one folder. Its subfolders are names until they are requested
  // themselves.
  EXPECT_FALSE(fs::exists(database.Soil()));
  EXPECT_EQ(project.parameters_extension(), L".VD_project");
  // A folder cannot be made below a file.
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(VD::make_folders(folder.path() / "file" / "sub"));
}

// The project editor's build: a temporary tree, the working folder checked
// unchanged after every construction.
class Verdano_project_directory : public ::testing::Test {
protected:
  std::string at(const std::string &relative) const { return folder / relative; }
  test_support::Temporary_folder folder;
  // Read when the fixture is built, before the test body runs, so later comparisons are against
  // the state before any project object existed.
  const fs::path working_folder = fs::current_path();
};

TEST_F(Verdano_project_directory, DocumentNamesTheProjectFolder) {
  // Just "Test" exists as a folder. "Other" has its file but no folder, and the remaining two
  // cases have neither, so every way of resolving a document is met.
  folder.make_folder("Projects/Test");
  folder.write("Projects/Other.vdp", "[project]\n");
  struct Case {
    const char *document, *folder;
  };
  const Case cases[] = {
      {"Projects/Test", "Projects/Test"},        // an existing folder
      {"Projects/Other.vdp", "Projects/Other"},  // an existing file beside its folder
      {"Projects/New.vdp", "Projects/New"},      // not there yet: still its own folder
      {"Projects/Dots..", "Projects/Dots"},
  };
  // The leading :: in the loop is needed: inside these tests the plain name means the fixture,
  // which is called the same as the class under test.
  for (const Case &c : cases) {
    ::Verdano_project_directory project(at(c.document), 0);
    EXPECT_EQ(project.text(), at(c.folder)) << c.document;
    EXPECT_EQ(project.parent_directory.text(), at("Projects")) << c.document;
    EXPECT_EQ(project.Scenarios(false).text(), at(std::string(c.folder) + "/Scenarios")) << c.document;
    EXPECT_EQ(project.Generated_scenarios(false).text(), at(std::string(c.folder) + "/Generated_scenarios"));
    EXPECT_EQ(project.GIS(false).text(), at(std::string(c.folder) + "/GIS"));
    EXPECT_EQ(project.aggregation(false).text(), at(std::string(c.folder) + "/GIS/aggregation"));
    EXPECT_EQ(project.selected_scenarios().text(), at(std::string(c.folder) + "/selected_scenarios.dat"));
    EXPECT_EQ(project.Carbon_sequestration_optimization(false).text(),
              at(std::string(c.folder) + "/Carbon_sequestration_optimization"));
    EXPECT_EQ(project.scenario_comparison(false).text(), at(std::string(c.folder) + "/scenario_comparison"));
    EXPECT_EQ(project.Database(false).text(), at(std::string(c.folder) + "/Database"));
    EXPECT_EQ(fs::current_path(), working_folder) << c.document;
  }
  // Nothing was created by naming.
  EXPECT_FALSE(fs::exists(at("Projects/New")));
  // "Test" itself was there from the start, so here it is the missing subfolder that shows that
  // getters called with false create nothing.
  EXPECT_FALSE(fs::exists(at("Projects/Test/Scenarios")));

  // A relative document is taken against the working folder, which stays.
  {
    test_support::Working_folder here(at("Projects"));
    ::Verdano_project_directory project("Test", 0);
    // Both sides are compared in canonical form, because a temporary folder may be reached through
    // a symbolic link while the current folder is reported resolved.
    EXPECT_EQ(fs::path(project.text()), fs::canonical(at("Projects/Test")));
    EXPECT_EQ(fs::current_path(), fs::canonical(at("Projects")));
    // Only on request does the parent become the working folder.
    test_support::Working_folder elsewhere(at("Projects/Test"));
    // The working folder has moved into "Test" since the project was made. The parent was stored
    // as an absolute path at construction, so the call still leads to "Projects".
    EXPECT_TRUE(project.enter_parent_directory());
    EXPECT_EQ(fs::current_path(), fs::canonical(at("Projects")));
  }
}

TEST_F(Verdano_project_directory, GettersCreateOnlyWhenAsked) {
  folder.make_folder("Test");
  ::Verdano_project_directory project(at("Test"), 0);
  // All five getters run while the list is built, before the first check. GIS is not requested, so
  // aggregation also shows that a missing parent gets made.
  for (const ORVEX::Smart_directory_name *made :
       {&project.Scenarios(true), &project.Generated_scenarios(true), &project.aggregation(true),
        &project.Carbon_sequestration_optimization(true), &project.scenario_comparison(true)})
    EXPECT_TRUE(fs::is_directory(made->text())) << made->text();
  // At every call with the flag set.
  fs::remove_all(at("Test/Scenarios"));
  // The folder was deleted behind the object's back. The getter does not remember having made it
  // and makes it again.
  project.Scenarios(true);
  EXPECT_TRUE(fs::is_directory(at("Test/Scenarios")));

  legacy::ORVEX::Directory_entry_name operation;
  // "Operations" does not exist yet either, so this call has to make two levels. The returned text
  // is the full path of the inner one.
  EXPECT_EQ(project.provide_operation_directory("tillage", operation), at("Test/Operations/tillage"));
  EXPECT_TRUE(fs::is_directory(at("Test/Operations/tillage")));

  EXPECT_FALSE(project.has_project_file());
  // An empty file is enough, since the check looks for its presence and not its content.
  folder.write("Test/project", "");
  EXPECT_TRUE(project.has_project_file());
}

TEST_F(Verdano_project_directory, ProjectFileIsDotVdProjectElseTheFileBesideTheFolder) {
  folder.make_folder("Test");
  ::Verdano_project_directory project(at("Test"), 0);
  legacy::ORVEX::File_name file;
  // Nothing exists yet, so the answer is false, but the name is filled in with the file beside the
  // folder, as the next line checks.
  EXPECT_FALSE(project.get_project_filename(file));
  EXPECT_EQ(file.text(), at("Test.vdp"));
  folder.write("Test.vdp", "");
  EXPECT_TRUE(project.get_project_filename(file));
  EXPECT_EQ(file.text(), at("Test.vdp"));
  // Now both files exist, and the one inside the folder takes precedence over "Test.vdp".
  folder.write("Test/.VD_project", "");
  EXPECT_TRUE(project.get_project_filename(file));
  EXPECT_EQ(file.text(), at("Test/.VD_project"));
  EXPECT_STREQ(project.get_type_caption(), "Verdano Suite project");
}

TEST_F(Verdano_project_directory, FolderIconFollowsTheProjectType) {
  // A suite root of the test's own, with its icons.
  VD::Suite_Directory suite(ORVEX::OS::Directory_entry_name_concrete(at("Suite"), ORVEX::OS::entry_type_directory));
  ORVEX::OS_FS::Suite_directory *const previous = ORVEX::OS_FS::suite_directory;
  // The icon getter reads this pointer at each call and answers a bare file name while it is null,
  // so it has to be set before the first project is asked.
  ORVEX::OS_FS::suite_directory = &suite;
  struct Case {
    std::uint8_t type;
    const char *icon;
  };
  const Case cases[] = {{0, "folder_project.ico"},
                        {1, "VDGIS_project_folder.ico"},
                        {2, "wmp.ico"},
                        {3, "folder_project.ico"},
                        {4, "folder_project.ico"}};
  for (const Case &c : cases) {
    folder.write(std::string("Suite/Icons/") + c.icon, "icon");
    // Each type gets a folder of its own, so a ".directory" file left by an earlier case cannot
    // satisfy a later one.
    const std::string name = "P" + std::to_string(c.type);
    folder.make_folder(name);
    ::Verdano_project_directory project(at(name), c.type);
    legacy::ORVEX::File_name icon;
    // Starts at a value other than the expected 0, so the check proves that the call writes the
    // index.
    std::int32_t index = 7;
    project.get_folder_icon_filename(icon, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(icon.text(), at(std::string("Suite/Icons/") + c.icon));
    ASSERT_TRUE(project.write_folder_icon());
    // A missing file reads as empty text here, which makes it an ordinary failed comparison.
    EXPECT_EQ(test_support::read_file(at(name + "/.directory")).value_or(""),
              "[Desktop Entry]\nIcon=" + at(std::string("Suite/Icons/") + c.icon) + "\n");
  }
  ORVEX::OS_FS::suite_directory = previous;
}

TEST_F(Verdano_project_directory, DatabaseFoldersAreMadeOnTheFirstRequestOnlyAndSTATSGOAtEvery) {
  folder.make_folder("Test");
  ::Verdano_project_directory project(at("Test"), 0);
  legacy::Verdano::Database_directory &database = project.Database(true);
  EXPECT_TRUE(fs::is_directory(at("Test/Database")));
  EXPECT_EQ(&project.Database(false), &database);

  const ORVEX::Smart_directory_name &crop = database.Crop(false);
  // Creation belongs to the first request, and that one passed false. Asking again with true
  // returns the same name and still makes no folder.
  EXPECT_EQ(&database.Crop(true), &crop);
  EXPECT_EQ(crop.text(), at("Test/Database/Crop"));
  EXPECT_FALSE(fs::exists(at("Test/Database/Crop")));  // neither call created it

  struct Case {
    // The getters share one signature, so a member pointer lets a single loop run the same steps
    // on each of them.
    const ORVEX::Smart_directory_name &(legacy::Verdano::Database_directory::*getter)(bool);
    const char *name;
  };
  using D = legacy::Verdano::Database_directory;
  const Case cases[] = {{&D::Output, "Output"},           {&D::Soil, "Soil"},
                        {&D::Weather, "Weather"},         {&D::Management, "Management"},
                        {&D::Rotation, "Rotation"},       {&D::recalibration, "recalibration"},
                        {&D::water_table, "water_table"}, {&D::initialization, "initialization"}};
  for (const Case &c : cases) {
    const ORVEX::Smart_directory_name &made = (database.*c.getter)(true);
    EXPECT_EQ(made.text(), at(std::string("Test/Database/") + c.name));
    EXPECT_TRUE(fs::is_directory(made.text())) << c.name;
    // With the folder gone, the second request tells two things apart: the same object comes back,
    // but the folder stays missing.
    fs::remove(made.text());
    EXPECT_EQ(&(database.*c.getter)(true), &made);
    EXPECT_FALSE(fs::exists(made.text())) << c.name;  // the first request only
  }

  // This getter differs from those in the loop: its folder is made at every call with true. The
  // steps below remove the tree, see it stay away after a call with false, and return after one
  // with true.
  const ORVEX::Smart_directory_name &statsgo = database.STATSGO(true);
  EXPECT_EQ(statsgo.text(), at("Test/Database/STATSGO/DOS/arc/data"));
  EXPECT_TRUE(fs::is_directory(statsgo.text()));
  fs::remove_all(at("Test/Database/STATSGO"));
  EXPECT_EQ(&database.STATSGO(false), &statsgo);
  EXPECT_FALSE(fs::exists(at("Test/Database/STATSGO")));
  database.STATSGO(true);
  EXPECT_TRUE(fs::is_directory(at("Test/Database/STATSGO/DOS/arc/data")));
}

TEST_F(Verdano_project_directory, MasterDatabaseLiesInTheMasterSimulationFolder) {
  test_support::Environment_override environment;
  // Points drive C: at the temporary folder. It is set before the paths are built, so that what
  // follows lands in the test's own tree.
  environment.set("VD_DRIVE_C", folder.path().string());
  const ::Simulation_paths paths(4, 14, 4, "VD_suite");
  legacy::Verdano::Database_directory master(paths.get_simulation_dir());
  // The name keeps the drive form, and "Database" is joined with a forward slash after the
  // backslash of the simulation folder. The mapping shows in where the folder is made, not in the
  // text.
  EXPECT_EQ(master.text(), "C:\\Simulation/Database");
  EXPECT_EQ(master.Soil(true).text(), "C:\\Simulation/Database/Soil");
  // Drive C: is the mapped folder here.
  EXPECT_TRUE(fs::is_directory(at("Simulation/Database/Soil")));
}

}  // namespace
