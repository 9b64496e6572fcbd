// Calibration files: any text read into the calibration record with the
// calibration file's rules, then declared for writing again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Tollimer::Crop_calibration::Parameters record;
  ORVEX::VV_File reader(nullptr);
  reader.set_line_rules(Tollimer::Crop_calibration::Parameters::file_line_rules());
  record.get_start();
  reader.read(text, record, false, false);
  record.get_end();
  record.delete_structure();
  record.set_start();
  record.expect_structure(true);
  std::ostringstream out;
  ORVEX::for_each_item(record.get_sections(), [&](ORVEX::Item *section) { section->write(out); });
  record.delete_structure();
  return 0;
}
