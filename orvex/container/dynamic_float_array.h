#pragma once
// The station importers' build of the growable arrays: float values with a
// running total that appends, increments, decrements, scaling and removals
// keep (plain writes do not), and bytes with a fill value for every slot
// that holds no value.

#include <cstdint>

#include "orvex/container/dynamic_array.h"

namespace ORVEX {

class Dynamic_float_array : public Dynamic_array<float> {
public:
  // initial_count values equal to initial_value are held from the start;
  // slots that hold no value read 0.
  explicit Dynamic_float_array(uint32_t initial_count = 0, int32_t growth_increment = 10, float initial_value = 0.0f)
      : Dynamic_array<float>(initial_count, growth_increment, 0.0f) {
    for (uint32_t i = 0; i < initial_count; ++i) set_fast(i, initial_value);
  }

  float get_total() const { return total; }

  bool clear() override {
    total = 0;
    return Dynamic_array<float>::clear();
  }
  uint32_t copy(const Dynamic_array<float> &source, uint32_t count) override {
    total = 0;
    return Dynamic_array<float>::copy(source, count);
  }
  float append(float value) override {
    Dynamic_array<float>::append(value);
    total += value;
    return value;
  }
  // Appends every value of the other array in index order; its count.
  uint32_t append(const Dynamic_array<float> &other) {
    for (uint32_t i = 0; i < other.get_count(); ++i) append(other.get(i));
    return other.get_count();
  }
  // The removed value leaves the total, the last one too.
  float remove(uint32_t index) override {
    const bool held = !is_empty() && index <= get_last_index();
    const float removed = Dynamic_array<float>::remove(index);
    if (held) total -= removed;
    return removed;
  }
  // The total becomes the sum of the values written.
  double increment_by(const Dynamic_array<float> &other) override { return combine(other, 1.0f); }
  double decrement_by(const Dynamic_array<float> &other) override { return combine(other, -1.0f); }
  double increment_by(uint32_t index, float x) override {
    add_to(index, x);
    return total += x;
  }
  double decrement_by(uint32_t index, float x) override {
    subtract_from(index, x);
    return total -= x;
  }
  double multiply_by(double x) override { return total = static_cast<float>(Dynamic_array<float>::multiply_by(x)); }
  // Division by 0 sets every value held to 10000000.
  double divide_by(double x) override { return total = static_cast<float>(Dynamic_array<float>::divide_by(x)); }

private:
  double combine(const Dynamic_array<float> &other, float sign) {
    float written = 0;
    for (uint32_t i = 0; i < other.get_count(); ++i) written += set(i, get(i) + sign * other.get(i));
    return total = written;
  }

  float total = 0;
};

class Dynamic_uint8_array : public Dynamic_array<uint8_t> {
public:
  // Every slot that holds no value reads the fill value.
  explicit Dynamic_uint8_array(uint32_t initial_count = 0, int32_t growth_increment = 10, uint8_t fill_value = 0)
      : Dynamic_array<uint8_t>(initial_count, growth_increment, fill_value) {}
};

}  // namespace ORVEX
