#pragma once
// Conversion of values between units codes, and of amounts of time between
// time-step codes. Arithmetic is on 32-bit floats (products in double); the
// 64-bit forms convert through a 32-bit float. A conversion that has no rule
// answers false and leaves the output as it was.

#include <cstdint>

#include "orvex/units/smart_units_component.h"
#include "orvex/units/units_clad.h"

namespace ORVEX {

// The builds of the units convertor: the library's, and those the three
// builds of the conversion tool carry, which lack a few direct rules (those
// pairs take the general path) and, in 2016 and 2014, leave customary cubic
// volumes and pressures unnormalized.
enum class Units_build : uint8_t { library, tool_2019, tool_2016, tool_2014 };

class Units_convertor {
public:
  explicit Units_convertor(Units_build build = Units_build::library) : build(build) {}
  virtual ~Units_convertor() = default;

  // Whether a build converts a pair by a direct rule of the library's table.
  static bool build_has_direct_rule(Units_build build, Units_code to, Units_code from);
  Units_build build;

  virtual bool convert(float from_value, Units_code from, float &to_value, Units_code to) const;
  virtual bool convert(double from_value, Units_code from, double &to_value, Units_code to) const;
  virtual bool convert(float from_value, Units_code from, double &to_value, Units_code to) const;
  virtual bool convert(double from_value, Units_code from, float &to_value, Units_code to) const;
  // Converts the units, then the amount from from_step steps to to_step steps.
  virtual bool convert_with_time_step(Units_code from_step, float from_value, Units_code from, Units_code to_step,
                                      float &to_value, Units_code to) const;
  // An amount counted in from_step steps counted in to_step steps (to_step 0:
  // seconds); false when a step has no fixed length.
  virtual bool convert_time(float from_value, Units_code from_step, float &to_value, Units_code to_step) const;

  virtual bool convert(float from_value, const Units_clad &from, float &to_value, const Units_clad &to) const;
  virtual bool convert(double from_value, const Units_clad &from, double &to_value, const Units_clad &to) const;
  virtual bool convert(float from_value, const Units_clad &from, double &to_value, const Units_clad &to) const;
  virtual bool convert(double from_value, const Units_clad &from, float &to_value, const Units_clad &to) const;
  virtual bool convert_with_time_step(const Units_clad &from_step, float from_value, const Units_clad &from,
                                      const Units_clad &to_step, float &to_value, const Units_clad &to) const;
  virtual bool convert_time(float from_value, const Units_clad &from_step, float &to_value,
                            const Units_clad &to_step) const;

  // Between two components; the from value is an absolute amount (a
  // temperature with its zero point).
  bool convert_subunit(float from_value, Smart_units_component from, float &to_value, Smart_units_component to) const;
  // Rewrites a customary value and its component as the metric equivalent;
  // false (both unchanged) for a customary unit without a rule.
  bool normalize_customary_units_to_metric(float &value, Smart_units_component &component) const;
  // Seconds in one time step, 0 for a step without a fixed length.
  uint32_t get_seconds_in(Units_code time_step) const;

  // Yards in one customary length by its submeasure index, 0 for none.
  double yards_per_customary_length(uint8_t submeasure) const;
  // Metric to customary: temperatures to Fahrenheit and lengths only.
  bool convert_metric_to_customary(float from_value, Smart_units_component from, float &to_value,
                                   Smart_units_component to) const;
  // Scales the value to the component's base unit and reduces the component
  // to its measure.
  bool normalize_metric_to_base(float &value, Smart_units_component &component) const;
  bool convert_meters_to_customary_length(float meters, float &to_value, Smart_units_component to) const;

private:
  // A temperature inside a compound code (degree days, per degree, degrees
  // per hour) is a temperature difference: no zero-point offset applies.
  bool convert_component(float from_value, Smart_units_component from, float &to_value, Smart_units_component to,
                         bool temperature_difference) const;
  bool normalize_customary(float &value, Smart_units_component &component, bool temperature_difference) const;
  bool metric_to_customary(float from_value, Smart_units_component from, float &to_value, Smart_units_component to,
                           bool temperature_difference) const;
};

// The program's units convertor, created on first use.
Units_convertor &units_convertor();
// Chooses the build of the program's units convertor (a program that is one
// build of the conversion tool does so at its start).
void select_units_build(Units_build build);

}  // namespace ORVEX
