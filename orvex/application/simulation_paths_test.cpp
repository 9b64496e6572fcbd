/*
 * Runs the program's start and stop against temporary folders and checks which root is chosen,
 * which folders are made on the way and what the settings file holds afterwards. A test lays out
 * folders and settings first, then setup_simulation_paths creates the global simulation_paths, and
 * setdown_simulation_paths writes the file where needed and gives the object up. That global is
 * shared, so a test that uses it has to leave it empty for the next, with TearDown as the last
 * resort.
 */
#include "orvex/application/simulation_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A user's settings under a temporary $XDG_DATA_HOME, and drives C: to Z:
// mapped to temporary folders ("c", "d" ...), all empty at first.
class Simulation_paths : public ::testing::Test {
protected:
  void SetUp() override {
    // The variables have to be in place before setup_simulation_paths runs, as the settings and
    // the root are looked up there.
    environment.set("XDG_DATA_HOME", folder / "data");
    for (char drive = 'C'; drive <= 'Z'; ++drive) {
      // For drive D this is 'D' - 'A' + 'a', which is 'd', so VD_DRIVE_D points to the folder d.
      const std::string letter(1, static_cast<char>(drive - 'A' + 'a'));
      environment.set(std::string("VD_DRIVE_") + drive, folder.make_folder(letter));
    }
  }
  // Catches a run that a failed ASSERT left open. It comes before the fixture's members are
  // destroyed, so a write at this point still lands in the temporary folder.
  void TearDown() override {
    std::ostringstream ignored;
    setdown_simulation_paths(ignored);
  }
  fs::path drive(char letter) const { return folder.path() / std::string(1, letter); }
  std::string ini() const { return folder / "data/VD_suite/VD_suite.ini"; }
  // Starts and ends a run; the values of the settings file written at exit.
  std::map<std::string, std::string> run_and_read_settings(std::string *master = nullptr, uint8_t release = 14,
                                                           uint8_t minor = 4) {
    setup_simulation_paths(4, release, minor, "VD_suite");
    if (master) *master = simulation_paths->get_simulation_dir().text();
    std::ostringstream errors;
    EXPECT_TRUE(setdown_simulation_paths(errors)) << errors.str();
    EXPECT_EQ(errors.str(), "");
    const test_support::Configparser_values read = test_support::read_with_configparser(ini());
    EXPECT_EQ(read.status, 0);
    return read.values;
  }

  // Declared first and so destroyed last: the folders outlast the overrides that point into them.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
};

TEST_F(Simulation_paths, FirstStartWritesTheFolderInUseAndTheProgramsVersion) {
  fs::create_directories(drive('c') / "Simulation");
  std::string master;
  const auto values = run_and_read_settings(&master);
  EXPECT_EQ(master, "C:\\Simulation");
  EXPECT_TRUE(fs::is_directory(folder.path() / "data/VD_suite"));
  EXPECT_TRUE(fs::is_directory(drive('c') / "Simulation/Projects"));
  // Named by no settings file: written as the folder this platform uses.
  EXPECT_EQ(values.at("VD_suite/master_simulation_directory"), (drive('c') / "Simulation").string());
  EXPECT_EQ(values.at("version/major"), "4");
  EXPECT_EQ(values.at("version/release"), "14");
  EXPECT_EQ(values.at("version/minor"), "4");
  EXPECT_EQ(values.at("VD_suite/details_URL"), "");
  EXPECT_EQ(values.at("VD_suite/description"), "");
  // The next start reads that folder back and writes it unchanged.
  const auto again = run_and_read_settings(&master);
  // The root now comes from the settings file, so it has the form stored there and not the drive
  // form of the first start.
  EXPECT_EQ(master, (drive('c') / "Simulation").string());
  EXPECT_EQ(again.at("VD_suite/master_simulation_directory"), (drive('c') / "Simulation").string());
}

// The import and export wizards' profile: version 4.6.8 of the same file.
TEST_F(Simulation_paths, WizardsProfileFindsTheMasterFolderOnDriveDAndMakesItsProjects) {
  fs::create_directories(drive('d') / "Simulation");
  std::string master;
  const auto values = run_and_read_settings(&master, 6, 8);
  EXPECT_EQ(master, "D:\\Simulation");
  EXPECT_TRUE(fs::is_directory(drive('d') / "Simulation/Projects"));
  EXPECT_EQ(values.at("VD_suite/master_simulation_directory"), (drive('d') / "Simulation").string());
  EXPECT_EQ(values.at("version/release"), "6");
  EXPECT_EQ(values.at("version/minor"), "8");
}

TEST_F(Simulation_paths, DriveScanFindsTheFolderOnTheFirstDriveThatHoldsIt) {
  fs::create_directories(drive('d') / "Simulation");
  fs::create_directories(drive('f') / "Simulation");
  std::string master;
  const auto values = run_and_read_settings(&master);
  EXPECT_EQ(master, "D:\\Simulation");
  EXPECT_TRUE(fs::is_directory(drive('d') / "Simulation/Projects"));
  EXPECT_FALSE(fs::exists(drive('f') / "Simulation/Projects"));
  // Nothing is made on C: for a root found elsewhere.
  EXPECT_FALSE(fs::exists(drive('c') / "Simulation"));
  EXPECT_EQ(values.at("VD_suite/master_simulation_directory"), (drive('d') / "Simulation").string());
}

TEST_F(Simulation_paths, UnmappedDrivesAreNotTried) {
  // "E:/Simulation" as a folder of the working folder is no drive E:.
  environment.set("VD_DRIVE_E", std::nullopt);
  test_support::Working_folder here(folder.make_folder("work"));
  // E comes before F, so a search that tried the unmapped drive as a relative path would stop at
  // this folder and not reach F:.
  folder.make_folder("work/E:/Simulation");
  fs::create_directories(drive('f') / "Simulation");
  std::string master;
  run_and_read_settings(&master);
  EXPECT_EQ(master, "F:\\Simulation");
}

TEST_F(Simulation_paths, NoDriveHoldingTheFolderMakesItOnC) {
  std::string master;
  const auto values = run_and_read_settings(&master);
  EXPECT_EQ(master, "C:\\Simulation");
  EXPECT_TRUE(fs::is_directory(drive('c') / "Simulation/Projects"));
  // Named by no settings file: written as the folder this platform uses.
  EXPECT_EQ(values.at("VD_suite/master_simulation_directory"), (drive('c') / "Simulation").string());
}

TEST_F(Simulation_paths, StoredRootIsTheOnlyOneWhoseProjectsFolderIsMade) {
  fs::create_directories(drive('e') / "Sim");
  // The stored root ends in a backslash, which is the case where adding a separator would double
  // it. Its release and minor differ from the 14 and 4 given below, so an unwanted rewrite would
  // show.
  folder.write("data/VD_suite/VD_suite.ini",
               "[version]\nmajor=4\nrelease=9\nminor=1\n[VD_suite]\ndescription=mine\n"
               "master_simulation_directory=E:\\Sim\\\n");
  setup_simulation_paths(4, 14, 4, "VD_suite");
  // One separator before Projects.
  EXPECT_EQ(simulation_paths->projects_dir.text(), "E:\\Sim\\Projects");
  EXPECT_TRUE(fs::is_directory(drive('e') / "Sim/Projects"));
  // The default root is neither looked for nor made.
  EXPECT_FALSE(fs::exists(drive('c') / "Simulation"));
  std::ostringstream errors;
  ASSERT_TRUE(setdown_simulation_paths(errors));
  const auto values = test_support::read_with_configparser(ini()).values;
  // Another version's file is read as usual; a stop that changes nothing
  // leaves it as it was, its version too.
  EXPECT_EQ(values.at("version/release"), "9");
  EXPECT_EQ(values.at("version/minor"), "1");
  EXPECT_EQ(values.at("VD_suite/description"), "mine");
  EXPECT_EQ(values.at("VD_suite/master_simulation_directory"), "E:\\Sim\\");
}

TEST_F(Simulation_paths, DamagedSettingsKeepTheDefaultOfWhatCannotBeRead) {
  fs::create_directories(drive('c') / "Simulation");
  struct Case {
    const char *name, *text, *description;
  };
  // Three characters of drive and 300 of filler make 303, above the 255 that a master directory
  // may hold, so the value is refused whole and the default stays.
  const std::string too_long = "C:\\" + std::string(300, 'x');
  // Kept in a named string because the case table stores only the pointer from c_str().
  const std::string long_text = "[VD_suite]\ndescription=kept\nmaster_simulation_directory=" + too_long + "\n";
  const Case cases[] = {
      {"cut mid-line", "[VD_suite]\ndescription=kept\nmaster_simulation_dir", "kept"},
      {"cut in the value", "[VD_suite]\ndescription=kept\nmaster_simulation_directory", "kept"},
      {"over-long text", long_text.c_str(), "kept"},
      {"no line end, CRLF", "[VD_suite]\r\ndescription=kept\r\nunknown=1", "kept"},
  };
  for (const Case &c : cases) {
    folder.write("data/VD_suite/VD_suite.ini", c.text);
    setup_simulation_paths(4, 14, 4, "VD_suite");
    EXPECT_EQ(simulation_paths->get_simulation_dir().text(), "C:\\Simulation") << c.name;
    EXPECT_EQ(simulation_paths->master_simulation_parameters.description, c.description) << c.name;
    // Deleted directly, since setdown_simulation_paths could write the file and spoil the check
    // below. The pointer is cleared because TearDown goes through setdown_simulation_paths again
    // and must not meet a deleted object.
    delete simulation_paths;
    simulation_paths = nullptr;
    // Reading wrote nothing.
    EXPECT_EQ(test_support::read_file(ini()).value_or(""), c.text) << c.name;
  }
}

TEST_F(Simulation_paths, FailedWriteNamesTheFileAndTheCause) {
  // A plain file in the folder's place makes the write fail whatever the user's rights, so this
  // test needs no skip for the superuser.
  folder.write("data/VD_suite", "a file where the settings folder belongs");
  setup_simulation_paths(4, 14, 4, "VD_suite");
  std::ostringstream errors;
  EXPECT_FALSE(setdown_simulation_paths(errors));
  // The object is given up even though its settings were not written, which lets the test start a
  // second run below.
  EXPECT_EQ(simulation_paths, nullptr);
  const std::string text = errors.str();
  EXPECT_EQ(text, "error: could not write " + ini() + ": cannot make the folder " +
                      (folder.path() / "data/VD_suite").string() + ": a file of that name is in its place\n");
  // Without a stream given, the object's own stream hears it.
  setup_simulation_paths(4, 14, 4, "VD_suite");
  std::ostringstream own;
  // The object holds a pointer to a local stream, so the stop has to come before own goes out of
  // scope.
  simulation_paths->errors = &own;
  EXPECT_FALSE(setdown_simulation_paths());
  EXPECT_EQ(own.str(), text);
}

// A settings folder that cannot be made is named with the true cause, once.
TEST_F(Simulation_paths, ASettingsFolderThatCannotBeMadeIsNamedWithItsCause) {
  if (test_support::running_as_superuser()) GTEST_SKIP() << "access rights do not bind the superuser";
  fs::create_directories(folder.path() / "data");
  // Read and execute without write: the folder can be entered and listed, but nothing new can be
  // made in it.
  fs::permissions(folder.path() / "data", fs::perms::owner_read | fs::perms::owner_exec);
  setup_simulation_paths(4, 14, 4, "VD_suite");
  std::ostringstream errors;
  EXPECT_FALSE(setdown_simulation_paths(errors));
  fs::permissions(folder.path() / "data", fs::perms::owner_all);
  EXPECT_EQ(errors.str(), "error: could not write " + ini() + ": cannot make the folder " +
                              (folder.path() / "data/VD_suite").string() + ": Permission denied\n");
}

TEST_F(Simulation_paths, AReadOnlySettingsFileIsNotReplaced) {
  if (test_support::running_as_superuser()) GTEST_SKIP() << "access rights do not bind the superuser";
  const std::string old = "[VD_suite]\nmaster_simulation_directory=C:\\Old\n";
  folder.write("data/VD_suite/VD_suite.ini", old);
  // Only the file is read-only; its folder stays writable. Renaming a new file over the old one
  // would therefore succeed on POSIX, and the test demands that the old file is respected instead.
  fs::permissions(ini(), fs::perms::owner_read);
  setup_simulation_paths(4, 14, 4, "VD_suite");
  std::ostringstream errors;
  EXPECT_FALSE(setdown_simulation_paths(errors));
  EXPECT_EQ(errors.str(), "error: could not write " + ini() + ": Permission denied\n");
  EXPECT_EQ(test_support::read_file(ini()).value_or(""), old);
}

TEST_F(Simulation_paths, DefaultRootAndDerivedNamesBeforeAnyFileIsRead) {
  // An empty working folder shows up anything made under a relative name, such as the bare
  // VD_suite.ini expected below.
  test_support::Working_folder here(folder.make_folder("empty"));
  const ::Simulation_paths paths(4, 14, 4, "VD_suite");
  EXPECT_EQ(paths.get_simulation_dir().text(), "C:\\Simulation");
  EXPECT_EQ(paths.projects_dir.text(), "C:\\Simulation/Projects");
  EXPECT_EQ(paths.application_ini_filename.text(), "VD_suite.ini");
  // No folder has been set for the catalogue, so its name stands alone;
  // Legacy_tools_simulation_paths puts one in front with set_path.
  EXPECT_EQ(paths.database_weather_NCDC_sodstn_txt.text(), "sodstn.txt");
  EXPECT_STREQ(paths.master_simulation_parameters.get_type_caption(), "Verdano Suite simulation paths");
  // Constructing looks at nothing and makes nothing.
  EXPECT_TRUE(fs::is_empty(folder / "empty"));
}

}  // namespace
