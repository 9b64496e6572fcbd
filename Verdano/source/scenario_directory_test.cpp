/*
 * Checks the scenario directory against real files in a temporary folder: which scenario file name
 * is chosen, when folders appear on disk, how output names are cached, and what clear_output
 * removes, keeps and reports. Each test lays out its own files, creates a directory object on them
 * and compares names or disk contents afterwards.
 */
#include "Verdano/source/scenario_directory.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "orvex/container/bidirectional_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_concrete;

// The fixture has the same name as the class under test, which is why the tests write
// Verdano::Scenario_directory in full. GoogleTest makes a new fixture for each test, so no files
// carry over.
class Scenario_directory : public ::testing::Test {
protected:
  // Builds only a name below the temporary folder; nothing is created on disk.
  Directory_entry_name_concrete name(const std::string &relative) const {
    return Directory_entry_name_concrete(folder / relative, ORVEX::OS::entry_type_directory);
  }
  test_support::Temporary_folder folder;
};

TEST_F(Scenario_directory, ScenarioFileIsTheDottedNameElseTheKindName) {
  folder.write("both/.Verdano_scenario", "");
  folder.write("both/Verdano_scenario", "");
  folder.write("plain/Verdano_scenario", "");
  folder.make_folder("neither");
  // With both files present the dotted one wins. With neither present the undotted name is still
  // returned, although no such file exists.
  struct Case {
    const char *folder;
    const char *file;
  } cases[] = {
      {"both", "both/.Verdano_scenario"}, {"plain", "plain/Verdano_scenario"}, {"neither", "neither/Verdano_scenario"}};
  for (const Case &c : cases) {
    Verdano::Scenario_directory directory(name(c.folder), false);
    EXPECT_STREQ(directory.parameters_file().c_str(), (folder / c.file).c_str());
  }
}

TEST_F(Scenario_directory, CreatesTheFolderOnlyWhenAsked) {
  Verdano::Scenario_directory not_made(name("a/b"), false);
  // Looking at "a" rather than "a/b" shows that not even the parent was made. The second object
  // then has to create both levels.
  EXPECT_FALSE(fs::exists(folder / "a"));
  Verdano::Scenario_directory made(name("a/b"), true);
  EXPECT_TRUE(fs::is_directory(folder / "a/b"));
  EXPECT_STREQ(made.GIS().c_str(), (folder / "a/b/GIS").c_str());
}

TEST_F(Scenario_directory, OutputFolderAndItsResultNames) {
  Verdano::Scenario_directory directory(name("s"), true);
  const auto &output = directory.output();
  EXPECT_EQ(&output, &directory.output_modifiable());
  EXPECT_STREQ(output.c_str(), (folder / "s/Output").c_str());
  EXPECT_FALSE(fs::exists(folder / "s/Output"));
  const ORVEX::OS::Directory_entry_name *schedule = &output.schedule();
  EXPECT_STREQ(schedule->c_str(), (folder / "s/Output/schedule.txt").c_str());
  EXPECT_FALSE(fs::exists(schedule->c_str()));
  EXPECT_STREQ(output.result_file(Verdano::Scenario_directory::Output_directory::crop_N_fate_txt_dat).c_str(),
               (folder / "s/Output/crop_N_fate_txt.dat").c_str());
  // Releases the cached names, so the `schedule` pointer taken above must not be used from here
  // on. The next line shows that the name is built afresh.
  directory.output_modifiable().reset();
  EXPECT_STREQ(directory.output().schedule().c_str(), (folder / "s/Output/schedule.txt").c_str());
  // Unlike the reset of the output folder, this one releases nothing, so the address of the output
  // object stays the same.
  directory.reset();
  EXPECT_EQ(&directory.output(), &output);
}

TEST_F(Scenario_directory, ClearingOutputLeavesAnEmptyFolderAndNeverFollowsLinks) {
  Verdano::Scenario_directory fresh(name("new"), true);
  // Nothing exists under Output yet; clearing still succeeds and creates the folder.
  EXPECT_TRUE(fresh.clear_output());
  EXPECT_TRUE(fs::is_directory(folder / "new/Output"));

  folder.write("run/Output/schedule.txt", "x");
  folder.write("run/Output/sub/daily.ZEB", "x");
  folder.write("elsewhere/keep.txt", "keep");
  // A link inside Output must be deleted as an entry of its own, leaving keep.txt in its target
  // alone.
  fs::create_directory_symlink(folder / "elsewhere", folder / "run/Output/link");
  Verdano::Scenario_directory run(name("run"), false);
  EXPECT_TRUE(run.clear_output());
  EXPECT_TRUE(fs::is_directory(folder / "run/Output"));
  EXPECT_TRUE(fs::is_empty(folder / "run/Output"));
  EXPECT_TRUE(fs::exists(folder / "elsewhere/keep.txt"));

  // An Output that is itself a link: the link goes, its target stays.
  folder.make_folder("linked");
  fs::create_directory_symlink(folder / "elsewhere", folder / "linked/Output");
  Verdano::Scenario_directory linked(name("linked"), false);
  EXPECT_TRUE(linked.clear_output());
  EXPECT_FALSE(fs::is_symlink(folder / "linked/Output"));
  EXPECT_TRUE(fs::exists(folder / "elsewhere/keep.txt"));
}

TEST_F(Scenario_directory, ClearingOutputReportsAnOutputFolderThatStayed) {
  // Hidden entries are never deleted, so the folder cannot go.
  folder.write("run/Output/.keep", "");
  folder.write("run/Output/daily.ZEB", "x");
  Verdano::Scenario_directory run(name("run"), false);
  ORVEX::Bidirectional_list left;
  EXPECT_FALSE(run.clear_output(&left));
  // The single item is the Output folder itself, which clear_output appends when the purge fails;
  // the hidden file is not listed separately.
  ASSERT_EQ(left.count(), 1u);
  EXPECT_FALSE(fs::exists(folder / "run/Output/daily.ZEB"));
  EXPECT_TRUE(fs::exists(folder / "run/Output/.keep"));
}

TEST_F(Scenario_directory, ClearingOutputReportsWhatStayed) {
  // The superuser can delete files whatever the folder's permissions, so the failure this test
  // relies on would not occur.
  if (test_support::running_as_superuser()) GTEST_SKIP() << "permissions do not bind the superuser";
  folder.write("run/Output/locked/schedule.txt", "x");
  // Deleting a file needs write permission on the folder that holds it. With read and execute
  // only, schedule.txt can be listed but not removed.
  fs::permissions(folder / "run/Output/locked", fs::perms::owner_read | fs::perms::owner_exec);
  Verdano::Scenario_directory run(name("run"), false);
  ORVEX::Bidirectional_list left;
  EXPECT_FALSE(run.clear_output(&left));
  EXPECT_GE(left.count(), 1u);
  EXPECT_TRUE(fs::exists(folder / "run/Output/locked/schedule.txt"));
}

}  // namespace
