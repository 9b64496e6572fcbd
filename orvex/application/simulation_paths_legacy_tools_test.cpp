/*
 * Checks where the legacy tools' folders end up when the simulation folder is on D:, on no drive,
 * or on a drive that has no mapping. The fixture maps drives to temporary folders through
 * environment variables, and these are set before a test constructs its paths, because the
 * constructor already searches the drives and makes Projects.
 */
#include "orvex/application/simulation_paths_legacy_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The fixture bears the name of the class under test, so the tests write a leading :: to reach the
// class itself.
class Legacy_tools_simulation_paths : public ::testing::Test {
protected:
  void SetUp() override {
    environment.set("VD_DRIVE_C", folder.make_folder("c"));
    environment.set("VD_DRIVE_D", folder.make_folder("d"));
    // Unsetting E to Z keeps drives mapped by the caller's own environment out of the search.
    for (char drive = 'E'; drive <= 'Z'; ++drive) environment.set(std::string("VD_DRIVE_") + drive, std::nullopt);
  }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
};

TEST_F(Legacy_tools_simulation_paths, ASimulationFolderOnDriveDOnlyPutsEveryPathOnD) {
  folder.make_folder("d/Simulation");
  const ::Legacy_tools_simulation_paths paths(false, "Nordavell");
  EXPECT_EQ(paths.get_simulation_dir().text(), "D:\\Simulation");
  for (const ORVEX::Smart_directory_name *path :
       {&paths.database_dir.database, &paths.database_dir.weather, &paths.database_dir.STATSGO,
        &paths.database_weather_Nordavell_dir, &paths.database_crop_default_dir, &paths.projects_dir})
    EXPECT_EQ(path->text().substr(0, 2), "D:") << path->text();
  // The root keeps its backslash, while the parts composed below it are joined with forward
  // slashes.
  EXPECT_EQ(paths.database_weather_CC_StationCat_dbf.text(),
            "D:\\Simulation/Database/Weather/Nordavell/StationCatOct20_99.dbf");
  EXPECT_EQ(paths.database_weather_NCDC_sodstn_txt.text(), "D:\\Simulation/Database/Weather/NCDC/sodstn.txt");
  EXPECT_EQ(paths.database_dir.count(), 8);
  EXPECT_EQ(paths.database_dir.output.text(), "");
  // Projects is made where the root was found.
  EXPECT_TRUE(fs::is_directory(folder / "d/Simulation/Projects"));
  EXPECT_FALSE(fs::exists(folder / "c/Simulation"));
}

TEST_F(Legacy_tools_simulation_paths, ASimulationFolderOnNoDriveUsesC) {
  const ::Legacy_tools_simulation_paths paths(true, "Galvorran");
  EXPECT_EQ(paths.get_simulation_dir().text(), "C:\\Simulation");
  EXPECT_EQ(paths.database_dir.count(), 9);
  EXPECT_EQ(paths.database_dir.output.text(), "C:\\Simulation/Database/Output");
  EXPECT_EQ(paths.database_output_default_dir.text(), "C:\\Simulation/Database/Output/default");
  EXPECT_EQ(paths.database_dir.crop.text(), "C:\\Simulation/Database/Crop");
  EXPECT_TRUE(fs::is_directory(folder / "c/Simulation/Projects"));
}

TEST_F(Legacy_tools_simulation_paths, WithoutVD_DRIVE_DTheDriveIsNotSearched) {
  folder.make_folder("d/Simulation");
  // The folder on d still exists, so only the missing variable can explain the answer C:.
  environment.set("VD_DRIVE_D", std::nullopt);
  const ::Legacy_tools_simulation_paths paths(false, "Nordavell");
  EXPECT_EQ(paths.get_simulation_dir().text(), "C:\\Simulation");
}

}  // namespace
