// Station coordinate texts of tables: ISO 6709 points and degrees-minutes-seconds texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orvex/geocoordinates/geolocation.h"

// The view takes the given size, so zero bytes and unterminated texts reach the readers. One
// station takes all four calls, and both DMS readings are run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  Geolocation station;
  station.set_geocoordinate_text(text);
  station.set_latitude_DMS_text(text);
  station.set_longitude_DMS_text(text, DMS_reading::whole_text);
  station.set_elevation_second_unit_text(text);
  return 0;
}
