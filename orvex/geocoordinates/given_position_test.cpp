/*
 * Runs take_given_position on a new location per case, with given numbers that are whole, partly
 * missing or not finite, and with or without an earlier location. Checked are the position bit,
 * whether something earlier was kept and, where a place results, the stored numbers.
 */
#include "orvex/geocoordinates/given_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();
const std::optional<float> none;

// The setters mark the position present without a range check, so a latitude of -99 gives a
// location that is marked but holds no place.
Geolocation location_of(float latitude, float longitude, float elevation) {
  Geolocation location;
  location.set_latitude_and_presence(latitude);
  location.set_longitude_and_presence(longitude);
  location.set_elevation_meter(elevation);
  return location;
}

TEST(take_given_position, StoresOnlyAPlaceAndTakesWhatIsNotGivenFromTheEarlierLocation) {
  // Three earlier locations: one complete, one marked present but outside ±90°, and one with a
  // place whose height is not a number.
  const Geolocation known = location_of(10.5f, 20.25f, 300), beyond_the_poles = location_of(-99, -99, -99),
                    unknown_height = location_of(10.5f, 20.25f, std::nanf(""));
  // placed tells whether the location ends up with a position, its own or the earlier one, so it
  // is true even where the given numbers make no place. kept is also true when only the elevation
  // came from earlier.
  struct Case {
    const char *what;
    Given_position given;
    const Geolocation *earlier;
    bool placed, kept;
    float latitude, longitude, elevation;  // when placed
  } cases[] = {
      {"a whole position", {45.5f, -120.25f, 780.0f}, &known, true, false, 45.5f, -120.25f, 780},
      {"a pole", {-90.0f, 0.5f, 2835.0f}, nullptr, true, false, -90, 0.5f, 2835},
      {"no elevation", {45.5f, -120.25f, none}, nullptr, true, false, 45.5f, -120.25f, 0},
      {"an elevation that is no finite number", {45.5f, -120.25f, infinity}, nullptr, true, false, 45.5f, -120.25f, 0},
      {"no elevation, kept from earlier", {45.5f, -120.25f, none}, &known, true, true, 45.5f, -120.25f, 300},
      {"no elevation, and none earlier", {45.5f, -120.25f, none}, &unknown_height, true, false, 45.5f, -120.25f, 0},
      {"no latitude", {none, -120.25f, 780.0f}, nullptr, false, false, 0, 0, 0},
      {"no longitude", {45.5f, none, 780.0f}, nullptr, false, false, 0, 0, 0},
      {"a latitude beyond the poles", {-99.0f, -99.0f, -99.0f}, nullptr, false, false, 0, 0, 0},
      {"a latitude that is no number", {std::nanf(""), 20.0f, 1.0f}, nullptr, false, false, 0, 0, 0},
      {"a longitude that is no finite number", {45.5f, -infinity, 1.0f}, nullptr, false, false, 0, 0, 0},
      {"no place, kept from earlier", {-99.0f, -99.0f, -99.0f}, &known, true, true, 10.5f, 20.25f, 300},
      {"no place, and an earlier one beyond the poles", {none, none, none}, &beyond_the_poles, false, false, 0, 0, 0},
      {"no place, kept from earlier without its height",
       {none, none, none},
       &unknown_height,
       true,
       true,
       10.5f,
       20.25f,
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Geolocation location;
    const Position_taken taken = take_given_position(location, c.given, c.earlier);
    EXPECT_EQ((location.presence & Geolocation::geocoordinate_present) != 0, c.placed);
    EXPECT_EQ(taken.earlier_kept, c.kept);
    // Without a place the zeros in the table are only fillers and are not compared.
    if (!c.placed) continue;
    // Exact comparison works because the values are copied unchanged, and fractions such as 45.5
    // and 20.25 are exact in a float.
    EXPECT_EQ(location.latitude, c.latitude);
    EXPECT_EQ(location.longitude, c.longitude);
    EXPECT_EQ(location.elevation, c.elevation);
  }
}

}  // namespace
