/*
 * Declares the older keys of a tabular format description to the record that reads or writes them,
 * and carries the older layouts and column spreads over to the fields of the newest form. Reading
 * fills the older members through setup_parameters, then get_end projects them and lets the base
 * class number the columns. The constructor and reset project as well, so both forms agree from
 * the start. Default cells are composed from the older layouts and the columns' own texts.
 */
#include "orvex/tabular/common_tabular_file_format.h"

#include <iostream>

#include "orvex/parameters/item_walk.h"

namespace ORVEX {
namespace {

// A label's place is its code in the enum, so "text" is 1 and "Excel" is 5. New labels go before
// the closing null and need the same place in the enum.
const char *const format_file_type_labels[] = {"unknown", "text", "binary", "dBase", "Lotus123", "Excel", nullptr};
const char *const variable_order_labels[] = {"fixed", "variable", nullptr};

}  // namespace

Format_file_type_clad::Format_file_type_clad(int32_t initial) : Tabular_code_clad(format_file_type_labels, initial) {}

Common_tabular_file_format::Variable_order_clad::Variable_order_clad(int32_t initial)
    : Tabular_code_clad(variable_order_labels, initial) {}

bool Common_tabular_file_format::Column::setup_spread_structure(Data_record &record, bool for_write) {
  record.expect_bool("spread", spreads, VV_bool_entry::form_true_false);
  record.expect_int16("columns", columns);
  const VV_entry_item *entry = record.expect_string("missing", missing, 255);
  // Kept for reading alone, because get_end asks this entry whether the file held the key.
  if (!for_write) missing_entry = entry;
  return true;
}

Common_tabular_file_format::Common_tabular_file_format() { apply_layouts(); }

// The current section applies to the keys declared after it, so moving a line past a
// set_current_section call moves its key to another section of the file.
bool Common_tabular_file_format::setup_parameters(Data_record &record, bool for_write) {
  constexpr auto form = VV_bool_entry::form_true_false;
  Common_parameters_data_record::setup_parameters(record, for_write);  // "description"
  Extent_layout::setup_structure(record, for_write);
  record.expect_enum("format_file_type", format_file_type);
  record.expect_bool("big_endian", big_endian, form);
  record.expect_bool("carriage_return_line_feed", carriage_return_line_feed, form);
  record.expect_bool("paginated", paginated, form);
  record.expect_bool("FORTRAN_carriage_control", FORTRAN_carriage_control, form);
  record.expect_string("defined_by", definer, 512);
  record.expect_int32("defined_date", defined_date);
  record.expect_enum("column_order", column_order);
  record.expect_int16("header_terminator", header_terminator);
  record.expect_int16("year_offset_when_only_two_digits", year_offset_when_only_two_digits);

  record.set_current_section("data_markers");
  record.expect_string("missing", table_delineation.missing, 256);

  record.set_current_section("column_headers");
  column_headers_layout.setup_structure(record, for_write);
  record.expect_bool("column_headers_every_page", column_headers.column_headers_every_page, form);
  // The header's rows and units keys go straight into the newest layout, so apply_layouts has no
  // part in them.
  record.expect_nat16("rows", column_headers.extent.rows, 10);
  record.expect_int16("units_row_offset", column_headers.units_row_offset);
  record.expect_int16("units_rows", column_headers.units_rows);
  record.expect_bool("units_parenthesis", column_headers.units_parenthesis, form);
  record.expect_string("1", header_text, 1024);

  record.set_current_section("detail_lines");
  record.expect_int16("time_step", detail_lines.time_step);
  record.expect_enum("time_step_units", detail_lines.time_step_units);
  detail_lines_layout.setup_structure(record, for_write);

  return setup_column_sections(record, for_write);
}

// Has to run after a change to an older layout or spread in memory, or the newest fields keep
// their former values. Items of the list that are not columns of this class are passed over.
void Common_tabular_file_format::apply_layouts() {
  Extent_layout::apply_to(table_delineation.extent);
  column_headers_layout.apply_to(column_headers);
  detail_lines_layout.apply_to(detail_lines);
  for_each_item(columns, [](Item *item) {
    if (auto *column = dynamic_cast<Column *>(item)) column->apply_spread();
  });
}

bool Common_tabular_file_format::get_end() {
  // The spreads must be set before the base class numbers the columns, since a spread takes up
  // numbers: a column numbered 5 that spans 3 is followed by number 8.
  apply_layouts();
  for_each_item(columns, [](Item *item) {
    if (auto *column = dynamic_cast<Column *>(item))
      column->missing_given = column->missing_entry && column->missing_entry->is_encountered();
  });
  return Tabular_format::get_end();
}

void Common_tabular_file_format::delete_structure() {
  // The entries belong to the record, so the pointers to them are dropped before the base class
  // deletes the structure; otherwise they would dangle.
  for_each_item(columns, [](Item *item) {
    if (auto *column = dynamic_cast<Column *>(item)) column->missing_entry = nullptr;
  });
  Tabular_format::delete_structure();
}

bool Common_tabular_file_format::reset() {
  Tabular_format::reset();
  format_file_type.set_int32(Format_file_type_clad::text);
  carriage_return_line_feed = paginated = FORTRAN_carriage_control = false;
  column_headers.column_headers_every_page = false;
  column_order.set_int32(Variable_order_clad::variable);
  table_delineation.missing.clear();
  column_headers.extent.rows = 1;
  // Both results are stored first, so the detail layout is initialized even when the header layout
  // fails.
  const bool headers = column_headers_layout.initialize();
  const bool details = detail_lines_layout.initialize();
  start_row = 1;
  column_headers_layout.start_row = 1;
  detail_lines_layout.start_row = 2;
  // Comes last so that the newest fields take the start rows and modes set above.
  apply_layouts();
  return headers && details;
}

std::optional<std::string> Common_tabular_file_format::compose_default_cell(uint32_t column_index,
                                                                            uint32_t row_index) const {
  const int64_t line = int64_t{row_index} + 1;
  // Tested before the column is looked up, so a row above the headers gives no message even for an
  // index without a column.
  if (column_headers_layout.start_row > line) return std::nullopt;
  const auto *column = dynamic_cast<const Column *>(column_at(column_index));
  if (!column) {
    std::cerr << "failed: column(index) = " << static_cast<const void *>(column) << std::endl;
    return std::nullopt;
  }
  const auto width = static_cast<int16_t>(column->width);
  if (width == 0) return std::nullopt;
  std::string cell;
  // A line from the header start up to the detail start gets an empty text, which the width fills
  // with blanks, quoted in the header's mode.
  if (line < detail_lines_layout.start_row)
    return append_quoted_field(cell, "", column_headers_layout.text_quote_mode.get_int32(), width);
  // With both texts empty the cell is still written, as blanks of the column's width.
  const std::string &text = !column->missing.empty() ? column->missing : column->static_text;
  return append_quoted_field(cell, text, detail_lines_layout.text_quote_mode.get_int32(), width);
}

}  // namespace ORVEX
