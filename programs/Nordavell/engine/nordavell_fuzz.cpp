// Fuzz target: a Canadian climate file imported into station databases, every line parsed.
#include "programs/Nordavell/engine/nordavell_convertor.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/testdata/temporary_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Static, so the folder's path is chosen once per process and shared by the runs after it.
  static const std::filesystem::path folder = test_support::path_removed_at_exit("nordavell_fuzz");
  std::error_code ec;
  // Emptied before each input, so that no database left by the previous one affects this import.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path source = folder / "climate.txt";
  // The unnamed stream closes at the semicolon, so the bytes are in the file before the convertor
  // opens it.
  std::ofstream(source, std::ios::binary)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  std::ostringstream out, errors;
  Nordavell::Nordavell_format_convertor convertor((folder / "one.zeb").string(), source.string(), {}, out, errors);
  convertor.import("all");
  convertor.finish();
  return 0;
}
