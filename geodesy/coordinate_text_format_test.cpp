/*
 * Tests reading, analysing and writing coordinate texts. Most cases go through
 * set_from_coordinate_text, which analyses and parses in one call; the analysis is also tested
 * alone for the format fields it finds. The last test closes the circle by writing each point in
 * the format found while reading it.
 */
#include "geodesy/coordinate_text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Text_case {
  std::string text;
  float latitude;
  float longitude;
  float elevation;
};

TEST(set_from_coordinate_text, ReadsSignedAndLetteredForms) {
  // Texts without an elevation expect 840, the value a newly made Geocoordinate keeps when nothing
  // sets it. Minutes and seconds are written as fractions of a degree: 4012.5 is 40 + 12.5 / 60.
  const Text_case cases[] = {
      {"+46.73-117.17", 46.73f, -117.17f, 840.0f},
      {"47.25N117.50W", 47.25f, -117.5f, 840.0f},
      {"46.50S017.25E", -46.5f, 17.25f, 840.0f},
      {"+4012.5-07530.2", 40.0f + 12.5f / 60.0f, -(75.0f + 30.2f / 60.0f), 840.0f},
      {"+401230-0753015", 40.0f + 12.0f / 60.0f + 30.0f / 3600.0f, -(75.0f + 30.0f / 60.0f + 15.0f / 3600.0f), 840.0f},
      {"+46.73-117.17+766", 46.73f, -117.17f, 766.0f},
      {"+46.73-117.17+0", 46.73f, -117.17f, 840.0f},  // an elevation of 0 leaves it unchanged
      {"-00.50+000.25", -0.5f, 0.25f, 840.0f},
  };
  for (const Text_case &c : cases) {
    SCOPED_TRACE(c.text);
    Geocoordinate point;
    geodesy::Coordinate_text_format format;
    EXPECT_TRUE(geodesy::set_from_coordinate_text(point, c.text, format));
    EXPECT_NEAR(point.latitude, c.latitude, 1e-5);
    EXPECT_NEAR(point.longitude, c.longitude, 1e-5);
    EXPECT_FLOAT_EQ(point.elevation, c.elevation);
  }
}

TEST(set_from_coordinate_text, TextWithoutSignOrLetterLeavesPointUnchanged) {
  // None of these holds a sign or a hemisphere letter, so the analysis already fails. The point is
  // given 1 and 2 first, so that any write to it would show.
  for (const std::string text : {"46.73,117.17", "4673", ""}) {
    Geocoordinate point;
    point.set_latitude_dec_deg(1.0f);
    point.set_longitude_dec_deg(2.0f);
    geodesy::Coordinate_text_format format;
    EXPECT_FALSE(geodesy::set_from_coordinate_text(point, text, format)) << text;
    EXPECT_FLOAT_EQ(point.latitude, 1.0f);
    EXPECT_FLOAT_EQ(point.longitude, 2.0f);
  }
}

TEST(analyse_coordinate_text, FindsFormDecimalsAndDesignators) {
  geodesy::Coordinate_text_format format;
  ASSERT_TRUE(geodesy::analyse_coordinate_text("+46.73-117.170", format));
  EXPECT_EQ(format.form, 0);
  EXPECT_EQ(format.designators, 0);
  EXPECT_EQ(format.latitude_decimals, 2);
  EXPECT_EQ(format.longitude_decimals, 3);
  EXPECT_EQ(format.elevation, 0);

  // The same format object is used again, which also shows that nothing is left over from the
  // previous text: the form changes from 0 to 1 and the elevation becomes shown.
  ASSERT_TRUE(geodesy::analyse_coordinate_text("+4012.5-07530.2+12", format));
  EXPECT_EQ(format.form, 1);
  EXPECT_EQ(format.elevation, geodesy::Coordinate_text_format::elevation_shown);

  ASSERT_TRUE(geodesy::analyse_coordinate_text("47.25N 117.50W", format));
  EXPECT_EQ(format.designators, 1);
  EXPECT_EQ(format.separator, ' ');
  EXPECT_EQ(format.latitude_decimals, 2);
  EXPECT_EQ(format.component_order[0], 0);
  EXPECT_EQ(format.component_order[1], 1);
}

TEST(parse_coordinate_text, SurvivesOverlongNumbers) {
  Geocoordinate point;
  geodesy::Coordinate_text_format format;
  // Each run of digits overfills its first two parts, and the third part takes the rest until its
  // integer reaches the limit. The 200 longitude digits match neither 5 nor 7, so the text is read
  // as degrees.
  const std::string text = "+" + std::string(200, '9') + "-" + std::string(200, '8') + "+" + std::string(50, '7');
  EXPECT_TRUE(geodesy::set_from_coordinate_text(point, text, format));
}

}  // namespace

namespace {

// A text read and written again keeps its notation.
TEST(write_coordinate_text, RepeatsTheNotationOfTheTextRead) {
  // The list covers the three forms, both designator styles, a blank as separator, a shown
  // elevation and different numbers of decimals for latitude and longitude. Leading zeros, as in
  // 010.25, must come back too.
  for (const std::string text :
       {"+46.73-117.17", "-05.500+010.25", "+4643.8-11710.2", "+464348.5-1171012.3", "+464348-1171012",
        "-3359.99+15100.00", "+46.73-117.17+820m", "46.73N117.17W", "46.73N 117.17W", "05.5S010.25E"}) {
    geodesy::Coordinate_text_format format;
    Geocoordinate point;
    ASSERT_TRUE(geodesy::set_from_coordinate_text(point, text, format)) << text;
    EXPECT_EQ(geodesy::write_coordinate_text(point, format), text);
  }
}

}  // namespace
