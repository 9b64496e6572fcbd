// Rotation files: any text read into the rotation record, each sowing
// described, then declared again for writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/rotation_parameters.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Verdano::Rotation_parameters record;
  ORVEX::VV_File reader(nullptr);
  record.get_start();
  reader.read(text, record, false, false);
  record.get_end();
  std::string label;
  for (uint32_t i = 0; i < record.sowing_events.count(); ++i)
    if (const auto *item = record.sowing_events.get_at(i)) item->label_string(label);
  record.set_start();
  record.delete_structure();
  record.expect_structure(true);
  return 0;
}
