#include "zeb/library/std_codes_phenology.h"

namespace ZEB::phenology {

namespace {
// The blank after "time_step_min" is part of the label.
const char *const qualification_labels[15] = {
    "at_time_step",  "time_step_avg",      "time_step_max",  "time_step_min ", "std_dev_time_step",
    "time_step_sum", "accum_to_date_time", "period_accum",   "daily_contrib",  "period_avg",
    "period_max",    "period_min",         "period_std_dev", "period_sum",     "period_init"};

struct Number_label {
  std::uint32_t number;
  const char *label;
};
const Number_label number_labels[] = {
    {0x000000, "No variable"},
    {0x870001, "Climate air temperature"},
    {0x820001, "Climate Precipitation"},
    {0x820002, "Climate snow fall"},
    {0x820003, "Climate snow depth"},
    {0x860201, "Climate solar radiation"},
    {0x860202, "Climate isothermal longwave net radiation"},
    {0x860203, "Climate net radiation"},
    {0x830402, "Climate pan evaporation"},
    {0x870002, "Climate dew point temperature"},
    {0x830001, "Climate relative humidity"},
    {0x830002, "Climate act. transpiration"},
    {0x830003, "Climate pot. transpiration"},
    {0x830010, "Climate cloud cover"},
    {0x830600, "Climate vapor pressure"},
    {0x830604, "Climate vapor pressure deficit"},
    {0xA20001, "Climate wind speed"},
    {0x870401, "Soil temperature"},
    {0x810403, "Soil thickness"},
};
}  // namespace

const char *qualification_label(std::uint8_t qualification) {
  return qualification < 15 ? qualification_labels[qualification] : "Unknown qualification code";
}

std::string &variable_code_label(std::uint32_t code, std::string &text) {
  text = (code & 0x80000000u) ? "Non-standard ZEB_variable" : "Unidentified standard ZEB variable";
  const std::uint32_t number = (code & 0x40000000u) ? (code >> 8) & 0xFFFFu : code & 0xFFFFFFu;
  for (const Number_label &row : number_labels) {
    if (row.number != number) continue;
    text = row.label;
    text += ':';
    text += qualification_label(static_cast<std::uint8_t>((code >> 24) & 0x3F));
    break;
  }
  return text;
}

const std::array<Variable_format_0, 37> &standard_variable_definitions() {
  constexpr std::uint32_t date = 0x1001, mm = 0x2043, celsius = 0x0100, percent = 0x0003, MJ = 0x28804C06,
                          wind = 0x16802000, degree = 0x4006, kPa = 0x5803, hours = 0x1501;
  static const std::array<Variable_format_0, 37> table = {{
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
      {0x05860201, MJ, 0.001f, 40, 0.001f, 50, "solar radiation", "Srad"},
      {0x01860201, MJ, 0.001f, 40, 0.001f, 50, "solar radiation", "Srad"},
      {0x01860202, MJ, 0.001f, 40, 0.001f, 50, "isothermal longwave net radiation", "isoLWnetrad"},
      {0x01860203, MJ, 0.001f, 40, 0.001f, 50, "net radiation", "rad_net"},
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
      {0x01830607, kPa, 0, 5, 0, 6, "daytime vapor pressure deficit", "VPDdaytime"},
      {0x01830605, kPa, 0, 5, 0, 6, "fullday vapor pressure deficit", "VPDfullday"},
      {0x02830604, kPa, 0, 8, 0, 10, "vapor pressure deficit", "VPD"},
      {0x01830010, percent, 0, 100, 0, 100, "cloud cover", "cloud_cover"},
      {0x05820002, mm, 0, 10000, 0, 10000, "snow fall", "snow_fall"},
      {0x00820003, mm, 0, 100000, 0, 100000, "snow depth", "snow_depth"},
  }};
  return table;
}

}  // namespace ZEB::phenology
