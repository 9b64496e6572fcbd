// Fuzz target: a tabular format description (TDF) read, then a small table
// read through it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/parameters/vv_file.h"
#include "orvex/tabular/tabular_format.h"
#include "orvex/tabular/tabular_fuzz_support.h"
#include "platform/os/testdata/fuzz_support.h"

// The result of reading the description is not checked, so the table is also read through a format
// that was filled only in part or not at all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string path = fuzz_support::scratch().write("format.tdf", fuzz_support::text_of(data, size));
  ORVEX::Tabular_format format;
  ORVEX::VV_File(path.c_str()).get(format);
  // The rows mix spaces, quoted commas and tabs, with a month 13 and a number beyond the float32
  // range.
  tabular_fuzz::read_all_lines(format,
                               "station date rain\n(name) (date) (mm)\n\nA 2020-01-02 3.5\n\"B\",2020-01-03,NA\n"
                               "C\t2020-13-40\t-1e308\n");
  return 0;
}
