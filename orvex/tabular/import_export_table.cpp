#include "orvex/tabular/import_export_table.h"

#include "orvex/parameters/item_walk.h"
#include "orvex/tabular/optation.h"
#include "orvex/units/units_codes.h"

namespace ORVEX::MicroSoft::Access {

namespace {

// The variable code without its qualifiers.
uint32_t general_variable_code(uint32_t code) {
  if (code & (1u << 30)) return code & ~0xFFu;
  if (code & (1u << 23)) return code & 0xFFFFu;
  return code;
}

// The shared format with the Access layout, ready for a table to read.
const Import_export_table_format &access_layout_format() {
  Import_export_table_format &format = import_export_table_format();
  format.set_access_layout();
  return format;
}
}  // namespace

void Import_export_table_format::set_access_layout() {
  detail_lines.tabulation.set_int32(Tabulation_clad::delimit);
  detail_lines.extent.relative.set_int32(Relative_to_clad::file);
  detail_lines.extent.offset = 0;
  detail_lines.separation.delimiter = "|";
  detail_lines.separation.quotation = "\"";
  detail_lines.separation.decimal = '.';
  detail_lines.separation.continuous = false;
}

void Import_export_table_format::optate_columns() const {
  for_each_item(columns, [](Item *item) {
    if (const auto *column = dynamic_cast<const Column *>(item))
      VD::optation().optate(general_variable_code(column->get_variable_code()), ORVEX::units_code::day);
  });
}

Import_export_table_format &import_export_table_format() {
  static Import_export_table_format format;
  return format;
}

Import_export_table::Import_export_table(const std::string &file_name, int32_t tabular_file_option)
    : Tabular_text_file(file_name, read_mode, access_layout_format(), tabular_file_option != 0) {}

bool Import_export_table::goto_file_position(uint32_t offset) {
  Data_stream &in = provide_stream();
  // Reaching the end of the table before is no obstacle to going back.
  end_reached = false;
  return in.seek_if_good(static_cast<Data_stream::Position>(offset));
}

}  // namespace ORVEX::MicroSoft::Access
