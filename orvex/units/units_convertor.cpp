/*
 * Converts values between units codes. A pair of codes with a direct rule is settled by scale and
 * offset; any other pair goes component by component, the primary first and then the secondary on
 * its result. A customary source is first brought to a metric unit, and from there the value goes
 * to a metric target by a factor or to a customary one by the length and temperature rules. Time
 * steps are converted separately, through seconds. The build field decides which rules apply, and
 * units_convertor() shares one instance that select_units_build changes.
 */
#include "orvex/units/units_convertor.h"

#include <array>
#include <cmath>

namespace ORVEX {

namespace {

constexpr double yards_to_meters = 0.9144;
constexpr double meters_to_yards = 1.0936132983377078;
constexpr double acres_to_ares = 40.468564224;
constexpr double cubic_yards_to_cubic_meters = 0.764554857984;
// 1/27, the factor that turns a number of cubic feet into cubic yards.
constexpr double cubic_feet_per_cubic_yard = 0.037037037037037;
constexpr double us_gallon_liters = 3.785412;
constexpr double us_dry_gallon_liters = 4.40488377086;  // 268.8025 cubic inches
constexpr double imperial_gallon_liters = 4.54609;
constexpr double atmospheres_per_inch_of_mercury = 0.0334213428695565;
constexpr double atmosphere_megapascals = 0.101325;
// 5/9, the size of one Fahrenheit degree in Celsius degrees. The zero offset is kept apart because
// differences and rates must not use it.
constexpr double fahrenheit_degree_in_celsius = 0.5555555555555556;
constexpr double celsius_degree_in_fahrenheit = 1.8;
constexpr double fahrenheit_zero_offset = 32.0;
constexpr double kelvin_offset = 273.15;
// 4.184 J on one square centimetre is 41840 J on a square metre, or 0.04184 MJ.
constexpr double langley_megajoules_per_square_meter = 0.04184;  // thermochemical calorie per cm²

// Pairs converted by a rule of their own: output = value × scale + offset.
struct Special_pair {
  // The target stands before the source, so a row reads right to left: {0x0003, 0x0014, 100.0,
  // 0.0} takes 0.25 of 0x0014 to 25 of 0x0003.
  Units_code to;
  Units_code from;
  double scale;
  double offset;
};

// Each row works in one direction only. A reverse without its own row goes through the component
// conversion. The 0x0015 row is a complement: 0.3 of 0x0014 gives -0.3 + 1 = 0.7.
constexpr std::array<Special_pair, 22> special_pairs{{
    {0x0003, 0x0014, 100.0, 0.0},
    {0x0003, 0x0018, 100.0, 0.0},
    {0x0014, 0x0003, 0.01, 0.0},
    {0x0018, 0x0003, 0.01, 0.0},
    {0x0015, 0x0014, -1.0, 1.0},
    {0x0100, 0x0200, 1.0, -kelvin_offset},
    {0x0200, 0x0100, 1.0, kelvin_offset},
    {0x2800, 0x2A02, 10000.0, 0.0},
    {0x2A02, 0x2800, 0.0001, 0.0},
    {0x3000, 0x3400, 0.001, 0.0},
    {0x4D00, 0x4C00, 0.000277777778, 0.0},
    {0x4E00, 0x4C00, 0.000011574074074074, 0.0},
    {0x28800603, 0x2A820603, 0.0001, 0.0},
    {0x28800606, 0x28800603, 0.001, 0.0},
    {0x28804C06, 0x28804C00, 0.000001, 0.0},
    {0x28804C06, 0x28805500, 0.000001 * 86400.0, 0.0},  // daily mean flux to daily total
    {0x28804C06, 0x28804D00, 0.000001 * 3600.0, 0.0},
    {0x28804C06, 0x28804E00, 0.0864, 0.0},
    {0x28804C06, 0x28C2CC00, langley_megajoules_per_square_meter, 0.0},
    {0x28C2CC00, 0x28804C06, 1.0 / langley_megajoules_per_square_meter, 0.0},
    {0x2A820603, 0x28800603, 10000.0, 0.0},
    {0x2A820606, 0x28800603, 10.0, 0.0},
}};

// The direct rules that the builds of the conversion tool do not all keep.
struct Build_rule_row {
  Units_code to;
  Units_code from;
  bool in_2019, in_2016, in_2014;
};
// A false flag switches off the matching special_pairs row for that build, and convert then falls
// through to the component conversion. Pairs not listed here are kept by all builds.
constexpr Build_rule_row build_rule_rows[] = {
    {0x0015, 0x0014, true, false, false},
    {0x28800606, 0x28800603, false, false, false},
    {0x2A820606, 0x28800603, false, false, false},
    {0x28804C06, 0x28804E00, true, true, false},
};

// Acres in one unit of the given submeasure. The caller multiplies by acres_to_ares, so submeasure
// 1 gives 0.25 × 40.468564224, about 10.117 ares.
double acres_per_customary_land_area(uint8_t submeasure) {
  switch (submeasure) {
    case 1:
      return 0.25;
    case 2:
      return 0.8445;
    case 4:
      return 30.0;
    case 5:
      return 120.0;
    case 6:
      return 0.63;
    case 7:
      return 0.630914402069596;
    case 8:
      return 2.1;
    case 9:
      return 2.1169;
    default:
      return 1.0;  // 0 is the acre
  }
}

// Submeasure without the imperial flag: the imperial pint is a pint.
double gallons_per_customary_measure(uint8_t submeasure) {
  switch (submeasure & 0x3F) {
    case 0:
      return 0.0000130208;
    case 1:
      return 0.00078125;
    case 2:
      return 0.00625;
    case 3:
      return 0.03125;
    case 4:
      return 0.09375;
    case 5:
      return 0.125;
    case 6:
      return 0.2;
    case 7:
      return 0.25;
    case 9:
      return 2.0;
    case 10:
      return 8.0;
    case 11:
      return 32.0;
    case 12:
      return 252.0;
    case 13:
      return 288.0;
    default:
      return 1.0;  // 8 is the gallon
  }
}

// Multiplies in double and rounds to float once, at the end, so the factor keeps its full
// precision.
float scaled(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }

}  // namespace

// True means only that the build does not exclude the pair, not that special_pairs holds a rule
// for it. A build that is neither the library, 2019 nor 2016 uses the 2014 column.
bool Units_convertor::build_has_direct_rule(Units_build build, Units_code to, Units_code from) {
  if (build == Units_build::library) return true;
  for (const Build_rule_row &row : build_rule_rows)
    if (row.to == to && row.from == from)
      return build == Units_build::tool_2019   ? row.in_2019
             : build == Units_build::tool_2016 ? row.in_2016
                                               : row.in_2014;
  return true;
}

// to_value is written only on success; every path that returns false leaves it as it was.
bool Units_convertor::convert(float from_value, Units_code from, float &to_value, Units_code to) const {
  // Equal codes pass before anything is decoded, so the value returns unchanged even for a code
  // that no rule covers.
  if (from == to) {
    to_value = from_value;
    return true;
  }
  // Whole codes are compared, so these rules can relate units of different measures, such as
  // langleys and megajoules per square metre, which separate components could not express.
  for (const auto &pair : special_pairs) {
    if (pair.to == to && pair.from == from && build_has_direct_rule(build, to, from)) {
      to_value = static_cast<float>(static_cast<double>(from_value) * pair.scale + pair.offset);
      return true;
    }
  }
  const Units_clad from_units(from);
  const Units_clad to_units(to);
  // One secondary component on either side is enough. In a compound unit a degree is a step on the
  // scale, so the flag passed on keeps the 32 degree offset out.
  const bool compound = from_units.get_secondary().subcode != 0 || to_units.get_secondary().subcode != 0;
  float value = 0.0f;
  if (!convert_component(from_value, from_units.get_primary(), value, to_units.get_primary(), compound)) return false;
  if (compound) {
    float per_value = 0.0f;
    // Works on the primary's result, not on from_value, so the two factors multiply.
    if (!convert_component(value, from_units.get_secondary(), per_value, to_units.get_secondary(), true)) return false;
    value = per_value;
  }
  to_value = value;
  return true;
}

// The double forms calculate through the float one, so a result carries only float precision,
// about seven digits. On failure to_value keeps its value.
bool Units_convertor::convert(double from_value, Units_code from, double &to_value, Units_code to) const {
  float result = static_cast<float>(to_value);
  if (!convert(static_cast<float>(from_value), from, result, to)) return false;
  to_value = result;
  return true;
}

bool Units_convertor::convert(float from_value, Units_code from, double &to_value, Units_code to) const {
  float result = static_cast<float>(to_value);
  if (!convert(from_value, from, result, to)) return false;
  to_value = result;
  return true;
}

bool Units_convertor::convert(double from_value, Units_code from, float &to_value, Units_code to) const {
  return convert(static_cast<float>(from_value), from, to_value, to);
}

// Converts the unit first and the time step second. The intermediate value stays local, so a
// failure in either half leaves to_value alone.
bool Units_convertor::convert_with_time_step(Units_code from_step, float from_value, Units_code from,
                                             Units_code to_step, float &to_value, Units_code to) const {
  float converted = 0.0f;
  if (!convert(from_value, from, converted, to)) return false;
  return convert_time(converted, from_step, to_value, to_step);
}

// Treats the value as a number of steps: 2 of 0x1900 to 0x1800 is 2 × 86400 / 3600 = 48. A to_step
// of 0 asks for the result in seconds.
bool Units_convertor::convert_time(float from_value, Units_code from_step, float &to_value, Units_code to_step) const {
  const uint32_t from_seconds = get_seconds_in(from_step);
  const uint32_t to_seconds = get_seconds_in(to_step);
  // get_seconds_in returns 0 for a code that is no time step. This refuses it as a source and
  // prevents a division by zero for the target, while to_step 0 keeps its special meaning.
  if (from_seconds == 0 || (to_step != 0 && to_seconds == 0)) return false;
  double seconds = static_cast<double>(from_value) * from_seconds;
  if (to_step != 0) seconds /= to_seconds;
  to_value = static_cast<float>(seconds);
  return true;
}

// The Units_clad forms from here on only unwrap the codes and call the overloads above, so the
// same rules and failures hold.
bool Units_convertor::convert(float from_value, const Units_clad &from, float &to_value, const Units_clad &to) const {
  return convert(from_value, from.get(), to_value, to.get());
}

bool Units_convertor::convert(double from_value, const Units_clad &from, double &to_value, const Units_clad &to) const {
  return convert(from_value, from.get(), to_value, to.get());
}

bool Units_convertor::convert(float from_value, const Units_clad &from, double &to_value, const Units_clad &to) const {
  return convert(from_value, from.get(), to_value, to.get());
}

bool Units_convertor::convert(double from_value, const Units_clad &from, float &to_value, const Units_clad &to) const {
  return convert(from_value, from.get(), to_value, to.get());
}

bool Units_convertor::convert_with_time_step(const Units_clad &from_step, float from_value, const Units_clad &from,
                                             const Units_clad &to_step, float &to_value, const Units_clad &to) const {
  return convert_with_time_step(from_step.get(), from_value, from.get(), to_step.get(), to_value, to.get());
}

bool Units_convertor::convert_time(float from_value, const Units_clad &from_step, float &to_value,
                                   const Units_clad &to_step) const {
  return convert_time(from_value, from_step.get(), to_value, to_step.get());
}

// A component on its own is never compound, so a temperature is taken as a reading and the 32
// degree offset applies.
bool Units_convertor::convert_subunit(float from_value, Smart_units_component from, float &to_value,
                                      Smart_units_component to) const {
  return convert_component(from_value, from, to_value, to, false);
}

bool Units_convertor::convert_component(float from_value, Smart_units_component from, float &to_value,
                                        Smart_units_component to, bool temperature_difference) const {
  float value = from_value;
  Smart_units_component component = from;
  // Rewrites value and component together, so from here on the source is metric and only the
  // target can still be customary.
  if (!component.is_standard() && !normalize_customary(value, component, temperature_difference)) return false;
  if (to.is_standard()) {
    // No factor between the two components means they cannot be converted, and the call fails
    // without writing to_value.
    const std::optional<float> factor = component.standard_conversion_to_factor(to);
    if (!factor) return false;
    to_value = scaled(value, *factor);
    return true;
  }
  return metric_to_customary(value, component, to_value, to, temperature_difference);
}

bool Units_convertor::normalize_customary_units_to_metric(float &value, Smart_units_component &component) const {
  return normalize_customary(value, component, false);
}

// Replaces the value and its component by their metric equivalent. Both are assigned only after
// the checks have passed, so false leaves them unchanged.
bool Units_convertor::normalize_customary(float &value, Smart_units_component &component,
                                          bool temperature_difference) const {
  if (component.subcode == 0x8100) {
    // A reading of 212 becomes 180 and then 100 degrees Celsius; a difference of 18 skips the
    // subtraction and becomes 10.
    const double degrees = temperature_difference ? value : value - fahrenheit_zero_offset;
    value = static_cast<float>(degrees * fahrenheit_degree_in_celsius);
    component = 0x0100;
    return true;
  }
  if (component.subcode == 0x8180) {  // per degree Fahrenheit: a rate per degree
    // A rate goes the opposite way to a reading: 1 per Fahrenheit degree is 1.8 per Celsius
    // degree.
    value = scaled(value, celsius_degree_in_fahrenheit);
    component = 0x0180;
    return true;
  }
  const uint8_t submeasure = component.get_submeasure_index();
  double factor = 1.0;  // metric units in one customary unit
  uint16_t metric = 0;
  switch (component.get_measure_index()) {
    case 0x20: {
      // Submeasure 11 is 1760 yards, and 1760 × 0.9144 gives 1609.344 metres.
      const double yards = yards_per_customary_length(submeasure);
      if (yards == 0.0) return false;  // no such length
      factor = yards * yards_to_meters;
      metric = 0x2000;
      break;
    }
    case 0x2A:
      factor = acres_per_customary_land_area(submeasure) * acres_to_ares;
      metric = 0x2A00;
      break;
    case 0x30:
      // The 2016 and 2014 builds refuse customary volumes here and pressures below; the library
      // and the 2019 build convert them.
      if (build == Units_build::tool_2016 || build == Units_build::tool_2014) return false;
      // Submeasure 5 is the cubic foot, about 0.0283168 cubic metres; the others count as cubic
      // yards.
      factor = (submeasure == 5 ? cubic_feet_per_cubic_yard : 1.0) * cubic_yards_to_cubic_meters;
      metric = 0x3000;
      break;
    case 0x34:
    case 0x35: {
      // The imperial flag is tested first, so it outranks the dry measure 0x35. Submeasure 5 is
      // 0.125 gallon: 0.4731765 litres by the US liquid gallon, 0.56826125 by the imperial one.
      const double gallon = component.is_imperial()                 ? imperial_gallon_liters
                            : component.get_measure_index() == 0x35 ? us_dry_gallon_liters
                                                                    : us_gallon_liters;
      factor = gallons_per_customary_measure(submeasure) * gallon;
      metric = 0x3400;
      break;
    }
    case 0x5A:
      if (build == Units_build::tool_2016 || build == Units_build::tool_2014) return false;
      // 0xFF7F clears the divide bit, so 0xDA01 and its "per" form 0xDA81 select the same factor.
      // Any other subcode of this measure counts as atmospheres.
      factor =
          ((component.subcode & 0xFF7F) == 0xDA01 ? atmospheres_per_inch_of_mercury : 1.0) * atmosphere_megapascals;
      metric = 0x5806;
      break;
    default:
      return false;
  }
  // Per customary unit: the inverse factor, and the metric unit stays "per".
  if (component.is_denominator()) {
    // Something per acre is spread over 40.468564224 ares, so the value per are is 1/40.468564224
    // of it. The divide bit is carried over so that the next step still sees a denominator.
    factor = 1.0 / factor;
    metric |= 0x0080;
  }
  value = scaled(value, factor);
  component = metric;
  return true;
}

// Brings a prefixed metric component down to its bare measure and scales the value to match. The
// customary rules need this because they start from 0x0100 or 0x2000 exactly.
bool Units_convertor::normalize_metric_to_base(float &value, Smart_units_component &component) const {
  Smart_units_component base = component;
  base.reduce_to_measure();
  const std::optional<float> factor = component.standard_conversion_to_factor(base);
  if (!factor) return false;
  value = scaled(value, *factor);
  component = base;
  return true;
}

bool Units_convertor::convert_metric_to_customary(float from_value, Smart_units_component from, float &to_value,
                                                  Smart_units_component to) const {
  return metric_to_customary(from_value, from, to_value, to, false);
}

// Has rules for temperature and length only; another metric measure with a customary target
// returns false.
bool Units_convertor::metric_to_customary(float from_value, Smart_units_component from, float &to_value,
                                          Smart_units_component to, bool temperature_difference) const {
  // Read before the component is reduced, because the comparisons below use 0x0100 and 0x2000,
  // which carry no divide bit.
  const bool per = from.is_denominator();
  float value = from_value;
  Smart_units_component base = from;
  if (!normalize_metric_to_base(value, base)) return false;
  if (base.subcode == 0x0100) {
    if (to.subcode == 0x8100 && !per) {
      const double degrees = value * celsius_degree_in_fahrenheit;
      // A reading of 100 gives 180 + 32 = 212, while a difference of 10 gives just 18.
      to_value = static_cast<float>(temperature_difference ? degrees : degrees + fahrenheit_zero_offset);
      return true;
    }
    if (to.subcode == 0x8180 && per) {
      to_value = scaled(value, 1.0 / celsius_degree_in_fahrenheit);
      return true;
    }
    return false;  // no other customary temperature
  }
  if (base.subcode == 0x2000) {
    if (!per) return convert_meters_to_customary_length(value, to_value, to);
    // Per metre: one over the length.
    float units_per_meter = 0.0f;
    // Converts one metre to learn how many target units it holds. For submeasure 5 that is about
    // 3.28084, so 1 per metre becomes about 0.3048 per unit.
    if (!convert_meters_to_customary_length(1.0f, units_per_meter, to)) return false;
    to_value = static_cast<float>(static_cast<double>(value) / units_per_meter);
    return true;
  }
  return false;
}

bool Units_convertor::convert_meters_to_customary_length(float meters, float &to_value,
                                                         Smart_units_component to) const {
  if (to.get_measure_index() != 0x20) return false;  // not a length
  const double yards = yards_per_customary_length(to.get_submeasure_index());
  // Catches the 0.0 that marks an unknown length before it is used as a divisor. The smallest real
  // entry, 0.027777778, lies far above the limit.
  if (std::fabs(yards) <= 0.000000001) return false;
  to_value = scaled(meters, meters_to_yards / yards);
  return true;
}

// Yards in one unit of the given submeasure. 0.0 stands for no such length, and both callers test
// for it, so a new entry must not be zero.
double Units_convertor::yards_per_customary_length(uint8_t submeasure) const {
  switch (submeasure) {
    case 1:
      return 0.027777778;
    case 2:
      return 0.0625;
    case 3:
      return 0.111111111;
    case 4:
      return 0.22;
    case 5:
      return 0.333333333;
    case 6:
      return 1.0;
    case 7:
      return 5.5;
    case 8:
      return 2.0;
    case 9:
      return 22.0;
    case 10:
      return 220.0;
    case 11:
      return 1760.0;
    case 12:
      // Times 0.9144 this is 1852 metres, the international nautical mile; the "knot" code
      // 0x1880A00C has this submeasure.
      return 2025.37182852143;
    default:
      return 0.0;
  }
}

// Seconds in one time step, or 0 when the code is none. The year 0x1A00 is fixed at 365 days, 365
// × 86400 = 31536000, with no leap day.
uint32_t Units_convertor::get_seconds_in(Units_code time_step) const {
  switch (time_step) {
    case 0x1600:
      return 1;
    case 0x1700:
      return 60;
    case 0x1800:
      return 3600;
    case 0x1900:
      return 86400;
    case 0x1100:
      return 604800;
    case 0x1140:
      return 1209600;
    case 0x1A00:
      return 31536000;
    default:
      break;
  }
  // In the counted families the low byte is the number of seconds, minutes or hours: 0x1506 is 6 ×
  // 3600 = 21600. The limits allow 1 to 60 seconds or minutes and 1 to 24 hours.
  const uint32_t count = time_step & 0xFF;
  if (time_step >= 0x1301 && time_step <= 0x133C) return count;
  if (time_step >= 0x1401 && time_step <= 0x143C) return count * 60;
  if (time_step >= 0x1501 && time_step <= 0x1518) return count * 3600;
  return 0;
}

// The instance is created on the first call and lives until the program ends. Callers get a
// reference to the same object, so a change to its build is seen by all of them.
Units_convertor &units_convertor() {
  static Units_convertor instance;
  return instance;
}

// Affects later conversions through the shared instance only; a Units_convertor constructed
// separately keeps its own build.
void select_units_build(Units_build build) { units_convertor().build = build; }

}  // namespace ORVEX
