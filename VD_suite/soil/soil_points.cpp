/*
 * Lets a points table row fill one point, whose identifier takes the map unit key from whichever
 * of three field names is present.
 */
#include "VD_suite/soil/soil_points.h"

namespace VD {

bool Soil_point_record::expect_structure(bool for_write) {
  const bool base = geodesy::Geocoordinate_record::expect_structure(for_write);
  geodesy::Geocoordinate_item &item = provide_item();
  for (const char *key : {"MUKEY", "mukey", "POLY_ID"}) expect_string(key, item.identifier, 32767);
  return base;
}

geodesy::Geocoordinate_item &Soil_point_record::provide_item() {
  // Once release_item has moved the point out, the next call makes a fresh one.
  if (!point) point = new_point();
  return *point;
}

}  // namespace VD
