// Fuzz target: a tabular format description (TDF) read, then rows written
// through it into an .xls workbook, record by record and cell by cell, and
// the workbook saved.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "orvex/parameters/vv_file.h"
#include "orvex/spreadsheet/tabular_file_Excel.h"
#include "orvex/tabular/tabular_format.h"
#include "orvex/tabular/tabular_fuzz_support.h"
#include "platform/os/testdata/fuzz_support.h"

// The input serves twice: whole as the format description, then line by line as cell texts and
// sheet names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string_view input = fuzz_support::text_of(data, size);
  const std::string path = fuzz_support::scratch().write("format.tdf", input);
  ORVEX::Tabular_format format;
  ORVEX::VV_File(path.c_str()).get(format);
  tabular_fuzz::Row_record row;
  row.expect_structure(false);
  // Advances only for entries that are found, so these take the format's columns from the first on
  // without gaps.
  std::uint32_t position = 0;
  for (const auto &name : {"station", "date", "rain"})
    if (ORVEX::VV_abstract_entry *entry = row.get_current_section()->find_entry(name))
      entry->set_column(format.column_at(position++));
  ORVEX::Tabular_file_Excel table(fuzz_support::scratch().write("table.xls", ""), 2,
                                  ORVEX::Tabular_file_Excel::output_mode, format, std::cerr);
  std::size_t start = 0;
  // The limit of 50 lines bounds the work for one input.
  for (int line = 0; line < 50 && start < input.size(); ++line) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string text(input.substr(start, end - start));
    row.station = text;
    row.rain = static_cast<float>(text.size());
    // Varies the date with the line's length: 12 characters give 12001.
    row.date.set_date32(static_cast<std::int32_t>(text.size()) * 1000 + 1);
    table.write_record(row, false);
    table.select_sheet(text);
    table.set_current_row(static_cast<std::uint32_t>(line) * 1000u);
    table.set_current_column(text.size());
    table.write_text(text);
    table.get_record_count();
    // Steps over the line break; after a last line without one, start passes the size and the loop
    // ends.
    start = end + 1;
  }
  table.save();
  return 0;
}
