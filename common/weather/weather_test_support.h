#pragma once
// Helpers of the weather tests: temporary ZEB files filled with daily values,
// and a fixed extraterrestrial radiation.

#include "platform/os/testdata/temporary_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/solar/irradiance_extraterrestrial.h"
#include "common/weather/common_weather_creators.h"
#include "orvex/quality/quality.h"
#include "zeb/library/time_query.h"
#include "zeb/library/vd_database_file_indexed.h"

namespace weather_test {

using Temp_file = test_support::Temporary_file;

// Stores one day's value of a weather variable in the file's daily records.
inline void store(ZEB::Database_file_indexed &database, Common_weather_creators::Layout layout, int32_t date,
                  double value, int32_t quality_code = 0) {
  const Common_weather_creators &creators = common_weather_creators();
  const ZEB::Time_query_single_date query(static_cast<double>(date), 0x1900, ZEB::Time_query::at);
  ORVEX::Quality_clad quality(quality_code);
  bool created = false;
  database.set_value(static_cast<float>(value), query, creators[layout].preferred_units_code, quality, creators[layout],
                     created, true);
}

// The day's value of a variable, in the units of its layout, with its quality.
inline float read(ZEB::Database_file_indexed &database, uint32_t variable, uint32_t units, int32_t date,
                  int32_t &quality_code) {
  const ZEB::Time_query_single_date query(static_cast<double>(date), 0x1900, ZEB::Time_query::at);
  ORVEX::Quality_clad quality(130);
  const float value = database.get_value(32, variable, query, units, quality);
  quality_code = quality.get_code();
  return value;
}

// An extraterrestrial radiation source that answers one value for every day.
class Fixed_extraterrestrial : public VD::Solar_radiation_extraterrestrial {
public:
  explicit Fixed_extraterrestrial(double MJ_per_m2_day_) : MJ_per_m2_day(MJ_per_m2_day_) {}
  bool update() override { return true; }
  double get_MJ_per_m2_day(uint16_t) const override { return MJ_per_m2_day; }
  double get_J_per_m2_day(uint16_t) const override { return MJ_per_m2_day * 1e6; }
  double hourly_query_4(uint16_t, double) const override { return 0.0; }
  double hourly_query_5(uint16_t, double) const override { return 0.0; }
  double MJ_per_m2_day;
};

}  // namespace weather_test
