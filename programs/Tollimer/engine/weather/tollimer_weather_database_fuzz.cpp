// The calibrator's weather over any file given as its ZEB weather database:
// ten days run through the weather model and its reference ET.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "programs/Tollimer/engine/weather/verdano_et.h"
#include "programs/Tollimer/engine/weather/weather.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tollimer_weather_fuzz_" + std::to_string(::getpid()) + ".zeb");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  {
    Tollimer::Weather_ZEB_database database(path.string());
    Tollimer::Weather weather(&database, nullptr, true, true, true);
    Tollimer::Verdano_ET et(weather, Tollimer::Reference_ET_FAO::penman_monteith, 1.26);
    for (int32_t day = 184; day < 194; ++day) {
      weather.set_date(2023000 + day);
      et.update();
      if (!std::isfinite(et.ET_m) && weather.has_valid_data()) std::abort();
    }
  }
  std::filesystem::remove(path);
  return 0;
}
