/*
 * Exercises the discovery on real files in a temporary folder, with HOME pointed at that folder so
 * that gathering stops there and does not pick up files of the machine. The cases cover precedence
 * and single use of files, the top folder, the two sources of a geocoordinate, and the message for
 * a missing top folder. Each case writes its files before it constructs a discovery, because the
 * listing is made in the constructor.
 */
#include "Verdano/databases/context_discovery.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "orvex/geocoordinates/geolocation.h"
#include "orvex/parameters/data_record.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A record of one float value in section "site".
class Site_record : public ORVEX::Data_record {
public:
  Site_record() : ORVEX::Data_record("site") {}
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    expect_float32("value", value);
    set_has_structure(true);
    return result;
  }
  float value = 0.0f;
};

// The fixture shares its name with the class under test, so the tests must write
// VD::Context_discovery to reach that class.
class Context_discovery : public ::testing::Test {
protected:
  // The body runs after both members are built, so the folder exists when HOME is set to it.
  Context_discovery() { environment.set("HOME", folder.path().string()); }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
};

TEST_F(Context_discovery, NearerFilesPrevailAndEachFileIsComposedOnce) {
  folder.write("p.site", "[site]\nvalue=1\n");
  folder.write("a/p.SITE", "[site]\nvalue=2\n");
  folder.write("a/b/site", "[site]\nvalue=3\n");  // named like the extension
  folder.write("a/b/run.sh", "[site]\nvalue=9\n");
  folder.write("a/b/x.zip", "");
  folder.write("a/b/other.txt", "");
  VD::Context_discovery discovery(folder.path() / "a/b", std::cerr);
  for (const fs::path &file : discovery.get_accessible_files()) {
    EXPECT_NE(file.extension(), ".sh");
    EXPECT_NE(file.extension(), ".zip");
  }
  Site_record record;
  std::vector<fs::path> found;
  // The files are read in the order 1, 2, 3, each overwriting the same value, so the record ends
  // at 3.
  EXPECT_EQ(discovery.compose_accessible_parameter_files(record, "site", &found), 3u);
  EXPECT_FLOAT_EQ(record.value, 3.0f);
  EXPECT_EQ(found,
            (std::vector<fs::path>{folder.path() / "p.site", folder.path() / "a/p.SITE", folder.path() / "a/b/site"}));
  EXPECT_EQ(discovery.compose_accessible_parameter_files(record, "site"), 0u);
  ASSERT_EQ(discovery.get_accessible_files().size(), 1u);  // the text file stays
  EXPECT_EQ(discovery.get_accessible_files().front(), folder.path() / "a/b/other.txt");
}

TEST_F(Context_discovery, GatheringStopsAtTheTopFolder) {
  folder.write("outer.site", "[site]\nvalue=1\n");
  folder.write("top/inner.site", "[site]\nvalue=2\n");
  // The folder "top/a" is never created: it lists as empty, and the walk still goes on to its
  // parent "top". The file outer.site lies above the top folder and is left out.
  VD::Context_discovery discovery(folder.path() / "top/a", std::cerr, folder.path() / "top");
  ASSERT_EQ(discovery.get_accessible_files().size(), 1u);
  EXPECT_EQ(discovery.get_accessible_files().front(), folder.path() / "top/inner.site");
}

TEST_F(Context_discovery, GeocoordinateFromParameterFilesOrTheFolderPath) {
  folder.make_folder("Scenarios/46.73N 117.17W/run/inner");
  const fs::path inner = folder.path() / "Scenarios/46.73N 117.17W/run/inner";
  {
    VD::Context_discovery discovery(inner, std::cerr);
    EXPECT_EQ(discovery.provide_scenarios_directory(), folder.path() / "Scenarios");
    Geolocation geolocation;
    geolocation.set_elevation_meter(321.0f);
    std::string text = "unchanged";
    // There are no parameter files yet, so the path decides: "inner" and "run" do not read as a
    // position, the next component up does. West longitude is negative, hence -117.17 below.
    ASSERT_TRUE(discovery.find_geocoordinate(inner, "geocoordinate", geolocation, text));
    EXPECT_EQ(text, "46.73N 117.17W");
    EXPECT_NEAR(geolocation.latitude, 46.73f, 1e-4f);
    EXPECT_NEAR(geolocation.longitude, -117.17f, 1e-4f);
    EXPECT_FLOAT_EQ(geolocation.elevation, 321.0f);  // the previous elevation kept
  }
  folder.write("Scenarios/10.00N20.00E.VD_geocoordinate", "[geocoordinate]\nlatitude=10\nlongitude=20\n");
  folder.write("Scenarios/46.73N 117.17W/run/11.00N20.00E.VD_geocoordinate",
               "[geocoordinate]\nlatitude=11\nlongitude=20\nelevation=500\n");
  {
    VD::Context_discovery discovery(inner, std::cerr);
    // The files were gathered by the constructor, so changing the top folder here does not alter
    // which ones are read.
    discovery.set_top_directory(discovery.provide_scenarios_directory());
    Geolocation geolocation;
    std::string text;
    ASSERT_TRUE(discovery.find_geocoordinate(inner, "geocoordinate", geolocation, text));
    EXPECT_EQ(text, "11.00N20.00E");  // the nearer file prevails
    EXPECT_FLOAT_EQ(geolocation.latitude, 11.0f);
    // Only the nearer file gives an elevation; the outer one, read first, sets just latitude 10
    // and longitude 20.
    EXPECT_FLOAT_EQ(geolocation.elevation, 500.0f);
  }
  const test_support::Temporary_folder other;
  environment.set("HOME", other.path().string());
  other.make_folder("plain/folder");
  VD::Context_discovery plain(other.path() / "plain/folder", std::cerr);
  // This search runs up to the file system root, not just to HOME, so it expects no "Scenarios"
  // folder above the temporary folder either.
  EXPECT_EQ(plain.provide_scenarios_directory(), std::nullopt);
  Geolocation geolocation;
  std::string text = "unchanged";
  EXPECT_FALSE(plain.find_geocoordinate(other.path() / "plain/folder", "geocoordinate", geolocation, text));
  EXPECT_EQ(text, "unchanged");
}

TEST_F(Context_discovery, NoTopFolderKeepsThePreviousOneAndSaysSo) {
  std::ostringstream errors;
  VD::Context_discovery discovery(folder.path(), errors, folder.path());
  const bool set = discovery.set_top_directory(std::nullopt);
  EXPECT_TRUE(set);
  EXPECT_EQ(discovery.get_top_directory(), folder.path());
  EXPECT_EQ(errors.str(), "NYI find reset to primary project, or user home or file system root\n");
  VD::Context_discovery without(folder.path(), std::cerr);
  // HOME bounded the gathering here, but it is not stored as the top folder, so none counts as
  // set.
  EXPECT_FALSE(without.set_top_directory(std::nullopt));
}

}  // namespace
