// Fuzz target: a Querrasol file (header line, skipped line, element lines)
// imported into station databases.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Querrasol/engine/querrasol_convertor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const test_support::Temporary_folder folder;
  const std::string databases = folder / "databases";
  std::filesystem::remove_all(databases);
  std::filesystem::create_directories(databases);
  const std::string source = folder / "source.txt";
  std::ofstream(source, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  const char *argv[] = {"Querrasol"};
  std::ostringstream out, errors;
  {
    Querrasol_format_convertor convertor(1, argv, out, errors);
    convertor.response.target_filename = source;
    convertor.response.ZEB_filename = databases + "/any.zeb";
    convertor.import();
  }
  // A line on its own, in all four layouts.
  const std::string line(reinterpret_cast<const char *>(data), size);
  for (int layout = 0; layout < 4; ++layout) NCDC_element_record record(line, layout & 1, layout & 2);
  return 0;
}
