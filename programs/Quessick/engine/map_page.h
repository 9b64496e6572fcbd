#pragma once
// The station map page "locations_map.htm": an HTML page that shows every
// station as a coloured marker on an outside web map service's map, with a
// side bar of links, centred on the mean station coordinate.

#include <optional>
#include <ostream>
#include <string>

#include "orvex/geocoordinates/geolocation.h"

namespace ORVEX {
class Text_list;
class Unidirectional_list;
}  // namespace ORVEX

namespace Quessick {

// Where the page loads the map script and the marker images from.
struct Map_page_settings {
  std::string script_host = "maps.google.com";
  std::string api_key;
  std::string icon_host = "labs.google.com";

  // The defaults, replaced by QUESSICK_MAP_SCRIPT_HOST, QUESSICK_MAP_API_KEY
  // and QUESSICK_MARKER_ICON_HOST when set. A host holding anything but
  // letters, digits, '.', '-' and ':' is refused (the default stays, and a
  // line on `errors` says so).
  static Map_page_settings from_environment(std::ostream &errors);
};

// A database text made safe for the page's script strings and markup:
// apostrophes, double quotes and control characters become blanks; '&', '<',
// '>' and '\' are written as character entities.
std::string page_text(const std::string &text);

// The marker icon file for a generating-application text (none: no record).
std::string marker_icon_file(const std::optional<std::string> &generating_application);
std::string marker_icon_address(const std::string &icon_file, const Map_page_settings &settings);

// A float32 as the "%g" conversion writes it (6 significant digits).
std::string general_number(float value);

// The station's side-bar name: its page text, or the coordinate label
// (46.250N119.750W) when that is empty.
std::string station_display_name(const Geolocation &station);

// The station ID, or the station number's digits when the record gave no
// ID and the number is not 0.
std::string station_ID_text(const Geolocation &station);

void write_map_page_head(std::ostream &page, const Geolocation &map_centre, const Map_page_settings &settings);
// One marker per item of the station list (geodesy::Geolocation_item), with
// the icon address of the icon list at the same position.
void write_station_markers(std::ostream &page, const ORVEX::Unidirectional_list &stations,
                           const ORVEX::Text_list &icons);
void write_station_marker(std::ostream &page, const Geolocation &station, const std::string &icon_address);
void write_map_page_end(std::ostream &page);

}  // namespace Quessick
