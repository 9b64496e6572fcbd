#pragma once
// Universal Transverse Mercator coordinates: conversion of latitude and
// longitude (decimal degrees, north and east positive) to zone, latitude band,
// easting and northing and back, on one of the reference ellipsoids.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Reference_ellipsoid {
  int32_t identifier;
  const char *name;
  double equatorial_radius;     // a, metres
  double eccentricity_squared;  // e squared
};

// Indexed by identifier; entry 0 is a placeholder that no conversion accepts.
inline constexpr std::array<Reference_ellipsoid, 24> reference_ellipsoids{{
    {-1, "Placeholder", 0, 0},
    {1, "Airy", 6377563, 0.00667054},
    {2, "Australian National", 6378160, 0.006694542},
    {3, "Bessel 1841", 6377397, 0.006674372},
    {4, "Bessel 1841 (Nambia) ", 6377484, 0.006674372},
    {5, "Clarke 1866", 6378206, 0.006768658},
    {6, "Clarke 1880", 6378249, 0.006803511},
    {7, "Everest", 6377276, 0.006637847},
    {8, "Fischer 1960 (Mercury) ", 6378166, 0.006693422},
    {9, "Fischer 1968", 6378150, 0.006693422},
    {10, "GRS 1967", 6378160, 0.006694605},
    {11, "GRS 1980", 6378137, 0.00669438},
    {12, "Helmert 1906", 6378200, 0.006693422},
    {13, "Hough", 6378270, 0.00672267},
    {14, "International", 6378388, 0.00672267},
    {15, "Krassovsky", 6378245, 0.006693422},
    {16, "Modified Airy", 6377340, 0.00667054},
    {17, "Modified Everest", 6377304, 0.006637847},
    {18, "Modified Fischer 1960", 6378155, 0.006693422},
    {19, "South American 1969", 6378160, 0.006694542},
    {20, "WGS 60", 6378165, 0.006693422},
    {21, "WGS 66", 6378145, 0.006694542},
    {22, "WGS-72", 6378135, 0.006694318},
    {23, "WGS-84", 6378137, 0.00669438},
}};

inline constexpr int32_t WGS_84_ellipsoid = 23;

// The band letter of a latitude: 'C' (-80 to -72) up to 'X' (72 to 84
// inclusive), without I and O; 'Z' outside -80 to 84.
char UTM_latitude_band(float latitude);

// Northing and easting in metres and the zone text (zone number and band
// letter, "32U", "9T"). False, with nothing written, when the ellipsoid index
// is not one of 1 to 23.
bool lat_long_to_UTM(int32_t ellipsoid, float latitude, float longitude, double &northing, double &easting,
                     std::string &zone);

// Latitude and longitude in degrees of a UTM position. The zone text is the
// zone number followed by the band letter; letters below 'N' are southern, a
// missing letter counts as northern. False, with nothing written, when the
// ellipsoid index is not one of 1 to 23.
bool UTM_to_lat_long(int32_t ellipsoid, double northing, double easting, std::string_view zone, float &latitude,
                     float &longitude);

class UTM_Coordinate {
public:
  UTM_Coordinate() = default;
  virtual ~UTM_Coordinate() = default;

  bool set(double easting_, double northing_, int16_t zone_, char zone_letter_);
  // On the coordinate's ellipsoid; false when its index is not 1 to 23.
  bool set_from_lat_long(float latitude, float longitude);
  bool get_lat_long(float &latitude, float &longitude) const;

  double get_northing() const { return northing; }
  double get_easting() const { return easting; }
  int16_t get_zone() const { return zone; }
  char get_zone_letter() const { return zone_letter; }

  double easting = 0.0;   // metres
  double northing = 0.0;  // metres
  int16_t zone = 0;
  char zone_letter = 'Z';
  int32_t ellipsoid = WGS_84_ellipsoid;
};
