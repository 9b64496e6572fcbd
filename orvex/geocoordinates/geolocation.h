#pragma once
// A weather-station location: a position plus geopolitical codes and names,
// station number, identifier, name, comment and screening height, each part
// marked present or absent.

#include "orvex/geocoordinates/geocoordinate.h"

#include <cstdint>
#include <string>
#include <string_view>

class Geolocation : public Geocoordinate {
public:
  // Bits of the presence set.
  enum Presence : uint32_t {
    geocoordinate_present = 0x01,  // latitude, longitude and elevation
    geopolitical_codes_present = 0x02,
    geopolitical_names_present = 0x04,
    station_number_present = 0x08,
    station_name_present = 0x10,
    station_ID_present = 0x20,
    comment_present = 0x40,
    screening_height_present = 0x80,
    every_part_present = 0xFF,  // all of the above
  };

  Geolocation() = default;
  Geolocation(const Geolocation &) = default;
  Geolocation &operator=(const Geolocation &) = default;
  ~Geolocation() override = default;

  // Copies the position and marks it present.
  void set_geocoordinate(const Geocoordinate &other) override;
  // Marks the position present when the elevation is not 0 (within 1e-6).
  float set_elevation_meter(float meters) override;
  // Replaces the string's content with "ID (name, country, state, county, "
  // the position and ")"; returns the text.
  const char *label_string(std::string &buffer) const override;

  // Every part of the other, and exactly its presence set.
  virtual void copy_from(const Geolocation &other);
  // Same position, screening height (within 1e-6), codes, names, station
  // number, identifier, station name and comment; elevation and presence are
  // not compared.
  virtual bool is_same_as(const Geolocation &other) const;
  // is_same_as and the same elevation (within 1e-6 m).
  bool is_same_with_elevation_as(const Geolocation &other) const;
  // Mark the position present when the value is not 0.
  // An ISO 6709 point (Geocoordinate::set_ISO_6709_text); marks the
  // coordinates present when it was one.
  bool set_geocoordinate_text(std::string_view text);
  virtual float set_latitude_and_presence(float value);
  virtual float set_longitude_and_presence(float value);

  uint32_t presence = 0;
  int16_t country_code = 0;  // numeric country code
  int16_t state_code = 0;    // FIPS
  int16_t county_code = 0;   // FIPS
  std::string country;
  std::string state;
  std::string county;
  std::string comment;
  float screening_height = 2.0f;  // metres
  uint32_t station_number = 0;    // stored unsigned in the geolocation record
  std::string station_ID;
  std::string station_name;
};
