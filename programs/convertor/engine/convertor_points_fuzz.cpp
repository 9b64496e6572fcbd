// Fuzz target: the convertor's points files. The input is read as a text
// points file (header line, then identifier, latitude and longitude) and as
// a dBase points table whose field names end only at a zero byte.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/os/testdata/fuzz_support.h"
#include "programs/convertor/engine/convertor_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string_view bytes = fuzz_support::text_of(data, size);
  static std::ostream nowhere(nullptr);
  static Verdano::Brambolet_engine::Arguments arguments(nowhere, nowhere);
  {
    Verdano::Brambolet_engine::Soil_points points(arguments);
    points.load_text_file(folder.write("points.txt", bytes));
  }
  {
    Verdano::Brambolet_engine::Soil_points points(arguments);
    points.load_dBase_file(folder.write("points.dbf", bytes));
  }
  return 0;
}
