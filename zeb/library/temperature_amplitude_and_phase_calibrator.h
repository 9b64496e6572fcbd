#pragma once
// Annual average temperature, half amplitude and phase of the yearly sine
// wave of air temperature, from the daily maxima and minima of a ZEB database.

#include "orvex/OS/directory_entry_name.h"
#include "orvex/statistics/sample.h"
#include "zeb/library/database_file_indexed.h"

#include <array>
#include <cstdint>
#include <iosfwd>

namespace VD {

class Temperature_amplitude_and_phase_calibrator {
  std::array<ORVEX::statistical::Sample_cumulative<float, float>, 367> daily;  // by day of year
  ORVEX::statistical::Sample_cumulative<float, float> annual;

  std::ostream &errors;

public:
  // errors receives the message of a calibration without data.
  explicit Temperature_amplitude_and_phase_calibrator(std::ostream &errors) : errors(errors) {}
  bool append_daily_max_min(std::uint16_t day_of_year, float max_temperature, float min_temperature);
  bool append_day(std::uint16_t day_of_year, float value);
  // Feeds every day of the common period of daily maximum and minimum
  // temperature; days without valid values for both are skipped.
  bool read_weather_database(ZEB::Database_file_indexed &database);
  bool read_weather_file(const char *file_name);
  bool read_weather_file(const ORVEX::OS::Directory_entry_name &file_name);
  // False (with a message on errors) when no day was read; the outputs then keep their values.
  bool calibrate(float &average, std::int16_t &phase, float &half_amplitude);
};

}  // namespace VD
