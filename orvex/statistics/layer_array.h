#pragma once
// One value per soil layer: entries 0 to 20, layers numbered 1 to 20. The
// operations keep all property arrays of a soil in step when a layer is
// deleted or inserted.

#include <cstdint>
#include <span>

namespace ORVEX {

constexpr uint8_t layer_array_size = 21;
using Layer_values = std::span<float, layer_array_size>;

// Every entry becomes the value.
void layer_array_fill(Layer_values values, float value);
// Entries from the layer to 19 take the value of the next one; entry 20
// keeps its value. A layer of 20 or more changes nothing. Returns true.
bool layer_array_delete(Layer_values values, uint8_t layer);
// Entries from 20 down to layer + 1 take the value of the one before (the
// layer's value is duplicated, the old entry 20 dropped). Layer 20 changes
// nothing and answers false; layers above 20 change nothing.
bool layer_array_insert(Layer_values values, uint8_t layer);

}  // namespace ORVEX
