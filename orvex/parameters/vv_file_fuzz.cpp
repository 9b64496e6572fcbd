// Fuzz target: a parameter file (sections, typed entries, numbered sections,
// [inherit]) read into a record, and the record written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string path = folder.write("child.VD_soil", fuzz_support::text_of(data, size));
  test_records::Soil_record record;
  ORVEX::VV_File(path.c_str(), true).get(record);
  test_support::write_record_as_is((folder / "rewritten.VD_soil").c_str(), record);
  return 0;
}
