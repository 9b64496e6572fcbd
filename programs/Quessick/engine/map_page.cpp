/*
 * Writes an HTML page that shows stations on a Leaflet map, with a side bar of links that open the
 * markers' popups. The head, the station markers and the end must go to one stream in that order:
 * the head opens a script block and defines the map and createMarker, each station adds calls to
 * them, and the end fills the side bar and closes the block. Station texts pass through page_text
 * because they land inside JavaScript strings that are then shown as HTML. The library and tile
 * addresses come from settings that environment variables can replace.
 */
#include "programs/Quessick/engine/map_page.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "geodesy/geolocation_item.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/string/ascii.h"
#include "orvex/string/replace_character.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/terminal.h"

namespace Quessick {

namespace {

constexpr const char *line_end = "\r\n";

// An address as an attribute value: '&' as its character entity.
std::string attribute_value(const std::string &address) {
  // Quotes and angle brackets are not converted here; for addresses taken from the environment
  // is_page_address has already refused them.
  std::string result;
  for (const char c : address) result += c == '&' ? std::string("&amp;") : std::string(1, c);
  return result;
}

std::string narrowed(const std::wstring &text) {
  std::string result;
  return ORVEX::wstring_to_string(text, result);
}

// to_chars ignores the locale, so the decimal sign is a point everywhere. It writes no terminating
// zero, so the result's end pointer sets the length.
std::string fixed3(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}

std::string unsigned_text(std::uint32_t value) { return std::to_string(value); }

}  // namespace

bool is_page_address(const std::string &address) {
  static constexpr std::string_view schemes[] = {"http://", "https://", "file://"};
  bool known_scheme = false;
  for (const std::string_view scheme : schemes)
    known_scheme = known_scheme || (address.size() > scheme.size() && address.starts_with(scheme));
  if (!known_scheme) return false;
  static constexpr std::string_view punctuation = "-._~:/?#[]@!$&()*+,;=%{}";
  for (const char c : address) {
    const bool allowed = ORVEX::ascii::is_alnum(c) || punctuation.find(c) != std::string_view::npos;
    if (!allowed) return false;
  }
  return true;
}

// A variable that is not set leaves the default in place. One that is set but refused does too,
// with a message that gives the variable's name and not its value. An empty address is refused in
// this way, while an empty attribution replaces the default.
Map_page_settings Map_page_settings::from_environment(std::ostream &errors) {
  Map_page_settings settings;
  const auto take = [&](const wchar_t *variable, std::string &setting, bool address) {
    const std::optional<std::wstring> value = ORVEX::OS::file_system_engine->get_environment_variable(variable);
    if (!value) return;
    const std::string text = narrowed(*value);
    if (address && !is_page_address(text)) {
      errors << "ignored " << narrowed(variable)
             << ": not an http, https or file address of letters, digits and -._~:/?#[]@!$&()*+,;=%{}" << std::endl;
      return;
    }
    setting = text;
  };
  take(L"QUESSICK_MAP_SCRIPT_ADDRESS", settings.script_address, true);
  take(L"QUESSICK_MAP_STYLE_ADDRESS", settings.style_address, true);
  take(L"QUESSICK_MAP_TILE_ADDRESS", settings.tile_address, true);
  // Not checked as an address, since it is free text; page_text prepares it when the head is
  // written.
  take(L"QUESSICK_MAP_TILE_ATTRIBUTION", settings.tile_attribution, false);
  settings.progress_on_terminal = platform::os::standard_output_is_terminal();
  return settings;
}

// Both kinds of quote become blanks because the result is placed in single-quoted and
// double-quoted script strings. "O'Neil & Co" becomes "O Neil &amp; Co". Apply it once only: a
// second pass would turn "&amp;" into "&amp;amp;".
std::string page_text(const std::string &text) {
  std::string prepared = text;
  ORVEX::replace_character(prepared, '\'', ' ');
  ORVEX::replace_character(prepared, '"', ' ');
  std::string result;
  for (const char c : prepared) {
    // Compared as unsigned, because where char is signed the bytes of UTF-8 letters are negative
    // and would be taken for control characters.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '\\':
        // Written as an entity so that the script does not read the backslash as the start of an
        // escape.
        result += "&#92;";
        break;
      default:
        // A line break inside a quoted script string would be a syntax error and stop the whole
        // script, so control characters become blanks.
        result += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
  }
  return result;
}

// The order decides when several names occur: a text with both "Mossvarrow" and "NCDC" gives
// green. No text and an unrecognised one both give red.
std::string marker_colour(const std::optional<std::string> &generating_application) {
  if (generating_application) {
    const std::string &text = *generating_application;
    if (text.find("Mossvarrow") != std::string::npos) return "green";
    if (text.find("NCDC") != std::string::npos) return "orange";
    if (text.find("AgriMet") != std::string::npos) return "yellow";
  }
  return "red";
}

// Six significant digits, not six decimals: -123.45678 becomes -123.457. Large values get an
// exponent, 1234567 becoming 1.23457e+06, which JavaScript reads as well.
std::string general_number(float value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// A station without a name is called by its position: 31.5 and -87.25 give "31.500N87.250W".
// Exactly 0 counts as S and as W. The result has already been through page_text, so callers write
// it as it is.
std::string station_display_name(const Geolocation &station) {
  std::string name = page_text(station.station_name);
  if (!name.empty()) return name;
  const double latitude = station.latitude;
  const double longitude = station.longitude;
  return fixed3(std::fabs(latitude)) + (latitude > 0 ? "N" : "S") + fixed3(std::fabs(longitude)) +
         (longitude > 0 ? "E" : "W");
}

// The number stands in only when the ID is marked absent and the number is not 0; otherwise the ID
// is returned, even if empty. Unlike the display name, the result still needs page_text.
std::string station_ID_text(const Geolocation &station) {
  if ((station.presence & Geolocation::station_ID_present) == 0 && station.station_number != 0)
    return unsigned_text(static_cast<std::uint32_t>(station.station_number));
  return station.station_ID;
}

void write_map_page_head(std::ostream &page, const Geolocation &map_centre, const Map_page_settings &settings) {
  static const char *const opening_lines[] = {
      ("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"),
      "<html>",
      "  <head>",
      "    <title>Station map</title>",
  };
  // These lines leave the script open inside the test for the map library, so whatever is written
  // next is script that runs only if the library loaded. createMarker numbers the markers in the
  // order of its calls and puts that number in the side bar link, which myclick uses to find the
  // marker.
  static const char *const body_lines[] = {
      "    <STYLE TYPE=\"text/css\">",
      "    <!--",
      "    TD{font-family: Arial; font-size: 9pt;}",
      "    --->",
      "    </STYLE>",
      "  </head>",
      "  <body>",
      "    <!-- you can use tables or divs for the overall layout -->",
      "    <table border=1 width=\"100%\">",
      "      <tr>",
      "        <td id=\"map\" WIDTH=90% HEIGHT=100%>",
      "        </td>",
      "        <td width = 150 valign=\"top\" style=\"text-decoration: underline; color: #4444ff;\">",
      "           <!-- =========== side_bar with scroll bar ================= -->",
      "           <div id=\"side_bar\"  style=\"overflow:auto; height:800px;\"></div>",
      "           <!-- ===================================================== -->",
      "        </td>",
      "      </tr>",
      "    </table>",
      "    <noscript><b>JavaScript must be enabled in order for you to use the station map.</b>",
      "      However, it seems JavaScript is either disabled or not supported by your browser.",
      "      To view the station map, enable JavaScript by changing your browser options, and then",
      "      try again.",
      "    </noscript>",
      "    <script type=\"text/javascript\">",
      "    //<![CDATA[",
      "    if (typeof L !== \"undefined\") {",
      "      var side_bar_html = \"\";",
      "      var gmarkers = [];",
      "      var htmls = [];",
      "      var i = 0;",
      "      // A function to create the marker and set up the event window",
      "      function createMarker(point,colour,name,html) {",
      ("        var marker = L.circleMarker(point, {radius: 7, color: \"#333333\", weight: 1, fillColor: colour, "
       "fillOpacity: 0.9});"),
      "        marker.bindPopup(html);",
      "        gmarkers[i] = marker;",
      "        htmls[i] = html;",
      "        side_bar_html += '<a href=\"javascript:myclick(' + i + ')\">' + name + '</a><br>';",
      "        i++;",
      "        return marker;",
      "      }",
      "      function myclick(i) { gmarkers[i].openPopup(); }",
      "      // create the map",
      "      var map = L.map(\"map\");",
  };
  for (const char *line : opening_lines) page << line << line_end;
  // The map library's style sheet and script, and its tile layer, from the settings.
  page << "    <link rel=\"stylesheet\" href=\"" << attribute_value(settings.style_address) << "\" type=\"text/css\" />"
       << line_end;
  page << "    <script src=\"" << attribute_value(settings.script_address) << "\" type=\"text/javascript\"></script>"
       << line_end;
  for (const char *line : body_lines) page << line << line_end;
  // The tile address is written without attribute_value, because entities are not decoded inside a
  // script and "&amp;" would become part of the address. The attribution may hold entities, as
  // Leaflet shows it as HTML.
  page << "      L.tileLayer(\"" << settings.tile_address << "\", {maxZoom: 19, attribution: \""
       << page_text(settings.tile_attribution) << "\"}).addTo(map);" << line_end;
  page << "map.setView(L.latLng( " << general_number(map_centre.latitude) << ',' << general_number(map_centre.longitude)
       << "), 6);" << line_end;
}

// Colours are matched to stations by position. If the colours run out first, the remaining
// stations get an empty colour: with three stations and two colours, the third has none.
void write_station_markers(std::ostream &page, const ORVEX::Unidirectional_list &stations,
                           const ORVEX::Text_list &colours) {
  const auto station_items = stations.iterator();
  const auto colour_items = colours.iterator();
  ORVEX::Item *colour = colour_items->first();
  for (ORVEX::Item *item = station_items->first(); item; item = station_items->next()) {
    std::string colour_name;
    if (colour) {
      colour->append_to_string(colour_name);
      // Moves on for every item, also for one that turns out not to be a station, so that later
      // pairs stay in step.
      colour = colour_items->next();
    }
    if (const auto *station = dynamic_cast<const geodesy::Geolocation_item *>(item))
      write_station_marker(page, *station, colour_name);
  }
}

// Depends on the script the head has opened. The popup is a single-quoted string, which leaves
// double quotes free for its style attribute, and the side bar text is a double-quoted one.
void write_station_marker(std::ostream &page, const Geolocation &station, const std::string &colour) {
  const std::string name = station_display_name(station);
  const std::string state = page_text(station.state);
  page << "    var point = L.latLng(" << general_number(station.latitude) << ',' << general_number(station.longitude)
       << ");" << line_end;
  // The casts make the printed numbers unsigned, so a code of -1 would appear as 65535.
  page << "      var marker = createMarker(point,\"" << page_text(colour) << "\",\"" << name << '(' << state << ')'
       << "\",'<div style=\"width:240px\">"
       << "<B>" << name << "</B> (" << page_text(station_ID_text(station)) << ") - ("
       << unsigned_text(static_cast<std::uint32_t>(station.station_number)) << ")<BR>" << page_text(station.country)
       << '(' << unsigned_text(static_cast<std::uint16_t>(station.country_code)) << ")<BR> " << state << '('
       << unsigned_text(static_cast<std::uint16_t>(station.state_code)) << ")<BR> " << page_text(station.county) << '('
       << unsigned_text(static_cast<std::uint16_t>(station.county_code)) << ")<BR> "
       << "Latitude:" << general_number(station.latitude) << "<BR>"
       << "Longitude:" << general_number(station.longitude) << "<BR>"
       << "Elevation:" << general_number(station.elevation) << "<BR>"
       << "</div>')" << line_end;
  page << "      marker.addTo(map);" << line_end;
}

// The side bar is filled only here, after the last marker has added its link. The else branch
// belongs to the library test opened in the head and tells the reader why the map is empty.
void write_map_page_end(std::ostream &page) {
  static const char *const lines[] = {
      "        document.getElementById(\"side_bar\").innerHTML = side_bar_html;",
      "    }",
      "    else {",
      "      alert(\"Sorry, the map library could not be loaded in this browser\");",
      "    }",
      "    //]]>",
      "    </script>",
      "  </body>",
      "</html>",
  };
  for (const char *line : lines) page << line << line_end;
}

}  // namespace Quessick
