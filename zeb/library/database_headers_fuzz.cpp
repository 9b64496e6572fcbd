// Fuzz target: any file walked as a ZEB database's record headers, as a
// program that chooses among station databases by place and period reads it.
#include "zeb/library/database_headers.h"

#include "platform/os/testdata/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One scratch file for the whole run, named apart from other runs.
const std::filesystem::path &scratch_path() {
  static const std::filesystem::path path = test_support::path_removed_at_exit("database_headers_fuzz.zeb");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  {
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  std::string fault;
  const auto headers = ZEB::read_database_headers(scratch_path().string(), fault);
  // Either the headers or the cause of their refusal.
  if (headers.has_value() == !fault.empty()) std::abort();
  return 0;
}
