/*
 * Checks the profile's rules on a bound record without a form. Edits go in through the public
 * methods, then the record's values and marks and the grid's text and colours are read back. Some
 * tests write straight to the record, which sets no marks and derives nothing, and then call
 * after_read or make an edit to bring the rules into play. One test compares results with Python's
 * logarithm and needs an interpreter at /usr/bin/python3.
 */
#include "programs/Brunnick/engine/soil_profile.h"
#include "platform/os/testdata/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace Brunnick {
namespace {

namespace fc = platform::forms;

// A profile of four layers, every layer unmarked, on a bound record.
class Soil_profile : public ::testing::Test {
protected:
  // The callback is set before the record is bound, but neither bind nor after_read calls it, so
  // the count starts from the first edit. after_read also colours rows 5 to 20 as lying beyond the
  // profile.
  void SetUp() override {
    soil.number_layers = 4;
    for (int layer = 1; layer <= 20; ++layer) soil.thickness[layer] = 0.1f;
    profile.on_layers_changed = [this] { ++layers_changed; };
    profile.bind(&soil);
    profile.after_read();
  }
  float value(int column, int row) const { return std::stof(profile.cell(column, row).text); }
  Color color(int column, int row) const { return profile.cell(column, row).color; }

  // The profile only points to this record, so both live in the fixture, and tests can change the
  // record behind the profile's back.
  Smart_soil_parameters soil;
  Brunnick::Soil_profile profile;
  int layers_changed = 0;
};

TEST_F(Soil_profile, TheTwoFractionsEnteredLastDeriveTheThird) {
  // Layer 2 starts empty of texture.
  soil.sand[2] = soil.clay[2] = soil.silt[2] = 0;
  // One fraction alone derives nothing. Clay then makes two, and silt becomes 100 - (40 + 20) =
  // 40, lime because it is derived and not entered.
  ASSERT_TRUE(profile.apply_cell(2, 2, "40"));
  ASSERT_TRUE(profile.apply_cell(3, 2, "20"));
  EXPECT_FLOAT_EQ(soil.silt[2], 40.0f);
  EXPECT_EQ(profile.cell(4, 2).text, "40.000");
  EXPECT_EQ(color(2, 2), fc::clYellow);
  EXPECT_EQ(color(3, 2), fc::clYellow);
  EXPECT_EQ(color(4, 2), fc::clLime);
  // Silt is now the latest entry and clay the one before, so sand loses its mark and becomes 100 -
  // (20 + 30) = 50.
  ASSERT_TRUE(profile.apply_cell(4, 2, "30"));
  EXPECT_FLOAT_EQ(soil.sand[2], 50.0f);
  EXPECT_EQ(soil.user_value[2] & user_set::texture, user_set::clay | user_set::silt);
  EXPECT_EQ(color(2, 2), fc::clLime);
  EXPECT_EQ(color(3, 2), fc::clYellow);
  EXPECT_EQ(color(4, 2), fc::clYellow);
  // The texture is complete: the hydraulic values are estimated from it.
  EXPECT_GT(soil.field_capacity[2], soil.perm_wilt_point[2]);
  // Compared through status_color because the estimator, not this test, decides which status the
  // value gets.
  EXPECT_EQ(color(7, 2), status_color(soil.texture_hydraulics(2)->field_capacity_status));
}

TEST_F(Soil_profile, AnEntryBelowTheLastLayerRaisesTheLayerCount) {
  ASSERT_TRUE(profile.apply_cell(1, 7, "0.25"));
  EXPECT_EQ(soil.number_layers, 7);
  EXPECT_EQ(layers_changed, 1);
  EXPECT_FLOAT_EQ(soil.thickness[7], 0.25f);
  EXPECT_FLOAT_EQ(soil.thickness[5], 0.1f);  // rows between keep their values
  // Row 7 was recoloured by its own edit, while row 5 has joined the profile but still has the
  // colour from SetUp.
  EXPECT_EQ(color(1, 7), fc::clWhite);
  EXPECT_EQ(color(1, 5), fc::clBtnShadow);  // recoloured at the next refresh
  profile.refresh_grid();
  EXPECT_EQ(color(1, 5), fc::clWhite);
  EXPECT_EQ(color(1, 8), fc::clBtnShadow);
  ASSERT_TRUE(profile.apply_cell(1, 3, "0.5"));
  EXPECT_EQ(soil.number_layers, 7);  // never lowered
  EXPECT_EQ(layers_changed, 1);
}

// The texts fail for different reasons: blanks hold no number, "1,5" and "2x" have characters left
// over, "nan" and "inf" are not finite, and "1e99" fits a double but not a float. Whole arrays are
// compared, so a stray write to another layer would show as well.
TEST_F(Soil_profile, TextThatIsNoNumberChangesNothing) {
  const Layer_array sand = soil.sand;
  const auto marks = soil.user_value;
  for (const char *text : {"", "abc", "1,5", "2x", "nan", "inf", "1e99", " "}) {
    EXPECT_FALSE(profile.apply_cell(2, 1, text)) << text;
    EXPECT_FALSE(profile.apply_cell(7, 1, text)) << text;
  }
  // Column 10 lies within the grid but has no layer value behind it, column 0 is the layer number,
  // and row 21 is past the last layer.
  EXPECT_FALSE(profile.apply_cell(10, 1, "3"));  // the spacer column
  EXPECT_FALSE(profile.apply_cell(0, 1, "3"));
  EXPECT_FALSE(profile.apply_cell(2, 21, "3"));
  EXPECT_EQ(soil.sand, sand);
  EXPECT_EQ(soil.user_value, marks);
  EXPECT_EQ(soil.number_layers, 4);
  float value = 0;
  EXPECT_TRUE(read_cell_number(" 12.5 ", value));
  EXPECT_FLOAT_EQ(value, 12.5f);
}

TEST_F(Soil_profile, SandOrClayClearTheHydraulicMarksAndSiltKeepsThem) {
  struct Case {
    int column;
    bool kept;
  } cases[] = {{2, false}, {3, false}, {4, true}};
  for (const Case &c : cases) {
    // Run again for each case, this reseeds the entry order and clears the entered flags. It does
    // not clear the marks on the record, so the two hydraulic entries below set theirs afresh
    // before the fraction is entered.
    SetUp();
    ASSERT_TRUE(profile.apply_cell(7, 1, "0.3"));  // field capacity entered
    ASSERT_TRUE(profile.apply_cell(6, 1, "0.1"));
    ASSERT_TRUE(profile.apply_cell(c.column, 1, "30"));
    const int16_t hydraulic = user_set::field_capacity | user_set::wilting_point;
    EXPECT_EQ((soil.user_value[1] & hydraulic) == hydraulic, c.kept) << c.column;
  }
}

TEST_F(Soil_profile, TheLegendResetsACellToItsEstimate) {
  ASSERT_TRUE(profile.apply_cell(7, 1, "0.45"));
  EXPECT_EQ(color(7, 1), fc::clYellow);
  EXPECT_FLOAT_EQ(soil.field_capacity[1], 0.45f);
  profile.reset_cell_to_estimate(7, 1);
  EXPECT_EQ(soil.user_value[1] & user_set::field_capacity, 0);
  EXPECT_NE(soil.field_capacity[1], 0.45f);
  const int32_t status = soil.texture_hydraulics(1)->field_capacity_status;
  // Either estimated status will do, since which one applies is the estimator's choice.
  EXPECT_TRUE(status == 1 || status == 2) << status;
  EXPECT_EQ(color(7, 1), status_color(status));
  // Other columns change nothing.
  ASSERT_TRUE(profile.apply_cell(8, 1, "1.4"));
  // Column 5 has no status, so its reset clears no mark, and the bulk density entered in column 8
  // must stay the user's.
  profile.reset_cell_to_estimate(5, 1);
  EXPECT_NE(soil.user_value[1] & user_set::bulk_density, 0);
}

// float() makes a whole result such as -33 print as a decimal, and repr gives enough digits to
// read back the same double. The line break kept at the end does no harm, as std::stod stops
// before it.
std::string python_value(const std::string &expression) {
  const std::string output =
      test_support::run_program({"/usr/bin/python3", "-c", "import math; print(repr(float(" + expression + ")))"})
          .output;
  // The first line, as the interpreter printed it.
  return output.substr(0, output.find('\n') == std::string::npos ? output.size() : output.find('\n') + 1);
}

// The cases cover each branch: clay 20 follows the logarithm, clay 1 reaches 10.356 and is capped
// at 10, clay 2.1 gives a small positive 0.09, and silt 85 gives -33 whatever the clay.
TEST_F(Soil_profile, FieldCapacityPotentialFollowsClayAgainstPythonsLogarithm) {
  struct Case {
    float clay, silt;
    const char *python;
  } cases[] = {
      {20, 20, "min(-13.833 * math.log(20) + 10.356, 10)"},
      {1, 20, "min(-13.833 * math.log(1) + 10.356, 10)"},
      {2.1f, 20, "min(-13.833 * math.log(2.1) + 10.356, 10)"},
      {10, 85, "-33"},
  };
  for (const Case &c : cases) {
    const std::string expected = python_value(c.python);
    ASSERT_FALSE(expected.empty()) << "/usr/bin/python3 is needed (package python3)";
    // The function returns a float while Python works in doubles, so the results are compared
    // within a tolerance.
    EXPECT_NEAR(field_capacity_potential(c.clay, c.silt), std::stod(expected), 1e-4) << c.python;
  }
  EXPECT_NEAR(field_capacity_potential(20, 20), -31.08, 0.005);
  EXPECT_FLOAT_EQ(field_capacity_potential(1, 20), 10.0f);
  EXPECT_NEAR(field_capacity_potential(2.1f, 20), 0.09, 0.005);
  // In the grid: derived and lime, unless the user entered it.
  ASSERT_TRUE(profile.apply_cell(3, 2, "20"));
  // Clay 20 and sand 60 leave silt at 20, which completes the texture and lets the potential be
  // derived.
  ASSERT_TRUE(profile.apply_cell(2, 2, "60"));
  EXPECT_NEAR(soil.water_pot_at_FC[2], -31.08, 0.005);
  EXPECT_EQ(color(9, 2), fc::clLime);
  ASSERT_TRUE(profile.apply_cell(9, 2, "-20"));
  // Silt and sand are now the latest two, so clay drops to 100 - (60 + 25) = 15. Without the
  // user's mark the potential would be worked out again from that clay.
  ASSERT_TRUE(profile.apply_cell(4, 2, "25"));  // silt keeps the marks
  EXPECT_FLOAT_EQ(soil.water_pot_at_FC[2], -20.0f);
  EXPECT_NE(soil.user_value[2] & user_set::water_pot_at_FC, 0);
  EXPECT_EQ(color(9, 2), fc::clYellow);
}

TEST_F(Soil_profile, InsertingAtTwentyAndDeletingTheOnlyLayerAreRefused) {
  soil.sand[2] = 77;
  // The marker value 77 shows that layer 2 moved down to layer 3, and the new layer 2 starts
  // without marks.
  ASSERT_TRUE(profile.insert_layer_row(2));
  EXPECT_EQ(soil.number_layers, 5);
  EXPECT_FLOAT_EQ(soil.sand[3], 77.0f);
  EXPECT_EQ(soil.user_value[2], 0);
  EXPECT_EQ(profile.cell(0, 3).text, "3");
  // The count is set directly to reach the limit without sixteen insertions.
  soil.number_layers = 20;
  EXPECT_FALSE(profile.insert_layer_row(20));
  EXPECT_EQ(soil.number_layers, 20);
  ASSERT_TRUE(profile.delete_layer_row(1));
  EXPECT_EQ(soil.number_layers, 19);
  soil.number_layers = 1;
  EXPECT_FALSE(profile.delete_layer_row(1));
  EXPECT_EQ(soil.number_layers, 1);
  // Two insertions and two deletions make four calls, because the callback also runs when the
  // record refuses.
  EXPECT_GE(layers_changed, 4);
}

TEST_F(Soil_profile, MarksReadFromTheFileSurviveTheRefreshAndTheFillerIsNeverStored) {
  // Two texture marks on layer 1, three on layer 2, one on layer 3, plus a
  // bit no property knows.
  soil.user_value[1] = user_set::sand | user_set::silt;
  soil.user_value[2] = user_set::texture | user_set::bulk_density;
  // The unknown bit 0x4000 must come through the read and the refresh unchanged, which the
  // comparison of whole words below checks.
  soil.user_value[3] = user_set::clay | 0x4000;
  soil.sand[2] = 40;
  soil.clay[2] = 20;
  soil.silt[2] = 40;
  const auto read = soil.user_value;
  profile.after_read();
  profile.refresh_grid();
  for (int layer = 1; layer <= 3; ++layer) {
    EXPECT_EQ(soil.user_value[layer], read[layer]) << layer;
    EXPECT_EQ(soil.user_value[layer] & Brunnick::Soil_profile::filler, 0) << layer;
  }
  // Two marks fill the slots in the fixed order sand, silt, and the third slot gets the filler.
  EXPECT_EQ(profile.texture_order(1)[0], user_set::sand);
  EXPECT_EQ(profile.texture_order(1)[1], user_set::silt);
  EXPECT_EQ(profile.texture_order(1)[2], Brunnick::Soil_profile::filler);
  // An entry after the read: the two latest fractions are the user's.
  ASSERT_TRUE(profile.apply_cell(3, 3, "25"));
  // Layer 3 had only clay marked, so entering clay again leaves a single texture mark and the
  // filler in the second slot.
  EXPECT_EQ(soil.user_value[3] & user_set::texture, user_set::clay);
  EXPECT_EQ(soil.user_value[3] & Brunnick::Soil_profile::filler, 0);
  for (int layer = 4; layer <= 20; ++layer) EXPECT_EQ(soil.user_value[layer], 0) << layer;
}

// A soil another program wrote: complete textures, hydraulic values that no
// mark flags as entered. Showing it (after the read, on a repaint, after
// an entry in another layer) keeps every value as the file holds it; an
// entry in the layer derives the layer afresh.
TEST_F(Soil_profile, ShowingTheProfileDerivesNothing) {
  // Writing to the record directly leaves these values without marks, so any derivation would be
  // free to replace them.
  for (int layer = 1; layer <= 4; ++layer) {
    soil.sand[layer] = 40;
    soil.clay[layer] = 20;
    soil.silt[layer] = 40;
    soil.saturation[layer] = 0.45f;
    soil.b[layer] = 6.6f;
    soil.air_entry_pot[layer] = -2.5f;
    soil.water_pot_at_FC[layer] = -20.0f;
    soil.field_capacity[layer] = 0.3f;
    soil.perm_wilt_point[layer] = 0.12f;
  }
  soil.rebuild_texture_hydraulics();
  const struct {
    Layer_array saturation, b, air_entry_pot, water_pot_at_FC, field_capacity, perm_wilt_point;
    decltype(soil.user_value) user_value;
  } read{soil.saturation,      soil.b,         soil.air_entry_pot, soil.water_pot_at_FC, soil.field_capacity,
         soil.perm_wilt_point, soil.user_value};
  profile.after_read();
  profile.refresh_grid();
  ASSERT_TRUE(profile.apply_cell(16, 1, "6.5"));  // pH of layer 1
  // Starts at layer 2 because the pH entry runs the derivation for layer 1, whose texture is
  // complete.
  for (int layer = 2; layer <= 4; ++layer) {
    EXPECT_EQ(soil.saturation[layer], read.saturation[layer]) << layer;
    EXPECT_EQ(soil.b[layer], read.b[layer]) << layer;
    EXPECT_EQ(soil.air_entry_pot[layer], read.air_entry_pot[layer]) << layer;
    EXPECT_EQ(soil.water_pot_at_FC[layer], read.water_pot_at_FC[layer]) << layer;
    EXPECT_EQ(soil.field_capacity[layer], read.field_capacity[layer]) << layer;
    EXPECT_EQ(soil.perm_wilt_point[layer], read.perm_wilt_point[layer]) << layer;
    EXPECT_EQ(soil.user_value[layer], read.user_value[layer]) << layer;
    EXPECT_EQ(profile.cell(14, layer).text, "0.450") << layer;
  }
  // Clay and silt of layer 2 entered: its sand and hydraulics derived.
  ASSERT_TRUE(profile.apply_cell(3, 2, "25"));
  // After clay 25 the fractions add up to 105, so nothing is estimated yet. Silt 35 then gives
  // sand 100 - (25 + 35) = 40, the sum is 100 and the estimator runs, while layer 3 stays as read.
  ASSERT_TRUE(profile.apply_cell(4, 2, "35"));
  EXPECT_NE(soil.b[2], read.b[2]);
  EXPECT_EQ(soil.b[3], read.b[3]);
}

TEST_F(Soil_profile, TheTextureDialogsValuesComeBackMarkedAndTheHydraulicsRederived) {
  // The entered 1.6 is marked and travels through the dialog's values, so it is written back to
  // the record before the new texture replaces it with an estimate.
  ASSERT_TRUE(profile.apply_cell(8, 2, "1.6"));  // bulk density entered
  Brunnick::Soil_profile::Texture_values values = profile.texture_values(2);
  values.sand = 20;
  values.clay = 30;
  values.silt = 50;
  profile.take_texture_selection(2, values);
  profile.texture_selection_closed(2);
  // No fraction of this layer was entered in the grid, so the three marks set by the selection are
  // not cut to two. The fractions add up to 100, so completing them changes nothing.
  EXPECT_EQ(soil.user_value[2] & user_set::texture, user_set::texture);
  EXPECT_EQ(soil.user_value[2] & user_set::bulk_density, 0);
  EXPECT_EQ(soil.texture_hydraulics(2)->texture_status, estimate_status::fixed);
  EXPECT_EQ(profile.cell(2, 2).text, "20.000");
  EXPECT_NE(soil.bulk_density[2], 1.6f);
}

}  // namespace
}  // namespace Brunnick
