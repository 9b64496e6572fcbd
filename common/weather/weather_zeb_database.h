#pragma once
// The weather database of one station over a ZEB file: the daily series of
// the weather elements, read and written a day at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/weather/common_weather_creators.h"
#include "common/weather/location_parameters.h"
#include "orvex/chronometry/date_abstract.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/quality/quality.h"
#include "zeb/library/database_edit.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/vd_database_file_indexed.h"

class Weather_provider;

namespace VD {
class Parameter_float64;
}

class Weather_database {
public:
  virtual ~Weather_database() = default;
  virtual bool start() { return true; }
  virtual void enable_replacement() = 0;
  // Fills the day's elements of the provider; true when any is valid.
  virtual bool get_day(Weather_provider &day) = 0;
  virtual bool set_day(const Weather_provider &day) = 0;
  virtual bool get_parameter_on(VD::Parameter_float64 &value, uint32_t variable_code,
                                const ORVEX::Date_const_abstract &date) = 0;
  // Sub-daily series of a day: precipitation (mm) from a time of day
  // (seconds after midnight), air temperature (°C) from midnight.
  virtual bool set_precipitation_intervals(const ORVEX::Date_const_abstract &date, uint32_t time_of_day,
                                           const std::vector<float> &values, uint16_t interval_minutes,
                                           const ORVEX::Quality &quality) = 0;
  virtual bool set_temperature_intervals(const ORVEX::Date_const_abstract &date, const std::vector<float> &values,
                                         uint16_t interval_minutes, const ORVEX::Quality &quality) = 0;
  virtual void set_replacement(bool replace_any_quality) = 0;
  virtual Location_parameters *get_location_parameters() = 0;
  virtual const Geolocation *get_geolocation() = 0;
  virtual const char *get_description(std::string &text) = 0;
  virtual int32_t get_earliest_date() = 0;
  virtual bool is_open() const = 0;
  virtual bool release_data_before(const ORVEX::Date_const_abstract &date) = 0;
};

class Weather_ZEB_database : public virtual Weather_database {
public:
  // Opens the file for reading (open mode 1), or for writing it in place
  // (2 write, 3 read and write) through the editors' door
  // (ZEB::Database_edit), which holds it from here until this object is
  // destroyed and then writes what was stored: a file another program
  // holds, or that is no database, is not opened then. Callers test is_open.
  // The creation layouts carry the initial quality. A location file that
  // exists is read. Without ontological definitions known, a file read
  // leaves its ontological variable definitions unread, as the phenology
  // tool's generation of the library does (a writer reads them all).
  Weather_ZEB_database(const char *file_name, int32_t open_mode, uint8_t initial_quality,
                       const char *location_file_name, bool ontological_definitions_known = true);
  // The database an editor opened through the editors' door (not owned,
  // never null, outlives this object): the editor writes each change under
  // one of the edit's changes (ZEB::Database_edit::change); this object
  // writes nothing by itself.
  Weather_ZEB_database(ZEB::Database_edit &edit, uint8_t initial_quality);
  // Finishes the file: modified records of a file opened for writing are
  // written back.
  ~Weather_ZEB_database() override;
  Weather_ZEB_database(const Weather_ZEB_database &) = delete;
  Weather_ZEB_database &operator=(const Weather_ZEB_database &) = delete;

  VD_ZEB::Database_file_indexed *get_database() { return database; }

  bool release_data_before(const ORVEX::Date_const_abstract &date) override;
  void enable_replacement() override { replace_any_quality = true; }
  bool get_parameter_on(VD::Parameter_float64 &value, uint32_t variable_code,
                        const ORVEX::Date_const_abstract &date) override;
  // Forgets what the provider held, then reads the day's elements into it;
  // true when any of them is valid.
  bool get_day(Weather_provider &day) override;
  virtual float get_cloud_cover(ORVEX::Quality &quality, const ORVEX::Date_const_abstract &date);
  virtual float get_net_radiation(ORVEX::Quality &quality, const ORVEX::Date_const_abstract &date);
  bool set_day(const Weather_provider &day) override;
  // Each stores the day's value; answers the value the record holds then.
  virtual float set_cloud_cover(const ORVEX::Date_const_abstract &date, double value, ORVEX::Quality &quality);
  virtual float set_net_radiation(const ORVEX::Date_const_abstract &date, double value, ORVEX::Quality &quality);
  virtual float set_reference_ET(const ORVEX::Date_const_abstract &date, double value, ORVEX::Quality &quality);
  virtual float set_vapor_pressure_deficit(const ORVEX::Date_const_abstract &date, double value,
                                           ORVEX::Quality &quality);
  bool set_precipitation_intervals(const ORVEX::Date_const_abstract &date, uint32_t time_of_day,
                                   const std::vector<float> &values, uint16_t interval_minutes,
                                   const ORVEX::Quality &quality) override;
  bool set_temperature_intervals(const ORVEX::Date_const_abstract &date, const std::vector<float> &values,
                                 uint16_t interval_minutes, const ORVEX::Quality &quality) override;
  // Hands the record to the file (ZEB::Database_file::take_geolocation_record);
  // answers the file's record in use.
  virtual ZEB::Geolocation_record *take_geolocation_record(std::unique_ptr<ZEB::Geolocation_record> record,
                                                           bool elevation_counts = false);
  Location_parameters *get_location_parameters() override { return location_parameters.get(); }
  // The file's geolocation, else that of the location parameters, else none.
  const Geolocation *get_geolocation() override;
  const char *get_description(std::string &text) override;
  virtual bool is_file_named(const std::wstring &name) const;
  void set_replacement(bool replace) override { replace_any_quality = replace; }
  virtual double get_earliest_date_time(uint16_t record_code, uint32_t variable_code);
  virtual double get_latest_date_time(uint16_t record_code, uint32_t variable_code);
  int32_t get_earliest_date() override;
  bool is_open() const override { return database != nullptr; }

private:
  float store(const ORVEX::Date_const_abstract &date, double value, Common_weather_creators::Layout layout,
              uint32_t units, ORVEX::Quality &quality);
  float read(uint32_t variable_code, const ORVEX::Date_const_abstract &date, uint32_t units, ORVEX::Quality &quality);
  void load_location(const char *location_file_name);

  Common_weather_creators creators;
  std::unique_ptr<VD_ZEB::Database_file_indexed> read_file;  // opened for reading, or null
  std::unique_ptr<ZEB::Database_edit> own_edit;              // opened for writing, or null
  std::optional<ZEB::Database_edit::Change> own_change;      // of own_edit, for this object's life
  VD_ZEB::Database_file_indexed *database = nullptr;         // one of those; null when the file could not be opened
  bool replace_any_quality = false;
  std::unique_ptr<Location_parameters> location_parameters;  // null unless a location file was read
  bool location_loaded = false;
};
