// Crop parameter files: any text read into the crop parameters (of the newest
// build and of the rotation editor's) and finished (older key names,
// normalisations, phenologic periods), then the structure declared for
// writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/crop_parameters.h"
#include "orvex/parameters/vv_file.h"

namespace {

void read_and_finish(const std::string &text, Verdano::Crop_parameters &crop) {
  std::istringstream in(text);
  ORVEX::VV_File reader(nullptr);
  crop.get_start();
  reader.read(in, crop, false, false);
  crop.get_end();
  crop.get_end();  // a second finishing step replaces what the first built
  crop.set_start();
  crop.delete_structure();
  crop.expect_structure(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  Verdano::Crop_parameters crop;
  read_and_finish(text, crop);
  rotation_editor::Crop_parameters rotation_crop;
  read_and_finish(text, rotation_crop);
  return 0;
}
