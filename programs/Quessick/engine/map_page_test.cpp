/*
 * Checks the page writer at two levels: the small text functions against tables of inputs and
 * exact results, and whole pages built from four stations chosen to strain it. golden_page is the
 * shared route: it fills the station and colour lists in step, then calls head, markers and end in
 * page order. The later tests compare its text with a stored file, look for quotes and tags that
 * got out of their strings, have node parse the script, and open the page in chromium.
 */
#include "programs/Quessick/engine/map_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "geodesy/geolocation_item.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"
#include "programs/Quessick/engine/quessick_test_support.h"

namespace {

namespace fs = std::filesystem;
using quessick_test::page_lines;
using quessick_test::page_script;
using quessick_test::read_file;

// The & in the script address has to come out as a character entity in its attribute, and the
// quotes and tags of the attribution must not end the script string they stand in.
Quessick::Map_page_settings test_settings() {
  Quessick::Map_page_settings settings;
  settings.script_address = "https://maps.example.test/leaflet.js?v=1&x=2";
  settings.style_address = "https://maps.example.test/leaflet.css";
  settings.tile_address = "https://tiles.example.test/{z}/{x}/{y}.png";
  settings.tile_attribution = "Tiles \"T\" & <b>co</b>";
  return settings;
}

Geolocation station(float latitude, float longitude, const std::string &name) {
  Geolocation location;
  location.set_latitude_dec_deg(latitude);
  location.set_longitude_dec_deg(longitude);
  location.station_name = name;
  return location;
}

// The stations of the golden page, in list order.
void fill_golden_stations(ORVEX::Unidirectional_list &stations, ORVEX::Text_list &icons) {
  Geolocation full = station(40.256667f, -121.734f, "North Ridge");
  full.elevation = 766;
  full.presence = 0xFF;
  full.country_code = 840;
  full.state_code = 53;
  full.county_code = 75;
  full.country = "USA";
  full.state = "WA";
  full.county = "Hill County";
  full.station_number = 4567;
  full.station_ID = "ID7";
  stations.append(new geodesy::Geolocation_item(full));
  icons.add_string("green");

  // With no name the coordinate label 33.500S151.250E takes its place, and with no ID the number
  // 4711 does. The elevation has seven digits, one more than the %g form keeps, and comes out as
  // 1.23457e+06.
  Geolocation unnamed = station(-33.5f, 151.25f, "");
  unnamed.elevation = 1234567;
  unnamed.station_number = 4711;
  stations.append(new geodesy::Geolocation_item(unnamed));
  icons.add_string("red");

  // Quotes end a script string, a closing script tag ends the whole script element, a backslash
  // starts an escape, and a raw line feed is not allowed inside a quoted script string. The
  // presence bits are assigned outright, so the record counts as having just coordinates and an
  // ID.
  Geolocation hostile = station(50.0f, -110.0f, "O'Neill \"q\" <b>&\\ </script>\n`x`");
  hostile.state = "O'State<";
  hostile.station_ID = "x</script><script>alert(1)</script>";
  hostile.presence = Geolocation::geocoordinate_present | Geolocation::station_ID_present;
  stations.append(new geodesy::Geolocation_item(hostile));
  icons.add_string("orange");

  // A default record, with no name or coordinates given, still gets a marker:
  // write_station_markers does not filter, as leaving such stations out is the work of
  // identify_locations.
  stations.append(new geodesy::Geolocation_item(Geolocation()));
  icons.add_string("yellow");
}

std::string golden_page(const Quessick::Map_page_settings &settings = test_settings()) {
  ORVEX::Unidirectional_list stations(false, true);
  ORVEX::Text_list icons;
  fill_golden_stations(stations, icons);
  Geolocation centre;
  centre.set_latitude_and_presence(41.5f);
  centre.set_longitude_and_presence(-120.25f);
  std::ostringstream page;
  Quessick::write_map_page_head(page, centre, settings);
  Quessick::write_station_markers(page, stations, icons);
  Quessick::write_map_page_end(page);
  return page.str();
}

TEST(page_text, QuotesAndControlsBecomeBlanksMarkupBecomesEntities) {
  // Each quote or control character gives one blank, so CR LF gives two. The last row holds bytes
  // above 0x7F, as Latin-1 and as UTF-8: they must pass unchanged, although they are negative
  // where char is signed and would look smaller than a blank there.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"O'Neill", "O Neill"},
      {"\"a\"", " a "},
      {"A&B <i> C>D", "A&amp;B &lt;i&gt; C&gt;D"},
      {"back\\slash", "back&#92;slash"},
      {"line\r\nbreak\ttab", "line  break tab"},
      {"</script>", "&lt;/script&gt;"},
      {"caf\xE9 \xC3\xA9t\xC3\xA9", "caf\xE9 \xC3\xA9t\xC3\xA9"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(Quessick::page_text(text), expected) << text;
}

TEST(marker_colour, FirstWordFoundDecidesCaseSensitively) {
  // The rows fix the order of the search: the first text holds NCDC too but is green for
  // Mossvarrow, the second holds AgriMet too but is orange for NCDC. No match, an empty text and a
  // missing record all give red.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"Mossvarrow import of NCDC data", "green"},
      {"NCDC and AgriMet", "orange"},
      {"from AgriMet", "yellow"},
      {"ncdc", "red"},
      {"", "red"},
      {std::nullopt, "red"},
  };
  for (const auto &[text, colour] : cases) EXPECT_EQ(Quessick::marker_colour(text), colour) << text.value_or("<none>");
}

TEST(is_page_address, TakesHttpHttpsAndFileAddressesOfSafeCharactersOnly) {
  // The javascript and data rows hold no forbidden character; their scheme alone refuses them. A
  // scheme with nothing after it is refused too, and so is HTTPS in capitals, since the scheme is
  // matched by exact letters.
  const std::pair<const char *, bool> cases[] = {
      {"https://unpkg.com/leaflet@1.9.4/dist/leaflet.js", true},
      {"http://127.0.0.1:8080/tiles/{z}/{x}/{y}.png?key=a%20b&s=1", true},
      {"file:///usr/share/javascript/leaflet/leaflet.css", true},
      {"https://", false},
      {"javascript:alert(1)", false},
      {"data:text/javascript,alert(1)", false},
      {"//cdn.example.test/leaflet.js", false},
      {"https://a.test/x\"onload=\"alert(1)", false},
      {"https://a.test/x'+alert(1)+'", false},
      {"https://a.test/</script>", false},
      {"https://a.test/a b", false},
      {"https://a.test/a\\b", false},
      {"https://a.test/\n", false},
      {"HTTPS://a.test/x.js", false},
  };
  for (const auto &[address, taken] : cases) EXPECT_EQ(Quessick::is_page_address(address), taken) << address;
}

TEST(Map_page_settings, AddressesComeFromTheEnvironmentAndUnsafeOnesAreRefused) {
  // One variable for each outcome: a taken file address, a refused one that keeps the default and
  // gives one line, an unset one that keeps the default silently, and the attribution, which is
  // free text and not checked as an address.
  test_support::Environment_override env;
  env.set("QUESSICK_MAP_SCRIPT_ADDRESS", "file:///usr/share/javascript/leaflet/leaflet.js");
  env.set("QUESSICK_MAP_STYLE_ADDRESS", "https://a.test/\"><script>alert(1)</script>");
  env.set("QUESSICK_MAP_TILE_ADDRESS", std::nullopt);
  env.set("QUESSICK_MAP_TILE_ATTRIBUTION", "Local tiles");
  std::ostringstream errors;
  const Quessick::Map_page_settings settings = Quessick::Map_page_settings::from_environment(errors);
  EXPECT_EQ(settings.script_address, "file:///usr/share/javascript/leaflet/leaflet.js");
  EXPECT_EQ(settings.style_address, Quessick::Map_page_settings().style_address);
  EXPECT_EQ(settings.tile_address, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
  EXPECT_EQ(settings.tile_attribution, "Local tiles");
  EXPECT_EQ(errors.str(),
            "ignored QUESSICK_MAP_STYLE_ADDRESS: not an http, https or file address of letters, digits and "
            "-._~:/?#[]@!$&()*+,;=%{}\n");
}

TEST(general_number, SixSignificantDigitsAsPercentG) {
  // The six digits count from the first nonzero one, so 46.256667 keeps four decimals but -119.734
  // just three. From 1e+06 up and below 1e-04 the form turns to an exponent.
  const std::pair<float, const char *> cases[] = {
      {46.256667f, "46.2567"}, {-119.734f, "-119.734"},     {840.0f, "840"},
      {0.00001f, "1e-05"},     {1234567.0f, "1.23457e+06"}, {0.0f, "0"},
      {12.345678f, "12.3457"}, {-33.5f, "-33.5"},
  };
  for (const auto &[value, text] : cases) EXPECT_EQ(Quessick::general_number(value), text);
}

TEST(station_display_name, NameOrCoordinateLabel) {
  // Zero counts as south and west: N and E are for values above 0.
  EXPECT_EQ(Quessick::station_display_name(station(0.0f, 0.0f, "")), "0.000S0.000W");
  EXPECT_EQ(Quessick::station_display_name(station(-33.5f, 151.25f, "")), "33.500S151.250E");
  EXPECT_EQ(Quessick::station_display_name(station(46.25f, -119.75f, "")), "46.250N119.750W");
  // Escaping replaces characters and removes none, so two apostrophes become two blanks; that is
  // not an empty name, and the coordinate label is not used.
  EXPECT_EQ(Quessick::station_display_name(station(1.0f, 1.0f, "''")), "  ");
  EXPECT_EQ(Quessick::station_display_name(station(1.0f, 1.0f, "O'Neill")), "O Neill");
}

TEST(station_ID_text, IdentifierOrStationNumber) {
  Geolocation location;
  EXPECT_EQ(Quessick::station_ID_text(location), "");
  location.station_number = 4711;
  EXPECT_EQ(Quessick::station_ID_text(location), "4711");
  location.station_ID = "ID7";
  location.presence = Geolocation::station_ID_present;
  EXPECT_EQ(Quessick::station_ID_text(location), "ID7");
}

TEST(write_map_page_head, PageWithoutStationsHasItsFixedLines) {
  std::ostringstream page;
  Geolocation centre;
  centre.set_latitude_and_presence(0.0f);
  centre.set_longitude_and_presence(0.0f);
  Quessick::write_map_page_head(page, centre, test_settings());
  // With no station the end follows the head directly, so the count is that of the fixed lines
  // alone. Indexes count from 0, and 51 is the last line of the head: in a page with stations the
  // first marker starts at 52.
  Quessick::write_station_markers(page, ORVEX::Unidirectional_list(false, true), ORVEX::Text_list());
  Quessick::write_map_page_end(page);
  const auto lines = page_lines(page.str());
  ASSERT_EQ(lines.size(), quessick_test::fixed_page_lines);
  EXPECT_EQ(lines[4],
            "    <link rel=\"stylesheet\" href=\"https://maps.example.test/leaflet.css\" type=\"text/css\" />");
  EXPECT_EQ(lines[5],
            "    <script src=\"https://maps.example.test/leaflet.js?v=1&amp;x=2\" type=\"text/javascript\"></script>");
  EXPECT_EQ(lines[50],
            "      L.tileLayer(\"https://tiles.example.test/{z}/{x}/{y}.png\", {maxZoom: 19, attribution: \"Tiles  T  "
            "&amp; &lt;b&gt;co&lt;/b&gt;\"}).addTo(map);");
  EXPECT_EQ(lines[51], "map.setView(L.latLng( 0,0), 6);");
  EXPECT_EQ(lines.back(), "</html>");
}

TEST(write_station_markers, PageEqualsTheGoldenFile) {
  const std::string page = golden_page();
  const fs::path golden = fs::path(TESTDATA_DIR) / "locations_map.golden.htm";
  const std::string expected = read_file(golden);
  if (page != expected) {
    const fs::path actual = fs::temp_directory_path() / "locations_map.actual.htm";
    std::ofstream(actual, std::ios::binary) << page;
    ADD_FAILURE() << "the page differs from " << golden << "; written: " << actual;
  }
  // Each marker takes three lines of the page, and there are four stations.
  EXPECT_EQ(page_lines(page).size(), quessick_test::fixed_page_lines + 3u * 4u);
}

TEST(write_station_marker, AHostileNameCannotLeaveItsStrings) {
  const std::string page = golden_page();
  const std::string script = page_script(page);
  ASSERT_FALSE(script.empty());
  // An HTML parser ends a script element at the first closing tag, even inside a quoted string, so
  // none may appear. The info window's own bold tags are in capitals, so a lower-case one would
  // have come from an input text.
  EXPECT_EQ(script.find("</script"), std::string::npos);
  EXPECT_EQ(script.find("<b>"), std::string::npos);
  // Every marker line holds exactly the quotes of its own layout.
  for (const std::string &line : page_lines(page)) {
    if (line.find("createMarker(point,\"") == std::string::npos) continue;
    // The apostrophes enclose the info window's markup, and four of the double quotes enclose the
    // colour and the side-bar name. A quote let through from a station text would raise the count.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\''), 2) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 6) << line;
  }
}

TEST(write_station_marker, ScriptPassesNodeCheck) {
  // A missing node fails the test instead of skipping it. With --check node parses the script
  // without running it, so no browser objects or map library are needed.
  ASSERT_TRUE(quessick_test::have_program("node"))
      << "this test needs node (package nodejs) to check the page's script";
  const test_support::Temporary_file file("page_script.js");
  std::ofstream(file.path, std::ios::binary) << page_script(golden_page());
  const quessick_test::Command_result result = quessick_test::run_program({"node", "--check", file.str()}, {true, {}});
  EXPECT_EQ(result.status, 0) << result.output;
}

class Map_page_in_chromium : public quessick_test::Temp_folder {};

TEST_F(Map_page_in_chromium, ShowsAMarkerPerStationAndTheSideBarOpensTheEscapedInfoWindow) {
  ASSERT_TRUE(quessick_test::have_program("chromium"))
      << "this test needs chromium (package chromium) to load the page";
  ASSERT_TRUE(fs::exists(quessick_test::leaflet_folder + "/leaflet.js"))
      << "this test needs the map library (package libjs-leaflet)";
  const fs::path page = root / "locations_map.htm";
  std::ofstream(page, std::ios::binary) << golden_page(local_settings());
  // The hostile station's link, as a user clicks it.
  const quessick_test::Probe probe = probe_page(page, 2);
  EXPECT_EQ(probe.errors, "[]") << probe.log;
  EXPECT_EQ(probe.markers, 4) << probe.log;
  EXPECT_EQ(probe.links, 4) << probe.log;
  // The info window shows the escaped texts as text: no markup of theirs.
  EXPECT_EQ(probe.popup_text,
            "O Neill  q  <b>&\\ </script> `x` (x</script><script>alert(1)</script>) - (0)(0) O State<(0) (0) "
            "Latitude:50Longitude:-110Elevation:840")
      << probe.log;
  // The browser has turned the entities back into their characters, so the tags and the backslash
  // read as in the name given, while the quotes and the line feed stay blanks.
  EXPECT_EQ(probe.popup_bold, "O Neill  q  <b>&\\ </script> `x`") << probe.log;
  EXPECT_EQ(probe.log.find("Uncaught"), std::string::npos) << probe.log;
  EXPECT_EQ(probe.log.find(":CONSOLE("), std::string::npos) << probe.log;
  EXPECT_TRUE(save_screenshot(page, "locations_map.png")) << "no screenshot written";
}

}  // namespace
