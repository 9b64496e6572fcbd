#pragma once
// Representative sand, clay and silt of the USDA soil texture classes, found
// by class code or by the class abbreviation in a survey's texture text
// ("GR-SIL" is gravelly silt loam).

#include <cstdint>
#include <span>
#include <string_view>

// One row of the texture class table.
struct Soil_texture_row {
  uint32_t code;
  std::string_view abbreviation;
  std::string_view name;
  float sand;  // percent
  float clay;  // percent
};

// The 24 texture classes in search order (shared by every reader of survey textures).
std::span<const Soil_texture_row> soil_texture_rows();

class Soil_texture_class {
public:
  // Nothing found yet: code 0, sand, clay and silt 1.
  Soil_texture_class() = default;
  // The class of a code; a code not in the table leaves sand, clay and silt at 1.
  explicit Soil_texture_class(uint32_t code);
  // The first abbreviation pattern found in the text (case-sensitive; a class
  // after a modifier's hyphen first, longer abbreviations before shorter
  // ones); the code found, 0 when none.
  uint32_t parse_abbreviation(std::string_view text);
  // Takes the row of the code when it is in the table; whether it is.
  bool look_up_code();

  float sand = 1.0f;
  float clay = 1.0f;
  float silt = 1.0f;
  uint32_t code = 0;

  static constexpr uint32_t unweathered_bedrock = 100;
  static constexpr uint32_t weathered_bedrock = 105;
};
