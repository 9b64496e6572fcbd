/*
 * Checks how a STATSGO component is loaded into numbered soil layers, and how those layers behave
 * when one is removed or looked up by depth. The fixture writes a STATSGO folder, opens a database
 * on it and fetches the tables of state 53. The loading tests read from those tables, while the
 * layer tests fill a soil by hand. Layers count from 1.
 */
#include "programs/Brambolet/engine/statsgo_soil_parameters.h"

#include <gtest/gtest.h>

#include <sstream>

#include "USDA/NRCS/statsgo_test_support.h"

namespace {

class Smart_soil_parameters_with_STATSGO : public ::testing::Test {
protected:
  // Declaration order matters: the folder must exist before the tables are written, the database
  // needs their path and the log, and WA refers into the database.
  test_support::Temporary_folder folder;
  std::string STATSGO_folder = statsgo_test::make_STATSGO_folder(folder);
  std::ostringstream log;
  STATSGO::Database database{STATSGO_folder, log};
  STATSGO::Database::State_tables &WA = database.state_tables(53);
};

TEST_F(Smart_soil_parameters_with_STATSGO, AComponentLoadsWithItsFirstLayerSplitAndBedrockLeftOut) {
  STATSGO::Smart_soil_parameters soil;
  // The 60 comes back as COMPPCT, and 0.05 becomes the thickness of layer 1 in metres.
  ASSERT_TRUE(soil.load_STATSGO_component(WA, "WA001", 1, 60, 0.05f));
  EXPECT_EQ(soil.description, "WA00101 ALPHA");
  EXPECT_EQ(soil.MUID, "WA001");
  EXPECT_EQ(soil.SEQNUM, 1);
  EXPECT_EQ(soil.COMPPCT, 60);
  EXPECT_EQ(soil.hydrologic_group.get(), 1);  // B
  EXPECT_FLOAT_EQ(soil.steepness, 5.0f);
  // 0 to 12 inches becomes 0.05 m and 0.2548 m; the second record goes to
  // layer 3; unweathered bedrock keeps only its chemistry.
  ASSERT_EQ(soil.number_layers, 3);
  EXPECT_FLOAT_EQ(soil.thickness[1], 0.05f);
  // 12 inches are 0.3048 m; taking off the 0.05 m of layer 1 leaves 0.2548 m.
  EXPECT_NEAR(soil.thickness[2], 0.2548f, 1e-5f);
  EXPECT_NEAR(soil.thickness[3], 0.4572f, 1e-5f);
  EXPECT_FLOAT_EQ(soil.thickness[4], 0.0f);
  for (const uint8_t layer : {uint8_t{1}, uint8_t{2}}) {
    EXPECT_FLOAT_EQ(soil.sand[layer], 20.0f) << int(layer);  // GR-SIL: silt loam
    EXPECT_FLOAT_EQ(soil.clay[layer], 16.0f) << int(layer);  // the mean of CLAYL and CLAYH
    EXPECT_FLOAT_EQ(soil.silt[layer], 64.0f) << int(layer);
    EXPECT_FLOAT_EQ(soil.pH[layer], 6.5f) << int(layer);
    EXPECT_FLOAT_EQ(soil.bulk_density[layer], 1.4f) << int(layer);  // given, not estimated
    EXPECT_FLOAT_EQ(soil.INCH3[layer], 97.5f) << int(layer);
    EXPECT_EQ(soil.shrink_swell[layer].get(), 2) << int(layer);  // LOW
    EXPECT_EQ(soil.user_value[layer], static_cast<int16_t>(0xFFFF)) << int(layer);
  }
  // SICL without clay columns keeps the class's clay.
  EXPECT_FLOAT_EQ(soil.sand[3], 10.0f);
  EXPECT_FLOAT_EQ(soil.clay[3], 35.0f);
  // Index 4 lies past number_layers, so a loop over the counted layers does not meet these values.
  EXPECT_FLOAT_EQ(soil.pH[4], 6.5f);
  EXPECT_FLOAT_EQ(soil.organic_matter[4], 2.0f);
  EXPECT_EQ(soil.WEG, 5);
  EXPECT_GT(soil.perm_wilt_point[1], 0.0f);
  EXPECT_GT(soil.field_capacity[1], soil.perm_wilt_point[1]);
}

TEST_F(Smart_soil_parameters_with_STATSGO, AMissingComponentLoadsNothing) {
  STATSGO::Smart_soil_parameters soil;
  EXPECT_FALSE(soil.load_STATSGO_component(WA, "WA001", 9, 0, 0.05f));
  EXPECT_EQ(soil.number_layers, 0);
  EXPECT_EQ(soil.description, "");
}

TEST_F(Smart_soil_parameters_with_STATSGO, RemovingALayerClearsTheLastLayer) {
  STATSGO::Smart_soil_parameters soil;
  soil.number_layers = 20;
  for (uint8_t layer = 1; layer <= 20; ++layer) {
    // Distinct values make the shift visible: after layer 5 goes, old layer 6 (0.6) stands at 5
    // and old layer 20 at 19.
    soil.thickness[layer] = 0.1f * layer;
    soil.INCH10[layer] = layer;
    soil.shrink_swell[layer].set(3);
  }
  ASSERT_TRUE(soil.delete_layer(5));
  EXPECT_EQ(soil.number_layers, 19);
  EXPECT_FLOAT_EQ(soil.thickness[5], 0.6f);
  EXPECT_FLOAT_EQ(soil.INCH10[19], 20.0f);
  EXPECT_FLOAT_EQ(soil.thickness[20], 0.0f);
  EXPECT_FLOAT_EQ(soil.INCH10[20], 0.0f);
  EXPECT_EQ(soil.shrink_swell[20].get(), 0);
}

TEST_F(Smart_soil_parameters_with_STATSGO, TheLayerAtDepthZeroIsTheLastLayer) {
  STATSGO::Smart_soil_parameters soil;
  soil.number_layers = 3;
  soil.thickness[1] = soil.thickness[2] = soil.thickness[3] = 0.1f;
  // Depth zero does not give the surface layer. With boundaries at 0.1, 0.2 and 0.3, a depth of
  // 0.15 falls in layer 2.
  EXPECT_EQ(soil.get_layer_at_depth(0.0), 3);
  EXPECT_EQ(soil.get_layer_at_depth(0.15), 2);
  EXPECT_NEAR(soil.get_profile_depth(), 0.3, 1e-6);
}

}  // namespace
