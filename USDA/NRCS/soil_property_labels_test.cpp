/*
 * Checks the label table against a second, written-out list of captions and units, and checks that
 * filling a per-layer array reaches each entry.
 */
#include "USDA/NRCS/soil_property_labels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace USDA_NRCS::STATSGO2_SSURGO;

// The list has 21 cases for 20 labels, because Campbell_b is looked up by its key and again by its
// short name.
TEST(soil_property_labels, EachPropertyHasTheProgramsCaptionAndUnits) {
  struct Case {
    const char *key, *caption, *units;
  };
  const std::vector<Case> cases{
      {"thickness", "Thickness", "m"},
      {"bypass_coef", "Layer bypass coef.", ""},
      {"perm_wilt_point", "Volumetric permanent wilting point", ""},
      {"field_capacity", "Volumetric field capacity", ""},
      {"bulk_density", "Bulk Density", ""},
      {"sand", "% sand", "%"},
      {"clay", "% clay", "%"},
      {"silt", "% silt", "%"},
      {"sat_hydraul_cond", "Saturated hydraulic conductivity", "m/day"},
      {"air_entry_pot", "Air entry potential", "J/kg"},
      {"Campbell_b", "B parameter (override)", ""},
      {"b", "B parameter (override)", ""},  // the short name
      {"pH", "", "pH"},
      {"cation_exchange_capacity", "Cation exchange capacity", "meq/100g"},
      {"organic_matter", "", "%"},
      {"organic_matter_low", "", "%"},
      {"organic_matter_high", "", "%"},
      {"steepness", "Steepness", ""},
      {"slope_length", "Slope Length", "m"},
      {"override_curve_number", "", "(-)"},
      {"fallow_curve_number", "", "(-)"},
  };
  for (const Case &c : cases) {
    const Soil_property_label *label = find_soil_property_label(c.key);
    // Stops the test here on a missing label, as the next lines dereference the pointer.
    ASSERT_NE(label, nullptr) << c.key;
    EXPECT_EQ(label->caption, c.caption) << c.key;
    EXPECT_EQ(label->units, c.units) << c.key;
  }
  EXPECT_EQ(soil_property_labels().size(), 20u);
  // A set drops duplicates, so 20 distinct keys out of 20 rows proves that no key occurs twice.
  std::set<std::string> keys;
  for (const Soil_property_label &label : soil_property_labels()) keys.emplace(label.key);
  EXPECT_EQ(keys.size(), 20u);
  // Keys are matched exactly; a property without a label has none.
  EXPECT_EQ(find_soil_property_label("Sand"), nullptr);
  EXPECT_EQ(find_soil_property_label("saturation"), nullptr);
}

TEST(set_all_layers, SetsIndexZeroAndAllTwentyLayersAndAnswersTwenty) {
  Layer_array values{};
  // Starts the last layer from a different value than the others, so the fill must overwrite it
  // too.
  values[20] = 5;
  EXPECT_EQ(set_all_layers(values, 1.5f), 20);
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 1.5f) << i;
  // Zero must replace the 1.5 left by the first call; it is an ordinary value, not a request to do
  // nothing.
  EXPECT_EQ(set_all_layers(values, 0), 20);
  for (const float value : values) EXPECT_EQ(value, 0.0f);
}

}  // namespace
