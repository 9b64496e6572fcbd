/*
 * Fills a layer array with one value, or shifts its tail by one place within the same storage.
 */
#include "orvex/statistics/layer_array.h"

#include <algorithm>

namespace ORVEX {

void layer_array_fill(Layer_values values, float value) { std::fill(values.begin(), values.end(), value); }

bool layer_array_delete(Layer_values values, uint8_t layer) {
  for (uint8_t i = layer; i < layer_array_size - 1; ++i) values[i] = values[i + 1];
  return true;
}

bool layer_array_insert(Layer_values values, uint8_t layer) {
  if (layer == layer_array_size - 1) return false;
  // Runs downwards; upwards would spread the layer's value over every later entry.
  for (int i = layer_array_size - 1; i > layer; --i) values[i] = values[i - 1];
  return true;
}

}  // namespace ORVEX
