/*
 * Turns grid cells into field values and back. A column number picks a field definition, whose
 * name finds the value and whose type decides how typed text is read. The single record needs no
 * positioning, while a table's row is first read into a buffer that the source holds for its whole
 * life.
 */
#include "datasets/view/dataset_table_source.h"

namespace datasets {

std::string Single_record_table_source::column_name(int column) const {
  // A column outside the definitions, a negative one included, makes at() throw std::out_of_range.
  return dataset.field_defs().at(std::size_t(column)).name;
}

std::string Single_record_table_source::cell_text(int, int column) const {
  const std::optional<Field_value> value = dataset.get_field_data(column_name(column));
  return value ? field_text(*value) : std::string();
}

bool Single_record_table_source::set_cell_text(int, int column, const std::string &text) {
  const Field_definition &field = dataset.field_defs().at(std::size_t(column));
  const std::optional<Field_value> value = field_value_of_text(field.type, text);
  // Tests whether the text could be read, not whether the value is empty; text that does not read
  // never reaches the record.
  return value && dataset.set_field_data(field.name, *value);
}

Data_table_source::Data_table_source(TData_table_dataset &dataset_)
    : dataset(dataset_), buffer(dataset_.alloc_record_buffer()) {}

// The buffer goes back to the dataset that allocated it, so the dataset must still exist when the
// source is destroyed.
Data_table_source::~Data_table_source() { dataset.free_record_buffer(std::move(buffer)); }

std::string Data_table_source::column_name(int column) const {
  return dataset.field_defs().at(std::size_t(column)).name;
}

bool Data_table_source::read_row(int row) const {
  if (!buffer || row < 0 || row >= dataset.record_count()) return false;
  // The grid asks for cells through const methods, but reading a row moves the dataset's position,
  // so showing a cell also changes the current row.
  auto &cursor = const_cast<TData_table_dataset &>(dataset);
  cursor.set_rec_no(row);
  return cursor.get_record(*buffer, Get_mode::current, false) == Get_result::ok;
}

std::string Data_table_source::cell_text(int row, int column) const {
  if (!read_row(row)) return {};
  const std::optional<Field_value> value = dataset.get_field_data(buffer.get(), column_name(column));
  return value ? field_text(*value) : std::string();
}

bool Data_table_source::set_cell_text(int row, int column, const std::string &text) {
  // Makes the edited row current and loads its present values before one field is changed, so that
  // post writes the row back with its other fields intact.
  if (!read_row(row)) return false;
  const Field_definition &field = dataset.field_defs().at(std::size_t(column));
  const std::optional<Field_value> value = field_value_of_text(field.type, text);
  return value && dataset.set_field_data(field.name, *value) && dataset.post(*buffer, true);
}

}  // namespace datasets
