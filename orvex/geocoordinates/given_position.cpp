#include "orvex/geocoordinates/given_position.h"

#include <cmath>

#include "orvex/chronometry/is_approximately.h"

namespace {

bool finite(const std::optional<float> &number) { return number && std::isfinite(*number); }

// Whether the numbers make a place: a finite latitude within ±90° and a
// finite longitude.
bool is_place(const std::optional<float> &latitude, const std::optional<float> &longitude) {
  return finite(latitude) && std::fabs(*latitude) <= 90.0f && finite(longitude);
}

}  // namespace

bool holds_place(const Geolocation &location) {
  return (location.presence & Geolocation::geocoordinate_present) && is_place(location.latitude, location.longitude);
}

bool holds_elevation(const Geolocation &location) {
  return holds_place(location) && std::isfinite(location.elevation) &&
         !ORVEX::is_approximately_zero(location.elevation, 1e-6f);
}

Position_taken take_given_position(Geolocation &location, const Given_position &given, const Geolocation *earlier) {
  Position_taken taken;
  // An earlier position counts only as a place by the same test, and its
  // elevation only when it is a finite height other than 0.
  const bool earlier_place = earlier && holds_place(*earlier);
  const bool earlier_height = earlier && holds_elevation(*earlier);
  taken.place = is_place(given.latitude, given.longitude);
  if (!taken.place) {
    if (earlier_place) {
      location.set_latitude_and_presence(earlier->latitude);
      location.set_longitude_and_presence(earlier->longitude);
      location.set_elevation_meter(earlier_height ? earlier->elevation : 0.0f);
      location.presence |= Geolocation::geocoordinate_present;
      taken.earlier_kept = true;
    }
    return taken;
  }
  location.set_latitude_and_presence(*given.latitude);
  location.set_longitude_and_presence(*given.longitude);
  taken.elevation = finite(given.elevation);
  taken.earlier_kept = !taken.elevation && earlier_height;
  location.set_elevation_meter(taken.elevation ? *given.elevation : taken.earlier_kept ? earlier->elevation : 0.0f);
  return taken;
}
