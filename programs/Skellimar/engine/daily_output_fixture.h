#pragma once
// A run's daily output database as the viewer's tests need it, written with
// the ZEB library: 2002 to 2004 (a leap year), variable definitions (one
// code defined twice, the two temperature qualifications apart), daily
// series of every plotted variable, soil layers with a missing day, soil
// thickness vectors stamped with a date (2003) and with a year (2002, 2004),
// and 2004's values missing from day 200 on.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "orvex/quality/quality.h"
#include "programs/Skellimar/engine/output_database.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/variable_format.h"
#include "zeb/library/zeb_date_time.h"

namespace Skellimar::fixture {

constexpr std::uint32_t precipitation = 0x85000001, runoff = 0x85160001, solar_radiation = 0x80000004;
constexpr std::uint32_t temperature_max = 0x82000003, temperature_min = 0x83000003;
constexpr std::uint32_t potential_ET = 0x85020001, actual_ET = 0x85020002;
constexpr std::uint32_t potential_transpiration = 0x8521000B, actual_transpiration = 0x8521000C;
constexpr std::uint32_t biomass = 0x80250021, LAI = 0x80210004, GAI = 0x80210005;
constexpr std::uint32_t water_stress = 0x80210042, temperature_stress = 0x80210044, N_stress = 0x80230002;
constexpr std::uint32_t root_depth = 0x80210006, water_table = 0x80410001;
constexpr std::uint32_t soil_water = 0xC0111600, soil_temperature = 0xC1111200, soil_N = 0xC0131000,
                        soil_salinity = 0xC0110B00;
constexpr std::uint32_t soil_thickness = 0x810403;
constexpr int first_year = 2002, last_year = 2004;
constexpr int layer_count = 5;
// 2004's series hold values up to day 199, then missing ones to the year's end.
constexpr int last_day_2004 = 199;
// The soil water of layer 2 on this date is stored as missing.
constexpr std::int32_t missing_layer_date = 2003100, missing_layer = 2;

// The fixture's daily values.
inline float precipitation_of(std::int32_t date) {
  const int d = date % 1000;
  return d % 9 == 0 ? float(d % 13) : 0.0f;
}
inline float solar_of(std::int32_t date) {
  return 18.0f + 12.0f * float(std::sin(2 * 3.14159265 * (date % 1000 - 80) / 365.0));
}
inline float tmax_of(std::int32_t date) {
  return 15.0f + 12.0f * float(std::sin(2 * 3.14159265 * (date % 1000 - 110) / 365.0));
}
inline float tmin_of(std::int32_t date) { return tmax_of(date) - 11.0f; }
inline float biomass_of(std::int32_t date) { return 30.0f * float(std::max(0, date % 1000 - 120)); }
inline float layer_value_of(std::uint32_t code, int layer, std::int32_t date) {
  const int d = date % 1000;
  if (code == soil_water) return float((d + 40 * layer) % 100) / 100.0f;
  if (code == soil_temperature) return tmax_of(date) - 3.0f * float(layer);
  return float((d / 10 + layer * 3) % 30);
}
// The thickness vector of a year (element 0 unused, then the layers in m).
inline std::vector<float> thickness_of(int year) {
  std::vector<float> v{0.0f};
  for (int j = 1; j <= layer_count; ++j) v.push_back(year == 2003 ? 0.1f * float(j) : 0.2f);
  return v;
}

inline void add_definition(ZEB::Database_file_indexed &file, std::uint32_t code, float low, float high,
                           const char *description) {
  auto record = std::make_unique<ZEB::Variable_definition_format_0_record>();
  record->definition = ZEB::Variable_format_0(code, 0, low, high, low, high, description, "");
  file.append_record(std::move(record), true);
}

struct Options {
  bool biomass_definition = true;
  // A soil thickness vector of 2002 longer than the viewer holds (0: none).
  std::size_t long_thickness_vector = 0;
};

inline void write_daily_output(const std::filesystem::path &path, Options options = {}) {
  std::filesystem::remove(path);
  zeb_test::Written_database writing(path.c_str());
  ZEB::Database_file_indexed file(writing.access(), false);
  file.initialize();
  add_definition(file, precipitation, 0, 15, "Precipitation");
  add_definition(file, runoff, 0, 15, "Runoff");
  add_definition(file, solar_radiation, 0, 35, "Solar radiation");
  add_definition(file, temperature_min, -20, 30, "Minimum temperature");
  add_definition(file, temperature_max, -10, 40, "Maximum temperature");
  for (std::uint32_t code : {potential_ET, actual_ET, potential_transpiration, actual_transpiration})
    add_definition(file, code, 0, 15, "Evapotranspiration");
  if (options.biomass_definition) add_definition(file, biomass, 0, 12000, "Biomass");
  add_definition(file, LAI, 0, 8, "Leaf area index");
  add_definition(file, GAI, 0, 8, "Green area index");
  for (std::uint32_t code : {water_stress, temperature_stress, N_stress}) add_definition(file, code, 0, 1, "Stress");
  add_definition(file, root_depth, 0, 2, "Root depth");
  add_definition(file, water_table, 0, 3, "Water table depth");
  // A second definition of precipitation: the first one counts.
  add_definition(file, precipitation, 0, 100, "Precipitation again");

  const auto series = [&](std::uint32_t code, std::int32_t date, float value, int quality_code) {
    const ZEB::Data_record_creation_layout layout(0x20, code, 0x2043, ZEB::UT_day, ZEB::UT_year, 0);
    const ZEB::Time_query_single_date query(double(date), ZEB::UT_day, ZEB::Time_query::at);
    ORVEX::Quality_clad quality{std::uint8_t(quality_code)};
    bool created = false;
    file.set_value(value, query, 0x2043, quality, layout, created, true);
  };
  for (int year = first_year; year <= last_year; ++year) {
    const int days = ZEB::days_in_year_of(double(year * 1000 + 1));
    for (int d = 1; d <= days; ++d) {
      const std::int32_t date = year * 1000 + d;
      const int q = year == 2004 && d > last_day_2004 ? ORVEX::quality_missing : 0;
      const float f = float(d);
      series(precipitation, date, precipitation_of(date), q);
      series(runoff, date, precipitation_of(date) / 3, q);
      series(solar_radiation, date, solar_of(date), q);
      series(temperature_max, date, tmax_of(date), q);
      series(temperature_min, date, tmin_of(date), q);
      series(potential_ET, date, 2 + 4 * std::sin(f / 58), q);
      series(actual_ET, date, 1.5f + 3 * std::sin(f / 58), q);
      series(potential_transpiration, date, 1 + 3 * std::sin(f / 58), q);
      series(actual_transpiration, date, 0.5f + 2 * std::sin(f / 58), q);
      series(biomass, date, biomass_of(date), q);
      series(LAI, date, std::min(6.0f, biomass_of(date) / 1000), q);
      series(GAI, date, std::min(5.0f, biomass_of(date) / 1200), q);
      series(water_stress, date, d % 60 < 10 ? 0.6f : 1.0f, q);
      series(temperature_stress, date, 0.9f, q);
      series(N_stress, date, 0.8f, q);
      series(root_depth, date, std::min(1.2f, float(std::max(0, d - 120)) / 100), q);
      series(water_table, date, 0.6f, q);
      for (std::uint32_t code : {soil_water, soil_temperature, soil_N, soil_salinity})
        for (int j = 1; j <= layer_count; ++j) {
          const bool gap = code == soil_water && date == missing_layer_date && j == missing_layer;
          series(code | std::uint32_t(j), date, layer_value_of(code, j, date), gap ? ORVEX::quality_missing : q);
        }
    }
    // The soil thickness: a vector stamped with a date on two days of 2003,
    // otherwise one stamped with the year.
    ORVEX::Quality_clad quality(0);
    bool created = false;
    if (year == 2003) {
      const ZEB::Data_record_creation_layout layout(0x18, soil_thickness, 0x2000, ZEB::UT_day, 0, 0);
      for (std::int32_t date : {2003010, 2003200})
        file.set_vector(thickness_of(year), double(date), 0x2000, quality, layout, created);
    } else {
      const ZEB::Data_record_creation_layout layout(0x10, soil_thickness, 0x2000, ZEB::UT_day, 0, 0);
      std::vector<float> thickness = thickness_of(year);
      if (year == 2002 && options.long_thickness_vector) thickness.assign(options.long_thickness_vector, 0.01f);
      file.set_vector(thickness, double(year * 1000 + 1), 0x2000, quality, layout, created);
    }
  }
  file.finish();
}

}  // namespace Skellimar::fixture
