/*
 * Classifies a value against warning and error bounds and writes the outcome as plain text or as
 * cells of an HTML table row. The three functions share no state: a caller finds the violation
 * first, then appends the value with its bounds and a message worded for the bounds that are set.
 * Unset bounds are skipped in the check but still printed in the HTML cells.
 */
#include "orvex/validate/range_report.h"

#include "orvex/string/string_conversion.h"

namespace ORVEX {

const char *TL_Validating = "Validating";
const char *TL_Valid = "Valid";
const char *TL_is_not_a_reasonable_value = "is not a reasonable value";
const char *TL_must_be_greater_than = "must be greater than";
const char *TL_must_be_less_than = "must be less than";
const char *TL_must_range_from = "must range from";
const char *TL_should_be_greater_than = "should be greater than";
const char *TL_should_be_less_than = "should be less than";
const char *TL_should_range_from = "should range from";

Range_violation find_range_violation(double value, double min_warning, double max_warning, double min_error,
                                     double max_error) {
  Range_violation violation = Range_violation::none;
  // With bounds 10, 20, 0 and 30, a value of 31 is first marked above_warning and then
  // above_error, so moving the error checks ahead of the warnings would hide errors. A value equal
  // to a bound is no violation.
  if (is_minimum_set(min_warning) && value < min_warning) violation = Range_violation::below_warning;
  if (is_maximum_set(max_warning) && value > max_warning) violation = Range_violation::above_warning;
  if (is_minimum_set(min_error) && value < min_error) violation = Range_violation::below_error;
  if (is_maximum_set(max_error) && value > max_error) violation = Range_violation::above_error;
  return violation;
}

void append_range_message(std::string &buffer, bool html, bool is_error, double low, double high, double value,
                          const char *units_label, const std::string &note, int decimals) {
  // Only plain text repeats the value and carries the note; in HTML the value already has a cell
  // of its own.
  if (!html) {
    if (!note.empty()) buffer.append(" (").append(note).append(")");
    buffer.append("\n = ").append(ORVEX_float64_to_str(value, decimals)).append(" ");
    if (units_label) buffer.append(units_label);
    buffer.append(" ").append(TL_is_not_a_reasonable_value).append(", \n");
  }
  // Two set bounds give a range, one gives a one-sided text. With neither set the second branch
  // would print the unset low, so call this only after a violation, which implies a set bound.
  if (is_minimum_set(low) && is_maximum_set(high))
    buffer.append(is_error ? TL_must_range_from : TL_should_range_from)
        .append(" ")
        .append(ORVEX_float64_to_str(low, decimals))
        .append(" - ")
        .append(ORVEX_float64_to_str(high, decimals));
  else if (!is_maximum_set(high))
    buffer.append(is_error ? TL_must_be_greater_than : TL_should_be_greater_than)
        .append(" ")
        .append(ORVEX_float64_to_str(low, decimals));
  else
    buffer.append(is_error ? TL_must_be_less_than : TL_should_be_less_than)
        .append(" ")
        .append(ORVEX_float64_to_str(high, decimals));
  buffer.append("\n");
}

void append_value_and_ranges(std::string &buffer, bool html, const char *colour, double value, const char *units_label,
                             double min_warning, double max_warning, double min_error, double max_error, int decimals) {
  if (html)
    buffer.append("<TD BGCOLOR=\"").append(colour).append("\">");
  else
    buffer.append(" = ");
  buffer.append(ORVEX_float64_to_str(value, decimals));
  // Opened even without a units label, so the bounds that follow stay in their columns.
  if (html) buffer.append("<TD>");
  if (units_label) buffer.append(" ").append(units_label);
  // Plain text ends after the units; the bounds appear there only within a range message.
  if (!html) return;
  buffer.append("<TD BGCOLOR=YELLOW>").append(ORVEX_float64_to_str(min_warning, decimals));
  buffer.append("<TD BGCOLOR=YELLOW>").append(ORVEX_float64_to_str(max_warning, decimals));
  buffer.append("<TD BGCOLOR=RED>").append(ORVEX_float64_to_str(min_error, decimals));
  buffer.append("<TD  BGCOLOR=RED>").append(ORVEX_float64_to_str(max_error, decimals));
  // Left open for the caller, which appends the valid text or the range message.
  buffer.append("<TD>");
}

}  // namespace ORVEX
