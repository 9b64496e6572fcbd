#include "CanSIS/NSDB/nsdb_soil_provider.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using CanSIS::NSDB::Soil_provider;

class NSDB_Soil_provider : public testing::Test {
protected:
  void SetUp() override {
    const auto made = test_support::run_program(
        {"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/make_nsdb.py", folder.path().string()});
    ASSERT_EQ(made.status, 0) << "make_nsdb.py needs /usr/bin/python3 and python3-dbfread";
  }
  test_support::Temporary_folder folder;
};

TEST_F(NSDB_Soil_provider, ComposesEveryComponentAndPlacesLayersBelowTheSurface) {
  Soil_provider provider(folder.path().string());
  const auto polygon = provider.compose_mapunit("1");
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->get_mapunit_key(), 1);
  ASSERT_EQ(polygon->components.size(), 3u);  // CMP 1, 2 and 4; 3 is missing
  // Equal shares: the lower CMP is predominant; its slope class C gives 12 %.
  ASSERT_EQ(polygon->predominate_component_composition, polygon->components[0].get());
  const VD::Composed_soil_parameters &soil = *polygon->get_predominate_soil_parameters();
  EXPECT_FLOAT_EQ(soil.steepness, 12.0f);
  EXPECT_EQ(soil.number_layers, 3);  // the surface layer skipped; TSAND -9 not placed
  EXPECT_FLOAT_EQ(soil.thickness[1], 0.20f);
  EXPECT_FLOAT_EQ(soil.pH[1], 7.0f);  // PH2 0
  EXPECT_FLOAT_EQ(soil.organic_matter[1], 3.44f);
  EXPECT_FLOAT_EQ(soil.sat_hydraul_cond[1], 0.24f);
  EXPECT_EQ(soil.user_value[1] & 0x004F, 0x004F);  // texture (sum 96), FC, WP, BD, Ksat
  EXPECT_FLOAT_EQ(soil.thickness[3], 0.30f);       // LAYER_NO 4 keeps its own number
  EXPECT_EQ(soil.user_value[3] & 0x0001, 0);       // sum 95: not complete
  EXPECT_FLOAT_EQ(soil.pH[3], 6.8f);

  const auto &third = *polygon->components[2];  // CMP 4: layers 1 and 3, only 1 placed
  EXPECT_EQ(third.soil_parameters.number_layers, 1);
  EXPECT_FLOAT_EQ(polygon->components[1]->soil_parameters.steepness, 0.01f);  // not the predominant one
}

TEST_F(NSDB_Soil_provider, PolygonsWithoutComponentsAnswerNoneAndUnknownProvincesUseIndexZero) {
  std::ostringstream warnings;
  Soil_provider provider(folder.path().string(), warnings);
  EXPECT_EQ(provider.compose_mapunit("abc"), nullptr);  // POLY_ID 0
  EXPECT_EQ(provider.compose_mapunit("2"), nullptr);
  EXPECT_NE(warnings.str().find("no soil components for polygon 2"), std::string::npos);
  const auto no_layers = provider.compose_mapunit("3");  // province XX: folder "__", no table
  ASSERT_NE(no_layers, nullptr);
  EXPECT_EQ(no_layers->get_predominate_soil_parameters()->number_layers, 0);
  EXPECT_EQ(CanSIS::NSDB::province_index("british columbia"), 2);
  EXPECT_EQ(CanSIS::NSDB::province_index("XX"), 0);
  EXPECT_FLOAT_EQ(CanSIS::NSDB::steepness_of_slope_class("c"), 2.0f);
  EXPECT_FLOAT_EQ(CanSIS::NSDB::steepness_of_slope_class("E1"), 45.0f);
  EXPECT_EQ(provider.process(), 0u);
}

}  // namespace
