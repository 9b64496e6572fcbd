#pragma once
// The labelled enumerations of the state soil survey's (STATSGO) component
// and layer tables, the texture terms of its texture columns, and the USDA
// texture class of sand, clay and silt fractions. The component kind,
// capability classes and hydrologic group are the survey's shared tables.

#include <cstdint>

#include "USDA/NRCS/soil_texture_class.h"
#include "USDA/NRCS/survey_enumerations.h"

namespace USDA_NRCS {

using Hydrologic_group_labeled = Hydrologic_group_clad;
using Component_kind_labeled = Component_kind_clad;
using Capability_class_labeled = Capability_class_clad;
using Capability_subclass_labeled = Capability_subclass_clad;

}  // namespace USDA_NRCS

namespace STATSGO {

// "0" (not prime farmland) to "9".
class Prime_farmland_class_labeled : public Labeled_enum_clad {
public:
  explicit Prime_farmland_class_labeled(int32_t initial = 0);
};

// " " (unknown), "HIGH", "LOW", "MODERATE", "VERY HIGH".
class Shrinksw_code_labeled : public Labeled_enum_clad {
public:
  explicit Shrinksw_code_labeled(int32_t initial = 0);
};

}  // namespace STATSGO

namespace USDA_texture {

// The 106 texture terms of the survey's texture columns, 0 "UNK"; the value
// of a term is the code of Soil_texture_class (10 "C" ... 105 "WB").
class Texture_code_labeled : public Labeled_enum_clad {
public:
  static constexpr int32_t term_count = 106;
  explicit Texture_code_labeled(int32_t initial = 0);
};

// False for weathered and unweathered bedrock ("WB", "UWB"), true for every
// other code, 0 included.
bool texture_is_soil(const Soil_texture_class &texture);

// The fractions (silt 0 becomes 100 - sand - clay) and the USDA texture class
// of the whole-percent cell of the texture triangle (row 100 - sand, column
// clay); code 0 for sand outside 0..100 or clay above 100 - sand.
Soil_texture_class texture_from_fractions(float sand, float clay, float silt);

}  // namespace USDA_texture
