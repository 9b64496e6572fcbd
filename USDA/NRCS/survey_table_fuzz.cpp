// Fuzz target: lines of a survey tabular text table split and read into each record kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "USDA/NRCS/survey_records.h"

// Cuts the input at line feeds and assigns each line to all four records. They live for the whole
// input, so a line with few fields leaves values from earlier lines in place, and the numbers are
// then read from that mix.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  USDA_NRCS::Mapunit_record mapunit;
  USDA_NRCS::Component_record component;
  USDA_NRCS::CHorizon_record horizon;
  USDA_NRCS::CHtexturegrp_record group;
  std::size_t start = 0;
  // With <=, empty input still gives one empty line, and so does the end of "a\n", where start
  // reaches 2, the size.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
    for (USDA_NRCS::Survey_record *record :
         {static_cast<USDA_NRCS::Survey_record *>(&mapunit), static_cast<USDA_NRCS::Survey_record *>(&component),
          static_cast<USDA_NRCS::Survey_record *>(&horizon), static_cast<USDA_NRCS::Survey_record *>(&group)}) {
      record->assign_line(line);
      for (const USDA_NRCS::Column &column : record->columns) (void)record->number(column.name);
    }
    (void)component.nirrcapcl();
    (void)component.hydgrp();
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}
