// Management files of version 4.14.13 and older: any text read into the run
// controller's management record and converted, then declared for writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/management_parameters_4_14.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  version4_14::Management_parameters management;
  std::istringstream in(text);
  ORVEX::VV_File reader(nullptr);
  management.get_start();
  reader.read(in, management, false, false);
  management.get_end();
  management.set_start();
  management.delete_structure();
  management.expect_structure(true);
  management.delete_structure();
  return 0;
}
