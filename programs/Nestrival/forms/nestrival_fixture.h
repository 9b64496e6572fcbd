#pragma once
// A station database written by the ZEB library for the editor's tests:
// 2001 to 2003 with gaps and mixed qualities, and ways to read it back.

#include <cstdint>
#include <filesystem>
#include <string>

#include "orvex/quality/quality.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_date_time.h"

namespace Nestrival::fixture {

constexpr std::uint32_t tmax = 0x02870001, tmin = 0x03870001, precip = 0x05820001;

// The fixture's value of a day: maximum temperature 10 + day/10, minimum 5
// below it, precipitation day % 7 (mm); 2002 has no maximum temperature in
// March (a gap) and the minimum of 2002 is estimated (quality 4).
inline float max_of(std::int32_t date) { return 10.0f + float(date % 1000) / 10.0f; }
inline bool in_gap(std::int32_t date) { return date / 1000 == 2002 && ZEB::month_of(double(date)) == 3; }

inline void write_station(const std::filesystem::path &path, bool with_geolocation = true) {
  ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read_write, false);
  file.initialize();
  file.write_generating_application(1, "fixture writer");
  const ZEB::Data_record_creation_layout max_layout(0x20, tmax, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
  const ZEB::Data_record_creation_layout min_layout(0x20, tmin, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
  const ZEB::Data_record_creation_layout rain_layout(0x20, precip, 0x2043, ZEB::UT_day, ZEB::UT_year, 0);
  for (double date = 2001001.0; date < 2004000.0; date = ZEB::add_days(date, 1)) {
    const std::int32_t day = std::int32_t(date);
    const ZEB::Time_query_single_date query(date, ZEB::UT_day, ZEB::Time_query::at);
    bool created = false;
    ORVEX::Quality_clad measured(0), estimated(4), rain_quality(day % 5 == 0 ? 1 : 0);
    if (!in_gap(day)) file.set_value(max_of(day), query, 0x0100, measured, max_layout, created, false);
    ORVEX::Quality_clad &low_quality = day / 1000 == 2002 ? estimated : measured;
    file.set_value(max_of(day) - 5.0f, query, 0x0100, low_quality, min_layout, created, false);
    file.set_value(float(day % 7), query, 0x2043, rain_quality, rain_layout, created, false);
  }
  if (with_geolocation) {
    Geolocation location;
    location.latitude = 50.0f;
    location.longitude = -130.0f;
    location.elevation = 120.0f;
    location.station_name = "Fixture station";
    location.presence = 0xFF;
    file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
  }
  file.finish();
}

struct Stored {
  float value = 0;
  int quality = 0;
};

// A day's value as the ZEB library reads the file (units of the record).
inline Stored read_back(const std::filesystem::path &path, std::uint32_t variable, std::int32_t date) {
  ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::uint32_t units = 0;
  ORVEX::Quality_clad quality(191);
  const float value = file.get_value(
      0x20, variable, ZEB::Time_query_single_date(double(date), ZEB::UT_day, ZEB::Time_query::at), units, quality);
  return {value, int(quality.get_code())};
}

}  // namespace Nestrival::fixture
