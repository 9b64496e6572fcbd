/*
 * Declares a geolocation's fields as entries of the record's current section; nothing here selects
 * a section, so the caller must do that first.
 */
#include "orvex/parameters/geolocation_entries.h"

#include "orvex/geocoordinates/geolocation.h"
#include "orvex/parameters/data_record.h"

namespace ORVEX {

void expect_geolocation_entries(Data_record &record, Geolocation &geolocation) {
  record.expect_nat32("LOC_ID", geolocation.station_number);
  record.expect_string("station_name", geolocation.station_name, 128);
  record.expect_string("country", geolocation.country, 255);
  record.expect_string("state", geolocation.state, 255);
  record.expect_string("county", geolocation.county, 255);
  record.expect_string("comment", geolocation.comment, 255);
  record.expect_float32("latitude", geolocation.latitude);
  record.expect_float32("longitude", geolocation.longitude);
  record.expect_float32("elevation", geolocation.elevation);
  // Key and field differ in name here, as with "LOC_ID" and station_number: the key has to match
  // the documents, so it can't simply follow a renamed field.
  record.expect_float32("wind_measurement_height", geolocation.screening_height);
  record.expect_int16("country_code", geolocation.country_code, "ISO3166");
  record.expect_int16("state_code", geolocation.state_code, "(FIPS code for USA)");
}

}  // namespace ORVEX
