/*
 * Implements copying and queries of a Coordinate, whose geocoordinate pointer may refer to its own
 * object or to one held elsewhere.
 */
#include "geodesy/coordinates.h"

namespace geodesy {

// The default member initialisers run first, so the assignment starts from an empty coordinate.
Coordinate::Coordinate(const Coordinate &other) { *this = other; }

Coordinate &Coordinate::operator=(const Coordinate &other) {
  // Without this test, a self-assignment would delete the source before copying it.
  if (this == &other) return *this;
  owned_geocoordinate.reset();
  geocoordinate = nullptr;
  if (other.geocoordinate) {
    owned_geocoordinate = std::make_unique<Geocoordinate>(*other.geocoordinate);
    geocoordinate = owned_geocoordinate.get();
  }
  projected = other.projected ? std::make_unique<UTM_Coordinate>(*other.projected) : nullptr;
  return *this;
}

bool Coordinate::is_northern() const {
  if (geocoordinate) return !(geocoordinate->latitude < 0.0f);
  // Zone letters from N onwards count as northern.
  if (projected) return projected->get_zone_letter() >= 'N';
  return false;
}

bool Coordinate::is_valid() const { return (geocoordinate && geocoordinate->is_valid()) || projected != nullptr; }

// The returned reference to an owned object ends when this coordinate is assigned to or destroyed.
Geocoordinate &Coordinate::provide_geocoordinate() {
  if (!geocoordinate) {
    owned_geocoordinate = std::make_unique<Geocoordinate>();
    geocoordinate = owned_geocoordinate.get();
  }
  return *geocoordinate;
}

}  // namespace geodesy
