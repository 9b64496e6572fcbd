#pragma once
// Test helper of the front end's tests: a station database made anew,
// holding only its location record (or none).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"

namespace tarvessin_test {

inline void write_database(const std::filesystem::path &path, const Geolocation *location) {
  zeb_test::Written_database writing(path, zeb_test::Written_database::Start::empty);
  ZEB::Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  if (location) file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*location));
  ASSERT_TRUE(file.finish());
}

// A station at the place, named by the identifier when one is given.
inline Geolocation station_at(float latitude, float longitude, const std::string &identifier = {}) {
  Geolocation location;
  location.latitude = latitude;
  location.longitude = longitude;
  location.presence = Geolocation::geocoordinate_present;
  if (!identifier.empty()) {
    location.station_ID = identifier;
    location.presence |= Geolocation::station_ID_present;
  }
  return location;
}

}  // namespace tarvessin_test
