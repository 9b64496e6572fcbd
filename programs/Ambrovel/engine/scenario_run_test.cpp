/*
 * Passes a table of cases through scenario_model_run in a temporary folder and compares the
 * program, scenario, words and folder of the returned run. The cases cover relative, upward,
 * absolute, empty and backslashed format names; the last one expects a failure text instead of a
 * run.
 */
#include "programs/Ambrovel/engine/scenario_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(scenario_model_run, TheFormatIsOneWordByItsFullNameInTheScenariosFolderMadeWithItsParents) {
  test_support::Temporary_folder folder;
  const std::string scenario = folder.write("field/wheat.vdn", "[scenario]\n");
  const std::string unsaved = folder / "new/place/maize.vdn";  // its folders not there yet
  folder.write("blocked.vdn", "[scenario]\n");
  // With a file called "blocked" where the folder for blocked.vdn belongs, the folder cannot be
  // made and no run may come back.
  folder.write("blocked", "a file in the folder's place");
  struct Case {
    std::string scenario, format;
    std::vector<std::string> words;
    std::string folder;  // empty: not to be made
  } cases[] = {
      {scenario, "daily.fmt", {folder / "field/daily.fmt"}, folder / "field/wheat"},
      {scenario,
       "../formats/my \"best\" plots.fmt",
       {folder / "formats/my \"best\" plots.fmt"},
       folder / "field/wheat"},
      {scenario, "/data/season.fmt", {"/data/season.fmt"}, folder / "field/wheat"},
      {scenario, "", {""}, folder / "field/wheat"},
      {unsaved, R"(formats\daily.fmt)", {folder / "new/place/formats/daily.fmt"}, folder / "new/place/maize"},
      {folder / "blocked.vdn", "daily.fmt", {}, ""},
  };
  for (const Case &c : cases) {
    std::string failure;
    const auto run = Ambrovel::scenario_model_run("/suite/Verdano/Verdano_5", c.scenario, c.format, failure);
    if (c.folder.empty()) {
      EXPECT_FALSE(run);
      EXPECT_EQ(failure, "The scenario folder " + (folder / "blocked") +
                             " cannot be made: a file of that name is in its place.");
      continue;
    }
    // Stops the test before run is dereferenced when there is none.
    ASSERT_TRUE(run) << c.scenario << ": " << failure;
    EXPECT_EQ(run->program, "/suite/Verdano/Verdano_5");
    EXPECT_EQ(run->scenario, c.scenario);
    EXPECT_EQ(run->arguments, c.words) << c.format;
    EXPECT_EQ(run->folder, c.folder);
    // The first case with wheat.vdn makes this folder and the later ones find it there, which must
    // not fail.
    EXPECT_TRUE(fs::is_directory(c.folder));
  }
}

}  // namespace
