#pragma once
// One 16-bit component of a units code.
//   bit 15      customary (non-metric) unit, named by the customary table
//   bits 8-14   measure index (row of the measure table)
//   bit 7       denominator ("per")
//   bits 0-6    standard unit: metric exponent (bit 6 the sign, bits 0-5
//               the magnitude); customary unit: submeasure index (bit 6 with
//               bit 15 marks an imperial unit)

#include <cstdint>
#include <optional>
#include <string>

struct Smart_units_component {
  uint16_t subcode = 0;

  constexpr Smart_units_component() = default;
  constexpr Smart_units_component(uint16_t subcode) : subcode(subcode) {}

  constexpr uint8_t get_measure_index() const { return static_cast<uint8_t>((subcode >> 8) & 0x7F); }
  constexpr void set_measure_index(uint8_t index) {
    subcode = static_cast<uint16_t>((subcode & 0x80FF) | ((index & 0x7F) << 8));
  }
  constexpr uint8_t get_submeasure_index() const { return static_cast<uint8_t>(subcode & 0x7F); }
  constexpr bool is_denominator() const { return (subcode & 0x0080) != 0; }
  constexpr bool is_standard() const { return (subcode & 0x8000) == 0; }
  constexpr bool is_imperial() const { return (subcode & 0x8040) == 0x8040; }
  constexpr int8_t get_metric_exponent() const {
    const int magnitude = subcode & 0x3F;
    return static_cast<int8_t>((subcode & 0x40) ? -magnitude : magnitude);
  }
  // Keeps bits 8-15; clears the exponent or submeasure and the denominator flag.
  constexpr void reduce_to_measure() { subcode = static_cast<uint16_t>(subcode & 0xFF00); }

  // The component's part of a description, appended to the two texts.
  // Common part: " per " and "/" for a denominator, then the row of the
  // standard table for whole units (0x0001-0x1EFF, 0x4000-0x40FF); true when
  // such a row names the component.
  bool compose_common_description(std::string &description, std::string &abbreviation) const;
  // Metric unit: prefix and measure; always true.
  bool compose_standard_description(std::string &description, std::string &abbreviation) const;
  // Customary unit: true when the customary table names it.
  bool compose_nonstandard_description(std::string &description, std::string &abbreviation) const;
  // Standard or customary by bit 15.
  bool compose_description(std::string &description, std::string &abbreviation) const;

  // The factor that turns a value in this metric component into the metric
  // component to; none when there is no rule between their measures.
  std::optional<float> standard_conversion_to_factor(Smart_units_component to) const;
  // Seconds in one unit of a time measure (0x16 second ... 0x1A year) with
  // a metric exponent; other measures give ten to the exponent alone.
  static float time_to_seconds_factor(uint8_t measure, int8_t exponent);
};
