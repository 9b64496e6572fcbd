// Fuzz target: a tabular format description of the older key set read, its
// default cells composed, a small table read through it, and the
// description written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/tabular/common_tabular_file_format.h"
#include "orvex/tabular/tabular_fuzz_support.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string path = fuzz_support::scratch().write("older.tdf", fuzz_support::text_of(data, size));
  ORVEX::Common_tabular_file_format format;
  format.initialize();
  ORVEX::VV_File(path.c_str()).get(format);
  for (std::uint32_t column = 0; column < 4; ++column)
    for (std::uint32_t row = 0; row < 4; ++row) format.compose_default_cell(column, row);
  std::string delimiter;
  format.detail_lines_layout.append_delimiter(delimiter);
  tabular_fuzz::read_all_lines(format, "station;date;rain\n\"A\";2020-01-02;3.5\nB,2020-01-03,missing\n");
  test_support::write_document(fuzz_support::scratch().write("written.tdf", ""), format);
  return 0;
}
