// Management and translated scenario files: any text read into a
// management record (of the newest build and of the rotation editor's) and
// a scenario record and finished (default harvests, section and key changes,
// retained GAI), then the structure declared for writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/management_parameters.h"
#include "Verdano/source/management_parameters_rotation_editor.h"
#include "Verdano/source/verdano_scenario.h"
#include "orvex/parameters/vv_file.h"

namespace {

template <class Record>
void read_and_finish(const std::string &text, Record &record) {
  std::istringstream in(text);
  ORVEX::VV_File reader(nullptr);
  record.get_start();
  reader.read(in, record, false, false);
  record.get_end();
  record.set_start();
  record.delete_structure();
  record.expect_structure(true);
  record.delete_structure();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  Verdano::Management_parameters management;
  read_and_finish(text, management);
  rotation_editor::Management rotation_management;
  read_and_finish(text, rotation_management);
  Verdano_scenario scenario;
  read_and_finish(text, scenario);
  return 0;
}
