/*
 * Works out distances and moves on a sphere from points in degrees, converting to radians for the
 * trigonometry and back to degrees when a point is changed.
 */
#include "geodesy/great_circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geodesy {

namespace {
constexpr double radians_per_degree = 0.017453293;
constexpr double degrees_per_radian = 57.29577951308232;
}  // namespace

double haversine_distance_km(const Geocoordinate &a, const Geocoordinate &b) {
  const double latitude_a = a.latitude * radians_per_degree;
  const double latitude_b = b.latitude * radians_per_degree;
  const double half_latitude = std::sin((latitude_b - latitude_a) * 0.5);
  const double half_longitude = std::sin((b.longitude * radians_per_degree - a.longitude * radians_per_degree) * 0.5);
  const double h =
      half_latitude * half_latitude + std::cos(latitude_a) * std::cos(latitude_b) * half_longitude * half_longitude;
  // Rounding can carry h just past 1 for antipodal points.
  const double bounded = std::clamp(h, 0.0, 1.0);
  // Both roots need the bounded value: with h just above 1, the second would be the root of a
  // negative number and the distance NaN.
  return 2.0 * std::atan2(std::sqrt(bounded), std::sqrt(1.0 - bounded)) * earth_radius_km;
}

bool move_north_km(float distance_km, Geocoordinate &point) {
  // Distance over radius is the arc in radians: 111.19 km / 6371 km is about 0.01745, or one
  // degree.
  point.set_latitude_dec_deg(point.latitude + distance_km * (1.0 / earth_radius_km) * degrees_per_radian);
  return true;
}

bool move_east_km(float distance_km, Geocoordinate &point) {
  // Parallels shrink with the cosine of latitude. At 60 degrees it is 0.5, so one degree of arc
  // adds two degrees of longitude; towards the poles the step grows very large.
  const double parallel = std::cos(point.latitude * std::numbers::pi / 180.0);
  point.set_longitude_dec_deg(point.longitude + distance_km * (1.0 / earth_radius_km) * degrees_per_radian / parallel);
  return true;
}

}  // namespace geodesy
