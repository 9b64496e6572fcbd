// Fuzz target: the soils of the profiles of an ICASA/DSSAT soil file, as the
// import maps them (nothing is written).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "ICASA/icasa_file.h"
#include "platform/os/testdata/fuzz_support.h"
#include "programs/Brambolet/engine/icasa_soil_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  std::istringstream stream{std::string(fuzz_support::text_of(data, size))};
  ICASA::File file(stream, "SOIL");
  file.read();
  while (std::unique_ptr<ICASA::Soil_unit> unit = ICASA::take_first(file.soil_units))
    while (std::unique_ptr<ICASA::Soil_unit::Group> profile = ICASA::take_first(unit->station_groups)) {
      Smart_soil_parameters soil;
      Brambolet::soil_of_profile(*profile, soil);
      soil.get_profile_depth();
      soil.get_water_holding_capacity_to_depth(1.0);
    }
  return 0;
}
