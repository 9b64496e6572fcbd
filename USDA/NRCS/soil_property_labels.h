#pragma once
// The captions and units texts the gridded soil generator gives the soil
// parameters' properties, program-wide, and the clearing of a per-layer array.

#include <cstdint>
#include <span>
#include <string_view>

#include "Verdano/source/scenario_records.h"

namespace USDA_NRCS::STATSGO2_SSURGO {

struct Soil_property_label {
  std::string_view key;         // of the soil parameter file
  std::string_view short_name;  // the key when it has none of its own
  std::string_view caption;     // empty: none
  std::string_view units;       // empty: none
};

// The labelled properties, in the order the soil parameters list them.
std::span<const Soil_property_label> soil_property_labels();

// The label of a key or short name; none for a property without one.
const Soil_property_label *find_soil_property_label(std::string_view key);

// Sets every entry of the array (index 0 and layers 1 to 20) to the value;
// the number of layers, 20.
std::uint8_t set_all_layers(Layer_array &values, float value);

}  // namespace USDA_NRCS::STATSGO2_SSURGO
