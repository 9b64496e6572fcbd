/*
 * Sets a table's layout back to tab-delimited defaults region by region;
 * Delineation_tabular::reset sets the offsets itself and leaves the rest to the resets of column
 * headers and detail lines.
 */
#include "orvex/tabular/delineation.h"

namespace ORVEX {

bool Delineation::reset() {
  tabulation.set_int32(Tabulation_clad::delimit);
  separation.continuous = false;
  separation.delimiter = "\t";
  separation.quotation.clear();
  separation.decimal = '.';
  return true;
}

// With delimiter ", " both the comma and the blank match; an empty one matches nothing.
bool Delineation::is_delimiter(char c) const { return separation.delimiter.find(c) != std::string::npos; }

bool Delineation_tabular::Delineation_header_footer::reset() {
  extent.rows = 1;
  return Delineation::reset();
}

bool Delineation_tabular::reset() {
  table_delineation.extent.offset = 0;
  column_headers.extent.offset = 0;
  detail_lines.extent.offset = 1;
  carriage_control = "native";
  pagination = "none";
  column_headers.column_headers_every_page = false;
  table_delineation.missing.clear();
  return column_headers.reset() && detail_lines.reset();
}

}  // namespace ORVEX
