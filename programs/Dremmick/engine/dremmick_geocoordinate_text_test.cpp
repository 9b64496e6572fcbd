// Latitudes entered as degrees, minutes and seconds in a format's location
// fields: the sign comes from a southern or western letter or a leading '-'.
#include <gtest/gtest.h>

#include <sstream>

#include "programs/Dremmick/engine/dremmick_format_convertor.h"

namespace {

TEST(Dremmick_geocoordinate_text, TakesTheSignFromTheHemisphereOrALeadingMinus) {
  struct Case {
    const char *text;
    double degrees;
  };
  const Case cases[] = {
      {"45\xB0"
       "30'15\"N",
       45.5041667},
      {"45\xB0"
       "30'15\"S",
       -45.5041667},
      {"-45 30 15", -45.5041667},
      {"-45\xB0N", -45.0},  // the minus is not lost to the letter
      {"0\xB0"
       "30'S",
       -0.5},  // nor is the sign of zero degrees
      {"120 15 W", -120.25},
  };
  for (const Case &c : cases) {
    Convert_response_data_record response;
    ZEB::Convertor_arguments arguments;
    std::ostringstream errors, log;
    Dremmick_format_convertor convertor(response, arguments, errors, log);
    KD_metadata_field field;
    field.field.set_int32(KD_metadata_field::Field_data_clad::ZEB_location);
    field.location_variable.set_int32(KD_metadata_field::Location_var_clad::latitude_deg_min_sec);
    EXPECT_TRUE(convertor.take_metadata_text(field, c.text)) << c.text;
    const std::unique_ptr<Geolocation> where = convertor.provide_geolocation();
    ASSERT_NE(where, nullptr);
    EXPECT_NEAR(where->latitude, c.degrees, 1e-5) << c.text;
  }
}

}  // namespace
