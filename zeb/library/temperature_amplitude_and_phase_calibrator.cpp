/*
 * Fits a yearly sine wave to daily mean air temperatures by trying out whole-day phases and 0.1
 * degree amplitudes. Days come in through append_day, directly or by way of the database readers,
 * and collect in one sample for the whole period and one for each day of the year. calibrate then
 * works on these samples, so the feeding has to come first; several files fed in turn add up.
 */
#include "zeb/library/temperature_amplitude_and_phase_calibrator.h"

#include "zeb/library/variable_code.h"
#include "zeb/library/zeb_date_time.h"

#include <cmath>
#include <ostream>

namespace VD {

namespace {
constexpr double radians_per_day = 0.01721420632103996;  // 2 pi / 365
// Has no statistic in its top byte. compose_variable_code adds 2 or 3 there, which gives the codes
// of Tmax, 0x02870001, and Tmin, 0x03870001.
constexpr std::uint32_t air_temperature = 0x870001;
}  // namespace

// A day number beyond 366 counts in the annual mean only. So do days 0 and 366, which have a slot
// in daily that the week search never visits.
bool Temperature_amplitude_and_phase_calibrator::append_day(std::uint16_t day_of_year, float value) {
  annual.append(value);
  if (day_of_year < daily.size()) daily[day_of_year].append(value);
  return true;
}

bool Temperature_amplitude_and_phase_calibrator::append_daily_max_min(std::uint16_t day_of_year, float max_temperature,
                                                                      float min_temperature) {
  return append_day(day_of_year, (max_temperature + min_temperature) * 0.5f);
}

bool Temperature_amplitude_and_phase_calibrator::read_weather_database(ZEB::Database_file_indexed &database) {
  const std::uint32_t max_code = ZEB::compose_variable_code(air_temperature, 2, 0);
  const std::uint32_t min_code = ZEB::compose_variable_code(air_temperature, 3, 0);
  // The later of the two first dates and the earlier of the two last ones bound the common period.
  // If the series do not overlap, start exceeds end and the loop does not run.
  const std::int32_t start = ZEB::date_part(
      std::max(database.get_earliest_date_time(0, max_code), database.get_earliest_date_time(0, min_code)));
  const std::int32_t end =
      ZEB::date_part(std::min(database.get_latest_date_time(0, max_code), database.get_latest_date_time(0, min_code)));
  bool result = true;
  // Dates are YYYYDDD numbers, so adding 1 would fail at the year's end: 2021365 is followed by
  // 2022001.
  for (double day = start; ZEB::date_part(day) <= end && day >= start; day = ZEB::add_days(day, 1)) {
    const ZEB::Time_query_single_date query(day, ZEB::UT_day, ZEB::Time_query::at);
    // Starts as not valid, so a day for which no quality is set gets skipped.
    ORVEX::Quality_clad max_quality(191), min_quality(191);
    std::uint32_t units = 0x0100;
    const float max_temperature = database.get_value(0x20, max_code, query, units, max_quality);
    // Set again because get_value can write to its units argument.
    units = 0x0100;
    const float min_temperature = database.get_value(0x20, min_code, query, units, min_quality);
    // A missing or not valid day must not count as 0 degrees.
    if (!max_quality.is_valid() || !min_quality.is_valid()) continue;
    result &= append_daily_max_min(ZEB::day_of_year_of(day), max_temperature, min_temperature);
  }
  return result;
}

bool Temperature_amplitude_and_phase_calibrator::read_weather_file(const char *file_name) {
  ZEB::Database_file_indexed database(file_name, ORVEX::binary_mode_read, true);
  database.initialize();
  return read_weather_database(database);
}

bool Temperature_amplitude_and_phase_calibrator::read_weather_file(const ORVEX::OS::Directory_entry_name &file_name) {
  return read_weather_file(file_name.c_str());
}

bool Temperature_amplitude_and_phase_calibrator::calibrate(float &average, std::int16_t &phase, float &half_amplitude) {
  if (annual.get_count() == 0) {
    errors << "Unable to calculate average annual temperature. ZEB file missing or incomplete." << '\n';
    return false;
  }
  // Warmest week: the first centre day whose seven-day mean exceeds every earlier one.
  float warmest_mean = -999.0f;
  std::int32_t warmest_day = 0;
  for (std::int32_t d = 1; d <= 364; ++d) {
    ORVEX::statistical::Sample_cumulative<float, float> week;
    for (std::int32_t i = d - 3; i <= d + 3; ++i) {
      // Wraps the week around the new year: for d = 1 it takes days 363, 364, 365, 1, 2, 3 and 4.
      const std::int32_t day = i < 1 ? i + 365 : (i > 365 ? i - 365 : i);
      if (daily[day].get_count()) week.append(daily[day].get_mean());  // days without data do not count
    }
    if (week.get_count() && week.get_mean() > warmest_mean) {
      warmest_mean = week.get_mean();
      warmest_day = d;
    }
  }
  // Reached when all values fell on days outside 1 to 365.
  if (warmest_day == 0) {
    errors << "Unable to calculate average annual temperature. ZEB file missing or incomplete." << '\n';
    return false;
  }
  const float warm = daily[warmest_day].get_mean();
  average = annual.get_mean();
  std::int32_t peak = 0;
  phase = 0;
  // Tries phases until the wave's highest whole day is the warmest day, normally 91 days after the
  // phase: 100 gives 191. The amplitude of 10 does not affect that place. Phase stays 0 if none
  // matches, as for warmest day 91.
  for (std::int32_t p = 1; p <= 364; ++p) {
    float highest = -999.9f;
    for (std::int32_t k = 1; k <= 364; ++k) {
      const float v = static_cast<float>(std::sin((k - p) * radians_per_day) * 10.0 + average);
      if (v > highest) {
        highest = v;
        peak = k;
      }
    }
    if (peak == warmest_day) {
      phase = static_cast<std::int16_t>(p);
      break;
    }
  }
  float best_difference = 999.9f;
  half_amplitude = -999.9f;
  // The result can only be one of these steps, from 10 to about 19.9.
  for (float a = 10.0f; a < 20.0f; a += 0.1f) {
    const float v = static_cast<float>(std::sin((peak - phase) * radians_per_day) * a + average);
    const float difference = std::fabs(warm - v);
    if (difference < best_difference) {
      best_difference = difference;
      half_amplitude = a;
    }
  }
  return true;
}

}  // namespace VD
