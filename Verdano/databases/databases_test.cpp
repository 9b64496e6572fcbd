/*
 * Checks the lookups and the folder listing against two nested databases, one in the temporary
 * folder and one in its subfolder a/b. Both hold files with the same stem, so each test can tell
 * which database wins. The expected counts assume no further "Database" folder above the temporary
 * folder.
 */
#include "Verdano/databases/databases.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

class Databases : public ::testing::Test {
protected:
  void SetUp() override {
    folder.write("Database/Rotation/maize.VD_rotation", "[rotation]\n");
    folder.write("Database/Soil/shared.VD_soil", "outer");
    folder.write("a/b/Database/Rotation/maize.rot", "[rotation]\n");
    folder.write("a/b/Database/Rotation/bean.rot", "[rotation]\n");
    folder.write("a/b/Database/Soil/1234.sil", "");
    folder.write("a/b/Database/Soil/1234.VD_soil", "");
    folder.write("a/b/Database/Soil/shared.VD_soil", "inner");
    folder.make_folder("a/b/Database/Soil/loam/deep");
  }
  test_support::Temporary_folder folder;
};

TEST_F(Databases, OuterDatabasesWinAndFilesOfANameAreChosenByPathText) {
  const VD::Databases databases(folder.path() / "a/b", 0);
  ASSERT_EQ(databases.get_directories().size(), 2u);
  EXPECT_EQ(databases.get_directories().front().get_directory(), folder.path() / "a/b/Database");
  EXPECT_EQ(databases.find_subdirectory("Soil"), folder.path() / "Database/Soil");
  EXPECT_EQ(databases.find_file_in_subdirectory("Soil", "shared", "VD_soil"),
            folder.path() / "Database/Soil/shared.VD_soil");
  EXPECT_EQ(databases.find_file_in_subdirectory("Soil", "none", "VD_soil"), std::nullopt);
  // Descending path text: the lower-case s comes before the capital V.
  EXPECT_EQ(databases.find_file_named("Soil", "1234"), folder.path() / "a/b/Database/Soil/1234.sil");
  EXPECT_EQ(databases.find_file_named("Soil", "12"), std::nullopt);
  // The inner database gives bean.rot and maize.rot; the outer maize.VD_rotation then replaces
  // maize.rot because the stems match. In the final order "Database" precedes "a/b", so the outer
  // file comes first.
  const std::vector<fs::path> rotations = databases.render_subdirectory_files("Rotation");
  ASSERT_EQ(rotations.size(), 2u);
  EXPECT_EQ(rotations[0], folder.path() / "Database/Rotation/maize.VD_rotation");
  EXPECT_EQ(rotations[1], folder.path() / "a/b/Database/Rotation/bean.rot");
}

TEST_F(Databases, SubfoldersListedThroughTheFilterWithTheirMessages) {
  // Verbosity 4 turns on both the per-database messages (above 2) and the closing list (above 3).
  VD::Databases databases(folder.path() / "a/b", 4);
  std::vector<fs::path> found;
  std::ostringstream log;
  auto *saved = std::clog.rdbuf(log.rdbuf());
  const std::size_t count = databases.list_subdirectories(
      found, [](const fs::path &path, bool) { return path.filename() != "deep"; }, true);
  // The stream buffer is put back before the checks, as log is destroyed at the end of the test
  // while std::clog lives on.
  std::clog.rdbuf(saved);
  EXPECT_EQ(count, 5u);  // Rotation, Soil, loam; Rotation, Soil
  EXPECT_NE(log.str().find(" (included)"), std::string::npos);
  EXPECT_NE(log.str().find("info: database subdirs="), std::string::npos);

  const VD::Databases none(folder.path() / "a/b/Database/Soil/loam/deep/../../../../../..", 0);
  std::vector<fs::path> nothing;
  // With no database on the way from this folder to the root there is nothing to walk, and the
  // count is 0.
  EXPECT_EQ(VD::Databases(fs::path("/proc/self"), 0).list_subdirectories(nothing, nullptr, true), 0u);
}

}  // namespace
