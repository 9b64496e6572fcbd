/*
 * Checks the scenario folder objects against real folder trees: which paths they name, which
 * folders they create, and what clearing and deleting leave behind. Each test builds its own
 * temporary tree and makes scenario objects from .vdn paths inside it; the scenario files
 * themselves are not written. Expectations compare an object's path text with the state of the
 * disk, so the order of calls within a test matters, since a create flag or a deletion changes
 * what later lines find.
 */
#include "Verdano/source/older_scenario_directory.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using legacy::Verdano::Verdano_scenario_directory;

TEST(Verdano_scenario_directory, NamesEveryFolderBesideTheScenarioFileAndCreatesOnlyOutput) {
  test_support::Temporary_folder tree;
  const std::string cwd = fs::current_path().string();
  struct Case {
    std::string scenario, folder, output, daily, water, database, management;
  } cases[] = {
      {tree / "a/b/S.vdn", tree / "a/b/S", tree / "a/b/S/Output", tree / "a/b/S/Output/daily.zeb",
       tree / "a/b/S/CPF/water", tree / "a/b/S/Database", tree / "a/b/S/Database/Management"},
      {tree / "a/b/S/CPF/water/20.vdn", tree / "a/b/S/CPF/water/20", tree / "a/b/S/CPF/water/20/Output",
       tree / "a/b/S/CPF/water/20/Output/daily.zeb", tree / "a/b/S/CPF/water/20/CPF/water",
       tree / "a/b/S/CPF/water/20/Database", tree / "a/b/S/CPF/water/20/Database/Management"},
  };
  // The order of the cases matters: the second scenario lies inside the first one's CPF/water, so
  // making its Output also creates a/b/S/CPF/water. Run first, it would break the check that the
  // first case's water folder does not exist.
  for (const Case &c : cases) {
    Verdano_scenario_directory scenario(c.scenario);
    EXPECT_EQ(scenario.text(), c.folder);
    EXPECT_EQ(scenario.containing_folder.text(), fs::path(c.scenario).parent_path().string());
    EXPECT_EQ(scenario.output.text(), c.output);
    EXPECT_EQ(scenario.file(Verdano_scenario_directory::daily_zeb).text(), c.daily);
    EXPECT_EQ(scenario.CPF_water.text(), c.water);
    EXPECT_EQ(scenario.database(false).text(), c.database);
    EXPECT_EQ(scenario.database(false).management(false).text(), c.management);
    EXPECT_TRUE(fs::is_directory(c.output));
    EXPECT_FALSE(fs::exists(c.database));
    EXPECT_FALSE(fs::exists(c.water));
  }
  EXPECT_EQ(fs::current_path().string(), cwd);
  Verdano_scenario_directory scenario(tree / "a/b/S.vdn");
  EXPECT_EQ(scenario.file(Verdano_scenario_directory::nitrate_xls).text(), tree / "a/b/S/Output/Soil/nitrate.xls");
  EXPECT_EQ(scenario.file(Verdano_scenario_directory::watershed_in_zeb).text(), tree / "a/b/S/Output/watershed/in.zeb");
  EXPECT_EQ(scenario.channel.text(), tree / "a/b/S/Output/watershed/channel");
  // The pointer form of the cast gives null for another type, so the assertion below can end the
  // test before totals is dereferenced.
  const auto *totals =
      dynamic_cast<const legacy::ORVEX::Filtered_file_name *>(&scenario.file(Verdano_scenario_directory::totals_txt));
  ASSERT_NE(totals, nullptr);
  std::string filter;
  // This call also fills filter, which the next expectation reads, so the two cannot change
  // places.
  EXPECT_NE(totals->get_filter(filter).find("Verdano output totals raw"), std::string::npos) << filter;
  EXPECT_NE(filter.find("*.txt"), std::string::npos) << filter;
  EXPECT_STREQ(scenario.description(), "Verdano scenario");
  // Only the first call of management can create the folder.
  const auto &management = scenario.database(false).management(false);
  // The two flags behave differently: database(true) creates Database although its object already
  // exists, while management(true) only answers the object made above.
  EXPECT_EQ(&scenario.database(true).management(true), &management);
  EXPECT_TRUE(fs::is_directory(tree / "a/b/S/Database"));
  EXPECT_FALSE(fs::exists(management.text()));
  EXPECT_TRUE(fs::is_directory(scenario.database(false).subdirectory("Crop", true).text()));
}

TEST(Verdano_scenario_directory, CreatesEveryMissingFolderAndDeletesContentsWithoutFollowingLinks) {
  test_support::Temporary_folder tree;
  legacy::ORVEX::Smart_directory_name deep(tree / "x/y/z");
  EXPECT_TRUE(deep.create());
  EXPECT_TRUE(fs::is_directory(tree / "x/y/z"));

  Verdano_scenario_directory scenario(tree / "S.vdn");
  tree.write("S/Output/daily.zeb", "d");
  tree.write("S/Output/recorded.zeb", "r");
  tree.write("S/Output/Soil/nitrate.xls", "n");
  tree.write("S/Output/.hidden/kept.txt", "h");
  tree.write("elsewhere/precious.txt", "p");
  // The link leads out of Output, so the test can tell deleting the link from emptying the folder
  // it points to.
  fs::create_directory_symlink(tree / "elsewhere", tree / "S/Output/link");
  std::string failures;
  // The skipped .hidden folder does not count as a failure: the answer is true and failures stays
  // empty although kept.txt remains.
  EXPECT_TRUE(scenario.clear_output(&failures));
  EXPECT_EQ(failures, "");
  EXPECT_TRUE(fs::is_directory(tree / "S/Output/Soil"));
  EXPECT_FALSE(fs::exists(tree / "S/Output/Soil/nitrate.xls"));
  EXPECT_FALSE(fs::exists(tree / "S/Output/daily.zeb"));
  EXPECT_FALSE(fs::exists(tree / "S/Output/recorded.zeb"));
  EXPECT_TRUE(fs::exists(tree / "S/Output/.hidden/kept.txt"));
  // symlink_status looks at the link itself. Plain fs::exists would follow it and also answer
  // false for a link left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree / "S/Output/link")));
  EXPECT_TRUE(fs::exists(tree / "elsewhere/precious.txt"));

  // Without keep the folders go too; a folder that does not exist is no fault.
  tree.write("T/a/b.txt", "b");
  // failures is shared by the calls from here on and is only added to, so the exact comparison
  // further down also relies on these calls adding nothing.
  EXPECT_TRUE(legacy::Verdano::delete_contents(legacy::ORVEX::Smart_directory_name(tree / "T"), failures, false));
  EXPECT_FALSE(fs::exists(tree / "T"));
  EXPECT_TRUE(legacy::Verdano::delete_contents(legacy::ORVEX::Smart_directory_name(tree / "none"), failures, false));

  // Root is not held back by permission bits, so the refusal cannot be provoked when running as
  // root.
  if (geteuid() != 0) {  // a refused file is named and the rest still goes
    tree.write("L/locked/f.txt", "f");
    tree.write("L/free.txt", "g");
    // Read and execute let the folder be listed and entered, but removing an entry needs write
    // permission on the folder holding it, so f.txt stays while free.txt can go.
    fs::permissions(tree / "L/locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(legacy::Verdano::delete_contents(legacy::ORVEX::Smart_directory_name(tree / "L"), failures, true));
    EXPECT_EQ(failures, "\"f.txt\", ");
    EXPECT_FALSE(fs::exists(tree / "L/free.txt"));
    // f.txt can be removed with the rest of the tree only once write permission is back.
    fs::permissions(tree / "L/locked", fs::perms::owner_all);
  }
}

TEST(Verdano_scenario_directory, DeletedThroughTheShellIntoTheTrash) {
  test_support::Temporary_folder tree;
  const char *previous = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer getenv gave; afterwards previous
  // serves only to tell whether the variable was set.
  const std::string saved = previous ? previous : "";
  // Must come before the first deletion, so that the home trash lies inside the tree and not in
  // the user's own data folder.
  setenv("XDG_DATA_HOME", (tree / "share").c_str(), 1);
  Verdano_scenario_directory scenario(tree / "home/S.vdn");
  auto &database = scenario.database(true);
  database.management(true);
  tree.write("home/S/Database/Management/irrigation.mgs", "[management]\n");
  EXPECT_TRUE(legacy::Verdano::delete_through_shell(database, false));
  EXPECT_FALSE(fs::exists(database.text()));
  EXPECT_FALSE(legacy::Verdano::delete_through_shell(database, false));  // no longer there
  // The child process inherits XDG_DATA_HOME and so lists the same trash; the entry is recognized
  // by the path the folder had before.
  const std::string listed = test_support::run_program({"trash-list"}).output;
  EXPECT_NE(listed.find(database.text()), std::string::npos) << listed;
  EXPECT_TRUE(legacy::Verdano::delete_through_shell(scenario.output, true));
  EXPECT_FALSE(fs::exists(scenario.output.text()));
  // A variable that was set but empty is put back as empty; one that was not set is removed again.
  if (previous)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
