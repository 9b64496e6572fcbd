// Fuzz target: geocoordinate texts (decimal degrees, degrees and minutes,
// degrees, minutes and seconds, hemisphere letters, elevation).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "geodesy/coordinate_text_format.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text = fuzz_support::text_of(data, size);
  Geocoordinate point;
  geodesy::Coordinate_text_format format;
  geodesy::set_from_coordinate_text(point, text, format);
  // The text read through the format of another text.
  for (const std::string_view other : {"+46.73-117.17", "+401230-0753015", "47.25N117.50W"}) {
    geodesy::Coordinate_text_format analysed;
    geodesy::analyse_coordinate_text(other, analysed);
    geodesy::parse_coordinate_text(point, text, analysed);
  }
  return 0;
}
