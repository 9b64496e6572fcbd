#include "programs/Perrindal/engine/icasa_convertor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "ICASA/icasa_file.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/command/argument_vector.h"
#include "orvex/geocoordinates/given_position.h"
#include "orvex/units/units_codes.h"
#include "zeb/library/database_update.h"
#include "zeb/library/geolocation_record.h"

namespace {

using Group = ICASA::Weather_unit::Group;

// How each daily element is stored: its creation layout and the units its
// numbers are given in.
struct Element_storage {
  const ZEB::Data_record_creation_layout &layout;
  std::uint32_t units;
  // The validator knows the variable's ranges (else the value stays measured).
  bool graded = true;
};

// Vapour pressure as the day's average actual vapour pressure, in kPa. (The
// common layouts hold it under no variable, where it would be stored under
// code 0 or aimed at another element's record.)
const ZEB::Data_record_creation_layout &vapor_pressure_layout() {
  static const ZEB::Data_record_creation_layout layout = [] {
    const ZEB::Data_record_creation_layout &unused =
        ZEB::measured_weather_creators()[Common_weather_creators::unused_vapor_pressure];
    return ZEB::Data_record_creation_layout(unused.record_type_code, 0x01830600, unused.preferred_units_code,
                                            unused.time_step_units_code, unused.time_stamp_step_units_code,
                                            unused.default_attribute_code);
  }();
  return layout;
}

const Element_storage &storage_of(Group::Element element) {
  const Common_weather_creators &creators = ZEB::measured_weather_creators();
  static const Element_storage table[Group::element_count] = {
      {ZEB::solar_radiation_average_layout(), 0x28804C06},
      {creators[Common_weather_creators::max_air_temperature], 0x0100},
      {creators[Common_weather_creators::min_air_temperature], 0x0100},
      {creators[Common_weather_creators::precipitation], 0x2043},
      {creators[Common_weather_creators::wind_speed], 0x19802003},  // the daily wind run in km/day
      {creators[Common_weather_creators::avg_dew_point_temperature], 0x0100},
      {creators[Common_weather_creators::avg_relative_humidity], 0x0003},
      {vapor_pressure_layout(), 0x5802, false}};
  return table[element];
}

// The file's name without folder and extension.
std::string base_name_of(const std::string &path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// The station's location as its group gives it; what the group does not give
// of the position comes from earlier (the database's), when it holds one.
Geolocation geolocation_of(const Group &group, const Geolocation *earlier = nullptr, Position_taken *taken = nullptr) {
  const Group::Geolocation_info &info = group.geolocation_info;
  Geolocation location;
  const Position_taken position =
      take_given_position(location, {info.latitude, info.longitude, info.elevation}, earlier);
  if (taken) *taken = position;
  location.station_ID = info.station_ID;
  if (!location.station_ID.empty()) location.presence |= Geolocation::station_ID_present;
  const float height = std::max({info.temperature_height, info.wind_height, info.reference_height});
  location.screening_height = height > 0 ? height : 2.0f;
  location.presence |= Geolocation::screening_height_present;
  return location;
}

// The group's station as the file tells stations apart: its identifier (the
// title's, else the station line's) and its place.
Geolocation station_of(const Group &group) {
  Geolocation station = geolocation_of(group);
  station.station_ID = group.ID.empty() ? group.geolocation_info.station_ID : group.ID;
  station.presence &= ~static_cast<std::uint32_t>(Geolocation::station_ID_present);
  if (!station.station_ID.empty()) station.presence |= Geolocation::station_ID_present;
  return station;
}

// The number of stations of the file: groups that nothing tells apart (one
// identifier, one place) are one station's.
std::size_t stations_of(const ICASA::File &file) {
  std::vector<Geolocation> stations;
  for (const auto &unit : file.weather_units)
    for (const auto &group : unit->station_groups) {
      const Geolocation station = station_of(*group);
      if (std::none_of(stations.begin(), stations.end(),
                       [&](const Geolocation &known) { return !ZEB::other_station(known, station); }))
        stations.push_back(station);
    }
  return stations.size();
}

// The year of a record: a two-digit year takes its century from the pivot
// or from the offset; a year of the DATE column written whole gets the offset
// added; a year of the WEYR column written whole stays as it is.
int year_of_record(const Group::Daily_weather &record, int offset) {
  if (record.raw_date <= 0) return ICASA::year_of_two_digits(record.year, offset);
  const int year = record.raw_date / 1000;
  return record.raw_date < 100000 ? ICASA::year_of_two_digits(year, offset) : year + offset;
}

// A two-digit year that the offset leaves below 100, as text, or "" when
// every year of the file gets its century.
std::string two_digit_year_left_below_100(const ICASA::File &file, int offset) {
  if (offset == 0) return {};
  for (const auto &unit : file.weather_units)
    for (const auto &group : unit->station_groups)
      for (const Group::Daily_weather &record : group->daily_records) {
        const bool two_digits = record.raw_date > 0 ? record.raw_date < 100000 : record.year >= 0 && record.year < 100;
        if (!two_digits) continue;
        const int year = year_of_record(record, offset);
        if (year < 100) return std::to_string(record.raw_date > 0 ? record.raw_date : record.year);
      }
  return {};
}

}  // namespace

ICASA_Convertor::ICASA_Convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors)
    : ZEB_convertor(argc, argv, out, errors) {
  library_layout = ORVEX::OS_FS::ICASA_importer_layout;
}

std::string ICASA_Convertor::get_application_description() const {
  return "Perrindal ZEB import utility (VD suite developers)";
}

int ICASA_Convertor::import() {
  const std::string &source = response.target_filename;
  std::ifstream stream;
  if (!open_source(stream, "ICASA file")) return -1;
  ICASA::File file(stream, "WEATHER");
  file.read();
  if (const std::string date = two_digit_year_left_below_100(file, response.year_offset); !date.empty()) {
    errors << "Perrindal: [years] offset=" << response.year_offset << " of \""
           << response_file_name.value_or("the response file") << "\" gives the two-digit year of " << date << " in \""
           << source
           << "\" a year below 100: give the century (1900 or 2000), or 0 for 69-99 in the 1900s and 00-68 in the "
              "2000s"
           << std::endl;
    return -1;
  }
  // A file of one station goes into the database that ZEB_filename names;
  // with several (or with use_station_name, or a ZEB_filename that names only
  // a folder), each station's is named after it in that folder.
  const std::size_t stations_in_file = stations_of(file);
  single_database.clear();
  several_stations = stations_in_file > 1;
  if (stations_in_file == 1) single_database = one_station_database().value_or("");
  int total = 0;
  while (std::unique_ptr<ICASA::Weather_unit> unit = ICASA::take_first(file.weather_units)) {
    total += import_weather_unit(*unit);
    if (database_unwritable) return -1;
  }
  name_station_databases("Perrindal");
  if (records_undated > 0)
    errors << "Perrindal: " << records_undated << " daily record(s) of \"" << source
           << "\" without a valid date (blank lines or day numbers out of range) were not imported" << std::endl;
  return total;
}

int ICASA_Convertor::import_weather_unit(ICASA::Weather_unit &unit) {
  int count = 0;
  while (std::unique_ptr<Group> group = ICASA::take_first(unit.station_groups)) {
    // The file's own location of the station: the station written, and it
    // replaces the catalogue's; a file without a location line (only the
    // default screening height) replaces nothing.
    const Geolocation location = geolocation_of(*group);
    // A section whose title gives no identifier is keyed by the file's base
    // name; in a file of several stations by its INSI, so that two stations
    // of one file never share a database.
    const std::string &institute = group->geolocation_info.station_ID;
    const std::string key = !group->ID.empty()                       ? group->ID
                            : several_stations && !institute.empty() ? institute
                                                                     : base_name_of(response.target_filename);
    bool created = false;
    ZEB::Station_database *station =
        get_station_ZEB_file(key, created, single_database.empty() ? nullptr : &single_database, &location);
    if (!station) {
      if (database_unwritable) return count;
      continue;
    }
    ZEB::Database_file_indexed &database = station->database();
    // What the file does not give of the position, the database may know.
    const ZEB::Geolocation_record *held = database.get_geolocation_record();
    Position_taken taken;
    const Geolocation stored = geolocation_of(*group, held ? &held->get_geolocation() : nullptr, &taken);
    warn_of_position(group->geolocation_info, taken, stored);
    // An elevation the file gives replaces the database's.
    if (location.presence & ~Geolocation::screening_height_present)
      database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(stored), taken.elevation);
    Weather_validator &validator = station->provide_validator(Weather_validator::ICASA_importer_profile());
    // Each element's screening (none for one the validator does not know)
    // and its run of days into its records.
    std::vector<Weather_validator::Variable_grading> gradings;
    gradings.reserve(Group::element_count);
    std::deque<ZEB::Daily_value_run> runs;
    struct Element_path {
      const Weather_validator::Variable_grading *grading;
      // The grading's limits of every day, when it has them.
      const std::array<float, 4> *limits;
      ZEB::Daily_value_run *run;
      std::uint32_t units;
    };
    std::array<Element_path, Group::element_count> paths{};
    for (std::size_t e = 0; e < Group::element_count; ++e) {
      const Element_storage &storage = storage_of(static_cast<Group::Element>(e));
      gradings.push_back(validator.grading(storage.layout.variable_code, storage.units, ORVEX::units_code::day));
      runs.emplace_back(values_stored, database, storage.layout, ZEB::Day_value_rule::better_or_missing);
      const Weather_validator::Variable_grading *grading = storage.graded ? &gradings.back() : nullptr;
      paths[e] = {grading, grading ? grading->limits_of_every_day() : nullptr, &runs.back(), storage.units};
    }
    constexpr std::uint32_t every_element = (1u << Group::element_count) - 1;
    // The days of the year of the record before.
    std::int16_t year = 0;
    int days_in_year = ORVEX::date_days_in_year(year);
    for (Group::Daily_weather &record : group->daily_records) {
      if (record.raw_date > 0 || (record.year >= 0 && record.year < 100)) {
        record.date_year = static_cast<std::int16_t>(year_of_record(record, response.year_offset));
        if (record.raw_date > 0) record.date_day = static_cast<std::int16_t>(record.raw_date % 1000);
      }
      if (record.date_year != year) {
        year = record.date_year;
        days_in_year = ORVEX::date_days_in_year(year);
      }
      if (record.date_day < 1 || record.date_day > days_in_year) {
        ++records_undated;
        continue;
      }
      const double date = record.date_number();
      const auto day = static_cast<std::uint16_t>(record.date_day);
      // The elements the line gave, in order (one it did not give is not stored at all).
      const std::uint32_t missing = record.missing;
      for (std::uint32_t given = record.given & every_element; given != 0; given &= given - 1) {
        const auto e = static_cast<std::size_t>(std::countr_zero(given));
        const float value = record.elements[e];
        if (!std::isfinite(value)) continue;
        const Element_path &path = paths[e];
        std::int32_t quality = 0;
        if (missing >> e & 1u) {
          quality = ICASA::quality_missing;
        } else if (path.limits) {
          quality = path.grading->grade_within(*path.limits, value, quality, 0, 0);
        } else if (path.grading) {
          // The value stored is the one read (the grading converts none of these units).
          float screened = value;
          quality = path.grading->grade(day, screened, quality, 0, 0);
        }
        path.run->store(date, value, path.units, quality);
      }
      ++count;
    }
    for (ZEB::Daily_value_run &run : runs) run.flush();
    group->daily_records.clear();
  }
  return count;
}

void ICASA_Convertor::warn_of_position(const Group::Geolocation_info &info, const Position_taken &taken,
                                       const Geolocation &stored) {
  if (!info.position_written || (taken.place && taken.elevation)) return;
  std::ostringstream warning;
  warning << "warning: " << response.target_filename << ": station "
          << (info.station_ID.empty() ? std::string("without an identifier") : info.station_ID) << ": ";
  if (!taken.place)
    warning << "the latitude and longitude are not given (a missing-value marker, no number or a latitude beyond "
               "90 degrees): "
            << (taken.earlier_kept ? "the database's place is kept" : "no place is stored");
  else if (taken.earlier_kept)
    warning << "the elevation is not given: the database's elevation of " << stored.elevation << " m is kept";
  else
    warning << "the elevation is not given: none is stored (0 m)";
  // The groups of one station (yearly files joined) are warned of once.
  if (position_warnings.insert(warning.str()).second) errors << warning.str() << std::endl;
}

int Perrindal::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  ORVEX::Argument_vector arguments("Perrindal", words);
  ICASA_Convertor convertor(arguments.argc(), arguments.argv(), out, err);
  return ZEB::run_convertor(convertor, arguments.argc(), arguments.argv(), out, err);
}
