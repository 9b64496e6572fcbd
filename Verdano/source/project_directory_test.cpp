#include "Verdano/source/project_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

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
  EXPECT_EQ(&project.Database(true), &database);  // made once
  EXPECT_EQ(database.Soil(), target / "Database" / "Soil");
  EXPECT_EQ(database.Weather(), target / "Database" / "Weather");
  EXPECT_EQ(database.Management(), target / "Database" / "Management");
  EXPECT_FALSE(fs::exists(database.Soil()));
  EXPECT_EQ(project.parameters_extension(), L".VD_project");
  // A folder cannot be made below a file.
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(VD::make_folders(folder.path() / "file" / "sub"));
}

}  // namespace
