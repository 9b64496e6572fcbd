#pragma once
// The variant of the convertor framework that the station importers use:
// one open ZEB database per station key, created on first use in the folder
// of "ZEB_filename" (or of "target_filename"), located from the station
// catalogue or the response's geolocation section, with a validator per
// station (the station importers' build).

#include <map>
#include <optional>
#include <string>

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
  // whole as a ZEB database (it is then left as it is). station: the station
  // written (by default the one station_geolocation gives); a database that
  // holds another, on file or opened earlier in this run, is refused with a
  // message naming both, and database_unwritable set.
  ZEB::Station_database *get_station_ZEB_file(const std::string &station_key, bool &created,
                                              const std::string *file_name = nullptr,
                                              const Geolocation *station = nullptr);
  // The database of a source file that holds one station: the file that
  // "ZEB_filename" names, with its name and letter case as given. None (each
  // station's database is then named after it in that folder) when it names
  // none, names only a folder (a separator at its end), or with
  // "use_station_name".
  std::optional<std::string> one_station_database() const;
  // Names each station's database on out: "<program>: station <key> into
  // "<file>"".
  void name_station_databases(const char *program) const;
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
  // The database opened earlier in this run, or none (with a message) when
  // it holds another station than the one written.
  ZEB::Station_database *held_for(ZEB::Station_database &open, const std::string &station_key,
                                  const Geolocation *station);
  std::string station_database_folder;
  // The open databases by file, and the further station keys that name one
  // of them: two stations whose names form one file share its database.
  std::map<std::string, ZEB::Station_database *> databases_by_file;
  std::map<std::string, ZEB::Station_database *> databases_by_other_key;
};
