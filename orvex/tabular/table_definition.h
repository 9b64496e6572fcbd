#pragma once
// A table's delineation with its columns, in file order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvex/container/item.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/tabular/delineation.h"
#include "orvex/tabular/tabular_column.h"

namespace ORVEX {

class Data_record;

// Appends one field: the text enclosed in the quotation (its first
// character on both sides, and doubled inside the text; nothing when it is
// empty), then blanks up to
// width counted from the destination's start (none when width is 0).
std::string &append_field(std::string &destination, std::string_view text, std::string_view quotation, uint16_t width);

class Table_definition : public Delineation_tabular {
public:
  // The item that the column list keeps.
  class Column : public virtual Item, public Tabular_column {
  public:
    bool setup_structure(Data_record &record, bool for_write) override;
    bool is_key_string(const std::string &key) const override;
    // Appends the column's key.
    const char *label_string(std::string &buffer) const override;
    uint32_t get_variable_code() const override { return variable_code; }
    ~Column() override = default;
  };

  Table_definition() = default;
  Table_definition(const Table_definition &) = delete;
  Table_definition &operator=(const Table_definition &) = delete;
  ~Table_definition() override = default;

  // Width and start of the column at the 0-based list position; 0 when
  // there is none.
  virtual uint16_t get_column_width(uint32_t position) const;
  virtual uint16_t get_column_start(uint32_t position) const;
  // The column number (1-based) of the column at the position; 0 when there
  // is none.
  virtual uint16_t get_column_number(uint32_t position) const;
  // The text of a cell of the column at the position, rows counted from 0:
  // blanks (in the column-header quotation) for a header row, the static
  // text or, when the detail lines have one, their missing marker for a
  // detail row. None above the column headers, for a column of width 0 and
  // for a position without a column (reported on the standard error stream).
  virtual std::optional<std::string> compose_cell(uint32_t position, uint32_t row) const;
  // The text a table writer puts in a cell it has no value for; here the
  // cell of compose_cell.
  virtual std::optional<std::string> compose_default_cell(uint32_t column_index, uint32_t row_index) const {
    return compose_cell(column_index, row_index);
  }
  // The console tools' empty cell of the column at the 0-based index for a
  // line (counted from 0): its text ("" in a column header line; the detail
  // lines' missing marker, else the static text, in a detail line) after the
  // quotation when that is two characters long, blanks up to the width, and
  // the quotation. None above the column headers, for a column of width 0
  // and for an index without a column (reported on the log stream).
  virtual std::optional<std::string> compose_empty_cell(uint16_t index, int row) const;

  // The column at the 0-based position, or none.
  Column *column_at(uint32_t position) const;

  Unidirectional_list columns{false, true};
};

}  // namespace ORVEX
