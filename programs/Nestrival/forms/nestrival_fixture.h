#pragma once
// A station database written by the ZEB library for the editor's tests:
// 2001 to 2003 with gaps and mixed qualities, and ways to read it back.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/numeric/float16.h"
#include "orvex/quality/quality.h"
#include "zeb/library/database_edit.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/time_query.h"
#include "zeb/library/vd_database_file_indexed.h"
#include "zeb/library/zeb_date_time.h"

namespace Nestrival::fixture {

constexpr std::uint32_t tmax = 0x02870001, tmin = 0x03870001, precip = 0x05820001;

// The fixture's value of a day: maximum temperature 10 + day/10, minimum 5
// below it, precipitation day % 7 (mm); 2002 has no maximum temperature in
// March (a gap) and the minimum of 2002 is estimated (quality 4).
inline float max_of(std::int32_t date) { return 10.0f + float(date % 1000) / 10.0f; }
inline bool in_gap(std::int32_t date) { return date / 1000 == 2002 && ZEB::month_of(double(date)) == 3; }

// The fixture's records, written into an open database.
inline void write_station_records(ZEB::Database_file_indexed &file, bool with_geolocation) {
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
}

// Writes into the database at path (made when missing) in place, as the
// editor does: through the editors' door, the change committed at the end.
inline void write_in_place(const std::filesystem::path &path,
                           const std::function<void(ZEB::Database_file_indexed &)> &write) {
  ZEB::Database_edit::Refused refused;
  std::optional<ZEB::Database_edit> edit = ZEB::Database_edit::open(path.string(), refused);
  ASSERT_TRUE(edit) << path << ": " << refused.cause;
  std::optional<ZEB::Database_edit::Change> change = edit->change(refused);
  ASSERT_TRUE(change) << path << ": " << refused.cause;
  write(edit->database());
  std::string cause;
  ASSERT_TRUE(change->commit(cause)) << path << ": " << cause;
}

inline void write_station(const std::filesystem::path &path, bool with_geolocation = true) {
  write_in_place(
      path, [with_geolocation](ZEB::Database_file_indexed &file) { write_station_records(file, with_geolocation); });
}

// A year of one daily value, as the format's description lays a data-set
// record out (written byte by byte, not by the library): code 0x20 stores
// 32-bit floats, code 0x30 16-bit ones.
struct Raw_series {
  std::uint16_t code;
  std::uint32_t variable;
  float value;
  std::int16_t year = 2001;
  std::uint32_t units = 0x0100;
};

inline void write_raw_database(const std::filesystem::path &path, const std::vector<Raw_series> &records) {
  std::string bytes;
  const auto put = [&bytes](std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) bytes.push_back(char(value >> (8 * k) & 0xFF));
  };
  put(0x40, 2), put(2, 4), put(256, 2);  // beginning of file
  for (const Raw_series &record : records) {
    const bool half = (record.code >> 4 & 7) == 3;
    const int days = (record.year % 4 == 0) ? 366 : 365;
    put(record.code, 2);
    put(std::uint64_t(2 + 2 + 4 + 4 + 4 + 1 + days * (half ? 2 : 4)), 4);
    put(std::uint64_t(days), 2), put(std::uint64_t(record.year), 2), put(0x1900, 4), put(record.variable, 4);
    put(record.units, 4), put(0, 1);  // one quality for all values: measured
    for (int day = 0; day < days; ++day) {
      if (half) {
        put(ORVEX::float32_to_float16(record.value), 2);
      } else {
        std::uint32_t bits;
        std::memcpy(&bits, &record.value, 4);
        put(bits, 4);
      }
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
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
