// The importer as installed: in the folder convert of a suite's ZEB folder it
// finds the suite from its own folder upwards, the station catalogue below
// the ZEB folder in any letter case, and keeps its settings in a folder
// named after its own folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"

namespace {

std::string NCDC_station_line(const char *coop, const char *name, int latitude, int longitude) {
  char line[200];
  std::snprintf(line, sizeof line, "%-6s %-6s%-30s%-32s%-3s%-26s%3d%7d%7d%.1f", coop, "99999", name, "UNITED STATES",
                "AL", "SOME COUNTY", 1, latitude, longitude, 50.5);
  return line;
}

}  // namespace

TEST(Gravossin_suite_layout, TheInstalledImporterFindsItsSuiteCatalogueAndSettingsFolder) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data_home");
  folder.make_folder("Suite/Nimbrel");
  const std::string program = folder.make_folder("Suite/ZEB/convert") + "/Gravossin";
  std::filesystem::copy_file(GRAVOSSIN_PROGRAM, program);
  folder.write("Suite/ZEB/convert/stations/NCDC/SODSTN.TXT",
               "heading one\nheading two\n" + NCDC_station_line("012345", "ALPHA", 3130, -8715) + "\n");
  // A list in a hidden folder is not searched.
  folder.write("Suite/ZEB/.old/sodstn.txt", "a\nb\n" + NCDC_station_line("054321", "HIDDEN", 1000, 1000) + "\n");
  const std::string source = folder / "source.txt";
  std::string days = "[100";
  for (int d = 2; d <= 31; ++d) days += ",100";
  days += "]";
  const std::string records =
      R"([{"id": "012345", "element": "TMAX", "units": "TC", "year": 2001, "month": 1, "values": )" + days +
      R"(}, {"id": "054321", "element": "TMAX", "units": "TC", "year": 2001, "month": 1, "values": )" + days + "}]";
  ASSERT_EQ(test_support::run_program({"/usr/bin/python3", TESTDATA_DIR "/make_sod.py", source, records}).status, 0);
  folder.make_folder("databases");
  const std::string response =
      folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + source +
                                      "\nZEB_filename=" + (folder / "databases/any.zeb") + "\n");
  const test_support::Program_output run = test_support::run_program({program, response}, {.merge = true, .file = {}});
  EXPECT_EQ(run.status, 0) << run.output;

  {
    ZEB::Database_file_indexed database((folder / "databases/012345.ZEB").c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    const ZEB::Geolocation_record *location = database.get_geolocation_record();
    ASSERT_NE(location, nullptr) << run.output;
    EXPECT_NEAR(location->geolocation.latitude, 31.5f, 1e-4);
    EXPECT_NEAR(location->geolocation.longitude, -87.25f, 1e-4);
  }
  {
    // A station the catalogue does not list is recorded by its identifier
    // alone, so that another station's import into it is refused: no place.
    ZEB::Database_file_indexed database((folder / "databases/054321.ZEB").c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    const ZEB::Geolocation_record *location = database.get_geolocation_record();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->geolocation.station_ID, "054321");
    EXPECT_EQ(location->geolocation.presence, std::uint32_t(Geolocation::station_ID_present));
  }
  const std::string settings = test_support::read_file(folder / "data_home/convert/Gravossin.ini").value_or("");
  EXPECT_NE(settings.find("[position]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("database=" + (folder / "databases/054321.ZEB")), std::string::npos) << settings;
  EXPECT_FALSE(std::filesystem::exists(folder / "data_home/Gravossin"));
}
