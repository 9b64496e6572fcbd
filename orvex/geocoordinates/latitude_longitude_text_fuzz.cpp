// Coordinate pairs in names: any text is read or refused, never more.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orvex/geocoordinates/geocoordinate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Geocoordinate point;
  point.read_latitude_longitude_text(std::string_view(reinterpret_cast<const char *>(data), size), true);
  point.read_latitude_longitude_text(std::string_view(reinterpret_cast<const char *>(data), size), false);
  return 0;
}
