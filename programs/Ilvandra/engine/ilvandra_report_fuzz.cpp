// Fuzz target: a monthly climatological report imported into station databases.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Ilvandra/engine/ilvandra_convertor.h"

// The folder is made once per process, but the databases are removed before each input, so a
// result depends on that input alone and can be repeated. The response is filled in directly,
// without a response file. The import's result is ignored, since a refused report is a normal
// outcome here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const test_support::Temporary_folder folder;
  const std::string databases = folder / "databases";
  std::filesystem::remove_all(databases);
  std::filesystem::create_directories(databases);
  const std::string source = folder / "report.txt";
  // The temporary stream closes at the end of this statement, so the report is complete on disk
  // before the import opens it.
  std::ofstream(source, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  const char *argv[] = {"Ilvandra"};
  std::ostringstream out, errors;
  Ilvandra_convertor convertor(1, argv, out, errors);
  convertor.response.target_filename = source;
  convertor.response.ZEB_filename = databases + "/any.zeb";
  convertor.import();
  return 0;
}
