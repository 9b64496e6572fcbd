// The calibrator's weather over any file given as its ZEB weather database:
// ten days run through the weather model and its reference ET.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/os/testdata/fuzz_support.h"
#include "programs/Tollimer/engine/weather/verdano_et.h"
#include "programs/Tollimer/engine/weather/weather.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string path = fuzz_support::scratch().write("weather.zeb", fuzz_support::text_of(data, size));
  {
    Tollimer::Weather_ZEB_database database(path);
    Tollimer::Weather weather(&database, nullptr, true, true, true);
    Tollimer::Verdano_ET et(weather, Tollimer::Reference_ET_FAO::penman_monteith, 1.26);
    for (int32_t day = 184; day < 194; ++day) {
      weather.set_date(2023000 + day);
      et.update();
      if (!std::isfinite(et.ET_m) && weather.has_valid_data()) std::abort();
    }
  }
  return 0;
}
