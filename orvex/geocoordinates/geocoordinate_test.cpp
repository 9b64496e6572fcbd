/*
 * Checks the position class and its conversion functions through tables of inputs and expected
 * results, covering validity, setters, ordering, copying and label text. Many rows sit on edges:
 * the unset marker and its neighbours, negative zero, and angles whose sign comes only from
 * minutes or seconds. The helper at() builds most positions through the public setters. No test
 * changes the shared comparison tolerance, so the results don't depend on the order in which the
 * tests run.
 */
#include "orvex/geocoordinates/geocoordinate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Goes through the float setters, so a coordinate of 0.00001f reaches the position as the marker
// itself. The default elevation equals the constructor's, which lets a label test expect 840 m
// without naming it.
Geocoordinate at(float latitude, float longitude, float elevation = 840.0f) {
  Geocoordinate position;
  position.set_latitude_dec_deg(latitude);
  position.set_longitude_dec_deg(longitude);
  position.set_elevation_meter(elevation);
  return position;
}

}  // namespace

TEST(Geocoordinate, NewPositionIsNotSet) {
  Geocoordinate position;
  EXPECT_FALSE(position.is_valid());
  EXPECT_FLOAT_EQ(position.latitude, 0.00001f);
  EXPECT_FLOAT_EQ(position.longitude, 0.00001f);
  EXPECT_FLOAT_EQ(position.elevation, 840.0f);
  EXPECT_EQ(position.format, nullptr);
}

// The last three rows put the marker in the latitude, the longitude and both, since either one
// alone must make the position unset. The row with -0.00001 shows that the sign of the marker
// matters.
TEST(Geocoordinate, ValidityAroundTheNotSetValue) {
  struct Case {
    float latitude, longitude;
    bool valid;
  };
  // Only the marker itself is unset: the equator and the prime meridian are
  // positions, and so are values near the marker.
  const Case cases[] = {
      {12.5f, -71.25f, true},  {0.0f, 0.0f, true},       {0.0f, 30.0f, true},     {51.48f, 0.0f, true},
      {0.00002f, 30.0f, true}, {0.5f, 0.00005f, true},   {0.5f, 0.0002f, true},   {-0.00001f, 30.0f, true},
      {-10.0f, 20.0f, true},   {0.00001f, 30.0f, false}, {0.5f, 0.00001f, false}, {0.00001f, 0.00001f, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(at(c.latitude, c.longitude).is_valid(), c.valid) << c.latitude << " " << c.longitude;
}

// Rows with one coordinate at exactly 0.0001 or -0.0001 are valid because the limits are
// exclusive; 0.00009 on both sides still falls inside. The rows with 45 and 30 show that one
// coordinate away from zero is enough.
TEST(Geocoordinate_2014, UnsetOnlyWhenBothCoordinatesLieNearZero) {
  struct Case {
    float latitude, longitude;
    bool valid;
  };
  const Case cases[] = {
      {45.0f, 0.0f, true},       {0.0f, 30.0f, true},         {45.0f, 0.00001f, true},
      {0.00001f, 0.0001f, true}, {-0.0001f, 0.0f, true},      {0.00005f, -0.00005f, false},
      {0.0f, 0.0f, false},       {0.00001f, 0.00001f, false}, {-0.00009f, 0.00009f, false},
  };
  for (const Case &c : cases) {
    legacy::ORVEX::Geocoordinate_2014 position;
    position.set_latitude_dec_deg(c.latitude);
    position.set_longitude_dec_deg(c.longitude);
    EXPECT_EQ(position.is_valid(), c.valid) << c.latitude << " " << c.longitude;
  }
}

TEST(Geocoordinate_2014, HasNoDefaultElevation) {
  legacy::ORVEX::Geocoordinate_2014 empty;
  EXPECT_FALSE(empty.is_valid());
  empty.set_latitude_dec_deg(45.0f);
  empty.set_longitude_dec_deg(-120.0f);
  // Setting latitude and longitude leaves the elevation alone, so it still holds the marker put
  // there by the constructor.
  EXPECT_FLOAT_EQ(empty.elevation, 0.00001f);
  Geocoordinate at_sea_level;
  at_sea_level.set_latitude_dec_deg(0.0f);
  at_sea_level.set_longitude_dec_deg(30.0f);
  at_sea_level.set_elevation_meter(0.0f);
  // Built from a plain Geocoordinate: the converting constructor must keep the elevation of 0 and
  // not replace it with the marker.
  const legacy::ORVEX::Geocoordinate_2014 copy(at_sea_level);
  EXPECT_EQ(copy.elevation, 0.0f);
  EXPECT_TRUE(copy.is_valid());
  // The newest build starts at 840 m.
  EXPECT_FLOAT_EQ(Geocoordinate().elevation, 840.0f);
}

TEST(Geocoordinate, TheMarkerSetAsADecimalStaysUnset) {
  Geocoordinate position;
  position.set_latitude_dec_deg(12.0);
  // The longitude has to be set as well, since a new position holds the marker in both. Zero is a
  // valid longitude, which leaves the latitude to decide the checks below.
  position.set_longitude_dec_deg(0.0);
  EXPECT_TRUE(position.is_valid());
  position.set_latitude_dec_deg(0.00001);  // a double, as a text or file gives it
  EXPECT_FALSE(position.is_valid());
}

TEST(Geocoordinate, SettersStoreDegreesAndMetres) {
  Geocoordinate position;
  // The literal without a suffix selects the double overload, which narrows to float32 and returns
  // the stored value.
  EXPECT_FLOAT_EQ(position.set_latitude_dec_deg(12.25), 12.25f);
  EXPECT_FLOAT_EQ(position.set_elevation_feet(1000.0f), 304.8f);
  EXPECT_FLOAT_EQ(position.elevation, 304.8f);
  // 6 / 60 = 0.1 and 4.5 / 3600 = 0.00125 add to 71 before the sign is applied, giving -71.10125.
  EXPECT_FLOAT_EQ(position.set_longitude_DMS(-71, 6, 4.5f), -71.10125f);
  EXPECT_FLOAT_EQ(position.longitude, -71.10125f);
}

// The -0.0f row differs from the one with plain 0 only in its sign bit, yet must give -0.5 and not
// 0.5. In the row 33, 21, 45 the parts are 33 + 0.35 + 0.0125.
TEST(DMS_to_decimal_degrees, SignFromTheLeadingNonZeroPart) {
  struct Case {
    float degrees, minutes, seconds;
    double expected;
  };
  const Case cases[] = {
      {-12, 30, 0, -12.5}, {12, 30, 0, 12.5},  {0, 30, 0, 0.5},       {-0.0f, 30, 0, -0.5},
      {0, -30, 0, -0.5},   {0, 0, -36, -0.01}, {33, 21, 45, 33.3625}, {0, 0, 0, 0.0},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(DMS_to_decimal_degrees(c.degrees, c.minutes, c.seconds), c.expected, 1e-9)
        << c.degrees << " " << c.minutes << " " << c.seconds;
  Geocoordinate position;
  // The same negative zero through the setter: the sign must survive the call and the narrowing to
  // float32.
  EXPECT_FLOAT_EQ(position.set_latitude_DMS(-0.0f, 30, 0), -0.5f);
}

TEST(decimal_degrees_to_DMS, SplitsMagnitudeAndNamesHemisphere) {
  // With 0 whole degrees the sign can't show in the degrees field, so the letter is the only trace
  // of it.
  const Degrees_minutes_seconds south = decimal_degrees_to_DMS(-0.5, false);
  EXPECT_EQ(south.degrees, 0);
  EXPECT_EQ(south.minutes, 30);
  EXPECT_NEAR(south.seconds, 0.0, 1e-9);
  EXPECT_EQ(south.hemisphere, 'S');
  EXPECT_EQ(decimal_degrees_to_DMS(-3.0, true).hemisphere, 'W');
  EXPECT_EQ(decimal_degrees_to_DMS(3.0, true).hemisphere, 'E');
  EXPECT_EQ(decimal_degrees_to_DMS(0.0, false).hemisphere, 'N');
}

TEST(append_degrees_minutes_seconds, WritesDegreeSignMinutesSecondsAndLetter) {
  struct Case {
    double value;
    bool is_longitude;
    uint8_t precision;
    std::string expected;
  };
  // The literals are split after \xB0 because a hex escape takes in every hex digit that follows;
  // "\xB021" would be read as one escape.
  const Case cases[] = {
      {33.3625, false, 4,
       "33\xB0"
       "21'45.0000\"N"},
      {-71.10125, true, 4,
       "71\xB0"
       "6'4.5000\"W"},
      {-0.5, false, 4,
       "0\xB0"
       "30'0.0000\"S"},
      {0.0, true, 2,
       "0\xB0"
       "0'0.00\"E"},
      {125.75, true, 0,
       "125\xB0"
       "45'0\"E"},
  };
  for (const Case &c : cases) {
    // Starts with text already in place, to prove that the function appends and returns the whole
    // string and not just its own part.
    std::string text = "at ";
    EXPECT_STREQ(append_degrees_minutes_seconds(c.value, c.is_longitude, c.precision, text),
                 ("at " + c.expected).c_str());
  }
}

// The row 11, 0 against 10, 9 has latitude and longitude pointing in opposite directions, so it
// fails if longitude is weighed first.
TEST(Geocoordinate, CompareByLatitudeThenLongitude) {
  struct Case {
    float lat_a, lon_a, lat_b, lon_b;
    int expected;
  };
  const Case cases[] = {
      {10, 5, 10, 6, -1}, {11, 0, 10, 9, 1}, {10, 5, 10, 5, 0}, {-20, 50, -10, 0, -1}, {10, 6, 10, 5, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(at(c.lat_a, c.lon_a).compare(at(c.lat_b, c.lon_b)), c.expected);
    // Equality and ordering are separate virtual methods; this holds them to the same answer for
    // each pair.
    EXPECT_EQ(at(c.lat_a, c.lon_a).is_same_geocoordinate(at(c.lat_b, c.lon_b)), c.expected == 0);
  }
}

TEST(Geocoordinate, CopiesKeepElevationAndFormat) {
  const Geocoordinate_format format{};
  Geocoordinate sea_level = at(12.5f, -71.25f, 0.0f);
  sea_level.format = &format;
  const Geocoordinate copy(sea_level);
  EXPECT_EQ(copy.elevation, 0.0f) << "a sea-level position stays at sea level";
  // Compares addresses: the copy must point to the same format object, not to an equal one.
  EXPECT_EQ(copy.format, &format);
  Geocoordinate assigned;
  assigned.set_geocoordinate(sea_level);
  EXPECT_EQ(assigned.elevation, 0.0f);
  EXPECT_EQ(assigned.format, &format);
  EXPECT_TRUE(assigned.is_same_geocoordinate(sea_level));
}

TEST(Geocoordinate, LabelWithoutFormatIsDegreesMinutesSeconds) {
  std::string text;
  // 0.375 * 60 = 22.5 gives 22'30" and 0.0625 * 60 = 3.75 gives 3'45". Both inputs are exact in
  // float32, so four decimals of seconds come out without rounding noise.
  EXPECT_STREQ(at(33.375f, -71.0625f).label_string(text),
               "33\xB0"
               "22'30.0000\"N, 71\xB0"
               "3'45.0000\"W, 840.00m");
}

TEST(Geocoordinate, LabelWithFormat) {
  struct Case {
    Geocoordinate_format format;
    float latitude, longitude, elevation;
    std::string expected;
  };
  // The '_' row shows that only the longitude is filled in the signed form, that -0.0 is written
  // with '+', and that without a separator the elevation follows directly. In the last row the
  // widths stay 3 and 4 although no decimal point is written, giving "007" and "0003".
  const Case cases[] = {
      {{true, 2, 2, '0', false, ','}, 5.25f, -17.5f, 0, "05.25N,017.50W"},
      {{true, 2, 2, '0', false, ','}, -33.5f, 125.0f, 0, "33.50S,125.00E"},
      {{true, 2, 2, 0, false, ','}, -3.5f, 0.0f, 0, "3.50S,0.00E"},
      {{false, 3, 3, 0, true, ' '}, 12.5f, 100.125f, 250.4f, "+12.500 +100.125 250m"},
      {{false, 1, 1, '_', true, 0}, -8.25f, -0.0f, -12.0f, "-8.2+__0.0-12m"},
      {{false, 2, 2, 0, false, ';'}, 0.0f, -61.5f, 0, "+0.00;-61.50"},
      {{true, 0, 0, '0', false, 0}, 7.0f, 3.0f, 0, "007N0003E"},
  };
  for (const Case &c : cases) {
    Geocoordinate position = at(c.latitude, c.longitude, c.elevation);
    // The position only borrows the format, which here lives in the table and outlasts it.
    position.format = &c.format;
    // A new string for each row, since label_string would otherwise append to the label before it.
    std::string text;
    EXPECT_EQ(std::string(position.label_string(text)), c.expected);
  }
}
