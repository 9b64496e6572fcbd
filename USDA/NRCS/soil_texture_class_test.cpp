/*
 * Checks which texture class a text or code leads to and the percentages that follow from it, then
 * how survey labels become numbers. The texture cases are chosen so that a different pattern order
 * would change the result.
 */
#include "USDA/NRCS/soil_texture_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "USDA/NRCS/survey_enumerations.h"

namespace {

struct Texture_case {
  std::string text;
  uint32_t code;
  float sand, clay, silt;
};

TEST(Soil_texture_class, AbbreviationsAreFoundInPatternOrder) {
  const std::vector<Texture_case> cases{
      {"GR-SIL", 86, 20, 16, 64},  // the class after the modifier's hyphen
      {"SICL", 85, 10, 35, 55},    // longer before shorter
      {"GR-COSL", 26, 70, 7, 23},  // "-COSL" before "-COS"
      {"CB-SIC", 84, 8, 45, 47},   // "-SIC" before "-SI" and before "C"
      {"MUCK", 10, 25, 50, 25},    // contains "C"
      {"UWB", 100, 97, 3, 0},      // bedrock
      {"", 0, 1, 1, 1},            // nothing found
      {"sil", 0, 1, 1, 1},         // the search is case-sensitive
      {"GR-L", 60, 42, 20, 38},
  };
  for (const Texture_case &c : cases) {
    // A new object for each case, so no result can come from the one before.
    Soil_texture_class texture;
    EXPECT_EQ(texture.parse_abbreviation(c.text), c.code) << c.text;
    EXPECT_FLOAT_EQ(texture.sand, c.sand) << c.text;
    EXPECT_FLOAT_EQ(texture.clay, c.clay) << c.text;
    EXPECT_FLOAT_EQ(texture.silt, c.silt) << c.text;
  }
}

TEST(Soil_texture_class, CodesOutsideTheTableLeaveTheStartValues) {
  EXPECT_EQ(soil_texture_rows().size(), 24u);
  const Soil_texture_class known(63);
  EXPECT_FLOAT_EQ(known.sand, 81);
  // Silt is not in the table but derived: 100 - 81 - 10 = 9 for loamy sand.
  EXPECT_FLOAT_EQ(known.silt, 9);
  // Code 11 has no row, so the three values keep their initial 1 and no silt is computed.
  const Soil_texture_class unknown(11);
  EXPECT_FLOAT_EQ(unknown.sand, 1);
  EXPECT_FLOAT_EQ(unknown.clay, 1);
  EXPECT_FLOAT_EQ(unknown.silt, 1);
}

TEST(Survey_enumerations, LabelsMatchExactlyThenIgnoringCaseElseZero) {
  using namespace USDA_NRCS;
  EXPECT_EQ(survey_label_value(Capability_class_clad(), " "), 0);
  EXPECT_EQ(survey_label_value(Capability_class_clad(), ""), 0);
  EXPECT_EQ(survey_label_value(Capability_class_clad(), "3"), 3);
  EXPECT_EQ(survey_label_value(Capability_subclass_clad(), "e"), 1);
  // Matches only when case is ignored, whereas the labels above match as written. An unknown label
  // such as "Z" below gives 0, the same as a blank one.
  EXPECT_EQ(survey_label_value(Component_kind_clad(), "taxadjunct"), 4);
  EXPECT_EQ(survey_label_value(Hydrologic_group_clad(), "C/D"), 6);
  EXPECT_EQ(survey_label_value(Hydrologic_group_clad(), "Z"), 0);
}

}  // namespace
