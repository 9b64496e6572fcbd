#pragma once
// Distances and moves on a spherical earth (radius 6371 km).

#include "orvex/geocoordinates/geocoordinate.h"

namespace geodesy {

constexpr double earth_radius_km = 6371.0;

// Great-circle distance in kilometres by the haversine formula.
double haversine_distance_km(const Geocoordinate &a, const Geocoordinate &b);
// Moves the point north (south for a negative distance); true.
bool move_north_km(float distance_km, Geocoordinate &point);
// Moves the point east (west for a negative distance) along its parallel; true.
bool move_east_km(float distance_km, Geocoordinate &point);

}  // namespace geodesy
