// Report format files: any text read into the report format record, then
// counted and declared again for writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/report_formats_parameters.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Verdano::Report_formats_parameters record;
  ORVEX::VV_File reader(nullptr);
  record.get_start();
  reader.read(text, record, false, false);
  record.get_end();
  record.set_start();
  for (const Verdano::Report_options *report : {&record.daily, &record.annual, &record.growing_season})
    if (report->used_count() > Verdano::max_report_variables) __builtin_trap();
  record.delete_structure();
  record.expect_structure(true);
  return 0;
}
