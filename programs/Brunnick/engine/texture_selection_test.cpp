/*
 * Checks the texture selection without any form: a click that picks a texture, clicks that are
 * refused, and the marker's place. The selection writes through references into a local Layer, so
 * the tests read most results from the Layer and only saturation and available water from the
 * selection.
 */
#include "programs/Brunnick/engine/texture_selection.h"

#include <gtest/gtest.h>

namespace Brunnick {
namespace {

struct Layer {
  float field_capacity = 0, wilting_point = 0, air_entry_pot = 0, Campbell_b = 0, bulk_density = 0,
        sat_hydraul_cond = 0, silt = 0, clay = 0, sand = 0;
};

// The returned selection refers to the fields of l, so l has to outlive it; each test declares its
// Layer first.
Texture_selection selection_of(Layer &l) {
  return Texture_selection(l.field_capacity, l.wilting_point, l.air_entry_pot, l.Campbell_b, l.bulk_density,
                           l.sat_hydraul_cond, l.silt, l.clay, l.sand);
}

TEST(Texture_selection, AClickPicksClayAcrossAndSandUpAndEstimatesTheHydraulics) {
  Layer layer;
  Texture_selection selection = selection_of(layer);
  ASSERT_TRUE(selection.select_at(90, 120, 300, 300));  // 30 % across, 40 % down
  EXPECT_EQ(layer.clay, 30.0f);
  EXPECT_EQ(layer.sand, 60.0f);
  EXPECT_EQ(layer.silt, 10.0f);
  for (float value : {layer.field_capacity, layer.wilting_point, selection.saturation, layer.bulk_density,
                      layer.sat_hydraul_cond, selection.available_water})
    EXPECT_GT(value, 0.0f);
  EXPECT_LT(layer.wilting_point, layer.field_capacity);
  EXPECT_FLOAT_EQ(selection.available_water, layer.field_capacity - layer.wilting_point);
}

TEST(Texture_selection, ClicksOnTheEdgeOrOutsideTheTriangleChangeNothing) {
  struct Case {
    int x, y;
    const char *what;
  } ignored[] = {
      {150, 0, "top pixel row"},
      {0, 150, "left pixel column"},
      {150, 300, "100 % down"},
      {240, 60, "clay 80 and sand 80: negative silt"},
  };
  Layer layer;
  // Starting values other than 0 make an unwanted write by a refused click visible.
  layer.sand = 33;
  layer.clay = 22;
  Texture_selection selection = selection_of(layer);
  for (const Case &c : ignored) {
    EXPECT_FALSE(selection.select_at(c.x, c.y, 300, 300)) << c.what;
    EXPECT_EQ(layer.sand, 33.0f) << c.what;
    EXPECT_EQ(layer.clay, 22.0f) << c.what;
  }
  // 299 * 100 / 300 is 99 in integers, which leaves sand at 1.
  ASSERT_TRUE(selection.select_at(150, 299, 300, 300));  // the last row: 99 % down
  EXPECT_EQ(layer.sand, 1.0f);
  EXPECT_TRUE(texture_at(150, 150, 300, 300).has_value());  // sand 50, clay 50: silt 0 is inside
}

TEST(Texture_selection, TheMarkerIsCentredOnTheClickAndOnTheTypedTexture) {
  const Marker_place click = marker_at_click(90, 120, 10, 20);
  EXPECT_EQ(click.left, 90 + 10 - 14);
  EXPECT_EQ(click.top, 120 + 20 - 14);
  // Sand 20 and clay 30: 30 % of the width, 80 % of the height.
  const Marker_place typed = marker_at_texture(20, 30, 300, 300, 0, 0);
  EXPECT_EQ(typed.left + marker_half, 90);
  EXPECT_EQ(typed.top + marker_half, 240);
  // A damaged file's texture keeps the marker a number of pixels.
  const Marker_place far = marker_at_texture(-1e30f, 1e30f, 300, 300, 0, 0);
  EXPECT_EQ(far.left + marker_half, 600);
  EXPECT_EQ(far.top + marker_half, 600);
}

}  // namespace
}  // namespace Brunnick
