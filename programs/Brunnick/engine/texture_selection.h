#pragma once
// The soil texture of one layer picked on the texture triangle, and the
// hydraulic properties that texture implies. The triangle is read as a
// square of percentages: clay grows from the left edge to the right one,
// sand from the bottom edge to the top one, and silt is what remains to 100.

#include <optional>

namespace Brunnick {

struct Texture_pick {
  float sand = 0;
  float clay = 0;
};

// The texture of a click at pixel (x, y) of a picture width by height:
// clay the whole percent of x, sand 100 less the whole percent of y. None
// for a click on the outer pixel rows and columns (clay below 1 or above
// 100, the percent of y below 1 or above 99) and for one outside the
// triangle, where sand and clay add up to more than 100.
std::optional<Texture_pick> texture_at(int x, int y, int width, int height);

// The top left corner of the 29 pixel marker whose centre shows a point.
struct Marker_place {
  int left = 0;
  int top = 0;
};
inline constexpr int marker_half = 14;
// Centred on a click (picture at picture_left, picture_top in its form).
Marker_place marker_at_click(int x, int y, int picture_left, int picture_top);
// Centred on a texture: the whole percents of clay and of 100 less sand.
Marker_place marker_at_texture(float sand, float clay, int width, int height, int picture_left, int picture_top);

// The values of the texture selection form: the caller's layer values (not
// owned, they must outlive the selection) and its own saturation and
// available water.
class Texture_selection {
public:
  Texture_selection(float &field_capacity, float &wilting_point, float &air_entry_pot, float &Campbell_b,
                    float &bulk_density, float &sat_hydraul_cond, float &silt, float &clay, float &sand);

  // Silt completes the texture, every hydraulic value is estimated anew
  // from it, and the available water is field capacity less wilting point.
  void update_hydraulics();
  // A click on the picture: false (nothing changed) when it picks no
  // texture, else the texture is taken and the estimates follow.
  bool select_at(int x, int y, int width, int height);

  float &field_capacity;
  float &wilting_point;
  float &air_entry_pot;
  float &Campbell_b;
  float &bulk_density;
  float &sat_hydraul_cond;
  float &silt;
  float &clay;
  float &sand;
  float available_water = 0;  // m3/m3
  float saturation = 0;       // m3/m3, shown but not handed back
};

}  // namespace Brunnick
