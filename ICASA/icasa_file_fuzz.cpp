// Reads arbitrary bytes as an ICASA/DSSAT file, with either default unit.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "ICASA/icasa_file.h"
#include "ICASA/soil_unit.h"
#include "ICASA/weather_unit.h"

// Each default unit gets its own stream over the same text, so the second pass starts at the first
// byte again. A weather unit taken off the list is destroyed at the end of its loop step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  for (const char *unit : {"WEATHER", "SOIL"}) {
    std::istringstream stream(text);
    ICASA::File file(stream, unit);
    file.read();
    while (auto weather = ICASA::take_first(file.weather_units))
      while (auto group = ICASA::take_first(weather->station_groups)) group->daily_records.clear();
  }
  return 0;
}
