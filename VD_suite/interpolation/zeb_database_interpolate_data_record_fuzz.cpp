// Fuzz target: an interpolation response file read into the record and
// written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string path = folder.write("run.rsp", fuzz_support::text_of(data, size));
  ZEB_database_interpolate_data_record record;
  record.read(path);
  record.write(folder / "rewritten.rsp");
  return 0;
}
