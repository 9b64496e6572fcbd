// The weather generator's location file in the key set of version 4.3.0, as
// the legacy import tools write it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/weather/location_parameters.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Puts Location_parameters through its 4.3.0 key set. fill() builds one station in memory, write()
// sends it through a VV_File and returns the text on disk, and the tests compare that text with a
// golden file, parse it with Python's configparser or read it back into a fresh record. Two
// further tests use no file and check the choice of aridity factor and the database path. A record
// needs use_version_4_3_0_keys() and a VV_File needs use_legacy_tools_rules() before the document
// passes between them.
const std::string testdata = TESTDATA_DIR;

// A station as the Canadian tool fills it from its catalogue row.
void fill(Location_parameters &location) {
  location.use_version_4_3_0_keys();
  Location_parameters::Version_4_3_0 &v = location.version_4_3_0;
  v.LOC_ID = 3033880;
  v.station_name = "LETHBRIDGE CDA";
  v.country = "Canada";
  v.state = "AB";
  v.database.set("3033880.zeb");
  v.latitude = 49.7;
  v.longitude = -112.7833;
  v.elevation = 910;
  v.ET_model = Location_parameters::Version_4_3_0::PENMAN_MONTEITH;
  location.wind_speed_classification.set(Wind_speed_classification_clad::high);
  // Months index the array from 1, so element 0 is left alone. Multiples of 2.5 are exact in a
  // float, which lets the configparser test compare printed text, 2.5 up to 30.0.
  for (int month = 1; month <= 12; ++month) location.mean_peak_rainfall[month] = 2.5f * month;
}

std::string write(Location_parameters &location, const std::string &path) {
  ORVEX::VV_File file(path.c_str(), true);
  file.use_legacy_tools_rules();
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The file object is
  // still in scope when the text is read, so the document must be on disk once write_document()
  // returns.
  EXPECT_TRUE(test_support::write_document(file, location));
  return platform::os::read_file(path).value_or("");
}

TEST(Location_parameters, Version430FileMatchesItsGoldenForm) {
  test_support::Temporary_folder folder;
  Location_parameters location(false);
  fill(location);
  const std::string path = folder / "3033880.loc";
  const std::string text = write(location, path);
  // The fallback differs from the "" that write() gives for an unreadable file, so two absent
  // files cannot compare equal.
  EXPECT_EQ(text, platform::os::read_file(testdata + "/location_4_3_0.loc").value_or("missing golden file"));
  // fill() sets no description; the record itself holds "NONE" after the write, where the default
  // key set writes "-".
  EXPECT_EQ(location.description, "NONE");
}

TEST(Location_parameters, Version430FileReadsInConfigparser) {
  test_support::Temporary_folder folder;
  Location_parameters location(false);
  fill(location);
  const std::string path = folder / "3033880.loc";
  write(location, path);
  // strict=True makes a repeated section or key an error, and optionxform=str keeps the case of
  // keys, so LOC_ID must be spelled exactly so. read() ignores a file it cannot open, but the
  // lookup of 'version' then raises and the status is not 0. Rounding to 6 places hides that 0.03
  // is not exact in a float.
  const auto python = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, sys\n"
       "c=configparser.ConfigParser(interpolation=None, strict=True)\n"
       "c.optionxform=str\n"
       "c.read(sys.argv[1])\n"
       "print(c['version']['major'], c['version']['release'], c['version']['minor'])\n"
       "l=c['location']\n"
       "print(l['description'], l['LOC_ID'], l['station_name'], l['database'])\n"
       "print(float(l['latitude']), float(l['longitude']), float(l['elevation']))\n"
       "print(l['ET_model'], l['wind_speed_classification'], round(float(c['aridity_factor']['winter']), 6))\n"
       "print(' '.join(str(float(c['mean_peak_rainfall'][str(m)])) for m in range(1, 13)))\n",
       path});
  ASSERT_EQ(python.status, 0) << python.output;
  // The model and the wind class appear as numbers, 1 and 4, not as labels. The winter aridity
  // factor of 0.03 is a default, since fill() does not set it.
  EXPECT_EQ(python.output,
            "4 3 0\n"
            "NONE 3033880 LETHBRIDGE CDA 3033880.zeb\n"
            "49.7 -112.7833 910.0\n"
            "1 4 0.03\n"
            "2.5 5.0 7.5 10.0 12.5 15.0 17.5 20.0 22.5 25.0 27.5 30.0\n");
}

TEST(Location_parameters, Version430ReadsBackAndTakesTheWeatherFilenameAlias) {
  test_support::Temporary_folder folder;
  Location_parameters written(false);
  fill(written);
  const std::string path = folder / "3033880.loc";
  write(written, path);
  Location_parameters read(false);
  read.use_version_4_3_0_keys();
  ORVEX::VV_File file(path.c_str());
  file.use_legacy_tools_rules();
  ASSERT_TRUE(file.get(read));
  EXPECT_EQ(read.version_4_3_0.station_name, "LETHBRIDGE CDA");
  EXPECT_EQ(read.version_4_3_0.LOC_ID, 3033880);
  EXPECT_DOUBLE_EQ(read.version_4_3_0.longitude, -112.7833);
  EXPECT_EQ(read.wind_speed_classification.get(), Wind_speed_classification_clad::high);
  EXPECT_FLOAT_EQ(read.mean_peak_rainfall[12], 30);

  // A file without a version section and with a single key must still be read; its
  // weather_filename lands in database with the backslashes kept.
  const std::string older = folder.write("older.loc", "[location]\nweather_filename=C:\\weather\\old.dat\n");
  Location_parameters aliased(false);
  aliased.use_version_4_3_0_keys();
  ORVEX::VV_File older_file(older.c_str());
  older_file.use_legacy_tools_rules();
  ASSERT_TRUE(older_file.get(aliased));
  EXPECT_EQ(aliased.version_4_3_0.database.text(), "C:\\weather\\old.dat");
  // The extension is given without its dot and matches ".dat" whatever the case.
  EXPECT_TRUE(aliased.version_4_3_0.database.ext_is("DAT"));
}

TEST(Location_parameters, SeasonalAridityFactorGivesWayToTheModelsOwn) {
  struct Case {
    float season, own, expected;
  };
  // The model's own factor wins only where the season's is 0.03 within a small tolerance: 0.030005
  // still counts as 0.03 and gives 0.05, while 0.0301 counts as a chosen value and stays.
  const std::vector<Case> cases{{0.03f, 0.05f, 0.05f},
                                {0.030005f, 0.05f, 0.05f},
                                {0.04f, 0.05f, 0.04f},
                                {0.03f, 0.03f, 0.03f},
                                {0.0301f, 0.05f, 0.0301f}};
  for (const Case &c : cases) {
    Location_parameters location(false);
    location.version_4_3_0.aridity_factor[Location_parameters::winter] = c.season;
    location.VPD_parameters.aridity_factor = c.own;
    EXPECT_FLOAT_EQ(location.get_aridity_factor(Location_parameters::winter), c.expected) << c.season << " " << c.own;
  }
}

TEST(Location_parameters, DatabaseMadeAbsoluteAgainstAFolder) {
  Location_parameters location(false);
  location.version_4_3_0.database.set("3033880.zeb");
  location.make_database_absolute("/data/weather");
  EXPECT_EQ(location.version_4_3_0.database.text(), "/data/weather/3033880.zeb");
  // The path is absolute by now, so a second call with another folder must leave it alone.
  location.make_database_absolute("/elsewhere");
  EXPECT_EQ(location.version_4_3_0.database.text(), "/data/weather/3033880.zeb");
}

}  // namespace
