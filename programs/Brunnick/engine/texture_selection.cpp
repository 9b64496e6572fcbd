/*
 * Turns a pixel on the triangle picture into whole percents of sand and clay, turns a click or a
 * texture into a marker position, and keeps one layer's hydraulic values in step with its texture.
 * A click goes through texture_at, and only an accepted pick is written through the caller's
 * references before update_hydraulics derives the rest. The marker functions are plain arithmetic
 * and share no state with the selection.
 */
#include "programs/Brunnick/engine/texture_selection.h"

#include <algorithm>
#include <cmath>

#include "Verdano/source/soil_texture_hydraulics.h"

namespace Brunnick {

namespace {
// The whole percent of a pixel position (integer arithmetic, so that 90 of
// 300 is 30 and not 29.999...).
int whole_percent(int position, int size) { return size > 0 ? position * 100 / size : -1; }
}  // namespace

std::optional<Texture_pick> texture_at(int x, int y, int width, int height) {
  if (x < 0 || y < 0) return std::nullopt;
  const int clay = whole_percent(x, width);
  const int down = whole_percent(y, height);
  // A picture without size gives -1 from whole_percent and is refused here too. At a width of 300,
  // x = 2 is 0 percent and refused, while x = 3 is 1 percent and accepted.
  if (clay < 1 || clay > 100 || down < 1 || down > 99) return std::nullopt;
  const int sand = 100 - down;
  if (sand + clay > 100) return std::nullopt;  // outside the triangle: silt would be negative
  return Texture_pick{float(sand), float(clay)};
}

Marker_place marker_at_click(int x, int y, int picture_left, int picture_top) {
  return {x + picture_left - marker_half, y + picture_top - marker_half};
}

Marker_place marker_at_texture(float sand, float clay, int width, int height, int picture_left, int picture_top) {
  // Held to the picture's range first: a damaged file's value stays a number of pixels.
  const auto whole = [](float value) {
    // The clamp must come before the conversion, because a float beyond the range of int has no
    // defined result. Clay 1e30 becomes 200, and NaN or infinity becomes 0.
    return std::isfinite(value) ? int(std::trunc(std::clamp(value, -100.0f, 200.0f))) : 0;
  };
  return {int(std::floor(whole(clay) * width * 0.01)) + picture_left - marker_half,
          int(std::floor(whole(100.0f - sand) * height * 0.01)) + picture_top - marker_half};
}

Texture_selection::Texture_selection(float &field_capacity_, float &wilting_point_, float &air_entry_pot_,
                                     float &Campbell_b_, float &bulk_density_, float &sat_hydraul_cond_, float &silt_,
                                     float &clay_, float &sand_)
    : field_capacity(field_capacity_),
      wilting_point(wilting_point_),
      air_entry_pot(air_entry_pot_),
      Campbell_b(Campbell_b_),
      bulk_density(bulk_density_),
      sat_hydraul_cond(sat_hydraul_cond_),
      silt(silt_),
      clay(clay_),
      sand(sand_) {}

void Texture_selection::update_hydraulics() {
  silt = 100.0f - (clay + sand);
  Soil_texture_hydraulics estimator(sand, clay, silt, saturation, false, wilting_point, false, field_capacity, false,
                                    sat_hydraul_cond, false, bulk_density, false, Campbell_b, false, air_entry_pot,
                                    false);
  estimator.recompute();
  // This has to follow recompute(), which renews both terms through the references handed to the
  // estimator.
  available_water = field_capacity - wilting_point;
}

bool Texture_selection::select_at(int x, int y, int width, int height) {
  const std::optional<Texture_pick> pick = texture_at(x, y, width, height);
  if (!pick) return false;
  sand = pick->sand;
  clay = pick->clay;
  update_hydraulics();
  return true;
}

}  // namespace Brunnick
