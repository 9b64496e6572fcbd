/*
 * Feeds a simulation with one day of stored weather at a time. start_day() empties the provider,
 * fills its elements from the database with their stored quality codes, then looks up tomorrow's
 * minimum temperature and falls back on the day's own. end_day() saves the day's maximum before
 * the next start_day() clears it. The provider must therefore be set before start_day(), and its
 * elements hold the day's stored data only after that call.
 */
#include "common/weather/weather_database_daily_zeb.h"

#include "common/weather/daily_weather_access.h"
#include "common/weather/weather_provider.h"
#include "orvex/chronometry/date_clad_32.h"

namespace VD {

namespace {

using namespace daily_weather::units;
constexpr uint32_t tmin_variable = 0x03870001;

// forced and value both set just the amount and keep the code that the read left; qualified goes
// through update_qualified().
enum class Storing { qualified, forced, value };

}  // namespace

Weather_database_daily_ZEB::Weather_database_daily_ZEB(VD_ZEB::Database_file_indexed &database_, const int32_t &today_,
                                                       bool substitute, int16_t substitution_first_year, int16_t,
                                                       uint8_t substitution_increment, int32_t cutoff_date)
    : Simulation_element_abstract(today_), database(database_) {
  // Both the switch and a first year are needed. The increment is passed on as a signed number, so
  // 255 becomes -1.
  if (substitution_first_year != 0 && substitute)
    database.enable_substitution(substitution_first_year, static_cast<int8_t>(substitution_increment));
  if (cutoff_date != 0) database.set_cut_off(static_cast<double>(cutoff_date));
}

// Null is stored too and detaches the provider; start_day() then reads only tomorrow's minimum.
bool Weather_database_daily_ZEB::set_weather_provider(Weather_provider *provider) {
  weather_provider = provider;
  return provider != nullptr;
}

// 0 gives the choice back to the run's current date. Another date stays in force for every later
// start_day() until it is changed.
bool Weather_database_daily_ZEB::set_date(int32_t date) {
  override_date = date;
  return true;
}

bool Weather_database_daily_ZEB::get_geolocation(Geolocation &geolocation) const {
  const ZEB::Geolocation_record *record = database.get_geolocation_record();
  if (record == nullptr) return false;
  geolocation.copy_from(record->get_geolocation());
  return true;
}

bool Weather_database_daily_ZEB::get_parameter_on(VD::Parameter_float64 &parameter, uint32_t variable_code,
                                                  const ORVEX::Temporal &date) {
  return daily_weather::read_parameter(database, parameter, variable_code, date.get_datetime64());
}

int32_t Weather_database_daily_ZEB::start_day() {
  const int32_t day = override_date != 0 ? override_date : *today;
  const double date_time = static_cast<double>(day);
  if (weather_provider != nullptr) {
    Weather_provider &w = *weather_provider;
    // Nothing of the day before may stand in for what this day lacks.
    w.forget_day();
    struct Element_read {
      VD::Parameter_float64 &element;
      uint32_t variable;
      uint32_t units;
      Storing storing;
    };
    // Built anew on each call, since the rows refer to elements of the provider that is set now.
    const Element_read reads[] = {
        {w.precipitation, 0x05820001, metre, Storing::qualified},
        {w.air_temperature_max, 0x02870001, celsius, Storing::qualified},
        {w.air_temperature_min, tmin_variable, celsius, Storing::qualified},
        {w.air_temperature_avg, 0x01870001, celsius, Storing::qualified},
        {w.solar_radiation, 0x05860201, megajoule_per_square_metre, Storing::forced},
        {w.dew_point_temperature_max, 0x02870002, celsius, Storing::qualified},
        {w.dew_point_temperature_min, 0x03870002, celsius, Storing::qualified},
        {w.relative_humidity_max, 0x02830001, percent, Storing::qualified},
        {w.relative_humidity_min, 0x03830001, percent, Storing::qualified},
        {w.humidity_specific, 0x01830011, kilogram_per_kilogram, Storing::value},
        {w.wind_speed, 0x01A20001, metre_per_second, Storing::forced},
        {w.dew_point_temperature_avg, 0x01870002, celsius, Storing::qualified},
        {w.vapor_pressure_deficit_max, 0x02830604, kilopascal, Storing::qualified},
        {w.vapor_pressure_deficit_fullday, 0x01830605, kilopascal, Storing::qualified},
        {w.vapor_pressure_deficit_daytime, 0x01830607, kilopascal, Storing::qualified},
    };
    for (const Element_read &r : reads) {
      VD::Parameter_float64 &element = r.element;
      // The read leaves the element's own quality at the stored code (130 when absent).
      double value = daily_weather::read_value(database, r.variable, date_time, r.units, element);
      // The row is recognised by the address of its element. The second read replaces both value
      // and code, so the element stays not valid if that variable is absent as well.
      if (&element == &w.solar_radiation && !element.is_valid())  // only the daily average is stored
        value = daily_weather::read_value(database, 0x01860201, date_time, r.units, element);
      switch (r.storing) {
        case Storing::qualified:
          // The element serves as its own quality argument, because the read has already put the
          // stored code into it.
          element.update_qualified(value, element, false);
          break;
        case Storing::forced:
        case Storing::value:
          element.set_amount(value);
          break;
      }
    }
  }
  // Dates are YYYYDDD, so plain addition would fail at the end of a year: 2023365 + 1 is 2023366,
  // not 2024001.
  ORVEX::Date_clad_32 tomorrow(day);
  tomorrow.inc_day(1);
  if (!daily_weather::read_parameter(database, air_temperature_min_tomorrow, tmin_variable,
                                     tomorrow.get_datetime64()) &&
      weather_provider != nullptr) {
    ORVEX::Quality_clad forecasted(5);
    air_temperature_min_tomorrow.update_qualified(weather_provider->air_temperature_min.get_amount(), forecasted,
                                                  false);
  }
  return Simulation_element_abstract::start_day();
}

bool Weather_database_daily_ZEB::end_day() {
  // Without a provider the value of an earlier day stays, or the initial 0.0.
  if (weather_provider != nullptr) air_temperature_max_yesterday = weather_provider->air_temperature_max.get_amount();
  return Simulation_element_abstract::end_day();
}

}  // namespace VD
