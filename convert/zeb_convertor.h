#pragma once
// The variant of the convertor framework that the station importers use:
// one open ZEB database per station key, created on first use in the folder
// of "ZEB_filename" (or of "target_filename"), located from the station
// catalogue or the response's geolocation section, with a validator per
// station (the station importers' build).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "convert/convertor.h"

class ZEB_convertor : public ZEB::Convertor {
public:
  ZEB_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

  std::string get_application_description() const override { return "ZEB station data import utility"; }

  // The station's open database, or a new one (created set). file_name:
  // the database file, else the station's catalogue name (with
  // "use_station_name") or the key, with the extension "ZEB", in the station
  // database folder. None, with a message, when that name is not a plain
  // file name, the database cannot be made, or a file there does not read
  // whole as a ZEB database (it is then left as it is).
  ZEB::Station_database *get_station_ZEB_file(const std::string &station_key, bool &created,
                                              const std::string *file_name = nullptr);
  // A station database could not be written (the import then fails).
  bool database_unwritable = false;
  // The folder of the station databases, with a trailing separator (or empty
  // for the working folder).
  const std::string &get_station_database_folder() const { return station_database_folder; }

  // Stores a daily value without overriding a better one already stored; a
  // day that holds no value (missing) takes any value. Counted in
  // values_stored.
  void store_daily_value(ZEB::Database_file_indexed &database, float value, const ZEB::Time_query &query,
                         std::uint32_t units, ORVEX::Quality &quality, const ZEB::Data_record_creation_layout &layout);

protected:
  // The geolocation a new station database takes; none leaves it without.
  std::unique_ptr<Geolocation> station_geolocation(const std::string &station_key);

private:
  std::string station_database_folder;
  // The open databases by file, and the further station keys that name one
  // of them: two stations whose names form one file share its database.
  std::map<std::string, ZEB::Station_database *> databases_by_file;
  std::map<std::string, ZEB::Station_database *> databases_by_other_key;
};

// One element's daily values into one station database, each stored as
// store_daily_value stores it, the consecutive days of one record kept and
// stored into the record at once. The record of a run is located (or made)
// when its first day comes, so records are made in the order the values
// come. The values taken are stored by flush, which the caller calls before
// another run stores this element into the database, or the database is
// finished.
class Daily_value_run {
public:
  Daily_value_run(ZEB_convertor &convertor, ZEB::Database_file_indexed &database,
                  const ZEB::Data_record_creation_layout &layout, std::uint32_t units);
  Daily_value_run(const Daily_value_run &) = delete;
  Daily_value_run &operator=(const Daily_value_run &) = delete;

  // As store_daily_value at the date (a day), of a quality of the code.
  void store(double date, float value, std::int32_t quality_code) {
    if (!(record && date == next_date && date < run_end && quality_code >= 0 && quality_code <= 0xFF &&
          keep(date, value, quality_code)))
      start(date, value, quality_code);
  }
  // Stores the values kept, and ends the run.
  void flush();

private:
  // Keeps the value for the next index of the run's record; false when it
  // cannot be converted to the record's units.
  bool keep(double date, float value, std::int32_t quality_code) {
    float converted = value;
    if (units != record_units && !convert(value, converted)) return false;
    values.push_back(converted);
    qualities.push_back(static_cast<std::uint8_t>(quality_code));
    next_date = date + 1;
    ++convertor.values_stored;
    return true;
  }
  // Starts a run at the date, or stores the value the usual way.
  void start(double date, float value, std::int32_t quality_code);
  // The value in the record's units, as the database converts it; false
  // when it cannot be (nothing is stored then). The last values converted
  // are kept: an importer's values repeat.
  bool convert(float value, float &converted);

  ZEB_convertor &convertor;
  ZEB::Database_file_indexed &database;
  const ZEB::Data_record_creation_layout &layout;
  std::uint32_t units;
  // The record of the run (null: none), its units, the index of its first
  // value kept, the date the next value must have, and the first date the
  // run cannot hold.
  ZEB::Binary_data_record_cowl *record = nullptr;
  std::uint32_t record_units = 0;
  std::int32_t first = 0;
  double next_date = 0;
  double run_end = 0;
  std::vector<float> values;
  std::vector<std::uint8_t> qualities;
  struct Converted {
    std::uint32_t from_bits = 0;
    float to = 0;
    bool kept = false;
  };
  std::array<Converted, 64> conversions{};
  std::uint32_t conversions_units = 0;
};
