// Fuzz target: a sugar-industry station export imported into a ZEB database.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Hobrenna/engine/hobrenna_convertor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // One folder serves all inputs of the process; each input overwrites the export.
  static const test_support::Temporary_folder folder;
  const std::string export_file = folder / "export.csv";
  const std::string database = folder / "out.zeb";
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the import opens it.
  std::ofstream(export_file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  // An import updates an existing database, so one input's result would otherwise affect the next.
  std::filesystem::remove(database);
  const char *argv[] = {"Hobrenna"};
  std::ostringstream out, errors;
  Hobrenna_Convertor convertor(1, argv, out, errors);
  convertor.response.operation = "import";
  convertor.response.target_filename = export_file;
  convertor.response.ZEB_filename = database;
  convertor.import();
  return 0;
}
