#pragma once
// The station catalogue of a convertor: a station's geolocation from its
// identifier in the numbering of one network, from the public station lists
// installed below the suite's ZEB folder (read on first use) or from the
// built-in network tables.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/geocoordinates/geolocation.h"

namespace ORVEX {
class Data_record;
class Dynamic_string_indexed_dBase_data_source;
}  // namespace ORVEX

// Network codes.
enum Station_network : std::uint32_t {
  network_none = 0,
  network_NCDC = 1,
  network_Quarnish = 2,
  network_AgriMet = 3,
  network_Canadian = 4,
  network_UCAR = 6,
  network_WMO = 7,
  network_Mossvarrow = 8,
  network_WBAN = 9
};

// One line of "sodstn.txt".
struct NCDC_WBAN_location {
  explicit NCDC_WBAN_location(bool keyed_by_WBAN) : keyed_by_WBAN(keyed_by_WBAN) {}
  // The fixed columns of one line (short lines give empty or zero fields).
  void read(std::string_view line);
  const std::string &get_key() const { return keyed_by_WBAN ? WBAN_ID : cooperative_ID; }
  bool has_WBAN_ID() const { return WBAN_ID != "99999"; }

  std::string cooperative_ID;
  std::string WBAN_ID;
  std::string name;
  std::string country;
  std::string state;
  std::string county;
  std::int8_t extra_number = 0;
  std::int16_t latitude = 0;   // degrees × 100 + minutes, negative south
  std::int16_t longitude = 0;  // degrees × 100 + minutes, negative west
  float elevation = 0;
  bool keyed_by_WBAN;
};

// One line of "UCAR ds512.0 stationlib.txt".
struct UCAR_location {
  // False at the end of the text (no identifier could be read).
  bool read(std::string_view line);
  // The entry in its own layout, with a line end.
  void write(std::ostream &stream) const;
  const std::string &get_key() const { return key; }

  std::string key;
  std::string ID;
  float latitude = 0;   // hundredths of degrees
  float longitude = 0;  // hundredths of degrees west, 0 to 360
  float elevation = 0;
  std::int16_t value_1 = 0;
  std::int16_t value_2 = 0;
  std::int8_t flag = 0;
  std::string code;
  std::string name;
  std::string rest;
};

// One line of "globalSOD_stnlist-sorted.txt": none unless the line has
// exactly 55 characters.
std::optional<Geolocation> read_WMO_location(std::string_view line);

// Degrees and minutes (degrees × 100 + minutes) as decimal degrees, the
// minutes taking the sign of the value: -12030 is -120.5.
double degrees_minutes_to_decimal(std::int32_t value);

class All_known_weather_stations {
public:
  // No network; the station lists are looked for in the folder and its
  // subfolders (none: no list is found).
  explicit All_known_weather_stations(std::string station_list_folder = {}, std::ostream *progress = nullptr);
  virtual ~All_known_weather_stations();
  All_known_weather_stations(const All_known_weather_stations &) = delete;
  All_known_weather_stations &operator=(const All_known_weather_stations &) = delete;

  // The keywords "NCDC", "AgriMet", "Quarnish", "Mossvarrow", "UCAR", "WMO"
  // and "WBAN", tested in that order case-sensitively anywhere in the text;
  // the last one found wins; none found keeps the network.
  void set_network_by_keyword(std::string_view text);
  void set_network(std::uint32_t code) { network = code; }
  std::uint32_t get_network() const { return network; }
  void set_station_list_folder(std::string folder) { station_list_folder = std::move(folder); }
  const std::string &get_station_list_folder() const { return station_list_folder; }

  // The station in the current network; none when the network has no lookup
  // or the station is not found.
  std::unique_ptr<Geolocation> find_geolocation(const std::string &identifier);

  std::unique_ptr<Geolocation> find_NCDC_geolocation(const std::string &identifier);
  std::unique_ptr<Geolocation> find_WBAN_geolocation(const std::string &identifier);
  std::unique_ptr<Geolocation> find_UCAR_geolocation(const std::string &identifier);
  std::unique_ptr<Geolocation> find_WMO_geolocation(std::int32_t number);
  std::unique_ptr<Geolocation> find_Canadian_geolocation(const std::string &identifier);
  std::unique_ptr<Geolocation> find_AgriMet_geolocation(std::string_view code);
  std::unique_ptr<Geolocation> find_Quarnish_geolocation(std::int32_t number);

  // The stations of a network in list order: the NCDC list's (1) of the
  // state region, the Canadian catalogue's (4) of the province region, the
  // UCAR library's (6) of the country region (regions compared exactly);
  // every station of the WMO (7) and WBAN (9) lists; none for other networks.
  std::vector<Geolocation> stations_of_region(std::uint32_t network, const std::string &region);
  // The distinct countries of the UCAR library, sorted.
  std::vector<std::string> UCAR_countries();

  // The FIPS code of a state abbreviation or name (any case); 0 for none.
  static std::int16_t find_state_code(std::string_view abbreviation_or_name);
  // The state's name, empty for an unassigned code.
  static std::string_view state_name(std::int16_t code);

  // The home state of the Quarnish network (a setting; none by default).
  std::int16_t Quarnish_home_state_code = 0;
  std::string Quarnish_home_state_name;
  // Whether a dBase catalogue's field names end at a comma (the library's
  // rule) or keep their eleven bytes, commas included (the 2014 build's);
  // set before the first look-up.
  bool dBase_field_names_end_at_comma = true;

  // How many times each list file was read (for tests of the lazy loading).
  int NCDC_loads = 0, UCAR_loads = 0, WMO_loads = 0;
  // How many rows of the Canadian catalogue were read.
  int Canadian_row_reads = 0;

  // The file's full name in the station list folder or below it (the first
  // found, a folder's own file before its subfolders'; names compared
  // without regard to case); none when absent.
  std::optional<std::string> find_list_file(const std::string &name) const;

private:
  bool load_NCDC_stations(std::vector<NCDC_WBAN_location> &list, bool WBAN);
  bool load_UCAR_stations();
  bool load_WMO_stations();
  bool provide_Canadian_stations();
  std::unique_ptr<Geolocation> geolocation_of(const NCDC_WBAN_location &entry) const;
  std::ostream &out() const;

  std::uint32_t network = network_none;
  std::string station_list_folder;
  std::ostream *progress;  // not owned; none: standard output
  std::vector<NCDC_WBAN_location> NCDC_stations;
  std::vector<NCDC_WBAN_location> WBAN_stations;
  std::vector<UCAR_location> UCAR_stations;
  std::map<std::int32_t, Geolocation> WMO_stations;
  // The Canadian catalogue, searched by station identifier, and its row read last.
  std::unique_ptr<ORVEX::Dynamic_string_indexed_dBase_data_source> Canadian_stations;
  std::unique_ptr<ORVEX::Data_record> Canadian_row;
  // The last entry found in each list (one each).
  const NCDC_WBAN_location *remembered_NCDC = nullptr;
  const NCDC_WBAN_location *remembered_WBAN = nullptr;
  const UCAR_location *remembered_UCAR = nullptr;
};
