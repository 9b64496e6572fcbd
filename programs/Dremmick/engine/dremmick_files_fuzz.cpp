// Fuzz target of the weather-generator file readers: the input up to the
// first "\n%%\n" is a site file, the rest a series file read by its layout.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "programs/Dremmick/engine/dremmick_site_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::size_t split = input.find("\n%%\n");
  std::istringstream site_text(input.substr(0, split));
  dremmick::Site_description site;
  std::string problem;
  if (!dremmick::read_site_text(site_text, site, problem)) return 0;
  const std::string series = split == std::string::npos ? std::string() : input.substr(split + 4);
  std::size_t incomplete = 0;
  float sum = 0;
  dremmick::read_series_text(
      series, site, [&](std::int32_t, const dremmick::Series_value &value) { sum += value.value; }, incomplete);
  static_cast<void>(sum);
  return 0;
}
