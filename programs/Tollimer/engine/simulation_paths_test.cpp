/*
 * Checks how the master folder is found, how the paths below it follow, and what a stop writes
 * back. Each test prepares folders and perhaps a settings file, starts the paths, and compares the
 * results with temporary folders standing for the drives. Preparation has to precede the start,
 * because that is when the settings are read and the folder is looked for.
 */
#include "programs/Tollimer/engine/simulation_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The per-user settings under a temporary $XDG_DATA_HOME and the drives C:
// to Z: mapped to empty temporary folders "c" to "z".
class Simulation_paths : public ::testing::Test {
protected:
  void SetUp() override {
    environment.set("XDG_DATA_HOME", folder / "data");
    // The variable keeps the capital and the folder takes the small letter: for 'E', 'E' - 'A' +
    // 'a' is 'e', so VD_DRIVE_E names folder "e".
    for (char drive = 'C'; drive <= 'Z'; ++drive)
      environment.set(std::string("VD_DRIVE_") + drive,
                      folder.make_folder(std::string(1, static_cast<char>(drive - 'A' + 'a'))));
  }
  void TearDown() override {
    // A test that has already stopped the paths leaves a null pointer, so there is no second stop.
    // For the others the stop happens while the temporary settings folder is still in place.
    if (Tollimer::simulation_paths()) Tollimer::stop_simulation_paths();
  }
  fs::path drive(char letter) const { return folder.path() / std::string(1, letter); }
  std::string ini() const { return folder / "data/VD_suite/VD_suite.ini"; }
  // The settings file's master folder after a start and a stop.
  std::string written_master() {
    // The stop does the writing, so it comes before the read. It also releases the object: a test
    // must not use its paths reference after calling this.
    EXPECT_TRUE(Tollimer::stop_simulation_paths());
    const auto read = test_support::read_with_configparser(ini());
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.values.at("version/major"), "4");
    EXPECT_EQ(read.values.at("version/release"), "12");
    EXPECT_EQ(read.values.at("version/minor"), "18");
    return read.values.at("VD_suite/master_simulation_directory");
  }

  // Members are destroyed in reverse order, so the environment override ends before the folder it
  // points into.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
};

TEST_F(Simulation_paths, WithoutSettingsTheFolderIsFoundOnDriveE) {
  fs::create_directories(drive('e') / "Simulation");
  Tollimer::Simulation_paths &paths = Tollimer::start_simulation_paths(4, 12, 18, "VD_suite");
  EXPECT_EQ(paths.master_simulation_directory(), "E:\\Simulation");
  // A native path, unlike the drive form above: the derived paths are built from the mapped
  // folder.
  const std::string master = (drive('e') / "Simulation").string();
  EXPECT_EQ(paths.database_paths.crop, master + "/Database/Crop");
  EXPECT_EQ(paths.default_crop_directory, master + "/Database/Crop/default");
  EXPECT_EQ(paths.Canadian_station_catalogue, master + "/Database/Weather/Nordavell/StationCatOct20_99.dbf");
  EXPECT_TRUE(fs::is_directory(drive('e') / "Simulation/Projects"));
  // Nothing made on C: for a folder found elsewhere.
  EXPECT_FALSE(fs::exists(drive('c') / "Simulation"));
  EXPECT_EQ(written_master(), master);  // named by no settings file: the folder in use
}

TEST_F(Simulation_paths, NoneFoundEndsOnDriveCWithItsProjectsFolder) {
  Tollimer::Simulation_paths &paths = Tollimer::start_simulation_paths(4, 12, 18, "VD_suite");
  EXPECT_EQ(paths.master_simulation_directory(), "C:\\Simulation");
  // The start itself makes this folder, since the test created nothing on drive C.
  EXPECT_TRUE(fs::is_directory(drive('c') / "Simulation/Projects"));
  EXPECT_EQ(paths.NCDC_station_list, (drive('c') / "Simulation/Database/Weather/NCDC/sodstn.txt").string());
  EXPECT_EQ(written_master(), (drive('c') / "Simulation").string());
}

TEST_F(Simulation_paths, TheSettingsFileNamesTheFolderAndNothingIsMadeUnderTheDefault) {
  // An output stream does not create missing folders, so the settings file's folder is made first.
  fs::create_directories(folder / "data/VD_suite");
  fs::create_directories(drive('g') / "Sim");
  std::ofstream(ini()) << "[version]\nmajor=4\nrelease=12\nminor=18\n[VD_suite]\nmaster_simulation_directory=G:\\Sim\n";
  Tollimer::Simulation_paths &paths = Tollimer::start_simulation_paths(4, 12, 18, "VD_suite");
  EXPECT_EQ(paths.master_simulation_directory(), "G:\\Sim");
  EXPECT_TRUE(fs::is_directory(drive('g') / "Sim/Projects"));
  EXPECT_FALSE(fs::exists(drive('c') / "Simulation"));
  paths.set_master_simulation_directory("G:\\Other");  // exists nowhere: drive C
  EXPECT_EQ(paths.master_simulation_directory(), "C:\\Other");
  // Shows that a change of root also moves the derived paths, not only the master folder.
  EXPECT_EQ(paths.default_output_directory, (drive('c') / "Other/Database/Output/default").string());
  // Here the drive form is written, while the tests that begin without a settings file read back
  // the native path.
  EXPECT_EQ(written_master(), "C:\\Other");
}

TEST_F(Simulation_paths, ADamagedSettingsFileKeepsTheDefault) {
  fs::create_directories(folder / "data/VD_suite");
  fs::create_directories(drive('c') / "Simulation");
  // Combines a byte order mark, a 400-character folder name, a repeated section, an unclosed
  // section header and a version number too large for a byte.
  const std::string damaged = "\xEF\xBB\xBF[VD_suite]\r\nmaster_simulation_directory=" + std::string(400, 'x') +
                              "\r\n[VD_suite]\r\n[version\r\nmajor=999\r\n";
  std::ofstream(ini()) << damaged;
  Tollimer::Simulation_paths &paths = Tollimer::start_simulation_paths(4, 12, 18, "VD_suite");
  EXPECT_EQ(paths.master_simulation_directory(), "C:\\Simulation");
  // Nothing changed since the reading: the file stays as the user wrote it.
  EXPECT_TRUE(Tollimer::stop_simulation_paths());
  // A missing file would read as empty text and fail the comparison, so this also proves that the
  // file still exists.
  EXPECT_EQ(test_support::read_file(ini()).value_or(""), damaged);
}

}  // namespace
