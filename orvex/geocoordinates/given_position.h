#pragma once
// A station's position as a source gives it, where any of its numbers may be
// not given (a missing-value marker, no number, one beyond float range).

#include <optional>

#include "orvex/geocoordinates/geolocation.h"

// The numbers of a position a source gives; none for one it does not give.
struct Given_position {
  std::optional<float> latitude, longitude, elevation;
};

// What a location took of a given position.
struct Position_taken {
  // A finite latitude within ±90° and a finite longitude were given.
  bool place = false;
  // The place had a finite elevation given.
  bool elevation = false;
  // What was not given came from the earlier location (else no place, or an
  // elevation of 0, which marks none).
  bool earlier_kept = false;
};

// Whether the location holds a place: its position marked present, with a
// finite latitude within ±90° and a finite longitude. A position marked
// present that is no place (as older files stored -99, -99) holds none.
bool holds_place(const Geolocation &location);
// Whether the location holds a place with a given elevation: a finite height
// other than 0, which marks none.
bool holds_elevation(const Geolocation &location);

// Sets the location's position from what is given, through the setters that
// mark it present. A place without its elevation takes earlier's when earlier
// holds a place with a finite height other than 0, else 0. Without a place the
// location takes earlier's place when it holds one, else its position stays
// as it was; a number that is no part of a place is never stored, nor an
// earlier position that is no place by the same test.
Position_taken take_given_position(Geolocation &location, const Given_position &given,
                                   const Geolocation *earlier = nullptr);
