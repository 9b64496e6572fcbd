// Fuzz target: point files. The input is read as a delimited points text, as
// a dBase points table and as a single-point parameter file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geodesy/geocoordinates.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string_view bytes = fuzz_support::text_of(data, size);
  {
    geodesy::Geocoordinates set;
    set.load_text_file(folder.write("points.csv", bytes));
    set.get_extent();
  }
  {
    geodesy::Geocoordinates set;
    set.load_dBase_file(folder.write("points.dbf", bytes));
    set.get_extent();
  }
  {
    folder.write("single/a.VD_geocoordinate", bytes);
    geodesy::Geocoordinates set;
    set.load_geocoordinate_files(folder / "single");
  }
  return 0;
}
