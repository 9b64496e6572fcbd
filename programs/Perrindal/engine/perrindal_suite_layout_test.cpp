// The importer as installed: the suite root is searched from the folder
// above the program's own, so a station catalogue below the suite's ZEB
// folder names the station databases; the program's own folder is never
// taken for the suite.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

const char *const weather_file =
    "*WEATHER DATA : Some place\n"
    "@ INSI      LAT     LONG  ELEV\n"
    "  ABCD   12.340  -56.780    40\n"
    "@DATE  SRAD  TMAX  TMIN  RAIN\n"
    "82001  12.5  25.0  10.0   3.2\n";

// One station of the NCDC catalogue: ABCD, named ALPHA.
const char *const catalogue =
    "heading one\nheading two\n"
    "ABCD   99999 ALPHA                         UNITED STATES                   AL SOME COUNTY                 1   "
    "3130  -871550.5\n";

}  // namespace

TEST(Perrindal_suite_layout, TheCatalogueOfTheSuiteAboveTheProgramNamesTheDatabase) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data_home");
  const std::string source = folder.write("ABCD.WTH", weather_file);
  struct Case {
    const char *suite, *program_folder, *database;
  } cases[] = {
      {"Suite", "Suite/ZEB/convert", "ALPHA.ZEB"},
      // The program's own folder holds the suite: not searched, no catalogue.
      {"Own", "Own", "ABCD.ZEB"},
  };
  for (const Case &c : cases) {
    folder.make_folder(std::string(c.suite) + "/Nimbrel");
    folder.write(std::string(c.suite) + "/ZEB/stations/NCDC/sodstn.txt", catalogue);
    const std::string program = folder.make_folder(c.program_folder) + "/Perrindal";
    std::filesystem::copy_file(PERRINDAL_PROGRAM, program);
    const std::string databases = folder.make_folder(std::string("databases_") + c.suite);
    const std::string response =
        folder.write("convert.rsp", "[convert]\noperation=import\nformat_filename=NCDC\ntarget_filename=" + source +
                                        "\nZEB_filename=" + databases + "/any.zeb\n[import]\nuse_station_name=true\n");
    const test_support::Program_output run =
        test_support::run_program({program, response}, {.merge = true, .file = {}});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(databases + "/" + c.database)) << c.program_folder << ": " << run.output;
    // The settings file is named after the program, in a folder of its name.
    const std::string settings = test_support::read_file(folder / "data_home/Perrindal/Perrindal.ini").value_or("");
    EXPECT_NE(settings.find("database=" + databases + "/" + c.database), std::string::npos) << settings;
  }
}
