/*
 * Answers a run's questions about the weather of a day: stored elements of any date, solar
 * radiation estimated from temperatures where none is valid, and the course of temperature,
 * humidity and radiation over 24 hours. When a day starts, the base classes load it first and the
 * hourly view is then pointed at the new day. That view notes its sources and computes at the
 * first read. Sun angles depend on latitude and sun days alone, so their tables are shared between
 * weather objects under a lock. The hourly view holds references to the weather and the sun days,
 * so both must outlive it.
 */
#include "programs/Tollimer/engine/weather/weather.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>

#include "orvex/chronometry/date_clad_32.h"

namespace Tollimer {

namespace wq = weather_quality;

namespace {
constexpr double pi = 3.141592653589793;

int32_t add_days(int32_t date, int32_t days) {
  // The next day within a year is the next number (asked for every day).
  if (days == 1 && date > 0 && date % 1000 >= 1 && date % 1000 < 365) return date + 1;
  ORVEX::Date_clad_32 day(date);
  day.inc_day(days);
  return day.get_date32();
}
}  // namespace

// ---- Weather_daily ---------------------------------------------------------------

int32_t Weather_daily::tomorrow() const { return add_days(get_date_value(), 1); }

double Weather_daily::get_air_temperature_max_of(int32_t date) {
  return stored_value(Element::air_temperature_max, date_or_today(date));
}

double Weather_daily::get_air_temperature_min_of(int32_t date) {
  return stored_value(Element::air_temperature_min, date_or_today(date));
}

double Weather_daily::get_dew_point_temperature_max_of(int32_t date) {
  return stored_value(Element::dew_point_temperature_max, date_or_today(date));
}

double Weather_daily::get_dew_point_temperature_min_of(int32_t date) {
  return stored_value(Element::dew_point_temperature_min, date_or_today(date));
}

double Weather_daily::get_dew_point_temperature_avg_of(int32_t date) {
  return stored_value(Element::dew_point_temperature_avg, date_or_today(date));
}

double Weather_daily::get_relative_humidity_max_of(int32_t date) {
  return stored_value(Element::relative_humidity_max, date_or_today(date));
}

double Weather_daily::get_relative_humidity_min_of(int32_t date) {
  return stored_value(Element::relative_humidity_min, date_or_today(date));
}

double Weather_daily::get_solar_radiation_of(int32_t date) {
  int32_t quality = wq::measured;
  // The call is virtual, so with the estimating class this query can also make an estimate and
  // write it back. The quality is dropped, and the caller can't tell a measured value from an
  // estimated one.
  return read_solar_radiation(quality, date_or_today(date));
}

double Weather_daily::get_precipitation_of(int32_t date) {
  int32_t quality = wq::measured;
  return read_precipitation_m(quality, date_or_today(date));
}

double Weather_daily::get_wind_speed_of(int32_t date) {
  int32_t quality = wq::measured;
  return read_wind_speed_m_per_day(quality, date_or_today(date));
}

double Weather_daily::get_air_temperature_avg_of(int32_t date) {
  // Half the sum of the two extremes, not a stored element: 20 and 10 give 15.
  return (get_air_temperature_max_of(date) + get_air_temperature_min_of(date)) / 2.0;
}

double Weather_daily::get_air_temperature_min_tomorrow() { return get_air_temperature_min_of(tomorrow()); }
double Weather_daily::get_relative_humidity_min_tomorrow() { return get_relative_humidity_min_of(tomorrow()); }
double Weather_daily::get_relative_humidity_max_tomorrow() { return get_relative_humidity_max_of(tomorrow()); }

double Weather_daily::get_cloudiness_factor(double clear_sky_radiation) {
  // No clear-sky radiation (a polar night) counts as a clear sky.
  const double ratio = clear_sky_radiation > 0.0 ? std::min(solar_radiation / clear_sky_radiation, 1.0) : 1.0;
  // A clear sky gives 1.0, half the clear-sky radiation 1.35 * 0.5 - 0.35 = 0.325, and no
  // radiation -0.35.
  return 1.35 * ratio - 0.35;
}

// ---- Weather_with_solar_rad_estimation ---------------------------------------------

double Weather_with_solar_rad_estimation::read_solar_radiation(int32_t &quality, int32_t date) {
  const double stored = Weather_base::read_solar_radiation(quality, date);
  const bool today = date == get_date_value();
  // The temperatures of the date: the day's own elements on the current day.
  int32_t q_max = wq::missing, q_min = wq::missing;
  // The current day's temperature elements must be loaded before its radiation is read, because
  // their quality codes decide here whether an estimate is made.
  if (today) {
    q_max = air_temperature_max.quality;
    q_min = air_temperature_min.quality;
  } else {
    read(Element::air_temperature_max, q_max, date);
    read(Element::air_temperature_min, q_min, date);
  }
  const int32_t q_temperatures = wq::worse(q_max, q_min);
  // Valid radiation is never replaced. Without two valid temperatures there is nothing to estimate
  // from, so the stored value goes back with the code it was read with.
  if (wq::is_valid(quality) || !wq::is_valid(q_temperatures)) return stored;
  const int32_t from_temperatures = wq::derived(wq::estimated, q_temperatures);
  // The code is set before either store below, so the caller and the written value get the same
  // one.
  quality = wq::derived(wq::estimated, from_temperatures == wq::estimated ? wq::generated : from_temperatures);
  const double estimate = estimate_solar_radiation(date);
  if (today) return set_solar_radiation(estimate, quality);
  return write_solar_radiation(date, estimate, quality);
}

double Weather_with_solar_rad_estimation::estimate_solar_radiation(int32_t date) {
  const double maximum = get_air_temperature_max_of(date);
  const double minimum = get_air_temperature_min_of(date);
  const double range = maximum - minimum;
  const auto day = static_cast<uint16_t>(date % 1000);
  const double extraterrestrial = Solar_irradiance_day::get_extraterrestrial_radiation(day);
  const Weather_location_parameters *location = get_location_parameters();
  const double transmission = location ? location->solar_radiation.clear_sky_transmission_coef : 0.75;
  // Without location parameters this 0 leads to the latitude form.
  const double fitted_B = location ? location->solar_radiation.fitted_B : 0.0;
  if (location && std::fabs(fitted_B) >= 1e-5) {
    double scale = location->solar_radiation.Tnc;
    // The scale is a divisor in g, so a value near zero is replaced by 15.
    if (std::fabs(scale) < 1e-5) scale = 15.0;
    const double average = (maximum + minimum) / 2.0;
    // Falls as the average rises: about 0.046 at an average of 0 and 0.024 at 20.
    const double f = 0.017 * std::exp(std::exp(-0.053 * average));
    const double g = std::exp(minimum / scale);
    return std::max(extraterrestrial * transmission * (1.0 - std::exp(-fitted_B * f * range * range * g)), 0.8);
  }
  // Zero to a negative power would be infinite, so the equator gets a tiny latitude. The absolute
  // value lets both hemispheres share the formulas for b; the sign still picks the season below.
  const double latitude = site.latitude == 0.0f ? 0.0001 : std::fabs(static_cast<double>(site.latitude));
  const double phi = latitude * pi / 180.0;
  // The southern warm season is the rest of the year, except that days 81 and 265 count as warm in
  // neither hemisphere. At latitude 45, b is about 0.313 in the warm season and 0.215 outside it.
  const bool warm = site.latitude >= 0.0f ? (day >= 82 && day <= 264) : (day <= 80 || day >= 266);
  const double b = warm ? 0.282 * std::pow(phi, -0.431) : 0.17 * std::pow(phi, -0.979);
  // Going through the date carries the day over the year's end: day 350 of 2023 leads to day 15,
  // not 380.
  const auto day_30_later = static_cast<uint16_t>(add_days(date, 30) % 1000);
  const double extraterrestrial_30 = Solar_irradiance_day::get_extraterrestrial_radiation(day_30_later);
  return extraterrestrial * transmission * (1.0 - std::exp(-b * range * range / extraterrestrial_30));
}

void Weather_with_solar_rad_estimation::select_day_in_database(int32_t date) {
  Weather_base::select_day_in_database(date);
  // Selecting a day also makes it the current one; the call is virtual, so a Weather object goes
  // through its own set_date.
  set_date(date);
}

bool Weather_with_solar_rad_estimation::store_storm_vector(int32_t date, const std::vector<float> &values_mm,
                                                           int32_t quality) {
  // Without a database nothing is stored and the answer is false.
  return database != nullptr && database->store_storm_vector(date, values_mm, quality);
}

bool Weather_with_solar_rad_estimation::store_daily_vector(Weather_ZEB_database::Element element, int32_t date,
                                                           const std::vector<float> &values, int32_t quality) {
  return database != nullptr && database->store_daily_vector(element, date, values, quality);
}

// ---- Weather_day -----------------------------------------------------------------

Weather_day::Weather_day(Weather_ZEB_database *database_, bool measured_override_, bool unused_flag,
                         uint8_t snow_pack_selector, double slope_percent, double aspect_degrees, bool canopy,
                         bool unused_flag_2)
    : Weather_with_solar_rad_estimation(database_, measured_override_, unused_flag, snow_pack_selector, slope_percent,
                                        aspect_degrees, canopy, unused_flag_2) {
  const auto linked = network_parameters();
  // The two values of this class take the next two numbers after the base's linked parameters:
  // with n of them, n and n + 1. Both count from the one list taken above.
  atmospheric_pressure.set_network_bit(static_cast<int8_t>(linked.size()));
  vapor_pressure_deficit_daytime.set_network_bit(static_cast<int8_t>(linked.size() + 1));
  atmospheric_pressure.geolocation = get_place();
  // These point at members of this same object, so a memberwise copy would still read the source's
  // deficits.
  vapor_pressure_deficit_daytime.vapor_pressure_deficit_max = &vapor_pressure_deficit_max;
  vapor_pressure_deficit_daytime.vapor_pressure_deficit_fullday = &vapor_pressure_deficit_fullday;
}

void Weather_day::reset_day() {
  Weather_with_solar_rad_estimation::reset_day();
  // The two values added by this class are reset along with the base's, so that neither carries a
  // result into the next day.
  atmospheric_pressure.reset();
  vapor_pressure_deficit_daytime.reset();
}

// ---- solar geometry of the hours ---------------------------------------------------

Sun_days::Sun_days(double reference_longitude, double site_longitude) {
  // The day of year is the index itself, so column 0 stays zero. The rows are the sine of the
  // declination, the declination, the distance factor and the solar noon, in the order the
  // accessors read them.
  for (int day = 1; day <= 366; ++day) {
    const double j = day;
    // Day 172 gives about 0.3978, a declination of 23.4 degrees.
    const double sin_declination = 0.39785 * std::sin(4.869 + 0.0172 * j + 0.03345 * std::sin(6.224 + 0.0172 * j));
    table[0][day] = sin_declination;
    table[1][day] = std::asin(sin_declination);
    table[2][day] = 1.0 + 0.0334 * std::cos(0.01721 * j - 0.0552);
    const double f = (0.9856 * j + 279.575) * pi / 180.0;
    const double equation_of_time = -104.7 * std::sin(f) + 596.2 * std::sin(2 * f) + 4.3 * std::sin(3 * f) -
                                    12.7 * std::sin(4 * f) - 429.3 * std::cos(f) - 2.0 * std::cos(2 * f) +
                                    19.3 * std::cos(3 * f);
    // Each 15 degrees east of the reference brings noon one hour forward. The equation of time is
    // in seconds, hence the division by 3600.
    table[3][day] = 12.0 - (site_longitude - reference_longitude) / 15.0 - equation_of_time / 3600.0;
  }
}

namespace {

// The zenith angles and extraterrestrial hours of a latitude and sun days.
std::shared_ptr<const Sun_hours::Table> make_sun_hours_table(const Sun_days &days, double latitude_degrees) {
  auto table = std::make_shared<Sun_hours::Table>();
  // The latitude and the three columns copied here are also the key by which sun_hours_table
  // recognises a table it can share.
  table->latitude_degrees = latitude_degrees;
  table->declination = days.table[1];
  table->solar_noon = days.table[3];
  table->distance_factor = days.table[2];
  table->zenith_angle = {};
  const double phi = latitude_degrees * 0.017453293;
  for (uint16_t day = 1; day <= 366; ++day) {
    const double delta = days.declination(day);
    const double noon = days.solar_noon(day);
    for (int32_t e = 0; e < 24; ++e) {
      const double hour = e + 1;
      // The sun turns 0.2618 rad, or 15 degrees, an hour. On the equator with declination 0 and
      // noon at 12, hour 15 gives a cosine of 0.707 and a zenith angle of 45 degrees.
      const double cos_psi =
          std::cos((hour - noon) * 0.2618) * std::cos(phi) * std::cos(delta) + std::sin(delta) * std::sin(phi);
      // Rounding can push the cosine just over 1, where asin would give NaN. An hour below the
      // horizon gets exactly π/2, which extraterrestrial_hours tests for to give it no radiation.
      table->zenith_angle[day][e] = cos_psi >= 0.0 ? pi / 2.0 - std::asin(std::min(cos_psi, 1.0)) : pi / 2.0;
    }
  }
  return table;
}

bool same_bits(const std::array<double, 367> &a, const std::array<double, 367> &b) {
  // Comparing bits asks for exactly equal inputs; a difference as small as 0.0 against -0.0 costs
  // a new table but never shares a wrong one.
  return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}

// The tables made so far (runs of a process use few sites), each shared by
// the sun hours made with its inputs.
std::shared_ptr<const Sun_hours::Table> sun_hours_table(const Sun_days &days, double latitude_degrees) {
  static std::mutex guard;
  static std::vector<std::shared_ptr<const Sun_hours::Table>> made;
  // A table takes about 223 kB, so sixteen hold the cache to some 3.6 MB.
  constexpr size_t most_kept = 16;
  // Held while a table is made as well, so a second thread asking for the same site waits and then
  // finds it.
  const std::lock_guard lock(guard);
  for (const auto &table : made)
    if (std::bit_cast<uint64_t>(table->latitude_degrees) == std::bit_cast<uint64_t>(latitude_degrees) &&
        same_bits(table->declination, days.table[1]) && same_bits(table->solar_noon, days.table[3]) &&
        same_bits(table->distance_factor, days.table[2]))
      return table;
  std::shared_ptr<const Sun_hours::Table> table = make_sun_hours_table(days, latitude_degrees);
  // Its extraterrestrial hours, from its zenith angles.
  const Sun_hours hours{days, table};
  // The table was created as a non-const object, so writing through the cast is allowed. It is
  // filled before it enters the cache; from then on other holders may be reading it.
  auto &extraterrestrial = const_cast<Sun_hours::Table &>(*table).extraterrestrial;
  for (uint16_t day = 1; day <= 366; ++day)
    extraterrestrial[day] = hours.extraterrestrial_hours(day, days.distance_factor(day));
  // The table made first goes, however recently it was used. Sun hours still holding it keep it
  // alive through their shared pointer.
  if (made.size() >= most_kept) made.erase(made.begin());
  made.push_back(table);
  return table;
}

}  // namespace

Sun_hours::Sun_hours(const Sun_days &days, double latitude_degrees)
    : sun_days(days), table(sun_hours_table(days, latitude_degrees)) {}

Sun_hours::Sun_hours(const Sun_days &days, std::shared_ptr<const Table> table_)
    : sun_days(days), table(std::move(table_)) {}

Sun_hours::Day_hours Sun_hours::extraterrestrial_hours(uint16_t day, double dr) const {
  Day_hours hours{};
  double sum = 0.0;
  for (int32_t e = 0; e < 24; ++e) {
    const double angle = zenith(day, e);
    // The squared factor corrects for the distance to the sun. The test matches the π/2 stored for
    // hours below the horizon, so those get exactly 0.
    hours.irradiance[e] = angle < pi / 2.0 ? std::max(0.0, 1360.0 * dr * dr * std::cos(angle)) : 0.0;
    sum += hours.irradiance[e];
  }
  for (int32_t e = 0; e < 24; ++e) hours.fraction[e] = sum > 0.0 ? hours.irradiance[e] / sum : 0.0;
  // The mean of the hours in W/m² times the seconds of a day, in MJ: a sum of 7200 is a mean of
  // 300 and a total of 25.92.
  hours.daily_total = sum / 24.0 * 1e-6 * 86400.0;
  return hours;
}

const Sun_hours::Day_hours *Sun_hours::known_extraterrestrial_hours(uint16_t day, double distance_factor) const {
  // The pointer leads into the shared table and lasts as long as the table does. The day is used
  // as an index unchecked, so it must lie within 0 ... 366.
  return std::bit_cast<uint64_t>(table->distance_factor[day]) == std::bit_cast<uint64_t>(distance_factor)
             ? &table->extraterrestrial[day]
             : nullptr;
}

void Extraterrestrial_solar_irradiance_hour::update(uint16_t day) {
  // Keeps the day inside the tables, which are indexed without a check.
  if (day < 1 || day > 366) day = 1;
  const double dr = sun_days.distance_factor(day);
  const Sun_hours::Day_hours *known = sun_hours.known_extraterrestrial_hours(day, dr);
  if (known == nullptr) {
    // Allocated only if the shared table ever fails to match. The vector is sized once for all
    // days, so the pointer taken below is not moved by a later resize.
    if (days_computed.empty()) days_computed.resize(367);
    Day_hours_computed &computed = days_computed[day];
    if (!computed.computed) computed = {sun_hours.extraterrestrial_hours(day, dr), true};
    known = &computed.hours;
  }
  irradiance = known->irradiance;
  fraction = known->fraction;
  daily_total = known->daily_total;
}

void Solar_irradiance_hour::update() { compute(weather.get_solar_radiation()); }

void Solar_irradiance_hour::update_when_read() {
  // Taken at once, because the weather may have moved to another day by the time an hour is read.
  pending_radiation = weather.get_solar_radiation();
  pending = true;
}

void Solar_irradiance_hour::compute(double radiation) const {
  // The first read of an hour triggers this from a const method, so the flag and the hours are
  // mutable. Clearing the flag means later reads of the day find the values ready.
  pending = false;
  const double total = extraterrestrial.get_daily_total();
  // Without sun (a polar night) the whole day's radiation is diffuse.
  const double clearness = total > 0.0 ? std::min(radiation / total, 0.8) : 0.0;
  // The cap of 0.8 on the clearness leaves a diffuse share of at least 1 - exp(-0.2) = 0.18; a
  // clearness of 0.48 gives 0.63. Zero is handled apart because it would be a divisor.
  const double diffuse_share = clearness > 0.0 ? 1.0 - std::exp(1.0 - 0.96 / clearness) : 1.0;
  std::array<double, 24> &global_hours = global.values;
  std::array<double, 24> &diffuse_hours = diffuse.values;
  std::array<double, 24> &direct_hours = direct.values;
  for (int32_t e = 0; e < 24; ++e) {
    global_hours[e] = radiation * extraterrestrial.get_fraction(e);
    diffuse_hours[e] = global_hours[e] * diffuse_share;
    // Taken as the remainder, so diffuse and direct add up to the global radiation.
    direct_hours[e] = global_hours[e] - diffuse_hours[e];
  }
}

// The extraterrestrial hours refer to sun_hours and the global radiation refers to them, all
// inside this object, so it must stay where it was built. Weather keeps it behind a unique_ptr.
Weather_hours::Weather_hours(Weather_base &weather_, const Sun_days &days)
    : sun_hours(days, weather_.get_latitude_deg()),
      weather(weather_),
      extraterrestrial(days, sun_hours),
      global(weather_, extraterrestrial) {}

void Weather_hours::update(uint16_t day_of_year) {
  // The hourly values are filled when first read; the estimators exist from
  // the first day on.
  temperatures.refill_from(weather.temperature_estimator(Weather_base::hour_time_step));
  relative_humidities.refill_from(weather.humidity_estimator(Weather_base::hour_time_step));
  extraterrestrial.update(day_of_year);
  // The radiation noted here is spread at the first read with the fractions set one line above, so
  // both must belong to the same day.
  global.update_when_read();
}

double Weather_hours::get_hourly_temperature(int32_t hour_index) const {
  return hour_index >= 0 && hour_index < 24 ? temperatures[hour_index] : 0.0;
}

// ---- Weather ---------------------------------------------------------------------

Weather::Weather(Weather_ZEB_database *database_, Sun_days *sun_days_, bool owns_sun_days_, bool create_hours,
                 bool measured_override_, bool unused_flag, uint8_t snow_pack_selector, double slope_percent,
                 double aspect_degrees, bool canopy, bool unused_flag_2)
    : Weather_day(database_, measured_override_, unused_flag, snow_pack_selector, slope_percent, aspect_degrees, canopy,
                  unused_flag_2),
      sun_days(sun_days_),
      owns_sun_days(owns_sun_days_) {
  if (sun_days == nullptr) {  // the site's own table
    // Equal longitudes cancel the shift in Sun_days, so solar noon differs from 12 by the equation
    // of time alone. The new table is owned here whatever the caller passed.
    sun_days = new Sun_days(site.longitude, site.longitude);
    owns_sun_days = true;
  }
  if (create_hours) hours = std::make_unique<Weather_hours>(*this, *sun_days);
}

Weather::~Weather() {
  // The hours refer to the sun days, so they go first; left to the member's own destructor, they
  // would outlive the table deleted below.
  hours.reset();
  if (owns_sun_days) delete sun_days;
}

bool Weather::start_day() {
  // The base must start the day first, since the hours take its estimators and its solar
  // radiation.
  const bool started = Weather_day::start_day();
  if (hours) hours->update(get_day_of_year());
  return started;
}

int32_t Weather::set_date(int32_t date) {
  change_date(date);
  return date;
}

double Weather::get_extraterrestrial_radiation() {
  // The source changes once the hourly view exists: from then on the total is the sum over the 24
  // hours, not the base's daily value.
  return hours ? hours->get_daily_extraterrestrial() : get_extraterrestrial_radiation_today();
}

Weather_hours *Weather::get_weather_hours() {
  if (!hours) {
    hours = std::make_unique<Weather_hours>(*this, *sun_days);
    // A date of 0 means that no day has been set; the first start_day() then brings the hours up
    // to date.
    if (get_date_value() != 0) hours->update(get_day_of_year());
  }
  return hours.get();
}

}  // namespace Tollimer
