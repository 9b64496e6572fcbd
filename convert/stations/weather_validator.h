#pragma once
// Screening of one daily weather value against the warning and error limits
// of its variable's standard definition, before it is stored. One class with
// two build profiles: the sugar-industry importer's (newer) and the station
// importers' (older).

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "orvex/quality/quality.h"
#include "orvex/units/units_convertor.h"
#include "zeb/library/variable_format.h"

class Geocoordinate;
namespace ORVEX {
class Date_clad_32;
}
namespace VD {
class Solar_radiation_extraterrestrial_daily;
}

// Screening grades (beside the quality codes of the library).
namespace screening {
constexpr int32_t warning_low = 132;
constexpr int32_t warning_high = 133;
constexpr int32_t error_low = 138;
constexpr int32_t error_high = 139;
constexpr int32_t missing = 130;
constexpr int32_t unknown = 191;
}  // namespace screening

class Weather_validator {
public:
  struct Entry {
    const ZEB::Variable_format_0 &definition;
    std::uint32_t time_step;  // of the definition's limits
    std::uint8_t flags[3];    // screening reads the second and the third
  };
  struct Profile {
    std::span<const Entry> table;
    // A variable without a definition: true sets 191, false keeps the quality.
    bool unknown_variable_is_unknown;
    // Values in watt-hours per square metre are brought to MJ/m² as well as
    // those in watt-seconds.
    bool converts_watt_hours;
    // Variables whose values within 1e-7 of 0 are missing.
    std::span<const std::uint32_t> zero_as_missing;
  };
  // The sugar-industry importer's build and the station importers' build.
  static const Profile &newer_profile();
  static const Profile &station_importers_profile();
  // The ICASA importer's build: the station importers' grading over that
  // importer's table (its vapour-pressure-deficit rows), solar radiation
  // screened under the code it is stored with.
  static const Profile &ICASA_importer_profile();
  // The conversion tool's 2014 build: the station importers' grading over
  // the tool's own build of the standard table.
  static const Profile &conversion_tool_profile();

  explicit Weather_validator(const Profile &profile = newer_profile());
  ~Weather_validator();
  Weather_validator(const Weather_validator &) = delete;
  Weather_validator &operator=(const Weather_validator &) = delete;

  // The last table entry whose definition has the code; none when none has.
  const Entry *find_definition(std::uint32_t variable_code) const;
  // From now on the high limits of the day's average solar radiation are
  // 0.85 times the site's extraterrestrial radiation of the day; made once,
  // later calls change nothing.
  void provide_solar_irradiance(const Geocoordinate &site);
  bool has_solar_irradiance() const { return solar_irradiance != nullptr; }

  // Grades the value in quality (191 from the caller) and appends a report
  // of a grade that is not valid. A value in W·s/m² (or W·h/m²) comes back
  // in MJ/m², its units code written to converted_units when given; otherwise
  // the value and the code come back unchanged.
  float screen(std::uint16_t day_of_year, float value, std::uint32_t variable_code, std::uint32_t units_code,
               std::uint32_t time_step, std::uint32_t fallback_quality_1, std::uint32_t fallback_quality_2,
               ORVEX::Quality &quality, std::string &report, std::uint32_t *converted_units = nullptr) const;

  // The same grading without the report (for callers that do not keep it).
  float grade(std::uint16_t day_of_year, float value, std::uint32_t variable_code, std::uint32_t units_code,
              std::uint32_t time_step, std::uint32_t fallback_quality_1, std::uint32_t fallback_quality_2,
              ORVEX::Quality &quality, std::uint32_t *converted_units = nullptr) const;

  // The class of a time-step code (0 when no range holds it).
  static int time_step_class(std::uint32_t time_step);

private:
  struct Resolved_limits;

public:
  // The screening of one variable's values given in one units and time
  // step, resolved once: each value is graded as grade grades it. Valid
  // while its validator lives.
  class Variable_grading {
  public:
    // The quality code grade leaves for the value on the day, from the
    // caller's code; the value (and units, when given) come back as grade
    // gives them. With a report, a grade that is not valid is appended as
    // screen appends it.
    std::int32_t grade(std::uint16_t day_of_year, float &value, std::int32_t code, std::uint32_t fallback_quality_1,
                       std::uint32_t fallback_quality_2, std::string *report = nullptr,
                       std::uint32_t *converted_units = nullptr) const {
      // The usual value: limits of every day, or of a day already met, in
      // the units given, no report.
      const std::array<float, 4> *limits = limits_of_every_day();
      if (by_day())
        limits = day_of_year < given.daily_state.size() && given.daily_state[day_of_year] == 1
                     ? &given.daily_limits[day_of_year]
                     : nullptr;
      if (!limits || report)
        return grade_fully(day_of_year, value, code, fallback_quality_1, fallback_quality_2, report, converted_units);
      return grade_within(*limits, value, code, fallback_quality_1, fallback_quality_2);
    }
    // The limits grade screens the value of every day against, as given
    // and without a report; none when they go by the day or are not known.
    // They hold until the validator is given solar irradiance.
    const std::array<float, 4> *limits_of_every_day() const {
      return fixed_limits_known && !by_day() ? fixed_limits : nullptr;
    }
    // The quality code grade leaves for the value against those limits.
    std::int32_t grade_within(const std::array<float, 4> &limits, float value, std::int32_t code,
                              std::uint32_t fallback_quality_1, std::uint32_t fallback_quality_2) const {
      return with_fallbacks(within_limits(limits, value, code, zero_as_missing), fallback_quality_1,
                            fallback_quality_2);
    }

  private:
    friend class Weather_validator;
    Variable_grading(const Weather_validator &validator, const Resolved_limits &given,
                     const Resolved_limits *in_megajoules);
    // Whether the limits go by the day of year.
    bool by_day() const { return by_day_when_located && validator.has_solar_irradiance(); }
    std::int32_t grade_fully(std::uint16_t day_of_year, float &value, std::int32_t code,
                             std::uint32_t fallback_quality_1, std::uint32_t fallback_quality_2, std::string *report,
                             std::uint32_t *converted_units) const;
    const Weather_validator &validator;
    const Resolved_limits &given;
    // The limits of values brought to MJ/m² (W·s or W·h per m² given); null otherwise.
    const Resolved_limits *in_megajoules;
    // The limits of every day when the values are screened against them
    // as given (a definition, no units conversion); null otherwise. Those of
    // average solar radiation go by the day once the site is located.
    const std::array<float, 4> *fixed_limits = nullptr;
    bool by_day_when_located = false;
    bool fixed_limits_known = false;
    bool zero_as_missing = false;
  };
  Variable_grading grading(std::uint32_t variable_code, std::uint32_t units_code, std::uint32_t time_step) const;

private:
  float screen_value(std::uint16_t day_of_year, float value, std::uint32_t variable_code, std::uint32_t units_code,
                     std::uint32_t time_step, std::uint32_t fallback_quality_1, std::uint32_t fallback_quality_2,
                     ORVEX::Quality &quality, std::string *report, std::uint32_t *converted_units) const;

  // A variable's definition and its four limits (low and high warning, low
  // and high error) in the given units and time step; known: whether they
  // could be converted to them.
  struct Resolved_limits {
    std::uint32_t variable_code, units_code, time_step;
    const Entry *entry;  // null: no definition
    std::array<float, 4> limits;
    bool known;
    // The solar radiation's limits of each day of the year (index 1 to 366),
    // made on the first value of the day: 0 not yet, 1 known, 2 unknown.
    mutable std::vector<std::array<float, 4>> daily_limits{};
    mutable std::vector<std::uint8_t> daily_state{};
  };
  // The limits converted from the definition's units and time step; false
  // when one cannot be.
  bool convert_limits(const Entry &entry, std::uint32_t units_code, std::uint32_t time_step,
                      std::array<float, 4> &limits) const;
  // Resolved once per variable, units and time step (screening asks for every value).
  const Resolved_limits &resolved_limits(std::uint32_t variable_code, std::uint32_t units_code,
                                         std::uint32_t time_step) const;
  // The grade of a value against limits (low and high warning, low and
  // high error) from the caller's code; values within 1e-7 of 0 missing
  // when zero_as_missing.
  static std::int32_t within_limits(const std::array<float, 4> &limits, float value, std::int32_t code,
                                    bool zero_as_missing) {
    if (value < limits[0]) code = screening::warning_low;
    if (value > limits[1]) code = screening::warning_high;
    if (value < limits[2]) code = screening::error_low;
    if (value > limits[3]) code = screening::error_high;
    if (zero_as_missing && value > -0.0000001f && value < 0.0000001f) code = screening::missing;
    return code;
  }
  // An unknown grade replaced by the fallbacks that are not unknown.
  static std::int32_t with_fallbacks(std::int32_t code, std::uint32_t fallback_quality_1,
                                     std::uint32_t fallback_quality_2) {
    if (code == screening::unknown) {
      if (fallback_quality_1 != screening::unknown) code = static_cast<std::int32_t>(fallback_quality_1);
      if (fallback_quality_2 != screening::unknown) code = static_cast<std::int32_t>(fallback_quality_2);
    }
    return code;
  }
  // Whether the profile takes the variable's values near 0 as missing.
  bool zero_is_missing(std::uint32_t variable_code) const;
  // The grade of a value against the limits of its definition (resolved
  // holds one), from the caller's code, before the fallbacks.
  std::int32_t limits_grade(const Resolved_limits &resolved, std::uint16_t day_of_year, float value,
                            std::int32_t code) const;

  const Profile &profile;
  ORVEX::Units_convertor units_convertor;
  // A deque: the gradings handed out keep pointing at their limits.
  mutable std::deque<Resolved_limits> resolved;
  mutable std::size_t last_resolved = 0;
  std::unique_ptr<Geocoordinate> irradiance_site;
  std::unique_ptr<ORVEX::Date_clad_32> irradiance_date;
  std::unique_ptr<VD::Solar_radiation_extraterrestrial_daily> solar_irradiance;
};
