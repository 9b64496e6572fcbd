#pragma once
// Test helpers: daily weather databases written by our ZEB library from CSV
// rows, and a minimal day-by-day weather over such a database (opened for
// reading only) for the calibration runs.

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/quality/quality.h"
#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/engine/weather/weather_interface.h"
#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"

namespace calibration_test {

inline constexpr uint32_t Tmax_code = 0x02870001;
inline constexpr uint32_t Tmin_code = 0x03870001;

// Rows "YYYYDDD,Tmax,Tmin" (a blank field: no value stored) into a new ZEB
// database.
inline bool write_daily_database(const std::string &path, const std::string &csv) {
  zeb_test::Written_database writing(path.c_str());
  ZEB::Database_file_indexed file(writing.access(), false);
  if (!file.initialize()) return false;
  const ZEB::Data_record_creation_layout max_layout(0x20, Tmax_code, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
  const ZEB::Data_record_creation_layout min_layout(0x20, Tmin_code, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string date, max, min;
    std::getline(fields, date, ',');
    std::getline(fields, max, ',');
    std::getline(fields, min, ',');
    if (date.empty() || date[0] < '0' || date[0] > '9') continue;  // the header
    const ZEB::Time_query_single_date query(std::stod(date), ZEB::UT_day, ZEB::Time_query::at);
    bool created = false;
    ORVEX::Quality_clad measured(0);
    if (!max.empty()) file.set_value(std::stof(max), query, 0x0100, measured, max_layout, created, false);
    if (!min.empty()) file.set_value(std::stof(min), query, 0x0100, measured, min_layout, created, false);
  }
  file.finish();
  return true;
}

// Every day from first to last (YYYYDDD, same year or later) with the same
// maximum and minimum, as CSV rows.
inline std::string constant_days(int32_t first, int32_t last, float max, float min) {
  std::ostringstream csv;
  ORVEX::Date_clad_32 day(first);
  for (; day.get_date32() <= last; day.inc_day(1)) csv << day.get_date32() << ',' << max << ',' << min << '\n';
  return csv.str();
}

// Weather files the calibrations cannot read, made in a folder from a
// whole database: missing, cut short, random bytes, text, a folder and a FIFO, each
// with the cause its refusal names.
struct Unreadable_weather {
  const char *name;
  std::string file;
  const char *cause;
};
inline std::vector<Unreadable_weather> unreadable_weather_files(const std::string &folder,
                                                                const std::string &database) {
  std::ifstream in(database, std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  std::string random(4000, '\0');
  uint32_t seed = 12345;
  for (char &c : random) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  const auto made = [&](const char *name, const std::string &bytes) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  const std::string folder_file = folder + "/folder.zeb", fifo = folder + "/fifo.zeb";
  std::filesystem::create_directories(folder_file);
  if (!std::filesystem::exists(fifo)) ::mkfifo(fifo.c_str(), 0600);
  return {{"missing", folder + "/missing.zeb", "does not exist"},
          {"cut", made("cut.zeb", whole.str().substr(0, 3000)), "not a ZEB database"},
          {"random bytes", made("random.zeb", random), "not a ZEB database"},
          {"text", made("text.zeb", "date,Tmax,Tmin\n2001001,22,10\n"), "not a ZEB database"},
          {"a folder", folder_file, "is a folder"},
          {"a FIFO", fifo, "not a regular file: a FIFO"}};
}

// The stand-in weather: maximum and minimum from the database, their mean,
// 24 hourly values at the mean, days of 12 hours; for the crop 20 MJ/m2 of
// radiation, deficits of 1.5 kPa (maximum) and 1 kPa (daytime) and a
// reference evapotranspiration of 5 mm. Records the days visited.
class Zeb_daily_weather : public Tollimer::Calibration_weather, private Tollimer::Weather_for_crop_interface {
public:
  explicit Zeb_daily_weather(const std::string &path)
      : file(std::make_unique<ZEB::Database_file_indexed>(path.c_str(), ZEB::Read_mode(ORVEX::binary_mode_read),
                                                          false)) {
    opened = file->initialize();
  }
  void change_date_to(const ORVEX::Date_const &date) override {
    today = ORVEX::Date_clad_32(date.get_date32());
    ++moves;
  }
  void advance_time_step() override { today.inc_day(1); }
  int32_t get_date_value() const override {
    visited.push_back(today.get_date32());
    return today.get_date32();
  }
  double get_air_temperature_max() override { return value(Tmax_code, today).first; }
  double get_air_temperature_min() override { return value(Tmin_code, today).first; }
  bool is_air_temperature_max_valid() override { return value(Tmax_code, today).second; }
  bool is_air_temperature_min_valid() override { return value(Tmin_code, today).second; }
  double get_air_temperature_avg() override { return (get_air_temperature_max() + get_air_temperature_min()) / 2; }
  void fill_time_step_temperatures(uint16_t, std::vector<float> &temperatures) override {
    temperatures.assign(24, static_cast<float>(get_air_temperature_avg()));
  }
  double get_day_length() override { return 12; }
  double get_air_temperature_max_of(const ORVEX::Date_const &date) override {
    return value(Tmax_code, ORVEX::Date_clad_32(date.get_date32())).first;
  }
  double get_air_temperature_min_of(const ORVEX::Date_const &date) override {
    return value(Tmin_code, ORVEX::Date_clad_32(date.get_date32())).first;
  }

  Tollimer::Weather_for_crop_interface &get_crop_weather() override { return *this; }
  double update_reference_ET_m() override { return 0.005; }

  bool opened = false;
  int moves = 0;
  mutable std::vector<int32_t> visited;  // every date asked for, in order

private:
  // The crop's view.
  bool is_available() const override { return opened; }
  double get_hourly_temperature(int32_t) override { return get_air_temperature_avg(); }
  uint8_t get_season_quarter() override { return 2; }
  double get_air_temperature_max_of(int32_t date) override { return value(Tmax_code, date).first; }
  double get_air_temperature_min_of(int32_t date) override { return value(Tmin_code, date).first; }
  double get_vapor_pressure_deficit_max(int32_t &quality) override {
    quality = 0;
    return 1.5;
  }
  double get_day_length(uint16_t) override { return 12; }
  double get_vapor_pressure_deficit_daytime() override { return 1.0; }
  double get_solar_radiation() override { return 20; }
  double get_cloud_cover() const override { return 0; }
  int32_t set_date(int32_t date) override {
    today = ORVEX::Date_clad_32(date);
    return date;
  }

  std::pair<double, bool> value(uint32_t variable, const ORVEX::Date_clad_32 &date) const {
    const ZEB::Time_query_single_date query(date.get_date32(), ZEB::UT_day, ZEB::Time_query::at);
    ORVEX::Quality_clad quality(191);
    uint32_t units = 0x0100;
    const float found = file->get_value(0x20, variable, query, units, quality);
    const bool valid = quality.get_code() < 128;
    return {valid ? found : 0.0, valid};
  }
  std::unique_ptr<ZEB::Database_file_indexed> file;
  ORVEX::Date_clad_32 today{0};
};

}  // namespace calibration_test
