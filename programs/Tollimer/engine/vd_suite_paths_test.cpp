/*
 * Checks the composed names against literal paths, with no file or folder needed on disk. The
 * cases follow the order of the work: finding the suite folder, composing folders and files below
 * it, turning a help page into a URL, and placing the database folders.
 */
#include "programs/Tollimer/engine/vd_suite_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tollimer::Database_directory_paths;
using Tollimer::VD_suite_paths;
using Folder = VD_suite_paths::Folder;

// Each row pairs a program path with its expected folder, including paths that hold several
// spellings of the word and paths that hold none.
TEST(VD_suite_paths, SuiteFolderFromTheProgramPath) {
  const struct {
    const char *program, *suite;
  } cases[] = {
      {"/opt/Tools/suite/x/Tollimer", "/opt/Tools/suite"},
      {"/opt/Programs/MySuiteX/bin/Tollimer", "/opt/Programs/MySuiteX"},
      {"/opt/Apps/Tollimer", ""},  // no suite word: the root
      {"/home/u/VD_Suite_4/Verdano/Tollimer", "/home/u/VD_Suite_4"},
      {"/a/SUITE/b/suite/Tollimer", "/a/SUITE"},  // "Suite" first, then "SUITE", then "suite"
      {"/x/suite/Suite9/Tollimer", "/x/suite/Suite9"},
      {"C:\\VD_Suite_4\\Verdano\\Tollimer.exe", "C:\\VD_Suite_4"},
      {"C:\\Apps\\Tollimer.exe", "C:"},
  };
  // The program path is added to the failure message, because the expected and actual folders
  // alone would not tell which row failed.
  for (const auto &c : cases) EXPECT_EQ(VD_suite_paths::find_suite_folder(c.program), c.suite) << c.program;
}

TEST(VD_suite_paths, FoldersAndProgramsAreComposedWithSlashes) {
  const VD_suite_paths paths("/opt/VD_Suite_4/Verdano/Tollimer");
  EXPECT_EQ(paths.folder(Folder::suite), "/opt/VD_Suite_4");
  EXPECT_EQ(paths.folder(Folder::small_operation_icons), "/opt/VD_Suite_4/Verdano/icons/operation/48x24");
  EXPECT_EQ(paths.folder(Folder::convertor_formats), "/opt/VD_Suite_4/ZEB/convert/formats");
  EXPECT_EQ(paths.Quorvane_program(), "/opt/VD_Suite_4/Verdano/Quorvane.exe");
  EXPECT_EQ(paths.Glimmerholt_program(), "/opt/VD_Suite_4/common/weather/Glimmerholt.exe");
  EXPECT_EQ(paths.simulation_directory_creator(), "/opt/VD_Suite_4/Yambrothel.exe");
  EXPECT_EQ(paths.calibrator_instructions_page(), "/opt/VD_Suite_4/Verdano/Tollimer/manual.htm");
  EXPECT_EQ(paths.Carnwell_manual_page(), "/opt/VD_Suite_4/Verdano/Carnwell/manual.htm");
  // A listed name must match whole: the bare file name is not found, while the same name with its
  // sub-path is.
  EXPECT_EQ(paths.file("Tarvessin.exe"), "");
  EXPECT_EQ(paths.file("spatial/interpolation/Tarvessin.exe"),
            "/opt/VD_Suite_4/ZEB/spatial/interpolation/Tarvessin.exe");
  EXPECT_EQ(paths.file("Brisquane"), "/opt/VD_Suite_4/ZEB/convert/Brisquane");

  // Without a suite word every entry is below the root.
  const VD_suite_paths root("/opt/Apps/Tollimer");
  // The suite folder is the empty string here, so joining gives a single leading slash.
  EXPECT_EQ(root.folder(Folder::model), "/Verdano");
  EXPECT_EQ(root.Quorvane_program(), "/Verdano/Quorvane.exe");
}

TEST(VD_suite_paths, HelpReferencesAreFileUrlsWithTheirAnchor) {
  VD_suite_paths paths("/opt/VD Suite/Verdano/Tollimer");
  // Copied into a string of its own, because the next call overwrites the text that the method
  // refers to.
  const std::string first = paths.parameter_help_reference("calibrator.htm#observed_data_mode");
  EXPECT_EQ(first, "file:///opt/VD%20Suite/Verdano/manual/parameters/calibrator.htm#observed_data_mode");
  // Kept as a reference on purpose, so that its address can be compared below.
  const std::string &second = paths.parameter_help_reference("crop/phenology.htm");
  EXPECT_EQ(second, "file:///opt/VD%20Suite/Verdano/manual/parameters/crop/phenology.htm");
  EXPECT_EQ(&second, &paths.parameter_help_reference("x.htm"));  // one scratch text, overwritten
}

TEST(VD_suite_paths, DatabaseFoldersAreComposedBelowTheSimulationFolder) {
  Database_directory_paths database("/home/u/Simulation");
  EXPECT_EQ(database.database, "/home/u/Simulation/Database");
  EXPECT_EQ(database.crop, "/home/u/Simulation/Database/Crop");
  EXPECT_EQ(database.water_table, "/home/u/Simulation/Database/water_table");
  EXPECT_EQ(database.initialization_OM, "/home/u/Simulation/Database/initialization/OM");
  EXPECT_EQ(database.STATSGO_data, "/home/u/Simulation/Database/STATSGO/DOS/arc/data");
  // Moves an existing object, and the trailing slash of the new parent must not be doubled.
  database.place("/srv/sim/");
  EXPECT_EQ(database.weather, "/srv/sim/Database/Weather");
}

}  // namespace
