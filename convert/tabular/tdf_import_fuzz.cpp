// Fuzz target: a tabular format description of the ZEB mapping (metadata
// fields, ZEB columns) and a table, imported through it into a ZEB database
// and exported again. The input is the description, a line "=====", and the
// table.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string text(fuzz_support::text_of(data, size));
  const std::size_t split = text.find("\n=====\n");
  const std::string description = split == std::string::npos ? text : text.substr(0, split);
  const std::string table = split == std::string::npos ? std::string("1\t2\t3\n") : text.substr(split + 7);
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string format = folder.write("format.TDF", description);
  const std::string source = folder.write("table.txt", table);
  const std::string database = folder / "station.ZEB";
  std::error_code ignored;
  std::filesystem::remove(database, ignored);
  tdf_test::run_convertor({"import", source, database, format});
  tdf_test::run_convertor({"export", database, folder / "export.txt", format});
  return 0;
}
