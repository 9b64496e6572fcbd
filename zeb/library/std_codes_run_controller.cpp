#include "zeb/library/std_codes_run_controller.h"

#include <charconv>

namespace ZEB::run_controller {

namespace {
const char *const qualification_labels[14] = {
    "at_time_step",  "time_step_avg",      "time_step_max",  "time_step_min ", "std_dev_time_step",
    "time_step_sum", "accum_to_date_time", "period_accum",   "daily_contrib",  "period_avg",
    "period_max",    "period_min",         "period_std_dev", "period_sum"};

std::string fixed2(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}
}  // namespace

const char *qualification_label(std::uint8_t qualification) {
  return qualification < 14 ? qualification_labels[qualification] : "Unknown qualification code";
}

std::string definition_text(const Variable_format_0 &definition) {
  std::string text;
  if (!definition.description.empty())
    text = definition.description;
  else
    definition.variable_code.label_string(text);
  std::string units;
  definition.preferred_units.label_string(units);
  text += " [";
  text += qualification_label(definition.variable_code.get_qualification());
  text += "] (" + fixed2(definition.min_warning) + "-" + fixed2(definition.max_warning) + " " + units + ")";
  return text;
}

const std::array<Variable_format_0, 33> &standard_variable_definitions() {
  // Units codes: date, mm, degrees Celsius, percent, MJ/m2, m/s, degrees of
  // arc, kPa, hours.
  constexpr std::uint32_t date = 4097, mm = 8259, celsius = 256, percent = 3, MJ = 679496710, wind = 377495552,
                          degree = 16390, kPa = 22531, hours = 5377;
  static const std::array<Variable_format_0, 33> table = {{
      {0x00000001, date, 0, 9999999, 0, 9999999, "Date", "date"},
      {0x05820001, mm, 0, 1000, 0, 10000, "precipitation (liquid equivelent)", "precip"},
      {0x02870001, celsius, -50, 50, -100, 100, "max. air temperature", "Tmax"},
      {0x03870001, celsius, -50, 50, -100, 100, "min. air temperature", "Tmin"},
      {0x01870001, celsius, -50, 50, -100, 100, "avg. air temperature", "Tavg"},
      {0x00870001, celsius, -50, 50, -100, 100, "observed air temperature", "Tobs"},
      {0x02870002, celsius, -50, 50, -100, 100, "max. dew pt. temperature", "Tdewmax"},
      {0x03870002, celsius, -50, 50, -100, 100, "min. dew pt. temperature", "Tdewmin"},
      {0x01870002, celsius, -50, 50, -100, 100, "avg. dew pt. temperature", "Tdewavg"},
      {0x02830001, percent, 1, 105, 0.01f, 110, "max. relative humidity", "RHmax"},
      {0x03830001, percent, 1, 100, 0.01f, 100, "min. relative_humidity", "RHmin"},
      {0x01830001, percent, 1, 100, 0.01f, 100, "avg. relative_humidity", "RHavg"},
      {0x01860201, MJ, 0.001f, 40, 0.001f, 50, "solar radiation", "Srad"},
      {0x01860202, MJ, 0.001f, 40, 0.001f, 50, "isothermal longwave net radiation", "isoLWnetrad"},
      {0x01860203, MJ, 0.001f, 40, 0.001f, 50, "net radiation", "rad_net"},
      {0x01860209, MJ, 0.001f, 40, 0.001f, 50, "solar radiation (avg hourly)", "SradAvgHr"},
      {0x0586020A, hours, 0.001f, 24, 0, 24, "sunshine hours", "sunhours"},
      {0x01A20001, wind, 0, 80, 0, 100, "wind speed", "ws"},
      {0x01A20002, degree, 0, 360, 0, 361, "wind direction", "WindDir"},
      {0x05830003, mm, 0, 1000, 0, 10000, "pot.evapotranspiration", "ETpot"},
      {0x05830002, mm, 0, 1000, 0, 10000, "act.evapotranspiration", "ETact"},
      {0x05830402, mm, 0, 1000, 0, 10000, "pan evaporation", "ETpan"},
      {0x05830004, mm, 0, 1000, 0, 10000, "ref.evapotranspiration Penman-Monteith", "PMETref"},
      {0x05830005, mm, 0, 1000, 0, 10000, "ref.evapotranspiration Priestly-Taylor", "PTETref"},
      {0x05830006, mm, 0, 1000, 0, 10000, "ref.evapotranspiration Hargreaves", "HarETref"},
      {0x05830007, mm, 0, 1000, 0, 10000, "ref.evapotranspiration ASCE-EWRI short crop", "EWRIETrefshort"},
      {0x05830008, mm, 0, 1000, 0, 10000, "ref.evapotranspiration ASCE-EWRI tall crop", "EWRIETreftall"},
      {0x01830604, kPa, 0, 5, 0, 6, "daytime vapor pressure deficit", "VPDdaytime"},
      {0x01830604, kPa, 0, 5, 0, 6, "fullday vapor pressure deficit", "VPDfullday"},
      {0x02830604, kPa, 0, 8, 0, 10, "vapor pressure deficit", "VPD"},
      {0x01830010, percent, 0, 100, 0, 100, "cloud cover", "cloud_cover"},
      {0x05820002, mm, 0, 10000, 0, 10000, "snow fall", "snow_fall"},
      {0x00820003, mm, 0, 100000, 0, 100000, "snow depth", "snow_depth"},
  }};
  return table;
}

}  // namespace ZEB::run_controller
