#pragma once
// A numeric parameter: an int16 or float32 member of its owner together with
// its description, units, ranges and format.

#include "orvex/units/units_clad.h"
#include "orvex/validate/number_keyed.h"
#include "orvex/validate/parameter_abstract.h"

#include <cstdint>
#include <string>

namespace ORVEX {

// Report colours by validation status of a parameter.
extern const char *const HTML_parameter_status_colors[28];

class Parameter_number : public Parameter_abstract, public Number_keyed {
public:
  // Validation results of validate_value; values below 16 count as valid.
  enum : int32_t {
    inside_ranges_status = 0,
    below_warning_status = 20,
    above_warning_status = 21,
    below_error_status = 26,
    above_error_status = 27
  };

protected:
  double default_value;          // the variable's value at construction
  const Parameter_range *range;  // not owned
  Units_clad units;

public:
  // The variable and the records must outlive the parameter.
  Parameter_number(int16_t &variable, const Parameter_properties_literal &properties, const Parameter_range &range,
                   const Parameter_format &format);
  Parameter_number(float &variable, const Parameter_properties_literal &properties, const Parameter_range &range,
                   const Parameter_format &format);
  ~Parameter_number() override;

  int32_t describe(std::string &buffer, bool html) override;
  // The base's line, then name_units=units caption and a line end.
  const char *append_line_to(std::string &buffer) const override;
  const char *append_value_to(std::string &buffer) const override;
  bool set_value_str(const char *text) override;
  using Parameter_abstract::set_value_str;
  bool set_str(const char *text) override;
  bool is_key(const std::string &key) const override;
  using Number_keyed::is_key;

  // Checks the value against the set bounds (a later hit replaces an earlier
  // one, so an error beats a warning), appends one report line and answers
  // the status it stores in validation_status.
  int32_t validate_value(std::string &buffer, bool html);
  // Appends the explanation of a range violation; caption and hint are not
  // written.
  void compose_range_message(std::string &buffer, bool html, bool is_error, double low, double high, double value,
                             const char *units_caption, const char *caption, const char *hint,
                             const std::string &note) const;

  double get_default_value() const { return default_value; }
  const Parameter_range &ref_range() const { return *range; }
  const Units_clad &ref_units() const { return units; }
  Units_clad &ref_units() { return units; }

private:
  Parameter_number(double default_value, const Parameter_properties_literal &properties, const Parameter_range &range,
                   const Parameter_format &format);
};

}  // namespace ORVEX
