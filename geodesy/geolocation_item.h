#pragma once
// A station location that a library container can own.

#include <string>

#include "orvex/container/item.h"
#include "orvex/geocoordinates/geolocation.h"

namespace geodesy {

class Geolocation_item : public Geolocation, public virtual ORVEX::Item {
public:
  Geolocation_item() = default;
  // Holds its own copy of the location.
  explicit Geolocation_item(const Geolocation &location) : Geolocation(location) {}
  ~Geolocation_item() override = default;

  // True when the text equals the station name exactly.
  bool is_key_string(const std::string &key) const override;
  // The location's label appended to the buffer.
  const char *label_string(std::string &buffer) const override;
  // By geocoordinate (latitude, then longitude) against another location
  // item; any other item compares as -1.
  std::int32_t compare(const ORVEX::Item &other) const override;
  using Geolocation::compare;
};

}  // namespace geodesy
