/*
 * Keeps the presence set in step with the position and builds, copies and compares whole
 * locations. The setters here only add the position bit and then leave the value to Geocoordinate;
 * copy_from alone can clear bits, as it takes over the other's set.
 */
#include "orvex/geocoordinates/geolocation.h"

#include "orvex/chronometry/is_approximately.h"

void Geolocation::set_geocoordinate(const Geocoordinate &other) {
  Geocoordinate::set_geocoordinate(other);
  presence |= geocoordinate_present;
}

// A height of 0 leaves the bit as it was, so it does not unmark a position.
float Geolocation::set_elevation_meter(float meters) {
  if (!ORVEX::is_approximately_zero(meters, 1e-6f)) presence |= geocoordinate_present;
  return Geocoordinate::set_elevation_meter(meters);
}

const char *Geolocation::label_string(std::string &buffer) const {
  buffer = station_ID;
  buffer += " (";
  for (const std::string *part : {&station_name, &country, &state, &county}) {
    buffer += *part;
    buffer += ", ";
  }
  // Appends the position to the text built so far; the ", " after the county already separates it.
  Geocoordinate::label_string(buffer);
  buffer += ')';
  return buffer.c_str();
}

void Geolocation::copy_from(const Geolocation &other) {
  // Every field of the position and the station, the presence set included.
  *this = other;
}

bool Geolocation::is_same_as(const Geolocation &other) const {
  return is_same_geocoordinate(other) && ORVEX::is_approximately(screening_height, other.screening_height, 1e-6f) &&
         country_code == other.country_code && state_code == other.state_code && county_code == other.county_code &&
         country == other.country && state == other.state && county == other.county &&
         station_number == other.station_number && station_ID == other.station_ID &&
         station_name == other.station_name && comment == other.comment;
}

bool Geolocation::is_same_with_elevation_as(const Geolocation &other) const {
  return is_same_as(other) && ORVEX::is_approximately(elevation, other.elevation, 1e-6f);
}

// The test is exact, so a place on the equator is marked only by its longitude or elevation.
float Geolocation::set_latitude_and_presence(float value) {
  if (value != 0.0f) presence |= geocoordinate_present;
  return set_latitude_dec_deg(value);
}

float Geolocation::set_longitude_and_presence(float value) {
  if (value != 0.0f) presence |= geocoordinate_present;
  return set_longitude_dec_deg(value);
}
