// Fuzz target: a tabular text (header lines, delimited or fixed-width detail
// lines) read through a three-column format description.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/parameters/vv_file.h"
#include "orvex/tabular/tabular_format.h"
#include "orvex/tabular/tabular_fuzz_support.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  static const ORVEX::Tabular_format &format = []() -> const ORVEX::Tabular_format & {
    static ORVEX::Tabular_format read;
    const std::string path = fuzz_support::scratch().write("three_columns.tdf", tabular_fuzz::three_columns_tdf);
    ORVEX::VV_File(path.c_str()).get(read);
    return read;
  }();
  tabular_fuzz::read_all_lines(format, std::string(fuzz_support::text_of(data, size)));
  return 0;
}
