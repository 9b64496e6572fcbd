#pragma once
// The entries through which a geolocation is read from a parameter file.

class Geolocation;

namespace ORVEX {

class Data_record;

// Declares, in the record's current section, "LOC_ID", the station name,
// country, state, county and comment, latitude, longitude, elevation, the
// screening height ("wind_measurement_height"), "country_code" and "state_code".
void expect_geolocation_entries(Data_record &record, Geolocation &geolocation);

}  // namespace ORVEX
