/*
 * Steps through a period day by day and computes the reference evapotranspiration of one location.
 * A day updates the sun, then the weather elements, then the calculator, whose result goes to a
 * virtual store in millimetres. The steps share one date variable, so advancing today moves the
 * whole run. The ZEB variant first reads the day's weather from a source database and stores the
 * results in a target.
 */
#include "VD_suite/biometeorology/etref_injector.h"

#include <cmath>
#include <iostream>

#include "common/simulation/emanator.h"
#include "common/weather/common_weather_creators.h"
#include "common/weather/daily_weather_access.h"
#include "orvex/units/units_codes.h"
#include "zeb/library/time_query.h"

namespace VD {

namespace {
constexpr int32_t calculated = 1;
}  // namespace

// Members are initialized in the order of their declaration, and later ones use earlier ones:
// today works on today_date, and the calculator takes the sun's day length and the weather. Keep
// that order when adding members.
ETref_Injector::ETref_Injector(const Geocoordinate &geocoordinate_, double anemometer_height, int32_t start,
                               int32_t end, std::ostream &errors)
    : output(&std::cout),
      today_date(start),
      today(today_date),
      start_date(start),
      end_date(end),
      geocoordinate(geocoordinate_),
      sun(today, geocoordinate_),
      sun_days(geocoordinate_.longitude, geocoordinate_.longitude),
      sun_hours(sun_days, geocoordinate_.latitude),
      extraterrestrial_radiation(
          std::make_unique<Solar_radiation_extraterrestrial_hourly>(geocoordinate_, sun_days, sun_hours, today)),
      weather(today, geocoordinate_, anemometer_height, *extraterrestrial_radiation, nullptr, errors),
      ET_reference(geocoordinate_.elevation, &sun.day_length, weather) {}

ETref_Injector::~ETref_Injector() = default;

// The result reports on the sun only; the quality code of the estimate is passed on separately, to
// the store.
int32_t ETref_Injector::start_day() {
  const bool sun_updated = sun.update();
  weather.update();
  return sun_updated ? 1 : 0;
}

// A failed start does not end the day: the estimate is still computed and handed over with its
// quality code. The calculator's amount is multiplied by 1000, so 0.0042 is stored as 4.2 mm.
bool ETref_Injector::run_day() {
  const bool started = start_day() != 0;
  const int32_t quality_code = ET_reference.update();
  store_ET_reference(static_cast<float>(ET_reference.get_amount() * 1000.0), quality_code);
  end_day();
  return started;
}

bool ETref_Injector::inject() {
  extraterrestrial_radiation->update();
  today.set_date32(start_date.get_date32());
  bool result = true;
  while (today.get_date32() <= end_date.get_date32()) {
    // The carriage return without a line feed lets each date overwrite the one before on a
    // console.
    std::string text;
    *output << today.append_to_string(text) << '\r';
    // run_day stands first because && would skip it after an earlier failure, and the remaining
    // days would not be computed.
    result = run_day() && result;
    // Advances by calendar, so 2023365 is followed by 2024001.
    today.inc_day(1);
  }
  return result;
}

ETref_Injector_ZEB::ETref_Injector_ZEB(VD_ZEB::Database_file_indexed &source, const Geocoordinate &geocoordinate_,
                                       double anemometer_height, VD_ZEB::Database_file_indexed *target, int32_t start,
                                       int32_t end, std::ostream &errors)
    : ETref_Injector(geocoordinate_, anemometer_height, start, end, errors),
      Weather_database_daily_ZEB(source, today_date, false, 0, 0, 0, 0),
      source_database(source),
      target_database(target != nullptr ? *target : source) {
  // Connects the two bases: the weather read from the database goes to the provider that the
  // calculator uses.
  set_weather_provider(&weather);
  if (start == 0) start_date.set_date32(static_cast<int32_t>(source_database.get_earliest_date_time(0, 0)));
  if (end == 0) end_date.set_date32(static_cast<int32_t>(source_database.get_latest_date_time(0, 0)));
}

// Reading comes first so that the elements update from the new day's values. Both calls are made
// before the results are combined, so a failed read does not skip the sun and the weather.
int32_t ETref_Injector_ZEB::start_day() {
  const bool day_read = Weather_database_daily_ZEB::start_day() != 0;
  const bool elements_updated = ETref_Injector::start_day() != 0;
  return (day_read && elements_updated) ? 1 : 0;
}

bool ETref_Injector_ZEB::end_day() { return Weather_database_daily_ZEB::end_day(); }

bool ETref_Injector_ZEB::store_ET_reference(double millimetres, int32_t quality_code) {
  // A skipped estimate counts as handled, hence true. What passes is stored with the quality 1,
  // not with the code received.
  if (quality_code >= 128 || !std::isfinite(millimetres)) return true;
  const ZEB::Time_query_single_date query(today.get_datetime64(), ORVEX::units_code::day, ZEB::Time_query::at);
  ORVEX::Quality_clad quality(calculated);
  bool record_created = false;
  target_database.set_value(static_cast<float>(millimetres), query, daily_weather::units::millimetre, quality,
                            common_weather_creators()[Common_weather_creators::ref_ET_penman_monteith], record_created,
                            false);
  return true;
}

bool ETref_Injector_ZEB::inject() {
  Emanators::instance(today_date);
  extraterrestrial_radiation->update();
  today.set_date32(start_date.get_date32());
  bool result = true;
  while (today.get_date32() <= end_date.get_date32()) {
    // A day whose start failed is still computed and stored from what the
    // elements could estimate.
    result = run_day() && result;
    // Clearing the result here leaves only the last day to decide it. In a period 2023100 to
    // 2023102, a failure on 2023101 gives a warning and true, while one on 2023102 gives no
    // warning and false.
    if (!result && today.get_date32() != end_date.get_date32()) {
      std::string date_text;
      *output << "warn: "
              << "There appears to be data missing or invalid on date " << today.append_to_string(date_text)
              << " not necessarily an error "
              << "(make sure this date is available from " << data_source_service
              << " otherwise something is probably wrong. contact " << contact_address << std::endl;
      result = true;
    }
    today.inc_day(1);
  }
  return result;
}

}  // namespace VD
