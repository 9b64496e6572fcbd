/*
 * Turns a 16-bit units component into text and works out factors between metric components. A
 * description starts with the part common to both kinds of unit and goes on with prefix and
 * measure or with the customary table. Conversion mostly compares metric exponents, with separate
 * rules for areas, volumes and times. The texts are appended to what the caller passes in, even
 * when the unit turns out to be unknown.
 */
#include "orvex/units/smart_units_component.h"

#include <cmath>
#include <cstdlib>

#include "orvex/string/string_conversion.h"
#include "orvex/units/units_tables.h"

namespace {

// For the square and cubic measures the prefix is raised with the metre, so their exponents count
// twice or three times. Land area takes its exponent once, from a base of 100 square metres:
// 0x2A02 is 10^2 * 100 = 10000 square metres.
constexpr uint8_t measure_square_meter = 0x28;
constexpr uint8_t measure_land_area = 0x2A;
constexpr uint8_t measure_cubic_meter = 0x30;

bool is_whole_unit_value(uint16_t value) {
  return (value >= 0x0001 && value <= 0x1EFF) || (value >= 0x4000 && value <= 0x40FF);
}

// Must agree with the switch in time_to_seconds_factor: a measure added here without a case there
// would count as one second.
bool is_time_measure(uint8_t measure) { return measure >= 0x16 && measure <= 0x1A; }

// Measures whose low byte numbers whole units (counts, calendar units,
// angles) rather than a metric exponent: ten to the difference of two such
// bytes is no factor between them.
bool is_counted_measure(uint8_t measure) {
  return measure == 0x00 || (measure >= 0x10 && measure <= 0x15) || measure == 0x40;
}

}  // namespace

bool Smart_units_component::compose_common_description(std::string &description, std::string &abbreviation) const {
  // Written before the lookup and kept when it fails, so callers append the rest and must not add
  // it again.
  if (is_denominator()) {
    description += " per ";
    abbreviation += "/";
  }
  if (!is_whole_unit_value(subcode)) return false;
  for (std::size_t row = 1; row < U_standard_definition_table.size(); ++row) {
    const auto &definition = U_standard_definition_table[row];
    // The denominator flag takes part in the comparison: 0x1980 does not match day, 0x1900, and is
    // composed from its measure as " per day (day)".
    if (definition.code == subcode) {
      description += definition.description;
      abbreviation += definition.abbreviation;
      return true;
    }
  }
  return false;
}

bool Smart_units_component::compose_standard_description(std::string &description, std::string &abbreviation) const {
  if (compose_common_description(description, abbreviation)) return true;
  const int8_t exponent = get_metric_exponent();
  const int magnitude = std::abs(exponent);
  // Keeps the index within the prefix tables. Larger exponents are spelled out in the description
  // only: 0x2020 gives "10^32meter (linear)" but the abbreviation "m".
  if (magnitude >= 1 && magnitude <= 24) {
    const auto &prefix =
        exponent >= 0 ? U_metric_system_label_table_pos[magnitude] : U_metric_system_label_table_neg[magnitude];
    description += prefix.description;
    abbreviation += prefix.abbreviation;
  } else if (magnitude > 24) {
    description += "10^";
    ORVEX_append_int16_to_string(exponent, description, 10);
  }
  const auto &measure = U_generalized_measure_def_table[get_measure_index()];
  description += measure.units_name;
  description += " (";
  description += measure.quantity;
  description += ")";
  abbreviation += measure.abbreviation;
  return true;
}

bool Smart_units_component::compose_nonstandard_description(std::string &description, std::string &abbreviation) const {
  if (compose_common_description(description, abbreviation)) return true;
  for (const auto &definition : U_customary_units_def_table) {
    // The first matching row wins where several names share a code, as with rod and pole at
    // 0xA007.
    if (definition.code == subcode) {
      description += definition.description;
      abbreviation += definition.abbreviation;
      return true;
    }
  }
  return false;
}

bool Smart_units_component::compose_description(std::string &description, std::string &abbreviation) const {
  return is_standard() ? compose_standard_description(description, abbreviation)
                       : compose_nonstandard_description(description, abbreviation);
}

// Both components must be metric, since the low bits are read as an exponent without a check of
// bit 15.
std::optional<float> Smart_units_component::standard_conversion_to_factor(Smart_units_component to) const {
  const uint8_t from_measure = get_measure_index();
  const uint8_t to_measure = to.get_measure_index();
  const int from_exponent = get_metric_exponent();
  const int to_exponent = to.get_metric_exponent();
  int exponent = 0;
  if (from_measure == to_measure) {
    if (is_counted_measure(from_measure) && get_submeasure_index() != to.get_submeasure_index()) return std::nullopt;
    exponent = from_exponent - to_exponent;
    // A prefix applies to the length: from 0x2803 to 0x2800 the exponent 3 becomes 6, a factor of
    // 1000000.
    if (from_measure == measure_square_meter)
      exponent *= 2;
    else if (from_measure == measure_cubic_meter)
      exponent *= 3;
  } else if (subcode == 0x2800 && to.subcode == 0x2A02) {
    // The general area rule below gives the same power: 2 * 0 - 2 - 2 = -4.
    return 0.0001f;
  } else if (is_time_measure(from_measure) && is_time_measure(to_measure)) {
    float factor = time_to_seconds_factor(from_measure, static_cast<int8_t>(from_exponent)) /
                   time_to_seconds_factor(to_measure, static_cast<int8_t>(to_exponent));
    // A rate converts inversely: an hour is 60 minutes, so one per hour is 1/60 per minute.
    if (is_denominator()) factor = 1.0f / factor;
    return factor;
  } else if (from_measure == measure_square_meter && to_measure == measure_land_area) {
    // Square kilometres to hectares: 2 * 3 - 2 - 2 = 2, a factor of 100. The reverse rule below
    // negates each term.
    exponent = 2 * from_exponent - to_exponent - 2;
  } else if (from_measure == measure_land_area && to_measure == measure_square_meter) {
    exponent = from_exponent - 2 * to_exponent + 2;
  } else {
    return std::nullopt;  // different measures without a rule
  }
  if (exponent == 0) return 1.0f;
  double factor = std::pow(10.0, exponent);
  if (is_denominator()) factor = 1.0 / factor;
  return static_cast<float>(factor);
}

float Smart_units_component::time_to_seconds_factor(uint8_t measure, int8_t exponent) {
  float seconds = 1.0f;
  switch (measure) {
    case 0x17:
      seconds = 60.0f;
      break;
    case 0x18:
      seconds = 3600.0f;
      break;
    case 0x19:
      seconds = 86400.0f;
      break;
    case 0x1A:
      seconds = 31536000.0f;
      break;
    // Takes in the second, 0x16, which needs no multiplier: 0x1643 gives 10^-3 * 1 = 0.001. The
    // year above has 365 days.
    default:
      break;
  }
  return std::pow(10.0f, static_cast<float>(exponent)) * seconds;
}
