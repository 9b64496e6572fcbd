/*
 * Runs the database and its provider on small grid files written to a temporary folder, then feeds
 * damaged records straight to the readers. The fixture is built anew for each test, so files and
 * log start fresh. The log is a fixture member and so outlives each database that writes to it.
 */
#include "programs/Yarnovel/engine/nldas_database.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

Geocoordinate at(float latitude, float longitude) {
  Geocoordinate point;
  point.set_latitude_dec_deg(latitude);
  point.set_longitude_dec_deg(longitude);
  return point;
}

// Texture files of layers 1 to 4 (5 is missing): grid point (1,1) of class 15
// in layer 1 and 1 elsewhere, (2,1) of class 4; layer 3 also has point (3,1)
// and a record without classes.
class NLDAS_Database : public testing::Test {
protected:
  void SetUp() override {
    for (int layer = 1; layer <= 4; ++layer) {
      std::string text = "1 1 -120.0 45.0 0 0 0 1 " + std::string(layer == 1 ? "15" : "1") + " 100\n" +
                         "2 1 -119.0 45.0 0 0 0 2 4 60 6 40\n";
      if (layer == 3) text += "3 1 -118.0 45.0 0 0 0 1 12 100\n4 1 -117.0 45.0 0 0 0 0\n";
      if (layer == 2) text += "2 1 -119.0 45.0 0 0 0 1 9 100\n";  // the later record wins
      folder.write("SOILTEXT.0" + std::to_string(layer), text);
    }
    // Every layer gets the same record, so expected values hold for any layer; the closing 9 is
    // the seventh value, which is read but not stored.
    for (int layer = 0; layer <= 11; ++layer)
      folder.write("HYD_RAWL." + std::string(layer < 10 ? "0" : "") + std::to_string(layer),
                   "1 1 -120.0 45.0 0.45 0.3 0.1 5.5 -33 0.00001 9\n");
  }
  test_support::Temporary_folder folder;
  std::ostringstream log;
};

TEST_F(NLDAS_Database, TexturesComeFromTheNearestGridPointOfEachLayer) {
  NLDAS::Database database(folder.path().string(), log);
  float sand = 0, clay = 0, silt = 0;
  // This first query triggers the reading, so the log can be checked only after it. The nearest
  // point is (1,1), whose class 15 in layer 1 maps to code 100.
  EXPECT_EQ(database.texture_at(at(45.1f, -120.1f), 1, sand, clay, silt), 100u);
  const std::string errors = log.str();
  EXPECT_NE(errors.find("Unable to open NLDAS soil texture file:"), std::string::npos);
  EXPECT_NE(errors.find("SOILTEXT.05"), std::string::npos);
  EXPECT_FLOAT_EQ(sand, 97);
  EXPECT_FLOAT_EQ(silt, 0);
  EXPECT_EQ(database.texture_at(at(45.0f, -119.1f), 2, sand, clay, silt), 19u);  // CL, the later record
  // The pairs are "4 60" and "6 40"; class 4 comes first and maps to 86.
  EXPECT_EQ(database.texture_at(at(45.0f, -119.1f), 1, sand, clay, silt), 86u);  // the first pair's class
  // (3,1) appears in layer 3 only: other layers have class 0 (sand, clay, silt 1).
  EXPECT_EQ(database.texture_at(at(45.0f, -118.0f), 3, sand, clay, silt), 10u);
  // The search looks at grid points, not at layers: (3,1) is nearest, so its empty layer 2 answers
  // instead of the filled one of (2,1).
  EXPECT_EQ(database.texture_at(at(45.0f, -118.0f), 2, sand, clay, silt), 0u);
  EXPECT_FLOAT_EQ(sand, 1);
  // These are (1,1), (2,1) and (3,1); repeated records added no profile.
  EXPECT_EQ(database.get_classification().size(), 3u);  // the record without classes made none
  // Equal distances: the profile met first.
  EXPECT_EQ(database.texture_at(at(45.0f, -119.5f), 1, sand, clay, silt), 100u);
  EXPECT_EQ(database.texture_at(at(45.0f, -118.0f), 6, sand, clay, silt), 0u);  // layer 5 on was never read
  EXPECT_NE(log.str().find("\tin scope"), std::string::npos);
}

TEST_F(NLDAS_Database, TheProviderFillsElevenLayersInsideTheExtent) {
  NLDAS::Database database(folder.path().string(), log);
  // Leaves only grid point (1,1), which lies exactly on the northern border and would be lost if
  // borders were outside; (2,1) at -119 is too far east.
  database.set_extent(44.0, -121.0, 45.0, -119.5);
  EXPECT_TRUE(database.in_extent(at(45.0f, -121.0f)));  // the border is inside
  EXPECT_FALSE(database.in_extent(at(45.01f, -120.0f)));
  std::ostringstream errors;
  NLDAS::Soil_provider provider(database, errors);
  EXPECT_EQ(provider.compose_mapunit_at(at(46.0f, -120.0f)), nullptr);
  const auto composition = provider.compose_mapunit_at(at(44.9f, -120.0f));
  ASSERT_NE(composition, nullptr);
  const VD::Composed_soil_parameters &soil = *composition->get_predominate_soil_parameters();
  // The provider fills only the predominate component and leaves the list empty.
  EXPECT_TRUE(composition->components.empty());
  EXPECT_FLOAT_EQ(soil.thickness[1], 0.05f);
  EXPECT_FLOAT_EQ(soil.thickness[11], 0.50f);
  // From the first hydraulic value: (1 - 0.45) * 2.65.
  EXPECT_FLOAT_EQ(soil.bulk_density[3], 1.4575f);
  // From the sixth value: 0.00001 * 86400.
  EXPECT_FLOAT_EQ(soil.sat_hydraul_cond[3], 0.864f);
  EXPECT_FLOAT_EQ(soil.field_capacity[3], 0.3f);
  EXPECT_FLOAT_EQ(soil.sand[1], 97.0f);
  EXPECT_EQ(soil.number_layers, 0);  // not set by this provider
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(provider.process(), 0u);
}

TEST_F(NLDAS_Database, DamagedTextsStopReadingWithoutHarm) {
  NLDAS::Database database(folder.path().string(), log);
  // Three pairs are promised. The 2 and 1 of the next line are taken as the second pair, and the x
  // then stops the reading one pair short.
  std::istringstream cut("1 1 -120.0 45.0 0 0 0 3 4 50\n2 1 x");
  EXPECT_EQ(database.read_texture_file(cut, 1), 0u);
  // Here the text ends after one pair, so the mismatch with the count rejects the record.
  std::istringstream huge("1 1 -120.0 45.0 0 0 0 32000 4 50\n");
  EXPECT_EQ(database.read_texture_file(huge, 1), 0u);
  std::istringstream negative("1 1 -120.0 45.0 0 0 0 -3 4 50\n");  // found by fuzzing
  EXPECT_EQ(database.read_texture_file(negative, 1), 0u);
  EXPECT_TRUE(database.get_classification().empty());
  // Only two of the seven values are present, so the record does not count.
  std::istringstream hydraulic("1 1 -120.0 45.0 0.45 0.3\n");
  EXPECT_EQ(database.read_hydraulic_file(hydraulic, 3, 1), 0u);
  // The class table ends at 16, and the thickness table below at layer 11; one step beyond either
  // gives 0.
  EXPECT_EQ(NLDAS::Database::texture_code_of_class(17), 0u);
  EXPECT_FLOAT_EQ(NLDAS::Database::thickness_cm(12), 0.0f);
}

}  // namespace
