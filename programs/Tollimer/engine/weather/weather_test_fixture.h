#pragma once
// Test fixtures of the weather model: ZEB weather databases written by our
// library from a CSV table of daily values.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/weather/weather_test_support.h"
#include "common/weather/weather_zeb_database.h"
#include "zeb/library/geolocation_record.h"

namespace Tollimer::weather_fixture {

struct Station {
  float latitude = 50.8f;
  float longitude = 4.35f;
  float elevation = 100.0f;
  float screening_height = 2.0f;
  // False: the location record holds only the station's identifier, no place.
  bool placed = true;
};

// The CSV has a header row: "year,doy" and any of the columns tmax, tmin,
// srad (MJ/m²), precip_mm, rhmax, rhmin, wind_m_s, tdew_max, tdew_min,
// tdew_avg, vpd (kPa). An empty field is a missing value. Values are stored
// with quality `quality`; a column "quality" gives one per row.
inline void write_zeb_from_csv(const std::filesystem::path &csv, const std::filesystem::path &zeb,
                               const Station &station, int32_t quality = 0) {
  using L = Common_weather_creators;
  const std::map<std::string, L::Layout> layouts = {{"tmax", L::max_air_temperature},
                                                    {"tmin", L::min_air_temperature},
                                                    {"srad", L::solar_radiation},
                                                    {"precip_mm", L::precipitation},
                                                    {"rhmax", L::max_relative_humidity},
                                                    {"rhmin", L::min_relative_humidity},
                                                    {"wind_m_s", L::wind_speed},
                                                    {"tdew_max", L::max_dew_point_temperature},
                                                    {"tdew_min", L::min_dew_point_temperature},
                                                    {"tdew_avg", L::avg_dew_point_temperature},
                                                    {"vpd", L::fullday_vapor_pressure_deficit}};
  std::ifstream in(csv);
  if (!in) throw std::runtime_error("cannot read " + csv.string());
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  {
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) header.push_back(field);
  }
  ::Weather_ZEB_database database(zeb.string().c_str(), 3, static_cast<uint8_t>(quality), nullptr);
  Geolocation location;
  if (station.placed) {
    location.set_latitude_and_presence(station.latitude);
    location.set_longitude_and_presence(station.longitude);
    location.set_elevation_meter(station.elevation);
    location.screening_height = station.screening_height;
    location.presence |= Geolocation::screening_height_present;
  } else {
    location.station_ID = "1018610";
    location.presence = Geolocation::station_ID_present;
  }
  database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> values;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) values.push_back(field);
    values.resize(header.size());
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < header.size(); ++i) row[header[i]] = values[i];
    const int32_t date = std::stoi(row["year"]) * 1000 + std::stoi(row["doy"]);
    const int32_t row_quality = row["quality"].empty() ? quality : std::stoi(row["quality"]);
    for (const auto &[column, layout] : layouts)
      if (!row[column].empty())
        weather_test::store(*database.get_database(), layout, date, std::stod(row[column]), row_quality);
  }
}

}  // namespace Tollimer::weather_fixture
