#pragma once
// The fixed tables that name units codes: whole units, measures, metric
// prefixes, customary units and further labels. Texts are single-byte
// Windows-1252 (0xB0 degree, 0xB2 and 0xB3 superscripts, 0xB5 micro ...).

#include <array>
#include <cstdint>

#include "orvex/units/units_clad.h"

struct Units_standard_definition {
  ORVEX::Units_code code;
  const char *description;
  const char *abbreviation;
};

struct Units_measure_definition {
  const char *quantity;
  const char *units_name;  // the base unit of the measure (exponent 0)
  const char *abbreviation;
};

struct Units_metric_prefix {
  const char *description;
  const char *abbreviation;
};

struct Units_customary_definition {
  uint16_t code;  // the whole 16-bit component
  const char *description;
  const char *abbreviation;
};

struct Units_other_definition {
  ORVEX::Units_code code;
  const char *label;
};

// Whole units; row 0 (unitless) is only used by Units_clad::has_definition,
// searches of descriptions and labels begin at row 1.
extern const std::array<Units_standard_definition, 54> U_standard_definition_table;
// Indexed by the measure index (bits 8-14 of a component).
extern const std::array<Units_measure_definition, 128> U_generalized_measure_def_table;
// Indexed by the magnitude of the metric exponent.
extern const std::array<Units_metric_prefix, 25> U_metric_system_label_table_pos;
extern const std::array<Units_metric_prefix, 25> U_metric_system_label_table_neg;
// A code may occur more than once; its description is the first such row.
extern const std::array<Units_customary_definition, 59> U_customary_units_def_table;
// Labels read as whole codes, never used to describe a code.
extern const std::array<Units_other_definition, 20> U_other_units_def_table;
