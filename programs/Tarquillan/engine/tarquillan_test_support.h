#pragma once
// Station databases for the engine's tests, written through the ZEB
// library: a neutral target point, stations placed north of it by
// great-circle distance, values read back with their quality.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "geodesy/great_circle.h"
#include "orvex/quality/quality.h"
#include "orvex/units/units_codes.h"
#include "platform/os/testdata/run_program.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_date_time.h"

namespace tarquillan_test {

constexpr std::uint32_t tmax = 0x02870001, precip = 0x05820001;
using ORVEX::units_code::celsius;
using ORVEX::units_code::mm;

// The target of the fixtures: a neutral point.
inline Geolocation target_point(float elevation = 100.0f) {
  Geolocation point;
  point.latitude = 10.0f;
  point.longitude = 20.0f;
  point.elevation = elevation;
  point.station_name = "target";
  point.presence = 0xFF;
  return point;
}

// A point the distance north of the target (kilometres).
inline Geolocation north_of_target(double km, float elevation = 100.0f, const std::string &name = "station") {
  Geolocation point = target_point(elevation);
  geodesy::move_north_km(static_cast<float>(km), point);
  point.station_name = name;
  return point;
}

// Sets the response to create the target database for the point from the
// stations within the radius, by the mode (0 nearest, 1 inverse distance).
inline void set_point_response(ZEB_database_interpolate_data_record &response, int mode, std::int16_t radius_km,
                               const Geolocation &point, const std::string &target_file_name) {
  response.interpolation_mode.set(mode);
  response.within_radius = radius_km;
  response.target_mode = 1;
  response.geolocation = point;
  response.target_ZEB_filename = target_file_name;
}

struct Day_value {
  std::int32_t date;  // YYYYDDD
  std::uint32_t variable;
  float value;
  std::uint8_t quality = 0;
};

inline std::uint32_t units_of(std::uint32_t variable) { return variable == precip ? mm : celsius; }

// A database of the values, with the geolocation unless none; its series in
// 16-bit floats where they hold the values (float16), else in 32 bits; in
// the units, or in each variable's own (units 0).
inline void write_database(const std::filesystem::path &path, const Geolocation *location,
                           const std::vector<Day_value> &days, bool float16 = false, std::uint32_t units = 0) {
  zeb_test::Written_database writing(path.c_str());
  ZEB::Database_file_indexed file(writing.access(), float16);
  file.initialize();
  for (const Day_value &day : days) {
    const std::uint32_t stored_units = units != 0 ? units : units_of(day.variable);
    const ZEB::Data_record_creation_layout layout(0x20, day.variable, stored_units, ZEB::UT_day, ZEB::UT_year, 0);
    const ZEB::Time_query_single_date query(double(day.date), ZEB::UT_day, ZEB::Time_query::at);
    ORVEX::Quality_clad quality(day.quality);
    bool created = false;
    file.set_value(day.value, query, stored_units, quality, layout, created, true);
  }
  if (location) file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*location));
  file.finish();
}

struct Stored {
  float value = 0;
  int quality = 130;
};

inline Stored read_back(const std::filesystem::path &path, std::uint32_t variable, std::int32_t date) {
  ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::uint32_t units = units_of(variable);
  ORVEX::Quality_clad quality(130);
  const float value = file.get_value(
      0x20, variable, ZEB::Time_query_single_date(double(date), ZEB::UT_day, ZEB::Time_query::at), units, quality);
  return {value, int(quality.get_code())};
}

// The seconds a numpy reference script reports for its input (its last
// "seconds" field); none, with what it printed in output, when it did not run.
inline std::optional<double> reference_seconds(const std::string &script, const std::string &input,
                                               std::string &output) {
  const test_support::Program_output reference = test_support::run_program({"/usr/bin/python3", "-B", script, input});
  output = reference.output;
  const std::size_t at = reference.output.rfind("\"seconds\": ");
  if (reference.status != 0 || at == std::string::npos) return std::nullopt;
  return std::stod(reference.output.substr(at + 11));
}

}  // namespace tarquillan_test
