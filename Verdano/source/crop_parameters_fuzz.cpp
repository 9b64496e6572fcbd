// Crop parameter files: any text read into the crop parameters and finished
// (older key names, normalisations), then the structure declared for writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/crop_parameters.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Verdano::Crop_parameters crop;
  ORVEX::VV_File reader(nullptr);
  crop.get_start();
  reader.read(text, crop, false, false);
  crop.get_end();
  crop.set_start();
  crop.delete_structure();
  crop.expect_structure(true);
  return 0;
}
