// Fuzz target: an interpolation response file read into the record and
// written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "platform/os/testdata/fuzz_support.h"

// Both results are ignored, since arbitrary bytes may well be refused; a finding is a crash or a
// sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  ORVEX::Document_save door = test_support::fixture_door();
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string path = folder.write("run.rsp", fuzz_support::text_of(data, size));
  ZEB_database_interpolate_data_record record;
  record.read(path);
  // Runs after a failed read too, and into another name, so the input file stays as given.
  record.write(door, folder / "rewritten.rsp");
  return 0;
}
