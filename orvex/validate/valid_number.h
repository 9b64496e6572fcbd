#pragma once
// Validated numbers: a numeric member of a parameter class bound to its key,
// descriptions, units, default and a warning and an error range. Validation
// classifies the value, keeps the result and writes a report line.

#include "orvex/units/units_clad.h"

#include <cstdint>
#include <string>

namespace ORVEX {

enum Validation_status : int32_t {
  unavailable_status,
  missing_status,
  error_low_status,
  error_status,
  error_high_status,
  pot_error_low_status,
  pot_error_status,
  pot_error_high_status,
  warning_low_status,
  warning_status,
  warning_high_status,
  ready_status,
  good_status,
  disabled_status,
  STATUS_COUNT
};

// Report colours by validation status.
extern const char *const HTML_validation_colors[STATUS_COUNT];

class Valid_type {
protected:
  std::string key;
  const char *description1;  // a caption; may be null, not owned
  const char *description2;  // a hint; may be null, not owned
  Validation_status status = ready_status;

public:
  Valid_type(const char *key, const char *description1, const char *description2);
  virtual ~Valid_type();

  virtual Validation_status validate(std::string &buffer, bool html) = 0;
  // Replaces the buffer's text with key=value description1 description2
  // and a line end.
  virtual std::string &log_cstr(std::string &buffer) const;
  virtual std::string get_value_c_str() const = 0;

  void set_key(const char *new_key);
  const std::string &get_key() const { return key; }
  const char *get_description1() const { return description1; }
  const char *get_description2() const { return description2; }
  Validation_status get_status() const { return status; }
};

class Valid_number : public Valid_type {
protected:
  uint8_t uint8_decimals;
  double default_value;
  double min_warning;
  double max_warning;
  double min_error;
  double max_error;
  Units_clad units_code;        // units in which the value is stored
  Units_clad shown_units_code;  // units in which the value is shown
  const char *units_label;      // may be null, not owned
  // Alternative units (a list ending at 0) the user may choose; when set, the
  // units are parameter-file entries of their own. Not owned.
  const uint32_t *alt_units_codes = nullptr;

public:
  // Minima at FLT_MIN and maxima at FLT_MAX are unset.
  Valid_number(uint32_t units_code, const char *key, uint8_t decimals, double default_value, double min_warning,
               double max_warning, double min_error, double max_error, const char *units_label,
               const char *description1, const char *description2);
  ~Valid_number() override;

  // The base's line, then key_units=units label and a line end.
  std::string &log_cstr(std::string &buffer) const override;
  virtual const char *get_units_label() const { return units_label; }

  // Checks the value against the set bounds (a later hit replaces an
  // earlier one, so an error beats a warning), appends one report line and
  // answers the status it keeps.
  Validation_status validate_value(std::string &buffer, bool html, double value);
  // Appends the explanation of a range violation; the descriptions are not
  // written, a key that is not empty is (plain text only).
  void compose_range_message(std::string &buffer, bool html, bool is_error, double low, double high, double value,
                             const char *units_label, const char *description1, const char *description2,
                             const std::string &key_text) const;

  uint8_t get_decimals() const { return uint8_decimals; }
  double get_default_value() const { return default_value; }
  double get_min_warning() const { return min_warning; }
  double get_max_warning() const { return max_warning; }
  Units_clad &ref_units_code() { return units_code; }
  Units_clad &ref_shown_units_code() { return shown_units_code; }
  const uint32_t *get_alt_units_codes() const { return alt_units_codes; }
  void set_alt_units_codes(const uint32_t *codes) { alt_units_codes = codes; }
};

class Valid_float32 : public Valid_number {
  float *variable;  // owned by the caller

public:
  Valid_float32(float &variable, uint32_t units_code, const char *key, uint8_t decimals, float default_value,
                float min_warning, float max_warning, float min_error, float max_error, const char *units_label,
                const char *description1, const char *description2);

  Validation_status validate(std::string &buffer, bool html) override;
  std::string get_value_c_str() const override;
  virtual float get_value() const { return *variable; }
  float &ref_variable() { return *variable; }
};

class Valid_int16 : public Valid_number {
  int16_t *variable;  // owned by the caller

public:
  // Unitless, written without decimals.
  Valid_int16(int16_t &variable, const char *key, int16_t default_value, int16_t min_warning, int16_t max_warning,
              int16_t min_error, int16_t max_error, const char *units_label, const char *description1,
              const char *description2);

  Validation_status validate(std::string &buffer, bool html) override;
  std::string get_value_c_str() const override;
  int16_t &ref_variable() { return *variable; }
};

}  // namespace ORVEX
