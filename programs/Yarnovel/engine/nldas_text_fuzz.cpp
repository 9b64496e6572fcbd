// Fuzz target: NLDAS soil texture and hydraulic text files.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "programs/Yarnovel/engine/nldas_database.h"

// Gives the same input bytes to the texture reader and then to the hydraulic reader of one
// database, through separate streams, so that the second reader also starts at the first byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::ostringstream log;
  NLDAS::Database database("/nonexistent-nldas-folder", log);
  std::istringstream texture(text);
  database.read_texture_file(texture, 1);
  std::istringstream hydraulic(text);
  database.read_hydraulic_file(hydraulic, 3, 1);
  return 0;
}
