/*
 * Checks that a coordinate takes its validity and hemisphere from whichever position it holds,
 * geographic or projected, and that a copy shares neither position with its original.
 */
#include "geodesy/coordinates.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Coordinate, NorthernAndValidFromGeocoordinateOrProjection) {
  geodesy::Coordinate empty;
  EXPECT_FALSE(empty.is_valid());
  EXPECT_FALSE(empty.is_northern());

  geodesy::Coordinate southern;
  southern.provide_geocoordinate();
  EXPECT_FALSE(southern.is_valid());  // created but not set
  southern.provide_geocoordinate().set_latitude_dec_deg(-33.9f);
  southern.provide_geocoordinate().set_longitude_dec_deg(18.4f);
  EXPECT_TRUE(southern.is_valid());
  EXPECT_FALSE(southern.is_northern());

  geodesy::Coordinate projected;
  auto utm = std::make_unique<UTM_Coordinate>();
  // With no geocoordinate present, the hemisphere can come only from the projection; zone letter
  // 'T' lies north of the equator.
  utm->set(500000.0, 5000000.0, 11, 'T');
  projected.take_projected(std::move(utm));
  EXPECT_TRUE(projected.is_valid());
  EXPECT_TRUE(projected.is_northern());
}

TEST(Coordinate, CopyOwnsItsOwnPositions) {
  geodesy::Coordinate original;
  original.provide_geocoordinate().set_latitude_dec_deg(46.7f);
  original.take_projected(std::make_unique<UTM_Coordinate>());
  const geodesy::Coordinate copy(original);
  ASSERT_NE(copy.get_geocoordinate(), nullptr);
  // Different addresses prove a deep copy. Moving the original to 1.0 afterwards must therefore
  // leave the copy at 46.7.
  EXPECT_NE(copy.get_geocoordinate(), original.get_geocoordinate());
  EXPECT_NE(copy.get_projected(), original.get_projected());
  original.provide_geocoordinate().set_latitude_dec_deg(1.0f);
  EXPECT_FLOAT_EQ(copy.get_geocoordinate()->latitude, 46.7f);
}

}  // namespace
