#pragma once
// The station map page "locations_map.htm": an HTML page that shows every
// station as a marker coloured by its network on an interactive map (drawn by
// the Leaflet library over tiles of a web map server), with a side bar of
// links, centred on the mean station coordinate.

#include <optional>
#include <ostream>
#include <string>

#include "orvex/geocoordinates/geolocation.h"

namespace ORVEX {
class Text_list;
class Unidirectional_list;
}  // namespace ORVEX

namespace Quessick {

// Where the page loads the map library (its script and style sheet) and the
// map tiles from, and the tiles' attribution.
struct Map_page_settings {
  std::string script_address = "https://unpkg.com/leaflet@1.9.4/dist/leaflet.js";
  std::string style_address = "https://unpkg.com/leaflet@1.9.4/dist/leaflet.css";
  // {z}, {x} and {y} stand for the zoom level and the tile's column and row.
  std::string tile_address = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
  std::string tile_attribution = "Map data from OpenStreetMap contributors";
  // Whether the run's progress lines overwrite one another ('\r'): only
  // where the standard output is a terminal.
  bool progress_on_terminal = false;

  // The defaults, replaced by QUESSICK_MAP_SCRIPT_ADDRESS,
  // QUESSICK_MAP_STYLE_ADDRESS, QUESSICK_MAP_TILE_ADDRESS and
  // QUESSICK_MAP_TILE_ATTRIBUTION when set. An address that is not an http,
  // https or file address of the safe characters (is_page_address) is
  // refused: the default stays, and a line on `errors` says so. Progress is
  // on a terminal when the standard output is one.
  static Map_page_settings from_environment(std::ostream &errors);
};

// True for an "http://", "https://" or "file://" address made only of
// letters, digits and - . _ ~ : / ? # [ ] @ ! $ & ( ) * + , ; = % { }: nothing
// that could end the page's attribute or script string it stands in.
bool is_page_address(const std::string &address);

// A database text made safe for the page's script strings and markup:
// apostrophes, double quotes and control characters become blanks; '&', '<',
// '>' and '\' are written as character entities.
std::string page_text(const std::string &text);

// The marker colour of a station network, from the generating-application
// text (none: no record): green, orange, yellow or red.
std::string marker_colour(const std::optional<std::string> &generating_application);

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
// the colour of the colour list at the same position.
void write_station_markers(std::ostream &page, const ORVEX::Unidirectional_list &stations,
                           const ORVEX::Text_list &colours);
void write_station_marker(std::ostream &page, const Geolocation &station, const std::string &colour);
void write_map_page_end(std::ostream &page);

}  // namespace Quessick
