/*
 * Checks how a Geolocation tracks which parts are present, and how it copies, compares and labels
 * itself. Most tests start from station(), which fills in the fields, and then change one thing.
 * The tables hold plain function pointers, to which lambdas without captures convert, so one loop
 * can apply a different setter per case.
 */
#include "orvex/geocoordinates/geolocation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The presence set is assigned last because the position setters add bits to it. 0x7F holds all
// bits but 0x80, the screening height.
Geolocation station() {
  Geolocation location;
  location.set_latitude_and_presence(-33.5f);
  location.set_longitude_and_presence(125.25f);
  location.set_elevation_meter(0.0f);
  location.country_code = 36;
  location.state_code = 5;
  location.county_code = 17;
  location.country = "Country";
  location.state = "State";
  location.county = "County";
  location.comment = "test site";
  location.screening_height = 1.5f;
  location.station_number = 4711;
  location.station_ID = "TS01";
  location.station_name = "Test station";
  location.presence = 0x7F;
  return location;
}

}  // namespace

TEST(Geolocation, NewLocationHasNothingPresent) {
  Geolocation location;
  EXPECT_EQ(location.presence, 0u);
  EXPECT_EQ(location.station_number, 0u);
  EXPECT_EQ(location.country_code, 0);
  EXPECT_TRUE(location.station_name.empty());
  EXPECT_FLOAT_EQ(location.screening_height, 2.0f);
  EXPECT_FALSE(location.is_valid());
}

TEST(Geolocation, PositionSettersMarkPresence) {
  struct Case {
    const char *what;
    void (*set)(Geolocation &);
    uint32_t presence;
  };
  // 0.0000005 lies under the 1e-6 limit and counts as 0. The case in feet shows that
  // set_elevation_feet reaches the overridden set_elevation_meter. The plain latitude and DMS
  // setters store a value without marking it, while set_geocoordinate marks even a default
  // position.
  const Case cases[] = {
      {"tiny elevation", [](Geolocation &l) { l.set_elevation_meter(0.0000005f); }, 0},
      {"elevation", [](Geolocation &l) { l.set_elevation_meter(5.0f); }, 0x01},
      {"elevation in feet", [](Geolocation &l) { l.set_elevation_feet(10.0f); }, 0x01},
      {"zero latitude", [](Geolocation &l) { l.set_latitude_and_presence(0.0f); }, 0},
      {"latitude", [](Geolocation &l) { l.set_latitude_and_presence(3.0f); }, 0x01},
      {"longitude", [](Geolocation &l) { l.set_longitude_and_presence(-3.0f); }, 0x01},
      {"plain latitude", [](Geolocation &l) { l.set_latitude_dec_deg(3.0f); }, 0},
      {"DMS longitude", [](Geolocation &l) { l.set_longitude_DMS(3, 0, 0); }, 0},
      {"position", [](Geolocation &l) { l.set_geocoordinate(Geocoordinate()); }, 0x01},
  };
  for (const Case &c : cases) {
    // A new location per case, since bits set by one setter would stay for the next.
    Geolocation location;
    c.set(location);
    EXPECT_EQ(location.presence, c.presence) << c.what;
  }
}

TEST(Geolocation, CopyFromTakesEveryPartAndExactlyThePresence) {
  Geolocation source = station();
  // 0x12 is the station name bit 0x10 plus the geopolitical codes bit 0x02. The target starts with
  // 0x01, so merging the sets instead of replacing them would give 0x13.
  source.presence = 0x12;  // position not marked present
  Geolocation target;
  target.presence = 0x01;
  target.copy_from(source);
  EXPECT_EQ(target.presence, 0x12u);
  EXPECT_TRUE(target.is_same_as(source));
  EXPECT_EQ(target.elevation, 0.0f);
  EXPECT_EQ(target.station_number, 4711u);
  EXPECT_EQ(target.comment, "test site");

  const Geolocation copy(source);
  EXPECT_EQ(copy.presence, 0x12u);
  EXPECT_EQ(copy.elevation, 0.0f);
  EXPECT_TRUE(copy.is_same_as(source));
}

TEST(Geolocation, IsSameAsComparesIdentityNotElevationOrPresence) {
  const Geolocation base = station();
  struct Case {
    const char *what;
    void (*change)(Geolocation &);
    bool same;
  };
  // The first two cases change what is_same_as leaves out, so the locations still match. In the
  // others one compared field differs, which is enough to tell them apart.
  const Case cases[] = {
      {"elevation", [](Geolocation &l) { l.set_elevation_meter(300.0f); }, true},
      {"presence", [](Geolocation &l) { l.presence = 0; }, true},
      {"comment", [](Geolocation &l) { l.comment = "other"; }, false},
      {"county code", [](Geolocation &l) { l.county_code = 18; }, false},
      {"state", [](Geolocation &l) { l.state = "Other"; }, false},
      {"station number", [](Geolocation &l) { l.station_number = 4712; }, false},
      {"station ID", [](Geolocation &l) { l.station_ID = "TS02"; }, false},
      {"screening height", [](Geolocation &l) { l.screening_height = 1.6f; }, false},
      {"longitude", [](Geolocation &l) { l.set_longitude_dec_deg(125.5f); }, false},
  };
  for (const Case &c : cases) {
    Geolocation other = base;
    c.change(other);
    EXPECT_EQ(other.is_same_as(base), c.same) << c.what;
  }
}

TEST(Geolocation, LabelReplacesTheText) {
  Geolocation location = station();
  std::string text = "previous content";
  // -33.5 shows as 33 degrees 30 minutes with S in place of the sign, and 125.25 as 125 degrees 15
  // minutes E. The literals break after \xB0 so that the digits of the minutes do not become part
  // of the hex escape.
  EXPECT_STREQ(location.label_string(text),
               "TS01 (Test station, Country, State, County, 33\xB0"
               "30'0.0000\"S, 125\xB0"
               "15'0.0000\"E, 0.00m)");
}
