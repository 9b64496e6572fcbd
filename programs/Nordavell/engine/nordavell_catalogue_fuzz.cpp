// Fuzz target: a station catalogue table looked up for the station of an
// import, whose location file is then written from its row.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Nordavell/engine/nordavell_convertor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const std::filesystem::path folder = test_support::path_removed_at_exit("nordavell_catalogue_fuzz");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path catalogue = folder / "StationCatOct20_99.dbf", source = folder / "climate.txt";
  std::ofstream(catalogue, std::ios::binary)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  // One 15-minute line of station 3012345: its database, and so its location file, is made at once.
  std::string line = "301234519990103123";
  for (int i = 0; i < 96; ++i) line += "000001 ";
  std::ofstream(source, std::ios::binary) << line << "X\n";
  std::ostringstream out, errors;
  Nordavell::Nordavell_format_convertor convertor((folder / "one.zeb").string(), source.string(), catalogue.string(),
                                                  out, errors);
  convertor.import("all");
  convertor.finish();
  return 0;
}
