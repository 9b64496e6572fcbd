// The calibrator's crop parameter files: any text read into the record and
// finished (superseded keys, normalisations), then written back out.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "orvex/parameters/vv_file.h"
#include "programs/Tollimer/engine/crop_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Tollimer::Crop_parameters crop;
  ORVEX::VV_File reader(nullptr);
  crop.get_start();
  reader.read(text, crop, false, false);
  crop.get_end();
  crop.delete_structure();
  crop.set_start();
  crop.expect_structure(true);
  crop.delete_structure();
  return 0;
}
