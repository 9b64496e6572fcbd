// Soil files as the soil editor opens them: any text read into the soil
// record, then the profile's rules run over every layer (derivation, a
// texture entry, a layer inserted and deleted) on whatever numbers it holds.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "orvex/parameters/vv_file.h"
#include "programs/Brunnick/engine/soil_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Smart_soil_parameters soil;
  ORVEX::VV_File reader(nullptr);
  soil.get_start();
  reader.read(text, soil, false, false);
  soil.get_end();
  Brunnick::Soil_profile profile;
  profile.bind(&soil);
  profile.after_read();
  profile.apply_cell(3, 1, "25");
  profile.apply_cell(4, 2, "30");
  profile.reset_cell_to_estimate(7, 1);
  profile.insert_layer_row(2);
  profile.delete_layer_row(1);
  return 0;
}
