#pragma once
// The parameter record through which one point is read from a table row or a
// single-point parameter file, and written. Its aliases let tables of many
// origins fill latitude, longitude and elevation without configuration.

#include <cstdint>
#include <memory>
#include <string_view>

#include "geodesy/geocoordinates.h"
#include "orvex/parameters/data_record.h"

namespace geodesy {

class Geocoordinate_record : public ORVEX::Data_record {
public:
  explicit Geocoordinate_record(std::string_view primary_section_name = "geocoordinate");
  ~Geocoordinate_record() override;

  // Writing declares only "latitude", "longitude", "elevation" and
  // "coordinate"; reading also their aliases.
  bool expect_structure(bool for_write) override;
  // The point, created on the first call.
  virtual Geocoordinate_item &provide_item();
  // The point, which the caller then owns; none when there was none.
  virtual std::unique_ptr<Geocoordinate_item> release_item();
  // Whether the latitude and the longitude read were numbers: a text
  // without one ("abc", "nan") reads as 0, which is a place.
  bool position_texts_are_numbers() const {
    return latitude_status != not_a_number && longitude_status != not_a_number;
  }

private:
  static constexpr std::int32_t not_a_number = 1;  // the entries' validation status
  std::unique_ptr<Geocoordinate_item> item;
  std::int32_t latitude_status = 0, longitude_status = 0;
};

}  // namespace geodesy
