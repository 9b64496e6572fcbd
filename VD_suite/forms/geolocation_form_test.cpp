/*
 * Drives the geolocation form without a user, by setting texts, leaving edits, choosing entries
 * and clicking, and then checks the edits and the bound geolocation. The fixture binds a new form
 * to a new default geolocation for each test, so no test sees another's values. Typed coordinates
 * go through the exit of an edit, while combo boxes and the station number act at once. Tests that
 * write the geolocation directly call Update first when they need the edits to show it. The
 * conversion of degrees and the list of countries are tested without a form.
 */
#include "VD_suite/forms/geolocation_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "orvex/string/ascii.h"
#include "platform/forms/application.h"

namespace Nestrival {
namespace {

// The fixture has the same name as the form under test, so the form has to be written
// Nestrival::Geolocation_form in this namespace.
class Geolocation_form : public ::testing::Test {
protected:
  // Runs before the first fixture is constructed; the form is a member of the fixture, so the
  // application has to exist by then.
  static void SetUpTestSuite() { forms::ensure_application(); }
  // No description is bound here, just the position.
  void SetUp() override { form.bind_to(&location, nullptr); }
  // As if the user typed into the edit and left it.
  static void type_and_leave(forms::Edit &edit, const std::string &text) {
    edit.set_text(text);
    edit.simulate_exit();
  }
  // Declared before the form so that it is destroyed after it: the form keeps a pointer to it and
  // does not own it.
  Geolocation location;
  Nestrival::Geolocation_form form;
};

// For 50.2575 the fraction gives 0.2575 * 60 = 15.45 minutes, and 0.45 * 60 = 27 seconds. The sign
// lives in a flag, so -45.25 gives 45, 15 and 0 with positive false; zero counts as not positive.
TEST(Degrees_minutes_seconds, DecomposesAndComposesKeepingFractionalSeconds) {
  const struct {
    float value;
    int degrees, minutes;
    float seconds;
    bool positive;
  } cases[] = {{12.5f, 12, 30, 0.0f, true},
               {-45.25f, 45, 15, 0.0f, false},
               {0.0f, 0, 0, 0.0f, false},
               {50.2575f, 50, 15, 27.0f, true}};
  for (const auto &c : cases) {
    const Degrees_minutes_seconds parts = decompose_degrees(c.value);
    EXPECT_EQ(parts.degrees, c.degrees) << c.value;
    EXPECT_EQ(parts.minutes, c.minutes) << c.value;
    // A float near 50 moves in steps of about 0.0000038 degree, or 0.014 second, so the stored
    // value can be 0.007 second off before any arithmetic.
    EXPECT_NEAR(parts.seconds, c.seconds, 0.01f) << c.value;
    EXPECT_EQ(parts.positive, c.positive) << c.value;
    EXPECT_NEAR(compose_degrees(parts), c.value, 1e-5f) << c.value;
  }
  // 59.9 seconds stay 59.9 seconds (whole seconds would lose about 28 m).
  EXPECT_NEAR(compose_degrees({12, 30, 59.9f, true}), 12.5166389f, 1e-6f);
}

TEST_F(Geolocation_form, DecimalDegreesMinutesSecondsAndUtmStayInStep) {
  // A reference point of the UTM tests (GeoConvert): 50 N 130 W is 9U
  // 428333.5525 E 5539109.8153 N on WGS-84.
  type_and_leave(form.latitude_decdeg_edit, "50");
  type_and_leave(form.longitude_decdeg_edit, "-130");
  EXPECT_EQ(form.lat_dir_combobox.text(), "North");
  EXPECT_EQ(form.long_deg_edit.text(), "130");
  EXPECT_EQ(form.long_dir_combobox.text(), "West");
  // (-130 + 180) / 6 is 8.33, and zones count from 1, so the position lies in zone 9.
  EXPECT_EQ(form.utm_zone_edit.text(), "9");
  EXPECT_EQ(form.utm_zone_desg_edit.text(), "U");
  EXPECT_NEAR(std::stod(form.utm_easting_edit.text()), 428333.5525, 0.5);
  EXPECT_NEAR(std::stod(form.utm_northing_edit.text()), 5539109.8153, 0.5);
  // To the centimetre, not the float's noise in the eighth decimal.
  for (const forms::Edit *utm : {&form.utm_easting_edit, &form.utm_northing_edit}) {
    const std::string text = utm->text();
    ASSERT_NE(text.find('.'), std::string::npos) << text;
    // The point and two digits make three characters.
    EXPECT_EQ(text.size() - text.find('.'), 3u) << text;
  }

  // Degrees-minutes-seconds with fractional seconds, South.
  type_and_leave(form.lat_deg_edit, "33");
  type_and_leave(form.lat_min_edit, "54");
  type_and_leave(form.lat_sec_edit, "0.0054");
  // Choosing the direction is enough to negate the latitude; no edit is left afterwards.
  form.lat_dir_combobox.choose(0);
  EXPECT_EQ(form.lat_dir_combobox.text(), "South");
  EXPECT_NEAR(location.latitude, -(33 + 54 / 60.0 + 0.0054 / 3600.0), 1e-5);
  EXPECT_NEAR(std::stod(form.latitude_decdeg_edit.text()), location.latitude, 1e-6);

  // UTM back to degrees: the other reference point 34H 259583.1907 E
  // 6245887.8753 N is 33.9 S 18.4 E.
  type_and_leave(form.utm_zone_edit, "34");
  // The letter is set without an exit. The zone, letter, easting and northing all belong to the
  // new point only once the northing is left, so the checks wait until then.
  form.utm_zone_desg_edit.set_text("H");
  type_and_leave(form.utm_easting_edit, "259583.1907");
  type_and_leave(form.utm_northing_edit, "6245887.8753");
  EXPECT_NEAR(location.latitude, -33.9f, 1e-4f);
  EXPECT_NEAR(location.longitude, 18.4f, 1e-4f);
  EXPECT_EQ(form.long_dir_combobox.text(), "East");
  EXPECT_EQ(form.long_deg_edit.text(), "18");
  EXPECT_EQ(form.lat_deg_edit.text(), "33");
}

// The codes come from the number at the start of the chosen entry. The free-text name or code edit
// shows while its list stands on the first entry and hides once a listed one is chosen; the state
// list shows for the United States.
TEST_F(Geolocation_form, RegionControlsFollowTheCountryAndState) {
  form.country_ISO3166_code_combobox.choose(1);  // "840  United States"
  EXPECT_EQ(location.country_code, 840);
  EXPECT_TRUE(form.US_state_FIPS_combobox.visible());
  EXPECT_FALSE(form.country_name_edit.visible());
  EXPECT_TRUE(form.state_code_edit.visible());
  form.US_state_FIPS_combobox.choose(1);  // " 2  Alaska"
  EXPECT_EQ(location.state_code, 2);
  EXPECT_FALSE(form.state_code_edit.visible());
  form.country_ISO3166_code_combobox.choose(0);
  EXPECT_TRUE(form.country_name_edit.visible());
  EXPECT_FALSE(form.US_state_FIPS_combobox.visible());
  // Leading digits count and the rest is dropped; a text without leading digits gives 0.
  form.station_number_edit.set_text("4711x");
  EXPECT_EQ(location.station_number, 4711u);
  form.station_number_edit.set_text("none");
  EXPECT_EQ(location.station_number, 0u);
}

TEST_F(Geolocation_form, TheMapButtonOpensTheWebMapOfThePosition) {
  std::vector<std::vector<std::string>> started;
  // Takes the place of the real program start, so the test records the command and opens no
  // browser.
  form.start_program = [&](const std::vector<std::string> &argv) {
    started.push_back(argv);
    return true;
  };
  form.map_host = "https://map.example";
  // Written past the edits and without Update, so the expected address proves that the button
  // reads the bound geolocation and not the texts shown.
  location.latitude = 12.5f;
  location.longitude = -45.25f;
  form.button_google_maps.click();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://map.example/?ll=12.500000,-45.250000&spn=1,1"}));
}

TEST_F(Geolocation_form, AnUnboundFormDoesNothing) {
  // The fixture's own form is already bound in SetUp, so this test needs a second one.
  Nestrival::Geolocation_form unbound;
  unbound.latitude_decdeg_edit.set_text("12.5");
  unbound.longitude_decdeg_edit.set_text("-45.25");
  // The fields the handlers fill keep the texts the form was built with.
  const std::vector<forms::Edit *> filled = {
      &unbound.lat_deg_edit,     &unbound.lat_min_edit,      &unbound.lat_sec_edit,  &unbound.long_deg_edit,
      &unbound.long_min_edit,    &unbound.long_sec_edit,     &unbound.utm_zone_edit, &unbound.utm_northing_edit,
      &unbound.utm_easting_edit, &unbound.utm_zone_desg_edit};
  std::vector<std::string> built;
  // Compared with their own earlier texts, so the test does not depend on what an unbound edit
  // shows at first.
  for (const forms::Edit *edit : filled) built.push_back(edit->text());
  const std::string state_shown = unbound.US_state_FIPS_combobox.text();
  unbound.latitude_decdeg_onexit();
  unbound.longitude_decdeg_onexit();
  unbound.utm_onexit();
  unbound.country_ISO3166_code_combobox.choose(1);
  unbound.Update();
  std::vector<std::string> after;
  for (const forms::Edit *edit : filled) after.push_back(edit->text());
  EXPECT_EQ(after, built);
  EXPECT_EQ(unbound.US_state_FIPS_combobox.text(), state_shown);
}

TEST_F(Geolocation_form, FloatEditFiltersTypingAndKeepsAClearedTextEmpty) {
  Float_edit edit;
  double value = 0;
  edit.bind_to(&value, 2);
  edit.set_text("");
  // The letter and the second point are refused as they are typed, which leaves 12.34.
  edit.type("12a.3.4");
  EXPECT_EQ(edit.text(), "12.34");
  EXPECT_DOUBLE_EQ(value, 12.34);
  edit.set_text("");
  // Refresh writes the text back, yet an empty text must not turn into 0 or bring the old number
  // back on screen; the bound value keeps 12.34.
  edit.Refresh();
  EXPECT_EQ(edit.text(), "");
  EXPECT_DOUBLE_EQ(value, 12.34);
  Float_edit precise;
  double full = 0;
  precise.bind_to(&full, 10);
  // Ten decimals survive only if the value never passes through a float, which holds about seven
  // digits.
  precise.set_text("1.2345678901");
  EXPECT_DOUBLE_EQ(full, 1.2345678901);
}

TEST_F(Geolocation_form, RendersEachPage) {
  const auto folder = std::filesystem::path(SCREENSHOT_DIR) / "Nestrival";
  std::filesystem::create_directories(folder);
  location.latitude = 12.5f;
  location.longitude = -45.25f;
  form.Update();
  // The first index picks the outer page and the second the coordinate page; for the region shot
  // the second has no visible effect.
  const struct {
    int page, inner;
    const char *file;
  } shots[] = {{0, 0, "geolocation_dms.png"}, {0, 2, "geolocation_utm.png"}, {1, 0, "geolocation_region.png"}};
  for (const auto &shot : shots) {
    form.pages.set_active_page_index(shot.page);
    form.coordinate_pages.set_active_page_index(shot.inner);
    ASSERT_TRUE(form.render_png((folder / shot.file).string()));
  }
  // (-45.25 + 180) / 6 is 22.46, which makes zone 23.
  EXPECT_EQ(form.utm_zone_edit.text(), "23");
}

}  // namespace
}  // namespace Nestrival

namespace {

TEST(Geolocation_form_choices, TheCountryListOfTheLateNineties) {
  const std::vector<std::string> &choices = Nestrival::country_choices();
  ASSERT_EQ(choices.size(), 241u);
  EXPECT_EQ(choices[0], "  0  (Unknown) ");
  EXPECT_EQ(choices[1], "840  United States");
  for (const char *entry : {"249  France, Metropolitan", "530  Netherlands Antilles", "626  East Timor",
                            "891  Yugoslavia", "581  United States Minor Outlying Islands", "  4  Afghanistan"})
    EXPECT_NE(std::find(choices.begin(), choices.end(), entry), choices.end()) << entry;
  // Once as the shortcut in second place and once at its alphabetical place.
  EXPECT_EQ(std::count(choices.begin(), choices.end(), "840  United States"), 2);
  // After the first two, alphabetical by name.
  for (std::size_t i = 3; i < choices.size(); ++i) {
    // The name starts after three characters of number and two spaces. The comparison ignores case
    // and is strict, so a name repeated in neighbouring entries fails too.
    const std::string a = ORVEX::ascii::to_lower(choices[i - 1].substr(5)),
                      b = ORVEX::ascii::to_lower(choices[i].substr(5));
    EXPECT_LT(a, b) << choices[i];
  }
}

}  // namespace
