// Fuzz target: date, time and date-time texts read by the bound-control
// package's formats, and written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Plexadane/package_date.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the formats.
  const std::uint16_t orderings[] = {0, 1, 12, 19, 26, 33, 83, 90, 139, 153, 202, 209, 7, 255};
  const std::uint16_t ordering = orderings[data[0] % (sizeof orderings / sizeof *orderings)];
  const std::uint16_t style = static_cast<std::uint16_t>(data[1] | ((data[0] & 0x30) << 4));
  const std::string text(fuzz_support::text_of(data + 2, size - 2));
  Plexadane::Date date(0, ordering, style, data[0] & 0x40 ? ',' : '/', data[0] & 0x80);
  date.set_c_str(text.c_str());
  date.text_str();
  Plexadane::Time time(0u);
  time.type = static_cast<std::uint8_t>(data[1] % 12);
  time.hour_style = static_cast<std::uint8_t>(data[0] & 3);
  time.set_c_str(text.c_str());
  time.text_str();
  Plexadane::Date_time_64 value;
  value.date_format.ordering = ordering;
  value.set_c_str(text.c_str());
  value.text_str();
  return 0;
}
