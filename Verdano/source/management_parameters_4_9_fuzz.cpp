// Management files of the generator's build (4.9.2): any text read in the
// older syntax, its unknown lines kept, then declared again for a save (to a
// target that is no regular file, so nothing is written).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/management_parameters_4_9.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  version4_9::Management_parameters management;
  std::istringstream in(text);
  ORVEX::VV_File reader(nullptr, true);
  reader.set_line_rules(ORVEX::VV_Data_source::older_syntax_rules());
  management.get_start();
  reader.read(in, management, false, false);
  management.get_end();
  management.scale_irrigation(1.5f);
  management.scale_fertilization(0.5f);
  version4_9::keep_unknown_lines(management);
  ORVEX::Document_save door = test_support::fixture_door();
  version4_9::save(management, "/dev/null", door);
  return 0;
}
