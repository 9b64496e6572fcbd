/*
 * Reads one day's value from the yearly records, either as a bare number with its quality or
 * straight into a parameter.
 */
#include "common/weather/daily_weather_access.h"

#include "orvex/units/units_codes.h"
#include "zeb/library/time_query.h"

namespace daily_weather {

float read_value(ZEB::Database_file_indexed &database, uint32_t variable_code, double date_time, uint32_t units,
                 ORVEX::Quality &quality) {
  const ZEB::Time_query_single_date query(date_time, ORVEX::units_code::day, ZEB::Time_query::at);
  return database.get_value(record_code, variable_code, query, units, quality);
}

bool read_parameter(ZEB::Database_file_indexed &database, VD::Parameter_float64 &parameter, uint32_t variable_code,
                    double date_time) {
  ORVEX::Quality_clad quality(130);
  const ZEB::Time_query_single_date query(date_time, ORVEX::units_code::day, ZEB::Time_query::at);
  // Starts as the units the parameter wants, but the read may replace it with the stored units.
  // Storing the value with this variable afterwards keeps number and units in agreement.
  uint32_t units = static_cast<uint32_t>(parameter.get_units());
  const float value = database.get_value(record_code, variable_code, query, units, quality);
  if (!quality.is_valid()) {
    parameter.invalidate(true);
    return false;
  }
  parameter.set_with_units(value, static_cast<int32_t>(units));
  parameter.set_quality_code(quality.get_code());
  return true;
}

}  // namespace daily_weather
