#pragma once
// The two datasets shown in a data grid of the forms layer: one column per
// field, the single record as one row, a table's rows as its rows.

#include <memory>
#include <string>

#include "datasets/data_table_dataset.h"
#include "datasets/single_datarec_dataset.h"
#include "platform/forms/data_grid.h"

namespace datasets {

class Single_record_table_source : public platform::forms::Table_source {
public:
  // The dataset is not owned.
  explicit Single_record_table_source(TSingle_datarec_dataset &dataset) : dataset(dataset) {}
  int row_count() const override { return dataset.is_cursor_open() ? 1 : 0; }
  int column_count() const override { return int(dataset.field_defs().size()); }
  std::string column_name(int column) const override;
  std::string cell_text(int row, int column) const override;
  // A text that does not read as the field's value is refused.
  bool set_cell_text(int row, int column, const std::string &text) override;

private:
  TSingle_datarec_dataset &dataset;
};

class Data_table_source : public platform::forms::Table_source {
public:
  // The dataset is not owned.
  explicit Data_table_source(TData_table_dataset &dataset);
  ~Data_table_source() override;
  int row_count() const override { return dataset.record_count(); }
  int column_count() const override { return int(dataset.field_defs().size()); }
  std::string column_name(int column) const override;
  std::string cell_text(int row, int column) const override;
  // The row's record with the field changed, written back to its row.
  bool set_cell_text(int row, int column, const std::string &text) override;

private:
  // Reads the row into the buffer; false when it cannot be reached.
  bool read_row(int row) const;
  TData_table_dataset &dataset;
  std::unique_ptr<Record_buffer> buffer;
};

}  // namespace datasets
