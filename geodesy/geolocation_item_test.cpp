/*
 * Checks that a location item keeps its own copy, orders by coordinate, appends its label and can
 * be handed to a list. Comparisons go through a cast to ORVEX::Item, which selects the container's
 * overload instead of the Geolocation ones that the class also exposes.
 */
#include "geodesy/geolocation_item.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/container/item_string.h"
#include "orvex/container/unidirectional_list.h"

namespace {

using geodesy::Geolocation_item;

Geolocation located(float latitude, float longitude, const char *name) {
  Geolocation location;
  location.set_latitude_dec_deg(latitude);
  location.set_longitude_dec_deg(longitude);
  location.station_name = name;
  return location;
}

TEST(Geolocation_item, HoldsItsOwnCopyAndComparesByCoordinate) {
  Geolocation source = located(40.0f, -120.0f, "North");
  Geolocation_item item(source);
  source.station_name = "changed";
  EXPECT_EQ(item.station_name, "North");
  EXPECT_TRUE(item.is_key_string("North"));
  EXPECT_FALSE(item.is_key_string("north"));

  const Geolocation_item south(located(30.0f, -120.0f, "South"));
  const Geolocation_item east(located(40.0f, -110.0f, "East"));
  EXPECT_EQ(item.compare(static_cast<const ORVEX::Item &>(south)), 1);
  // The latitudes are equal, so longitude decides: -120 is less than -110.
  EXPECT_EQ(item.compare(static_cast<const ORVEX::Item &>(east)), -1);
  EXPECT_EQ(item.compare(static_cast<const ORVEX::Item &>(Geolocation_item(item))), 0);
  const ORVEX::Item_string text("x");
  EXPECT_EQ(item.compare(static_cast<const ORVEX::Item &>(text)), -1);
}

TEST(Geolocation_item, LabelIsAppendedAndTheListOwnsTheItem) {
  Geolocation_item item(located(40.0f, -120.0f, "North"));
  std::string buffer = "> ";
  item.label_string(buffer);
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // earlier text is still in front.
  EXPECT_EQ(buffer.rfind("> ", 0), 0u);
  EXPECT_NE(buffer.find("North"), std::string::npos);
  ORVEX::Unidirectional_list list(false, true);
  list.append(new Geolocation_item(item));
  EXPECT_EQ(list.count(), 1u);
}

}  // namespace

TEST(Geolocation_item, ComparisonToleranceIsProcessWide) {
  geodesy::Geolocation_item a;
  geodesy::Geolocation_item b;
  a.set_latitude_dec_deg(-15.000f);
  a.set_longitude_dec_deg(-47.000f);
  b.set_latitude_dec_deg(-15.003f);
  b.set_longitude_dec_deg(-47.002f);
  // The tolerance is shared by the whole process, so it is saved here and put back at the end. The
  // checks between are EXPECT and not ASSERT, so a failure still reaches the restoring line.
  const float initial = Geocoordinate::compare_tolerance;
  EXPECT_NE(a.compare(static_cast<const ORVEX::Item &>(b)), 0);
  // The positions differ by 0.003 and 0.002 degrees, both within 0.005, so they now compare as
  // equal.
  Geocoordinate::compare_tolerance = 0.005f;
  EXPECT_EQ(a.compare(static_cast<const ORVEX::Item &>(b)), 0);
  Geocoordinate::compare_tolerance = initial;
}
