#include "programs/Quessick/engine/map_page.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "geodesy/geolocation_item.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/string/ascii.h"
#include "orvex/string/replace_character.h"
#include "orvex/string/string_conversion.h"

namespace Quessick {

namespace {

constexpr const char *line_end = "\r\n";

bool is_host(const std::string &host) {
  if (host.empty()) return false;
  for (const char c : host) {
    const bool allowed = ORVEX::ascii::is_alnum(c) || c == '.' || c == '-' || c == ':';
    if (!allowed) return false;
  }
  return true;
}

// The key as a URL query value (unreserved characters kept, others %XX).
std::string query_value(const std::string &text) { return ORVEX::ascii::percent_encode(text); }

std::string narrowed(const std::wstring &text) {
  std::string result;
  return ORVEX::wstring_to_string(text, result);
}

std::string fixed3(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}

std::string unsigned_text(std::uint32_t value) { return std::to_string(value); }

}  // namespace

Map_page_settings Map_page_settings::from_environment(std::ostream &errors) {
  Map_page_settings settings;
  const auto take = [&](const wchar_t *variable, std::string &setting, bool host) {
    const std::optional<std::wstring> value = ORVEX::OS::file_system_engine->get_environment_variable(variable);
    if (!value) return;
    const std::string text = narrowed(*value);
    if (host && !is_host(text)) {
      errors << "ignored " << narrowed(variable) << ": not a host name" << std::endl;
      return;
    }
    setting = text;
  };
  take(L"QUESSICK_MAP_SCRIPT_HOST", settings.script_host, true);
  take(L"QUESSICK_MAP_API_KEY", settings.api_key, false);
  take(L"QUESSICK_MARKER_ICON_HOST", settings.icon_host, true);
  return settings;
}

std::string page_text(const std::string &text) {
  std::string prepared = text;
  ORVEX::replace_character(prepared, '\'', ' ');
  ORVEX::replace_character(prepared, '"', ' ');
  std::string result;
  for (const char c : prepared) {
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
        result += "&#92;";
        break;
      default:
        result += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
  }
  return result;
}

std::string marker_icon_file(const std::optional<std::string> &generating_application) {
  if (generating_application) {
    const std::string &text = *generating_application;
    if (text.find("Mossvarrow") != std::string::npos) return "mm_20_green.png";
    if (text.find("NCDC") != std::string::npos) return "mm_20_orange.png";
    if (text.find("AgriMet") != std::string::npos) return "mm_20_yellow.png";
  }
  return "mm_20_red.png";
}

std::string marker_icon_address(const std::string &icon_file, const Map_page_settings &settings) {
  return "https://" + settings.icon_host + "/ridefinder/images/" + icon_file;
}

std::string general_number(float value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

std::string station_display_name(const Geolocation &station) {
  std::string name = page_text(station.station_name);
  if (!name.empty()) return name;
  const double latitude = station.latitude;
  const double longitude = station.longitude;
  return fixed3(std::fabs(latitude)) + (latitude > 0 ? "N" : "S") + fixed3(std::fabs(longitude)) +
         (longitude > 0 ? "E" : "W");
}

std::string station_ID_text(const Geolocation &station) {
  if ((station.presence & Geolocation::station_ID_present) == 0 && station.station_number != 0)
    return unsigned_text(static_cast<std::uint32_t>(station.station_number));
  return station.station_ID;
}

void write_map_page_head(std::ostream &page, const Geolocation &map_centre, const Map_page_settings &settings) {
  static const char *const lines[] = {
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
      "<html>",
      "  <head>",
      "    <title>Google Maps</title>",
      nullptr,  // the script line
      "    <STYLE TYPE=\"text/css\">",
      "    <!--",
      "    TD{font-family: Arial; font-size: 9pt;}",
      "    --->",
      "    </STYLE>",
      "  </head>",
      "  <body onunload=\"GUnload()\" >",
      "    <!-- you can use tables or divs for the overall layout -->",
      "    <table border=1>",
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
      "    <noscript><b>JavaScript must be enabled in order for you to use Google Maps.</b>",
      "      However, it seems JavaScript is either disabled or not supported by your browser.",
      "      To view Google Maps, enable JavaScript by changing your browser options, and then",
      "      try again.",
      "    </noscript>",
      "    <script type=\"text/javascript\">",
      "    //<![CDATA[",
      "    if (GBrowserIsCompatible()) {",
      "      var side_bar_html = \"\";",
      "      var gmarkers = [];",
      "      var htmls = [];",
      "      var i = 0;",
      "      var baseIcon = new GIcon(G_DEFAULT_ICON);",
      "      baseIcon.iconSize = new GSize(20, 34);",
      "      baseIcon.shadowSize = new GSize(37, 34);",
      "      baseIcon.iconAnchor = new GPoint(9, 34);",
      "      baseIcon.infoWindowAnchor = new GPoint(9, 2);",
      "      // A function to create the marker and set up the event window",
      "      function createMarker(point,marker_image,name,html) {",
      "         var pointicon  = new GIcon(baseIcon);",
      "           pointicon.image = marker_image; ",
      "           markerOptions = { icon:pointicon };",
      "        var marker = new GMarker(point,pointicon);",
      "        GEvent.addListener(marker, \"click\", function() {",
      "          marker.openInfoWindowHtml(html);",
      "        });",
      "        gmarkers[i] = marker;",
      "        htmls[i] = html;",
      "        side_bar_html += '<a href=\"javascript:myclick(' + i + ')\">' + name + '</a><br>';",
      "        i++;",
      "        return marker;",
      "      }",
      "      function myclick(i) { gmarkers[i].openInfoWindowHtml(htmls[i]); }",
      "      // create the map",
      "      var map = new GMap2(document.getElementById(\"map\"));",
      "      map.addControl(new GLargeMapControl());",
      "      map.addControl(new GMapTypeControl());",
  };
  for (const char *line : lines) {
    if (line) {
      page << line << line_end;
    } else {
      page << "    <script src=\"https://" << settings.script_host
           << "/maps?file=api&amp;v=2&amp;sensor=false&amp;key=" << query_value(settings.api_key)
           << "\" type=\"text/javascript\"></script>" << line_end;
    }
  }
  page << "map.setCenter(new GLatLng( " << general_number(map_centre.latitude) << ','
       << general_number(map_centre.longitude) << "), 6);" << line_end;
}

void write_station_markers(std::ostream &page, const ORVEX::Unidirectional_list &stations,
                           const ORVEX::Text_list &icons) {
  const auto station_items = stations.iterator();
  const auto icon_items = icons.iterator();
  ORVEX::Item *icon = icon_items->first();
  for (ORVEX::Item *item = station_items->first(); item; item = station_items->next()) {
    std::string icon_address;
    if (icon) {
      icon->append_to_string(icon_address);
      icon = icon_items->next();
    }
    if (const auto *station = dynamic_cast<const geodesy::Geolocation_item *>(item))
      write_station_marker(page, *station, icon_address);
  }
}

void write_station_marker(std::ostream &page, const Geolocation &station, const std::string &icon_address) {
  const std::string name = station_display_name(station);
  const std::string state = page_text(station.state);
  page << "    var point = new GLatLng(" << general_number(station.latitude) << ',' << general_number(station.longitude)
       << ");" << line_end;
  page << "      var marker = createMarker(point,\"" << icon_address << "\",\"" << name << '(' << state << ')'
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
  page << "      map.addOverlay(marker);" << line_end;
}

void write_map_page_end(std::ostream &page) {
  static const char *const lines[] = {
      "        document.getElementById(\"side_bar\").innerHTML = side_bar_html;",
      "    }",
      "    else {",
      "      alert(\"Sorry, the Google Maps API is not compatible with this browser\");",
      "    }",
      "    //]]>",
      "    </script>",
      "  </body>",
      "</html>",
  };
  for (const char *line : lines) page << line << line_end;
}

}  // namespace Quessick
