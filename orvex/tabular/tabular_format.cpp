/*
 * Binds the header, region sections and numbered column sections of a format file to the fields of
 * a table definition. Declarations go to the record's current section, so each group of keys must
 * follow its set_current_section call. Columns are made on demand while their sections are read.
 * get_end then walks the list in order and fills the starts and numbers that were left at 0.
 */
#include "orvex/tabular/tabular_format.h"

#include <memory>

#include "orvex/parameters/item_walk.h"

namespace ORVEX {

Column_section_VV::Column_section_VV(Unidirectional_list &columns, std::function<Table_definition::Column *()> make)
    : VV_container_enumerated_section("column", columns, true), make(std::move(make)) {}

// Sections count from 1 and the list from 0, so "column:1" is item 0 and index 0 is refused.
// Writing stops at the first index without a column; only reading adds one.
bool Column_section_VV::setup_element_structure(Data_record &record, bool for_write, uint16_t index) {
  if (index == 0) return false;
  Item *column = item_at(index - 1u);
  if (!column) {
    if (for_write) return false;
    column = container.append(make());
    appended_at(index - 1u);
  }
  column->setup_structure(record, for_write);
  return true;
}

Tabular_format::Tabular_format() : Common_parameters_data_record(0, "format") {}

bool Tabular_format::setup_parameters(Data_record &record, bool for_write) {
  Common_parameters_data_record::setup_parameters(record, for_write);  // "description"
  record.expect_string("definer", definer, 512);
  record.expect_date("inception", inception);
  record.expect_int16("year_offset_when_only_two_digits", year_offset_when_only_two_digits);

  record.set_current_section("data_markers");
  // One key for the three markers: the first declaration, the table's, holds it.
  record.expect_string("missing", table_delineation.missing, 256);
  record.expect_string("missing", column_headers.missing, 256);
  record.expect_string("missing", detail_lines.missing, 256);

  record.set_current_section("column_headers");
  record.expect_bool("column_headers_every_page", column_headers.column_headers_every_page,
                     VV_bool_entry::form_true_false);
  record.expect_nat16("rows", column_headers.extent.rows, 10);
  record.expect_int16("units_row_offset", column_headers.units_row_offset);
  record.expect_int16("units_rows", column_headers.units_rows);
  record.expect_bool("units_parenthesis", column_headers.units_parenthesis, VV_bool_entry::form_true_false);

  record.set_current_section("detail_lines");
  record.expect_int16("time_step", detail_lines.time_step);
  record.expect_enum("time_step_units", detail_lines.time_step_units);

  return setup_column_sections(record, for_write);
}

bool Tabular_format::setup_column_sections(Data_record &record, bool) {
  // Back to the primary section, since the detail_lines section is still current and the column
  // entries, such as "column:count=3", belong under "format".
  record.set_current_section(get_primary_section_name());
  // The callback holds `this`, so the format must outlive the section object. It sets the key set
  // before the column is returned, because setup_structure chooses its keys by it.
  record.expect_enumerated_section(std::make_unique<Column_section_VV>(columns, [this] {
    Table_definition::Column *column = make_column();
    column->keys = column_keys;
    return column;
  }));
  return true;
}

bool Tabular_format::get_end() {
  uint32_t next_start = 1;
  uint32_t next_number = 1;
  for_each_item(columns, [&](Item *item) {
    auto *column = dynamic_cast<Column *>(item);
    if (!column) return;
    // A given start also moves the running position: start 5 with width 3 puts the next column at
    // 8.
    if (column->start == 0)
      column->start = static_cast<uint16_t>(next_start);
    else
      next_start = column->start;
    next_start += column->width ? column->width : 8u;
    // Unlike a start, a given number does not reset the counter, which goes on as if the column
    // had been numbered by it.
    if (column->sheet_position.number == 0) column->sheet_position.number = static_cast<uint16_t>(next_number);
    next_number += column->spread >= 2 ? column->spread : 1u;
    column->detect_timestamp();
  });
  return true;
}

}  // namespace ORVEX
