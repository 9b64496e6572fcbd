/*
 * Turns a station identifier into a Geolocation from the source of the current network: a
 * fixed-column text list, a dBase catalogue or a table compiled in below. find_geolocation picks
 * the look-up; those that need a file search for it under the station list folder, load or open it
 * on first use and keep it in the object. NCDC, WBAN and UCAR entries are converted when asked
 * for, WMO lines while loading. The remembered pointers point into the loaded lists, so a list
 * must not change once filled. stations_of_region and UCAR_countries share these lists and load
 * them the same way.
 */
#include "convert/stations/all_known_weather_stations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"
#include "orvex/geocoordinates/us_states.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/ascii.h"
#include "orvex/string/text_line.h"

namespace {

// In the rows below only the degrees carry the sign; minutes and seconds are plain magnitudes.
// Aberdeen's longitude is stored as -112, 49, 36, meaning 112 degrees 49 minutes 36 seconds west,
// about -112.827 in decimal degrees.
struct AgriMet_station {
  const char *code;
  const char *name;
  const char *state;
  float elevation_feet;
  float latitude_degrees, latitude_minutes, latitude_seconds;
  float longitude_degrees, longitude_minutes, longitude_seconds;
  std::int32_t active;
};

// The stations of the AgriMet network (installation dates are not kept).
constexpr AgriMet_station AgriMet_stations[] = {
    {"ABEI", "Aberdeen", "ID", 4400, 42, 57, 12, -112, 49, 36, 1},
    {"AGKO", "Agency Lake", "OR", 4150, 42, 33, 55, -121, 58, 57, 1},
    {"AFTY", "Afton", "WY", 6210, 42, 44, 0, -110, 56, 9, 1},
    {"AHTI", "Ashton", "ID", 5300, 44, 1, 30, -111, 28, 0, 1},
    {"ARAO", "Aurora", "OR", 140, 45, 16, 55, -122, 45, 1, 1},
    {"BKVO", "Baker Valley", "OR", 3420, 44, 52, 55, -117, 57, 49, 1},
    {"BANO", "Bandon", "OR", 80, 43, 5, 28, -124, 25, 2, 1},
    {"BATO", "Beatty", "OR", 4320, 42, 28, 41, -121, 16, 26, 1},
    {"BEWO", "Bend", "OR", 3620, 44, 2, 51, -121, 19, 13, 1},
    {"BNDW", "Bonneville Dam", "WA", 80, 45, 38, 52, -121, 55, 52, 1},
    {"BOII", "Boise", "ID", 2720, 43, 36, 1, -116, 10, 37, 1},
    {"BRKO", "Brookings", "OR", 80, 42, 1, 48, -124, 14, 27, 1},
    {"CEDC", "Cedarville", "CA", 4600, 41, 35, 7, -120, 10, 17, 1},
    {"CHVO", "Christmas Valley", "OR", 4305, 43, 14, 29, -120, 43, 41, 1},
    {"CJDW", "Chief Joseph Dam", "WA", 990, 47, 59, 27, -119, 38, 8, 1},
    {"COVM", "Corvallis", "MT", 3597, 46, 20, 0, -114, 5, 0, 1},
    {"CRSM", "Creston", "MT", 2950, 48, 11, 15, -114, 7, 40, 1},
    {"CRVO", "Corvallis", "OR", 230, 44, 38, 3, -123, 11, 24, 1},
    {"DEFO", "Dee Flat", "OR", 1150, 45, 35, 11, -121, 38, 26, 1},
    {"DENI", "Dworshak-Dent Acres", "ID", 1660, 46, 37, 24, -116, 13, 14, 1},
    {"DRLM", "Deer Lodge", "MT", 4680, 46, 20, 8, -112, 46, 0, 1},
    {"DTRO", "Detroit Lake", "OR", 1675, 44, 43, 48, -122, 10, 45, 1},
    {"ECHO", "Echo", "OR", 760, 45, 43, 7, -119, 18, 40, 1},
    {"EURN", "Eureka", "NV", 5897, 39, 41, 7, -115, 58, 43, 1},
    {"FAFI", "Fairfield", "ID", 5038, 43, 18, 30, -114, 49, 30, 1},
    {"FALN", "Fallon", "NV", 3965, 39, 27, 29, -118, 46, 37, 1},
    {"FOGO", "Forest Grove", "OR", 180, 45, 33, 11, -123, 5, 1, 1},
    {"FTHI", "Fort Hall", "ID", 4445, 43, 4, 17, -112, 25, 52, 1},
    {"GCDW", "Grand Coulee Dam", "WA", 1320, 47, 56, 43, -118, 57, 13, 1},
    {"GDVI", "Grand View", "ID", 2580, 42, 54, 45, -116, 3, 22, 1},
    {"GERW", "George", "WA", 1150, 47, 2, 38, -119, 38, 32, 1},
    {"GFRI", "Glenns Ferry", "ID", 3025, 42, 52, 0, -115, 21, 25, 1},
    {"GOLW", "Goldendale", "WA", 1680, 45, 48, 43, -120, 49, 28, 1},
    {"HCKO", "Hills Creek Dam", "OR", 1560, 43, 42, 35, -122, 25, 17, 1},
    {"HERO", "Hermiston", "OR", 550, 45, 49, 16, -119, 31, 17, 1},
    {"HOXO", "Hood River", "OR", 510, 45, 41, 4, -121, 31, 5, 1},
    {"HRFO", "Hereford", "OR", 3600, 44, 29, 17, -118, 1, 12, 1},
    {"HRHW", "Harrah", "WA", 850, 46, 23, 5, -120, 34, 28, 1},
    {"HRMO", "Hermiston (Harec)", "OR", 607, 45, 49, 10, -119, 17, 0, 1},
    {"IMBO", "Imbler", "OR", 2750, 45, 26, 0, -117, 58, 0, 1},
    {"KFLO", "Klamath Falls", "OR", 4100, 42, 9, 53, -121, 45, 18, 1},
    {"KFLW", "Kettle Falls", "WA", 1340, 48, 35, 42, -118, 7, 27, 1},
    {"KTBI", "Kettle Butte", "ID", 5135, 43, 32, 55, -112, 19, 33, 1},
    {"LAKO", "Lakeview", "OR", 4770, 42, 7, 20, -120, 31, 23, 1},
    {"LBRW", "Lake Bryan-Rice Bar", "WA", 630, 46, 41, 51, -117, 39, 15, 1},
    {"LEGW", "Legrow", "WA", 580, 46, 12, 19, -118, 56, 10, 1},
    {"LIDW", "Lind", "WA", 1475, 46, 52, 2, -118, 44, 22, 1},
    {"LKPO", "Lookout Point Dam", "OR", 940, 43, 54, 56, -122, 45, 8, 1},
    {"LORO", "Lorella", "OR", 4160, 42, 4, 40, -121, 13, 27, 1},
    {"MALI", "Malta", "ID", 4410, 42, 26, 15, -113, 24, 50, 1},
    {"MASW", "Manson", "WA", 1972, 47, 55, 1, -120, 7, 28, 1},
    {"MDFO", "Medford", "OR", 1340, 42, 19, 52, -122, 56, 16, 1},
    {"MNTI", "Monteview", "ID", 4855, 44, 0, 54, -112, 32, 9, 1},
    {"MRSO", "Madras", "OR", 2440, 44, 40, 48, -121, 8, 55, 1},
    {"NMPI", "Nampa", "ID", 2634, 43, 26, 30, -116, 38, 13, 1},
    {"ODSW", "Odessa", "WA", 1650, 47, 18, 32, -118, 52, 43, 1},
    {"OMAW", "Omak", "WA", 1235, 48, 24, 9, -119, 34, 34, 1},
    {"ONTO", "Ontario", "OR", 2260, 43, 58, 40, -117, 0, 55, 1},
    {"PARO", "Parkdale", "OR", 1480, 45, 32, 40, -121, 37, 0, 1},
    {"PCYO", "Prairie City", "OR", 3752, 44, 26, 27, -118, 37, 40, 1},
    {"PICI", "Picabo", "ID", 4900, 43, 18, 42, -114, 9, 57, 1},
    {"PMAI", "Parma", "ID", 2305, 43, 48, 0, -116, 56, 0, 1},
    {"PNGO", "Pinegrove", "OR", 620, 45, 39, 8, -121, 30, 33, 1},
    {"POBO", "Powell Butte", "OR", 3200, 44, 14, 54, -120, 56, 59, 1},
    {"RDBM", "Roundbutte", "MT", 3040, 47, 32, 22, -114, 16, 50, 1},
    {"RPTI", "Rupert", "ID", 4155, 42, 35, 42, -113, 50, 17, 1},
    {"RXGI", "Rexburg", "ID", 4875, 43, 51, 0, -111, 46, 0, 1},
    {"SBMW", "Seven Bays Marina", "WA", 1370, 47, 51, 19, -118, 20, 28, 1},
    {"SIGM", "St. Ignatius", "MT", 2990, 47, 18, 48, -114, 5, 53, 1},
    {"SILW", "Silcott Island", "WA", 825, 46, 25, 7, -117, 11, 5, 1},
    {"TWFI", "Twin Falls (Kimberly)", "ID", 3920, 42, 32, 46, -114, 20, 43, 1},
    {"WRDO", "Worden", "OR", 4080, 42, 1, 1, -121, 47, 13, 0},
};

// A row numbered 0 ends the table: find_Quarnish_geolocation stops there, so real rows need a
// non-zero number and must stand before it. Coordinates are decimal degrees and the elevation is
// in metres, unlike the AgriMet rows.
struct Quarnish_station {
  std::int16_t number;
  const char *name;
  float latitude;
  float longitude;
  float elevation;
};

// The rows of the Quarnish network are supplied with the network's data;
// none are built in, so every Quarnish lookup answers none.
constexpr Quarnish_station Quarnish_stations[] = {{0, "", 0, 0, 0}};

constexpr std::int16_t country_USA = 840;

using ORVEX::ascii::equal_ignoring_case;

// A field without the blanks and carriage returns at its end; a code also
// without the blanks at its start.
std::string text_of_field(std::string_view text) { return std::string(ORVEX::ascii::trimmed_end(text, " \t\r")); }
// Blanks at the start have to go because right-aligned identifiers are compared as whole strings:
// a column holding " 1234" must equal the key "1234".
std::string text_of_code(std::string_view text) { return text_of_field(ORVEX::ascii::trimmed(text)); }

// The characters [first, first + count) of the line, as many as it has.
std::string_view columns(std::string_view line, std::size_t first, std::size_t count = std::string_view::npos) {
  // substr throws when the start lies beyond the end, so short lines are answered with an empty
  // view first. It cuts the count itself: on a line of 50 characters, columns(line, 43, 32) gives
  // the last 7.
  return first >= line.size() ? std::string_view() : line.substr(first, count);
}

// The C library's conversions of a field: leading blanks, the longest
// number; 0 without one. Out-of-range values are clamped to the type.
long whole_number(std::string_view field) {
  // The copy ends the text at the field's edge. strtol needs a terminating null, and on the bare
  // view it would run on into the digits of the neighbouring column.
  const std::string text(field);
  return std::strtol(text.c_str(), nullptr, 10);
}
// Unlike the whole numbers, a value too large for a double becomes 0 here instead of the nearest
// limit, and so do the texts "inf" and "nan", which strtod accepts.
double decimal_number(std::string_view field) {
  const std::string text(field);
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}
// A bare cast would wrap: 300 read into an int8_t would become 44, while here it becomes 127. T
// must be a type whose limits fit in a long.
template <typename T>
T clamped(long value) {
  return static_cast<T>(std::clamp<long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// A dBase row of the Canadian station catalogue.
class Nordavell_station_record : public ORVEX::Data_record {
public:
  Nordavell_station_record() : ORVEX::Data_record("-") {}
  // Names the catalogue columns and the members that belong to them. The base class goes first and
  // its answer is what the caller gets; the structure is marked as present only after the six
  // fields have been declared.
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    expect_string("STATIONID", station_ID, 7);
    expect_string("NAME", name, 80);
    expect_string("PROVINCE", province, 4);
    expect_float64("LATDD", latitude);
    expect_float64("LONGDD", longitude);
    expect_float64("ELEV", elevation);
    set_has_structure(true);
    return result;
  }
  // An empty station_ID also serves as the mark for "no row held": find_Canadian_geolocation
  // compares it with the wanted key, so clearing the row forces the next look-up to read again.
  void clear_values() {
    station_ID.clear();
    name.clear();
    province.clear();
    latitude = longitude = elevation = 0;
  }
  std::string station_ID, name, province;
  double latitude = 0, longitude = 0, elevation = 0;
};

// Declared ahead because the member functions call them before their definitions. The unnamed
// namespace reopened further down is the same one, so these declarations and those definitions
// match.
Geolocation UCAR_geolocation(const UCAR_location &entry);
Geolocation Canadian_geolocation(const Nordavell_station_record &row);

}  // namespace

// Division and remainder both truncate toward zero, so degrees and minutes carry the same sign and
// can simply be added. 4257 gives 42 + 57/60 = 42.95; -45 gives 0 - 45/60 = -0.75, so the sign
// survives even with zero degrees.
double degrees_minutes_to_decimal(std::int32_t value) {
  return static_cast<double>(value / 100) + static_cast<double>(value % 100) / 60.0;
}

// The offsets are the layout of the file and must move together if it changes. Column 6, between
// the two identifiers, is not read. The identifiers stay text, so leading zeros count when keys
// are compared.
void NCDC_WBAN_location::read(std::string_view line) {
  cooperative_ID = text_of_field(columns(line, 0, 6));
  WBAN_ID = text_of_field(columns(line, 7, 6));
  name = text_of_field(columns(line, 13, 30));
  country = text_of_field(columns(line, 43, 32));
  state = text_of_field(columns(line, 75, 3));
  county = text_of_field(columns(line, 78, 26));
  extra_number = clamped<std::int8_t>(whole_number(columns(line, 104, 3)));
  // Still degrees × 100 + minutes here; geolocation_of converts it. Sixteen bits suffice, as even
  // 180 degrees is only 18000.
  latitude = clamped<std::int16_t>(whole_number(columns(line, 107, 7)));
  longitude = clamped<std::int16_t>(whole_number(columns(line, 114, 7)));
  // Without a count the field runs to the end of the line, so the elevation may have any width.
  elevation = static_cast<float>(decimal_number(columns(line, 121)));
}

// Splits one line into its columns and picks the key under which the entry is searched and
// duplicates are dropped. Columns 30 and 36 are separators and are skipped. A line shorter than
// the layout still succeeds, with empty or zero fields; only an empty line fails.
bool UCAR_location::read(std::string_view line) {
  // load_UCAR_stations stops at the first false, so an empty line ends the list even when more
  // lines follow.
  if (line.empty()) return false;
  ID = text_of_code(columns(line, 0, 5));
  latitude = static_cast<float>(decimal_number(columns(line, 5, 6)));
  longitude = static_cast<float>(decimal_number(columns(line, 11, 7)));
  elevation = static_cast<float>(whole_number(columns(line, 18, 5)));
  value_1 = clamped<std::int16_t>(whole_number(columns(line, 23, 4)));
  value_2 = clamped<std::int16_t>(whole_number(columns(line, 27, 3)));
  flag = clamped<std::int8_t>(whole_number(columns(line, 31, 1)));
  code = text_of_field(columns(line, 32, 4));
  name = text_of_field(columns(line, 37, 23));
  rest = text_of_field(columns(line, 60));
  // Entries with the ID 99999 would all share one key, and neighbours among them would be dropped
  // as duplicates. Their code tells them apart and is also what a caller must search for.
  key = ID == "99999" ? code : ID;
  return true;
}

// The widths mirror the columns of read: 5 + 6 + 7 + 5 + 4 + 3 characters, a blank, the flag, 4
// for the code, a blank and 23 for the name, which puts rest at column 60. setw pads but never
// cuts, so a longer value shifts everything after it.
void UCAR_location::write(std::ostream &stream) const {
  // Gives a four-character ID back the leading blank that read trims, so that the latitude starts
  // at column 5 again.
  if (ID.size() == 4) stream << ' ';
  // The flag is cast to int because an int8_t would be printed as a character. std::left stays in
  // force until changed, so std::right follows the name to keep the numbers of the next entry
  // right-aligned; setw holds for one item only.
  stream << ID << std::setw(6) << latitude << std::setw(7) << longitude << std::setw(5) << elevation << std::setw(4)
         << value_1 << std::setw(3) << value_2 << ' ' << static_cast<int>(flag) << std::left << std::setw(4) << code
         << ' ' << std::setw(23) << name << std::right << rest << '\n';
}

std::optional<Geolocation> read_WMO_location(std::string_view line) {
  // The exact length is the test for a station line, so the line end must be removed before the
  // call. Anything shorter or longer is refused before a column is read.
  if (line.size() != 55) return std::nullopt;
  Geolocation location;
  location.station_ID = text_of_code(columns(line, 0, 6));
  // The same six columns give both forms: "010010" stays as it is in station_ID but becomes 10010
  // as the number, which is the key of the WMO map.
  location.station_number = static_cast<std::uint32_t>(whole_number(columns(line, 0, 6)));
  location.station_name = text_of_code(columns(line, 14, 20));
  location.country = text_of_code(columns(line, 34, 2));
  // Hundredths of a degree, not degrees and minutes as in the NCDC list: 4257 is 42.57 here, but
  // 42.95 there.
  location.set_latitude_dec_deg(static_cast<float>(whole_number(columns(line, 37, 5)) * 0.01));
  location.set_longitude_dec_deg(static_cast<float>(whole_number(columns(line, 43, 6)) * 0.01));
  location.set_elevation_meter(static_cast<float>(decimal_number(columns(line, 50, 5))));
  location.presence |= Geolocation::geocoordinate_present | Geolocation::station_number_present |
                       Geolocation::station_ID_present | Geolocation::station_name_present |
                       Geolocation::geopolitical_names_present;
  return location;
}

// The progress stream is kept as a pointer, so it must outlive this object. No file is touched
// here; the folder is first used by a look-up.
All_known_weather_stations::All_known_weather_stations(std::string station_list_folder, std::ostream *progress)
    : station_list_folder(std::move(station_list_folder)), progress(progress) {}

// Defined here and not in the header because destroying the unique_ptr members needs the complete
// dBase and record types, which the header only declares.
All_known_weather_stations::~All_known_weather_stations() = default;

std::ostream &All_known_weather_stations::out() const { return progress ? *progress : std::cout; }

// There is no keyword for the Canadian network; it has to be chosen with set_network.
void All_known_weather_stations::set_network_by_keyword(std::string_view text) {
  static constexpr std::pair<const char *, Station_network> keywords[] = {
      {"NCDC", network_NCDC},         {"AgriMet", network_AgriMet},
      {"Quarnish", network_Quarnish}, {"Mossvarrow", network_Mossvarrow},
      {"UCAR", network_UCAR},         {"WMO", network_WMO},
      {"WBAN", network_WBAN}};
  // The loop runs on after a match, so the order of the table decides and not the order in the
  // text: "WBAN or NCDC" selects WBAN, because that row comes later.
  for (const auto &[keyword, code] : keywords)
    if (text.find(keyword) != std::string_view::npos) network = code;
}

// Each case leaves loading to its look-up, so only the list of the current network is read. The
// network can hold any number given to set_network; codes without a case here, among them none and
// Mossvarrow, give null.
std::unique_ptr<Geolocation> All_known_weather_stations::find_geolocation(const std::string &identifier) {
  switch (network) {
    case network_Quarnish:
      // Text that does not start with a number turns into 0, which matches no Quarnish row because
      // 0 marks the end of that table.
      return find_Quarnish_geolocation(static_cast<std::int32_t>(whole_number(identifier)));
    case network_AgriMet:
      return find_AgriMet_geolocation(identifier);
    case network_NCDC:
      return find_NCDC_geolocation(identifier);
    case network_UCAR:
      return find_UCAR_geolocation(identifier);
    case network_Canadian:
      return find_Canadian_geolocation(identifier);
    case network_WMO:
      // The WMO map is keyed by number, so leading zeros and blanks in the identifier make no
      // difference: "010010" and "10010" find the same station.
      return find_WMO_geolocation(static_cast<std::int32_t>(whole_number(identifier)));
    case network_WBAN:
      return find_WBAN_geolocation(identifier);
    default:
      return nullptr;
  }
}

std::optional<std::string> All_known_weather_stations::find_list_file(const std::string &name) const {
  if (station_list_folder.empty()) return std::nullopt;
  const ORVEX::OS::Directory_entry_name_concrete folder(station_list_folder, ORVEX::OS::entry_type_directory);
  // Widens the name character by character, which is right for plain ASCII names such as the ones
  // used in this class.
  const std::wstring pattern(name.begin(), name.end());
  ORVEX::OS::Entry_name_owned found =
      ORVEX::OS::file_system_engine->find_file(pattern, folder, ORVEX::OS::list_recurse_down, 255, nullptr, true);
  if (!found) return std::nullopt;
  // Copies the name out, since the found entry is released when the function returns.
  return std::string(found->c_str());
}

// Appends the entries of "sodstn.txt" to the list, keyed by WBAN number or by cooperative number.
// A failure leaves the list empty, and the callers go by that rather than by the result: the next
// look-up searches for the file again and repeats the message.
bool All_known_weather_stations::load_NCDC_stations(std::vector<NCDC_WBAN_location> &list, bool WBAN) {
  out() << "Reading station geolocation";
  const std::optional<std::string> file_name = find_list_file("sodstn.txt");
  if (!file_name) {
    out() << "Unable to find file:sodstn.txt usually this is installed in the stations folder below the suite's "
             "ZEB folder"
          << std::endl;
    return false;
  }
  out() << " from file..." << std::endl;
  std::ifstream stream(*file_name, std::ios::binary);
  if (!stream) {
    out() << ". Unable to read file: sodstn.txt" << std::endl;
    return false;
  }
  // Counted only once the file is open. The NCDC and WBAN lists each read this same file, so using
  // both brings the count to 2.
  ++NCDC_loads;
  std::string line;
  // Skips the two heading lines, which would otherwise be taken for stations.
  for (int heading = 0; heading < 2 && std::getline(stream, line); ++heading) {}
  while (std::getline(stream, line)) {
    ORVEX::remove_line_end(line);
    if (line.empty()) continue;
    NCDC_WBAN_location entry(WBAN);
    entry.read(line);
    // In the WBAN list, stations without a number of their own would all share the key 99999, so
    // they are left out. The NCDC list keeps them.
    if (WBAN && !entry.has_WBAN_ID()) continue;
    // The carriage return lets each identifier overwrite the one before, so progress stays on one
    // line of a terminal.
    out() << entry.cooperative_ID << '\r';
    list.push_back(std::move(entry));
  }
  out() << std::flush;
  return true;
}

// Serves both lists: get_key supplies the identifier by which the entry was found, cooperative or
// WBAN. A new object is made for each call, so a caller may change it without touching the list.
std::unique_ptr<Geolocation> All_known_weather_stations::geolocation_of(const NCDC_WBAN_location &entry) const {
  auto location = std::make_unique<Geolocation>();
  location->set_latitude_dec_deg(static_cast<float>(degrees_minutes_to_decimal(entry.latitude)));
  location->set_longitude_dec_deg(static_cast<float>(degrees_minutes_to_decimal(entry.longitude)));
  location->set_elevation_meter(entry.elevation);
  location->station_number = static_cast<std::uint32_t>(whole_number(entry.get_key()));
  location->station_ID = entry.get_key();
  location->station_name = entry.name;
  location->country_code = country_USA;
  location->country = entry.country;
  location->state = entry.state;
  location->county = entry.county;
  // The presence bits tell users of the Geolocation which groups of fields are filled, so a field
  // added above may need its bit here.
  location->presence |= Geolocation::geocoordinate_present | Geolocation::station_number_present |
                        Geolocation::station_ID_present | Geolocation::station_name_present |
                        Geolocation::geopolitical_codes_present | Geolocation::geopolitical_names_present;
  return location;
}

namespace {

// Linear search in which the first of several equal keys wins. The pointer leads into the vector
// itself and holds only while that vector is neither extended nor cleared.
template <typename Entry>
const Entry *find_by_key(const std::vector<Entry> &list, const std::string &key) {
  for (const Entry &entry : list)
    if (entry.get_key() == key) return &entry;
  return nullptr;
}

}  // namespace

// Asking again for the station found last skips the search. The list is loaded only while it is
// empty, when no pointer into it can exist, so a remembered pointer never outlives a reallocation.
// An unknown identifier gives null and leaves the remembered entry as it was.
std::unique_ptr<Geolocation> All_known_weather_stations::find_NCDC_geolocation(const std::string &identifier) {
  if (!remembered_NCDC || remembered_NCDC->get_key() != identifier) {
    if (NCDC_stations.empty()) load_NCDC_stations(NCDC_stations, false);
    const NCDC_WBAN_location *found = find_by_key(NCDC_stations, identifier);
    if (!found) return nullptr;
    remembered_NCDC = found;
  }
  return geolocation_of(*remembered_NCDC);
}

// Works like the NCDC look-up but on a separate list and pointer, because each entry carries its
// own choice of key. The same station may therefore be held in both lists under different
// identifiers.
std::unique_ptr<Geolocation> All_known_weather_stations::find_WBAN_geolocation(const std::string &identifier) {
  if (!remembered_WBAN || remembered_WBAN->get_key() != identifier) {
    if (WBAN_stations.empty()) load_NCDC_stations(WBAN_stations, true);
    const NCDC_WBAN_location *found = find_by_key(WBAN_stations, identifier);
    if (!found) return nullptr;
    remembered_WBAN = found;
  }
  return geolocation_of(*remembered_WBAN);
}

// Works in two passes: the whole file goes into a local list, then the entries are moved to
// UCAR_stations without repeated keys. Must run only while UCAR_stations is empty, as it appends.
bool All_known_weather_stations::load_UCAR_stations() {
  const std::optional<std::string> file_name = find_list_file("UCAR ds512.0 stationlib.txt");
  if (!file_name) return false;
  std::ifstream stream(*file_name, std::ios::binary);
  if (!stream) return false;
  ++UCAR_loads;
  std::vector<UCAR_location> read;
  std::string line;
  while (std::getline(stream, line)) {
    ORVEX::remove_line_end(line);
    UCAR_location entry;
    if (!entry.read(line)) break;
    out() << entry.key << "    \r";
    read.push_back(std::move(entry));
  }
  out() << "removing duplication stations geolocation information:" << std::endl;
  // Only neighbouring duplicates go: the file is in key order.
  for (UCAR_location &entry : read) {
    // Compares with the entry kept last, so the first of a run stays: keys A, A, B, A leave A, B,
    // A. The emptiness test must come first because back() on an empty vector is undefined.
    if (!UCAR_stations.empty() && UCAR_stations.back().key == entry.key) continue;
    out() << entry.key << "    \r";
    UCAR_stations.push_back(std::move(entry));
  }
  out() << std::flush;
  return true;
}

// The identifier is compared with the entry's key as text, so leading zeros matter, and an entry
// with ID 99999 is found by its code.
std::unique_ptr<Geolocation> All_known_weather_stations::find_UCAR_geolocation(const std::string &identifier) {
  if (!remembered_UCAR || remembered_UCAR->get_key() != identifier) {
    if (UCAR_stations.empty()) {
      out() << "loading UCAR stations." << std::endl;
      load_UCAR_stations();
    }
    const UCAR_location *found = find_by_key(UCAR_stations, identifier);
    if (!found) return nullptr;
    remembered_UCAR = found;
  }
  return std::make_unique<Geolocation>(UCAR_geolocation(*remembered_UCAR));
}

namespace {
Geolocation UCAR_geolocation(const UCAR_location &entry) {
  Geolocation location;
  location.set_latitude_dec_deg(entry.latitude / 100.0f);
  // The list counts degrees west from 0 to 360, while a Geolocation wants east positive. 12277 is
  // 122.77 west and becomes -122.77; 35000 is 350 west, above 180, and becomes 360 - 350 = 10
  // east.
  const float x = entry.longitude / 100.0f;
  location.set_longitude_dec_deg(x > 180.0f ? 360.0f - x : -x);
  location.set_elevation_meter(entry.elevation);
  location.station_number = static_cast<std::uint32_t>(whole_number(entry.ID));
  // Printed back from the number, so leading zeros are lost: the ID "01001" gives "1001".
  location.station_ID = std::to_string(location.station_number);
  location.station_name = text_of_field(entry.name);
  location.country = text_of_field(entry.rest);
  location.presence |= Geolocation::geocoordinate_present | Geolocation::station_number_present |
                       Geolocation::station_ID_present | Geolocation::station_name_present |
                       Geolocation::geopolitical_names_present;
  return location;
}
}  // namespace

// Fills a map by station number, already converted. Lines that are not station lines are skipped
// and do not end the reading, unlike in the UCAR list. emplace does nothing for a number already
// present, so the first line of a repeated number is kept.
bool All_known_weather_stations::load_WMO_stations() {
  const std::optional<std::string> file_name = find_list_file("globalSOD_stnlist-sorted.txt");
  if (!file_name) return false;
  std::ifstream stream(*file_name, std::ios::binary);
  if (!stream) return false;
  ++WMO_loads;
  std::string line;
  for (int heading = 0; heading < 13 && std::getline(stream, line); ++heading) {}
  while (std::getline(stream, line)) {
    ORVEX::remove_line_end(line);
    if (std::optional<Geolocation> location = read_WMO_location(line))
      WMO_stations.emplace(location->station_number, std::move(*location));
  }
  return true;
}

// No remembered entry is needed, since the map search is fast. The caller gets a copy, so the
// stored station cannot be altered through the result.
std::unique_ptr<Geolocation> All_known_weather_stations::find_WMO_geolocation(std::int32_t number) {
  if (WMO_stations.empty()) load_WMO_stations();
  const auto found = WMO_stations.find(number);
  if (found == WMO_stations.end()) return nullptr;
  return std::make_unique<Geolocation>(found->second);
}

// Opens the catalogue once and keeps it open for later look-ups. It is stored only after
// initialize succeeds, so a failed attempt leaves the pointer null and the next call tries again.
bool All_known_weather_stations::provide_Canadian_stations() {
  if (Canadian_stations) return true;
  const std::optional<std::string> file_name = find_list_file("StationCatOct20_99.DBF");
  if (!file_name) return false;
  auto table = std::make_unique<ORVEX::Dynamic_string_indexed_dBase_data_source>(*file_name, "STATIONID", 1);
  // Has to be set before initialize; once the catalogue is open, changing the option on this
  // object has no effect on it.
  table->field_names_end_at_comma = dBase_field_names_end_at_comma;
  if (!table->initialize()) return false;
  Canadian_stations = std::move(table);
  return true;
}

std::unique_ptr<Geolocation> All_known_weather_stations::find_Canadian_geolocation(const std::string &identifier) {
  if (!provide_Canadian_stations()) return nullptr;
  if (!Canadian_row) Canadian_row = std::make_unique<Nordavell_station_record>();
  // The cast is valid because the line above is the only place where Canadian_row is created. The
  // member has the base type since the record class is known only in this source file.
  auto &row = static_cast<Nordavell_station_record &>(*Canadian_row);
  const std::string key = text_of_code(identifier);
  // The row read last is used again without reading.
  if (key.empty() || row.station_ID != key) {
    // Emptied before the search so that nothing of the previous station mixes with the new row.
    row.clear_values();
    // A result of 0 means that no record has the key, and get is then not called. Either failure
    // clears the row again, so a partly filled one cannot be taken for a remembered station later.
    if (Canadian_stations->find_record(key) == 0 || !Canadian_stations->get(row)) {
      row.clear_values();
      return nullptr;
    }
    ++Canadian_row_reads;
  }
  return std::make_unique<Geolocation>(Canadian_geolocation(row));
}

namespace {
// Identifiers of this catalogue are treated as text: station_number is not filled and its presence
// bit is not set. Coordinates are passed on as decimal degrees without conversion.
Geolocation Canadian_geolocation(const Nordavell_station_record &row) {
  Geolocation location;
  location.station_ID = text_of_code(row.station_ID);
  location.station_name = text_of_field(row.name);
  location.country = "Canada";
  location.state = text_of_code(row.province);
  location.set_latitude_dec_deg(row.latitude);
  location.set_longitude_dec_deg(row.longitude);
  location.set_elevation_meter(static_cast<float>(row.elevation));
  location.presence |= Geolocation::geocoordinate_present | Geolocation::station_ID_present |
                       Geolocation::station_name_present | Geolocation::geopolitical_names_present;
  return location;
}
}  // namespace

// Works on the network given as argument and leaves the current one alone. A list that cannot be
// loaded gives an empty result, the same as a region without stations.
std::vector<Geolocation> All_known_weather_stations::stations_of_region(std::uint32_t of_network,
                                                                        const std::string &region) {
  std::vector<Geolocation> stations;
  switch (of_network) {
    case network_NCDC:
      if (NCDC_stations.empty()) load_NCDC_stations(NCDC_stations, false);
      for (const NCDC_WBAN_location &entry : NCDC_stations)
        if (entry.state == region) stations.push_back(*geolocation_of(entry));
      break;
    case network_WBAN:
      if (WBAN_stations.empty()) load_NCDC_stations(WBAN_stations, true);
      for (const NCDC_WBAN_location &entry : WBAN_stations) stations.push_back(*geolocation_of(entry));
      break;
    case network_UCAR:
      if (UCAR_stations.empty()) load_UCAR_stations();
      for (const UCAR_location &entry : UCAR_stations) {
        Geolocation location = UCAR_geolocation(entry);
        // The country was stripped of trailing blanks during conversion, so region must come
        // without them too; the strings from UCAR_countries match exactly.
        if (location.country == region) stations.push_back(std::move(location));
      }
      break;
    case network_WMO:
      if (WMO_stations.empty()) load_WMO_stations();
      // The map yields the stations by ascending number, whatever their order in the file.
      for (const auto &[number, location] : WMO_stations) stations.push_back(location);
      break;
    case network_Canadian: {
      if (!provide_Canadian_stations()) break;
      Nordavell_station_record row;
      // A look-up may have left the table at some record, so the walk has to go back to the start
      // first.
      Canadian_stations->goto_BOF();
      while (Canadian_stations->get_next(row)) {
        // Counts every row passed, including those of other provinces, so one call adds the number
        // of rows read in the catalogue.
        ++Canadian_row_reads;
        if (text_of_code(row.province) == region) stations.push_back(Canadian_geolocation(row));
        // Empties the row before the next read, so no value can carry over from one station to
        // another.
        row.clear_values();
      }
      // The look-up's remembered row is no longer current.
      if (Canadian_row) static_cast<Nordavell_station_record &>(*Canadian_row).clear_values();
      break;
    }
    default:
      break;
  }
  return stations;
}

// The set both sorts and removes repeats. Entries without a country text contribute one empty
// string.
std::vector<std::string> All_known_weather_stations::UCAR_countries() {
  if (UCAR_stations.empty()) load_UCAR_stations();
  std::set<std::string> countries;
  for (const UCAR_location &entry : UCAR_stations) countries.insert(text_of_field(entry.rest));
  return {countries.begin(), countries.end()};
}

// Searches the built-in table, so no file or folder is needed. station_ID takes the table's
// spelling: "abei" is found and reported as "ABEI".
std::unique_ptr<Geolocation> All_known_weather_stations::find_AgriMet_geolocation(std::string_view code) {
  for (const AgriMet_station &row : AgriMet_stations) {
    if (!equal_ignoring_case(row.code, code)) continue;
    auto location = std::make_unique<Geolocation>();
    location->set_latitude_DMS(row.latitude_degrees, row.latitude_minutes, row.latitude_seconds);
    location->set_longitude_DMS(row.longitude_degrees, row.longitude_minutes, row.longitude_seconds);
    location->set_elevation_feet(row.elevation_feet);
    location->country_code = country_USA;
    // The code must be set before the name, which is looked up from it: "OR" gives FIPS code 41
    // and then "Oregon".
    location->state_code = find_state_code(row.state);
    location->station_ID = row.code;
    location->country = "USA";
    location->state = std::string(state_name(location->state_code));
    location->station_name = row.name;
    location->presence |= Geolocation::geocoordinate_present | Geolocation::station_ID_present |
                          Geolocation::station_name_present | Geolocation::geopolitical_codes_present |
                          Geolocation::geopolitical_names_present;
    return location;
  }
  return nullptr;
}

std::unique_ptr<Geolocation> All_known_weather_stations::find_Quarnish_geolocation(std::int32_t number) {
  for (const Quarnish_station &row : Quarnish_stations) {
    // The closing row would otherwise be compared like a station, and number 0 would find it.
    if (row.number == 0) break;
    if (row.number != static_cast<std::int16_t>(number)) continue;
    auto location = std::make_unique<Geolocation>();
    location->set_latitude_dec_deg(row.latitude);
    location->set_longitude_dec_deg(row.longitude);
    location->set_elevation_meter(row.elevation);
    location->country_code = country_USA;
    // The rows hold no state, so every station gets the home state set on this object; set both
    // members before the look-up.
    location->state_code = Quarnish_home_state_code;
    location->state = Quarnish_home_state_name;
    location->station_number = row.number;
    location->station_ID = std::to_string(row.number);
    location->country = "USA";
    location->station_name = row.name;
    location->presence |= Geolocation::geocoordinate_present | Geolocation::station_number_present |
                          Geolocation::station_ID_present | Geolocation::station_name_present |
                          Geolocation::geopolitical_codes_present | Geolocation::geopolitical_names_present;
    return location;
  }
  return nullptr;
}

std::int16_t All_known_weather_stations::find_state_code(std::string_view abbreviation_or_name) {
  return ORVEX::US_state_FIPS_code(abbreviation_or_name);
}

std::string_view All_known_weather_stations::state_name(std::int16_t code) {
  const auto states = ORVEX::US_states_by_FIPS_code();
  // The code is the index into the table. Negative codes are ruled out before the cast, which
  // would turn them into huge positive numbers.
  return code >= 0 && static_cast<std::size_t>(code) < states.size() ? std::string_view(states[code].name)
                                                                     : std::string_view();
}
