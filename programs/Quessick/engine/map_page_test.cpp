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

Quessick::Map_page_settings test_settings() {
  Quessick::Map_page_settings settings;
  settings.script_host = "maps.example.test";
  settings.api_key = "KEY-123 &\"x";
  settings.icon_host = "icons.example.test";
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
void fill_golden_stations(ORVEX::Unidirectional_list &stations, ORVEX::Text_list &icons,
                          const Quessick::Map_page_settings &settings) {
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
  icons.add_string(Quessick::marker_icon_address("mm_20_green.png", settings));

  Geolocation unnamed = station(-33.5f, 151.25f, "");
  unnamed.elevation = 1234567;
  unnamed.station_number = 4711;
  stations.append(new geodesy::Geolocation_item(unnamed));
  icons.add_string(Quessick::marker_icon_address("mm_20_red.png", settings));

  Geolocation hostile = station(50.0f, -110.0f, "O'Neill \"q\" <b>&\\ </script>\n`x`");
  hostile.state = "O'State<";
  hostile.station_ID = "x</script><script>alert(1)</script>";
  hostile.presence = Geolocation::geocoordinate_present | Geolocation::station_ID_present;
  stations.append(new geodesy::Geolocation_item(hostile));
  icons.add_string(Quessick::marker_icon_address("mm_20_orange.png", settings));

  stations.append(new geodesy::Geolocation_item(Geolocation()));
  icons.add_string(Quessick::marker_icon_address("mm_20_yellow.png", settings));
}

std::string golden_page(const Quessick::Map_page_settings &settings = test_settings()) {
  ORVEX::Unidirectional_list stations(false, true);
  ORVEX::Text_list icons;
  fill_golden_stations(stations, icons, settings);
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

TEST(marker_icon_file, FirstWordFoundDecidesCaseSensitively) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"Mossvarrow import of NCDC data", "mm_20_green.png"},
      {"NCDC and AgriMet", "mm_20_orange.png"},
      {"from AgriMet", "mm_20_yellow.png"},
      {"ncdc", "mm_20_red.png"},
      {"", "mm_20_red.png"},
      {std::nullopt, "mm_20_red.png"},
  };
  for (const auto &[text, icon] : cases) EXPECT_EQ(Quessick::marker_icon_file(text), icon) << text.value_or("<none>");
  EXPECT_EQ(Quessick::marker_icon_address("mm_20_red.png", test_settings()),
            "https://icons.example.test/ridefinder/images/mm_20_red.png");
}

TEST(general_number, SixSignificantDigitsAsPercentG) {
  const std::pair<float, const char *> cases[] = {
      {46.256667f, "46.2567"}, {-119.734f, "-119.734"},     {840.0f, "840"},
      {0.00001f, "1e-05"},     {1234567.0f, "1.23457e+06"}, {0.0f, "0"},
      {12.345678f, "12.3457"}, {-33.5f, "-33.5"},
  };
  for (const auto &[value, text] : cases) EXPECT_EQ(Quessick::general_number(value), text);
}

TEST(station_display_name, NameOrCoordinateLabel) {
  EXPECT_EQ(Quessick::station_display_name(station(0.0f, 0.0f, "")), "0.000S0.000W");
  EXPECT_EQ(Quessick::station_display_name(station(-33.5f, 151.25f, "")), "33.500S151.250E");
  EXPECT_EQ(Quessick::station_display_name(station(46.25f, -119.75f, "")), "46.250N119.750W");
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

TEST(write_map_page_head, PageWithoutStationsHasSeventyOneLines) {
  std::ostringstream page;
  Geolocation centre;
  centre.set_latitude_and_presence(0.0f);
  centre.set_longitude_and_presence(0.0f);
  Quessick::write_map_page_head(page, centre, test_settings());
  Quessick::write_station_markers(page, ORVEX::Unidirectional_list(false, true), ORVEX::Text_list());
  Quessick::write_map_page_end(page);
  const auto lines = page_lines(page.str());
  ASSERT_EQ(lines.size(), 71u);
  EXPECT_EQ(lines[4],
            "    <script src=\"https://maps.example.test/maps?file=api&amp;v=2&amp;sensor=false&amp;key="
            "KEY-123%20%26%22x\" type=\"text/javascript\"></script>");
  EXPECT_EQ(lines[61], "map.setCenter(new GLatLng( 0,0), 6);");
  EXPECT_EQ(lines[70], "</html>");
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
  EXPECT_EQ(page_lines(page).size(), 71u + 3u * 4u);
}

TEST(write_station_marker, AHostileNameCannotLeaveItsStrings) {
  const std::string page = golden_page();
  const std::string script = page_script(page);
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script.find("</script"), std::string::npos);
  EXPECT_EQ(script.find("<b>"), std::string::npos);
  // Every marker line holds exactly the quotes of its own layout.
  for (const std::string &line : page_lines(page)) {
    if (line.find("createMarker(point,\"") == std::string::npos) continue;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\''), 2) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 6) << line;
  }
}

TEST(write_station_marker, ScriptPassesNodeCheck) {
  ASSERT_TRUE(quessick_test::have_program("node"))
      << "this test needs node (package nodejs) to check the page's script";
  const test_support::Temporary_file file("page_script.js");
  std::ofstream(file.path, std::ios::binary) << page_script(golden_page());
  const quessick_test::Command_result result = quessick_test::run_program({"node", "--check", file.str()}, {true, {}});
  EXPECT_EQ(result.status, 0) << result.output;
}

// The page as the tests load it: the service's hosts on this machine's
// discard port, so that nothing leaves the machine.
std::string local_page() {
  Quessick::Map_page_settings settings = test_settings();
  settings.script_host = "127.0.0.1:9";
  settings.icon_host = "127.0.0.1:9";
  return golden_page(settings);
}

class Map_page_in_chromium : public quessick_test::Temp_folder {};

TEST_F(Map_page_in_chromium, LoadsWithoutAScriptErrorOfOurs) {
  ASSERT_TRUE(quessick_test::have_program("chromium"))
      << "this test needs chromium (package chromium) to load the page";
  const std::string page = local_page();
  const fs::path file = root / "locations_map.htm";
  std::ofstream(file, std::ios::binary) << page;
  std::string log;
  const quessick_test::Command_result result = load_in_chromium(file, log);
  EXPECT_EQ(result.status, 0) << log;
  // Offline the map service's script does not load: only its own names may
  // be missing.
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Uncaught") == std::string::npos) continue;
    const bool missing_service = line.find("Uncaught ReferenceError: G") != std::string::npos &&
                                 line.find(" is not defined") != std::string::npos;
    EXPECT_TRUE(missing_service) << line;
  }
}

TEST_F(Map_page_in_chromium, ScriptFillsTheSideBarWithEscapedNamesAgainstAStubOfTheService) {
  ASSERT_TRUE(quessick_test::have_program("chromium"))
      << "this test needs chromium (package chromium) to load the page";
  auto lines = page_lines(local_page());
  // In place of the map service's script: stubs of the calls the page makes.
  lines[4] =
      "<script>function GBrowserIsCompatible(){return true;} function GIcon(){} function GSize(){} "
      "function GPoint(){} function GMarker(){this.openInfoWindowHtml=function(){};} "
      "var GEvent={addListener:function(){}}; function GMap2(){this.addControl=function(){};"
      "this.setCenter=function(){};this.addOverlay=function(){};} function GLargeMapControl(){} "
      "function GMapTypeControl(){} function GLatLng(){} var G_DEFAULT_ICON={}; function GUnload(){}</script>";
  const fs::path file = root / "stubbed.htm";
  {
    std::ofstream out(file, std::ios::binary);
    for (const std::string &line : lines) out << line << "\r\n";
  }
  std::string log;
  const quessick_test::Command_result result = load_in_chromium(file, log);
  ASSERT_EQ(result.status, 0) << log;
  EXPECT_EQ(log.find("Uncaught"), std::string::npos) << log;
  const std::string &dom = result.output;
  const std::size_t side_bar = dom.find("<div id=\"side_bar\"");
  ASSERT_NE(side_bar, std::string::npos) << dom;
  const std::string links = dom.substr(side_bar, dom.find("</div>", side_bar) - side_bar);
  EXPECT_NE(links.find("<a href=\"javascript:myclick(0)\">North Ridge(WA)</a>"), std::string::npos) << links;
  EXPECT_NE(links.find(">33.500S151.250E()</a>"), std::string::npos) << links;
  EXPECT_NE(links.find(">O Neill  q  &lt;b&gt;&amp;\\ &lt;/script&gt; `x`(O State&lt;)</a>"), std::string::npos)
      << links;
  EXPECT_NE(links.find("<a href=\"javascript:myclick(3)\">0.000N0.000E()</a>"), std::string::npos) << links;
  EXPECT_EQ(links.find("<b>"), std::string::npos) << links;
  EXPECT_EQ(dom.find("alert(1)</script>"), std::string::npos);
}

}  // namespace
