#pragma once
// What validated numbers and numeric parameters share in their report lines:
// the translatable texts, the unset-bound markers and the range message.

#include <cfloat>
#include <string>

namespace ORVEX {

// Translatable report texts; a translation may point them elsewhere.
extern const char *TL_Validating;
extern const char *TL_Valid;
extern const char *TL_is_not_a_reasonable_value;
extern const char *TL_must_be_greater_than;
extern const char *TL_must_be_less_than;
extern const char *TL_must_range_from;
extern const char *TL_should_be_greater_than;
extern const char *TL_should_be_less_than;
extern const char *TL_should_range_from;

// An unset minimum holds the smallest normalised float32, an unset maximum
// the largest float32. Any other value is a bound, 0 included.
constexpr double unset_minimum_marker = FLT_MIN;
constexpr double unset_maximum_marker = FLT_MAX;
inline bool is_minimum_set(double bound) { return bound != unset_minimum_marker; }
inline bool is_maximum_set(double bound) { return bound != unset_maximum_marker; }

// The bound a value lies beyond. The bounds are tested in the order below and
// a later hit replaces an earlier one, so an error beats a warning; a value on
// a bound is inside, and a value that is not a number violates nothing.
enum class Range_violation { none, below_warning, above_warning, below_error, above_error };
Range_violation find_range_violation(double value, double min_warning, double max_warning, double min_error,
                                     double max_error);
inline bool is_error(Range_violation violation) {
  return violation == Range_violation::below_error || violation == Range_violation::above_error;
}

// Appends the explanation of a range violation. In plain text it first names
// the note (when not empty) and restates the value with its units.
void append_range_message(std::string &buffer, bool html, bool is_error, double low, double high, double value,
                          const char *units_label, const std::string &note, int decimals);

// Appends the value part of a report line: in plain text " = ", the value and
// the units label; in HTML the value cell in the status colour, the units
// cell, the four bound cells and the opening of the last cell.
void append_value_and_ranges(std::string &buffer, bool html, const char *colour, double value, const char *units_label,
                             double min_warning, double max_warning, double min_error, double max_error, int decimals);

}  // namespace ORVEX
