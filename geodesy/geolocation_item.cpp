/*
 * Lets a library container match a station location by name, label it, and order it against others
 * by coordinate.
 */
#include "geodesy/geolocation_item.h"

namespace geodesy {

bool Geolocation_item::is_key_string(const std::string &key) const { return key == station_name; }

const char *Geolocation_item::label_string(std::string &buffer) const {
  // Building the label separately keeps the text already in the buffer, whatever the base call
  // does with its argument.
  std::string label;
  Geolocation::label_string(label);
  buffer += label;
  return buffer.c_str();
}

std::int32_t Geolocation_item::compare(const ORVEX::Item &other) const {
  const auto *location = dynamic_cast<const Geolocation_item *>(&other);
  if (!location) return -1;
  return Geolocation::compare(static_cast<const Geocoordinate &>(*location));
}

}  // namespace geodesy
