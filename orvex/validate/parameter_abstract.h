#pragma once
// The description of a parameter: its key in a parameter file, caption, hint,
// units, ranges and text format. The records are static data of the program.

#include <cstdint>
#include <string>

namespace ORVEX {

struct Parameter_properties_literal {
  const char *name;           // key in the parameter file section
  const char *name_short;     // short name
  const char *caption;        // may be null
  const char *hint;           // may be null
  const char *ontology;       // may be null
  uint32_t units;             // units code of the stored value
  const char *units_caption;  // may be null; shown after the value
};

struct Parameter_range {
  float min_warning;
  float max_warning;
  float min_error;
  float max_error;
};

struct Parameter_format {
  uint16_t width = 0;     // longest text of the value in its entry
  uint16_t start = 0;     // 1-based start position of a table column; 0 = not given
  uint8_t precision = 0;  // decimals of a float value
  uint8_t radix = 10;     // radix of an integer value (0 counts as 10)

  constexpr Parameter_format() = default;
  // The format of a value outside tables (no start position).
  constexpr Parameter_format(uint16_t width_, uint8_t precision_, uint8_t radix_)
      : width(width_), precision(precision_), radix(radix_) {}
  constexpr Parameter_format(uint16_t width_, uint16_t start_, uint8_t precision_, uint8_t radix_)
      : width(width_), start(start_), precision(precision_), radix(radix_) {}
};

// The formats that parameters share: one for int16, one for float32 values.
inline constexpr Parameter_format int16_parameter_format{10, 0, 10};
inline constexpr Parameter_format float32_parameter_format{10, 7, 10};

class Parameter_abstract {
protected:
  int32_t validation_status = 1;
  const Parameter_properties_literal *properties;  // not owned
  const Parameter_format *format;                  // not owned

public:
  Parameter_abstract(const Parameter_properties_literal &properties, const Parameter_format &format);
  virtual ~Parameter_abstract();

  // Validates the value against the ranges and appends one report line
  // (plain text, or an HTML table row); answers the validation status.
  virtual int32_t describe(std::string &buffer, bool html) = 0;
  // name=value, and " " with the units caption when there is one.
  virtual const char *append_assignment_to(std::string &buffer) const;
  // name=value units hint, then a line end.
  virtual const char *append_line_to(std::string &buffer) const;
  virtual const char *append_value_to(std::string &buffer) const = 0;
  virtual bool set_value_str(const char *text) = 0;
  virtual bool set_value_str(const std::string &text);
  virtual bool is_key(const std::string &key) const;
  virtual const char *get_key() const;

  int32_t get_validation_status() const { return validation_status; }
  const Parameter_properties_literal &ref_properties() const { return *properties; }
  const Parameter_format &ref_format() const { return *format; }
};

}  // namespace ORVEX
