/*
 * Checks the texture estimates at two levels. The first tests run Soil_texture_hydraulics on a
 * Layer, whose plain floats receive what recompute() works out, so each test builds a Layer, calls
 * recompute() and then looks at the floats. The Smart_soil tests instead write a small profile
 * file, read it into Smart_soil_parameters and query that by layer number, counted from 1.
 * Expected values come from a table, from hand arithmetic or from relations between the results.
 */
#include "Verdano/source/soil_texture_hydraulics.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// One layer's values with its texture hydraulics.
struct Layer {
  float sand, clay, silt;
  float saturation = 0, wilting_point = 0, field_capacity = 0, conductivity = 0, bulk_density = 0, b = 0, air_entry = 0;
  // Works on the floats above rather than on its own copies, so it is declared after them and is
  // built once they hold their starting values.
  Soil_texture_hydraulics hydraulics;
  // A bulk density above zero is also flagged as given; the default 0 leaves it to be estimated.
  Layer(float sand_, float clay_, float silt_, float given_bulk_density = 0)
      : sand(sand_),
        clay(clay_),
        silt(silt_),
        bulk_density(given_bulk_density),
        hydraulics(sand, clay, silt, saturation, false, wilting_point, false, field_capacity, false, conductivity,
                   false, bulk_density, given_bulk_density > 0, b, false, air_entry, false) {}
};

// Relative (or, near zero, absolute) agreement within the float32 computation.
void expect_close(double actual, double expected, const std::string &what) {
  // An expected 0.25 may be off by 0.0002, an expected -1500 by 0.3.
  EXPECT_NEAR(actual, expected, 2e-4 * std::max(1.0, std::fabs(expected))) << what;
}

TEST(Soil_texture_hydraulics, MatchesAnIndependentComputationOfTheRegressions) {
  std::ifstream table(TESTDATA_DIR "/texture_hydraulics.csv");
  ASSERT_TRUE(table) << "texture_hydraulics.csv (made by texture_hydraulics.py)";
  std::string line;
  // Drops the heading row, which std::stod could not parse.
  std::getline(table, line);
  int rows = 0;
  while (std::getline(table, line)) {
    std::vector<double> v;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) v.push_back(std::stod(field));
    // Four inputs (sand, clay, silt, given bulk density) come first, then seven expected results;
    // a short row must stop here before v is indexed.
    ASSERT_EQ(v.size(), 11u);
    Layer layer(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]));
    ASSERT_TRUE(layer.hydraulics.recompute());
    // Cuts the line at its third comma, so a row starting "60,20,20,0" is reported as "60,20,20".
    const std::string name = line.substr(0, line.find(',', line.find(',', line.find(',') + 1) + 1));
    expect_close(layer.saturation, v[4], name + " saturation");
    expect_close(layer.bulk_density, v[5], name + " bulk density");
    expect_close(layer.wilting_point, v[6], name + " wilting point");
    expect_close(layer.field_capacity, v[7], name + " field capacity");
    expect_close(layer.b, v[8], name + " b");
    expect_close(layer.air_entry, v[9], name + " air entry potential");
    expect_close(layer.conductivity, v[10], name + " conductivity");
    ++rows;
  }
  // Without the count, a table with only a heading would pass with nothing compared.
  EXPECT_EQ(rows, 7);
}

TEST(Soil_texture_hydraulics, WithNothingGivenTheCurvePassesThroughTheRegressionValues) {
  Layer layer(60, 20, 20);
  ASSERT_TRUE(layer.hydraulics.recompute());
  EXPECT_NEAR(layer.wilting_point, layer.hydraulics.water_content_at_potential(-1500), 1e-5);
  EXPECT_NEAR(layer.field_capacity, layer.hydraulics.water_content_at_potential(-33), 1e-5);
  // The b value and the exponent of the curve are the same number with opposite signs.
  EXPECT_NEAR(layer.b, -layer.hydraulics.get_retention_exponent(), 1e-4);
  EXPECT_EQ(layer.hydraulics.saturation_status, estimate_status::estimated);
}

TEST(Soil_texture_hydraulics, RefusesATextureThatDoesNotAddUp) {
  // These add up to 105 and are refused, with saturation left at its initial 0; the 100.9 further
  // down is still within the tolerance.
  Layer off(60, 20, 25);
  EXPECT_FALSE(off.hydraulics.recompute());
  EXPECT_EQ(off.saturation, 0);
  Layer nearly(60, 20, 20.9f);
  EXPECT_TRUE(nearly.hydraulics.recompute());
}

TEST(Soil_texture_hydraulics, GivenBulkDensityStaysAndFixesSaturation) {
  Layer layer(60, 20, 20, 1.3f);
  ASSERT_TRUE(layer.hydraulics.recompute());
  EXPECT_FLOAT_EQ(layer.bulk_density, 1.3f);
  // Saturation is the pore share left by the solids at 2.65: 1 - 1.3 / 2.65 = 0.509.
  EXPECT_NEAR(layer.saturation, 1 - 1.3 / 2.65, 1e-6);
  EXPECT_EQ(layer.hydraulics.saturation_status, estimate_status::derived);
}

TEST(Soil_texture_hydraulics, NoClayGivesNoEstimateInsteadOfNaN) {
  // The texture adds up to 100, so recompute() succeeds even though there is no clay to work with.
  Layer sand_only(90, 0, 10);
  ASSERT_TRUE(sand_only.hydraulics.recompute());
  for (float value : {sand_only.saturation, sand_only.bulk_density, sand_only.wilting_point, sand_only.field_capacity,
                      sand_only.b, sand_only.air_entry, sand_only.conductivity})
    EXPECT_FALSE(std::isnan(value));
}

TEST(Soil_texture_hydraulics, SettersKeepTheBetterStatus) {
  Layer layer(60, 20, 20);
  // The setter answers the value in force afterwards: derived 0.2 is taken, estimated 0.1 is
  // turned down, and fixed 0.15 replaces 0.2 because its status ranks higher.
  EXPECT_FLOAT_EQ(layer.hydraulics.set_wilting_point(0.2f, estimate_status::derived), 0.2f);
  EXPECT_FLOAT_EQ(layer.hydraulics.set_wilting_point(0.1f, estimate_status::estimated), 0.2f);
  EXPECT_FLOAT_EQ(layer.hydraulics.set_wilting_point(0.15f, estimate_status::fixed), 0.15f);
  layer.hydraulics.reset_estimates();
  EXPECT_EQ(layer.hydraulics.wilting_point_status, estimate_status::fixed);
}

class Smart_soil : public ::testing::Test {
protected:
  // Reads a profile of three 0.3 m layers, as the editors do.
  void read(const std::string &extra = "") {
    // The extra text follows the last section, so it has to open with a section heading of its
    // own.
    folder.write("s.sil",
                 "[profile]\nnumber_layers=3\n[thickness]\n1=0.3\n2=0.3\n3=0.3\n"
                 "[field_capacity]\n1=0.3\n2=0.25\n3=0.2\n[perm_wilt_point]\n1=0.1\n2=0.1\n3=0.1\n"
                 "[organic_matter]\n1=3\n2=2\n3=1\n" +
                     extra);
    ORVEX::VV_File file((folder / "s.sil").c_str());
    ASSERT_TRUE(file.get(soil));
  }
  test_support::Temporary_folder folder;
  Smart_soil_parameters soil;
};

TEST_F(Smart_soil, UserSetValuesAreAnsweredAndOthersEstimated) {
  // The 8 marks layer 1's bulk density as set by the user. Layer 3's air entry potential has no
  // such mark and is answered as stored all the same.
  read("[user_value]\n1=8\n[bulk_density]\n1=1.3\n2=1.1\n[air_entry_pot]\n3=-2.5\n");
  EXPECT_FLOAT_EQ(soil.get_bulk_density(1), 1.3f);
  EXPECT_NEAR(soil.get_saturation(1), 1 - 1.3 / 2.65, 1e-6);
  // Layer 2's stored bulk density is not marked: the estimate is answered.
  EXPECT_NEAR(soil.get_bulk_density(2), 1.44556, 1e-4);
  EXPECT_FLOAT_EQ(soil.get_air_entry_potential(3), -2.5f);
  EXPECT_LT(soil.get_air_entry_potential(2), 0.0f);
  EXPECT_EQ(soil.set_bulk_density_user_set(2, true), estimate_status::fixed);
  EXPECT_EQ(soil.user_value[2] & user_set::bulk_density, user_set::bulk_density);
  EXPECT_EQ(soil.set_bulk_density_user_set(2, false), estimate_status::undetermined);
  EXPECT_EQ(soil.user_value[2] & user_set::bulk_density, 0);
}

TEST_F(Smart_soil, WaterHoldingCapacityAndOrganicMatterByDepth) {
  read();
  // The layers hold 0.2, 0.15 and 0.1 (field capacity less wilting point). A depth of 0.5 takes
  // all of layer 1 and 0.2 m of layer 2: 0.06 + 0.03 = 0.09.
  EXPECT_NEAR(soil.get_water_holding_capacity_to_depth(0.5), 0.3 * 0.2 + 0.2 * 0.15, 1e-6);
  EXPECT_NEAR(soil.get_profile_depth(), 0.9, 1e-6);
  EXPECT_NEAR(soil.get_profile_water_holding_capacity(), 0.3 * (0.2 + 0.15 + 0.1), 1e-6);
  // Weighted by thickness: (0.9 + 0.3) / 0.45 = 2.67.
  EXPECT_NEAR(soil.get_mean_organic_matter_to_depth(0.45), (3 * 0.3 + 2 * 0.15) / 0.45, 1e-5);
  // With no layers there is no thickness to divide by, and the mean is 0.
  Smart_soil_parameters flat;
  EXPECT_DOUBLE_EQ(flat.get_mean_organic_matter_to_depth(1), 0);
}

TEST_F(Smart_soil, LayerChangesRebuildTheEstimatesFromTheShiftedLayers) {
  // Only layer 2 is marked, so a fixed status in layer 1 after the deletion shows that mark and
  // value moved up together.
  read("[user_value]\n2=8\n[bulk_density]\n2=1.2\n");
  ASSERT_TRUE(soil.delete_layer(1));
  ASSERT_NE(soil.texture_hydraulics(1), nullptr);
  EXPECT_EQ(soil.texture_hydraulics(1)->bulk_density_status, estimate_status::fixed);
  EXPECT_FLOAT_EQ(soil.get_bulk_density(1), 1.2f);
}

}  // namespace
