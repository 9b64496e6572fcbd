/*
 * Checks the survey enumerations and the texture triangle by way of labels: a code is set in an
 * enumeration and its label compared with the expected text, or a label is set and the value read.
 * The triangle is tested with single points, with fractions it must refuse, and with runs that
 * cover five of its rows from clay 0 to the edge.
 */
#include "USDA/NRCS/statsgo_enumerations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// append_label_to adds to the string it is given, so the text starts empty.
std::string label(const Labeled_enum_clad &value) {
  std::string text;
  value.append_label_to(text);
  return text;
}

TEST(Texture_code_labeled, TheTermsAreTheCodesOfTheTextureClasses) {
  USDA_texture::Texture_code_labeled code;
  for (const Soil_texture_row &row : soil_texture_rows()) {
    code.set(static_cast<int32_t>(row.code));
    EXPECT_EQ(label(code), row.abbreviation) << row.code;
  }
  code.set_label("VCOS");
  EXPECT_EQ(code.get(), 102);
  code.set_label("UNK");
  EXPECT_EQ(code.get(), 0);
}

TEST(texture_is_soil, BedrockIsNoSoil) {
  Soil_texture_class texture;
  EXPECT_TRUE(USDA_texture::texture_is_soil(texture));
  for (const char *text : {"UWB", "WB", "GR-SIL", "MUCK"}) {
    texture.parse_abbreviation(text);
    // The expected answer comes from the text itself: "UWB" and "WB" both contain "WB", the other
    // two do not.
    EXPECT_EQ(USDA_texture::texture_is_soil(texture), std::string(text).find("WB") == std::string::npos) << text;
  }
  texture.parse_abbreviation("MUCK");  // holds C: clay
  EXPECT_EQ(texture.code, 10u);
  texture.parse_abbreviation("SICL");
  EXPECT_EQ(texture.code, 85u);
}

TEST(texture_from_fractions, GivesTheClassOfTheTriangleCell) {
  // The UNK cases lie outside the triangle: with sand 50, clay may reach 50, so 51 is refused.
  // Clay 1e30f does not fit an int, so it has to be refused before any conversion to a cell
  // number.
  struct Case {
    float sand, clay, silt;
    const char *label;
  } cases[] = {{40, 20, 40, "L"},  {10, 5, 85, "SI"},  {60, 38, 2, "SC"},     {90, 3, 7, "S"},      {85, 10, 0, "LS"},
               {20, 60, 20, "C"},  {5, 45, 50, "SIC"}, {30, 32, 38, "CL"},    {15, 32, 53, "SICL"}, {65, 25, 10, "SCL"},
               {101, 0, 0, "UNK"}, {50, 51, 0, "UNK"}, {50, 1e30f, 0, "UNK"}, {-1, 0, 0, "UNK"}};
  for (const Case &c : cases) {
    const Soil_texture_class texture = USDA_texture::texture_from_fractions(c.sand, c.clay, c.silt);
    EXPECT_EQ(label(USDA_texture::Texture_code_labeled(static_cast<int32_t>(texture.code))), c.label)
        << c.sand << " " << c.clay;
  }
  // Silt 0 asks for the remainder: 100 - 85 - 10 = 5.
  EXPECT_FLOAT_EQ(USDA_texture::texture_from_fractions(85, 10, 0).silt, 5.0f);
}

TEST(texture_from_fractions, TheDrawnRowsKeepTheirBoundaries) {
  // The last run of a row ends at clay 100 - sand, for example 15 for sand 85.
  struct Run {
    int sand, first_clay, last_clay;
    const char *label;
  } runs[] = {{85, 0, 5, "S"},     {85, 6, 15, "LS"},    {60, 0, 19, "SL"},   {60, 20, 34, "SCL"}, {60, 35, 40, "SC"},
              {40, 0, 12, "SIL"},  {40, 13, 27, "L"},    {40, 28, 40, "CL"},  {40, 41, 60, "C"},   {10, 0, 11, "SI"},
              {10, 12, 27, "SIL"}, {10, 28, 40, "SICL"}, {10, 41, 50, "SIC"}, {10, 51, 90, "C"},   {0, 0, 14, "SI"},
              {0, 15, 27, "SIL"},  {0, 28, 40, "SICL"},  {0, 41, 60, "SIC"},  {0, 61, 100, "C"}};
  for (const Run &run : runs)
    for (int clay = run.first_clay; clay <= run.last_clay; ++clay) {
      const Soil_texture_class texture =
          USDA_texture::texture_from_fractions(static_cast<float>(run.sand), static_cast<float>(clay), 0);
      EXPECT_EQ(label(USDA_texture::Texture_code_labeled(static_cast<int32_t>(texture.code))), run.label)
          << run.sand << " " << clay;
    }
}

TEST(Shrinksw_code_labeled, LabelsReadBack) {
  STATSGO::Shrinksw_code_labeled shrink;
  shrink.set_label("VERY HIGH");
  EXPECT_EQ(shrink.get(), 4);
  STATSGO::Prime_farmland_class_labeled prime;
  prime.set_label("9");
  EXPECT_EQ(prime.get(), 9);
}

}  // namespace
