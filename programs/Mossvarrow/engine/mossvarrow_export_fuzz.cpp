// Fuzz target: a weather network's daily export and its station catalogue
// (the input's bytes after the first NUL byte) imported into a ZEB database.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Mossvarrow/engine/mossvarrow_convertor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const test_support::Temporary_folder folder;
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::size_t split = text.find('\0');
  std::filesystem::remove_all(folder.path() / "run");
  const std::string source = folder.write("run/station.csv", text.substr(0, split));
  folder.write("run/ZEB/Mossvarrow.csv", split == std::string::npos ? std::string() : text.substr(split + 1));
  const char *argv[] = {"Mossvarrow"};
  std::ostringstream out, errors;
  Mossvarrow_format_convertor convertor(1, argv, out, errors);
  convertor.stations.set_station_list_folder(folder / "run/ZEB");
  convertor.response.target_filename = source;
  convertor.import();
  return 0;
}
