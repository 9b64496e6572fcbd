// The library pieces the calibrator relies on in the form it uses them: the
// date-time from a date and seconds, the quality comparisons, the location
// enumerations and the location's aridity factor.
#include <gtest/gtest.h>

#include <string>

#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/quality/quality.h"
#include "programs/Tollimer/engine/location_labels.h"

namespace {

TEST(Calibrator_library_pieces, ADateTimeIsMadeFromADateAndSeconds) {
  EXPECT_DOUBLE_EQ(legacy::ORVEX::Date_time_64(2009152, 43200).get_datetime64(), 2009152.5);
  EXPECT_DOUBLE_EQ(legacy::ORVEX::Date_time_64(2009152, 0).get_datetime64(), 2009152.0);
}

TEST(Calibrator_library_pieces, QualitiesCompareAsBetterAndWorse) {
  const ORVEX::Quality_clad measured(0), estimated(4);
  EXPECT_TRUE(estimated.is_worse_than(measured.get_code()));
  EXPECT_TRUE(measured.is_better_than(estimated));
  EXPECT_FALSE(measured.is_better_than(measured));
  EXPECT_EQ(&ORVEX::worse_quality(estimated, measured), &estimated);
  EXPECT_EQ(&ORVEX::worse_quality(measured, estimated), &estimated);
  EXPECT_EQ(&ORVEX::worse_quality(measured, measured), &measured);
}

TEST(Calibrator_library_pieces, LocationEnumerationsAreSetAndNamedByLabel) {
  Tollimer::LOC_ET_Model_labeled model;
  std::string text;
  EXPECT_STREQ(model.append_label_to(text), "PENMAN-MONTEITH");
  text.clear();
  EXPECT_STREQ(model.append_description_to(text), "Penman - Monteith (FAO implementation)");
  EXPECT_TRUE(model.set_label("PRIESTLEY-TAYLOR"));
  EXPECT_EQ(model.get(), Tollimer::LOC_ET_Model_labeled::PRIESTLEY_TAYLOR);

  Tollimer::Wind_speed_classification_labeled wind;
  text.clear();
  EXPECT_STREQ(wind.append_label_to(text), "medium");
  EXPECT_TRUE(wind.set_label("specified"));
  EXPECT_EQ(wind.get(), 6);
}

}  // namespace

namespace {

TEST(Calibrator_library_pieces, TheLocationGivesItsAridityFactor) {
  struct Case {
    float seasonal, general, expected;
  };
  const Case cases[] = {
      {0.03f, 0.05f, 0.05f},                             // the seasonal factor left at its default gives way
      {0.030005f, 0.05f, 0.05f},                         // within the tolerance of the default
      {0.04f, 0.05f, 0.04f},                             // a seasonal factor of its own wins
      {0.04f, 0.03f, 0.04f},     {0.03f, 0.03f, 0.03f},  // both default
      {0.03f, 0.0f, 0.0f},                               // a general factor set to 0 is not the default
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.seasonal << " / " << c.general);
    Tollimer::Location_parameters location(false);
    location.seasonal_aridity_factors[0] = c.seasonal;
    location.seasonal_aridity_factors[1] = 0.07f;  // only the first season counts
    location.VPD_parameters.aridity_factor = c.general;
    EXPECT_FLOAT_EQ(location.get_aridity_factor(), c.expected);
  }
  EXPECT_FLOAT_EQ(Tollimer::Location_parameters(false).get_aridity_factor(), 0.03f);
}

}  // namespace
