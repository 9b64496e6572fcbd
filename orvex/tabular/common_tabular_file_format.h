#pragma once
// The older key set of a tabular format description: the same document as
// `Tabular_format` (one reader and writer, one column list), declared with
// the older keys: the file's own extent and kind in "format", the layouts of
// "column_headers" and "detail_lines" as a delimit mode, delimiter flags and
// a quote mode, and columns with a spread flag, a count of spanned columns
// and a missing text of their own. After reading (and after `initialize`)
// the older layouts and spreads are projected onto the newest fields, so
// every table reader and writer of the newest form takes either.

#include <cstdint>
#include <optional>
#include <string>

#include "orvex/tabular/tabular_format.h"
#include "orvex/tabular/tabular_layout.h"

namespace ORVEX {

class Format_file_type_clad : public Tabular_code_clad {
public:
  enum : int32_t { unknown = 0, text, binary, dBase, Lotus123, Excel };
  explicit Format_file_type_clad(int32_t initial = unknown);
};

class Common_tabular_file_format : public Tabular_format, public Extent_layout {
public:
  class Variable_order_clad : public Tabular_code_clad {
  public:
    enum : int32_t { fixed = 0, variable };
    explicit Variable_order_clad(int32_t initial = fixed);
  };
  // The header layout's rows and units rows, and the detail layout's time
  // step, are the newest layouts' (`column_headers`, `detail_lines`).
  using Column_headers_delineation = Delineation_layout;
  using Detail_lines_delineation = Delineation_layout;

  class Column : public Table_definition::Column {
  public:
    // "spread" as a flag, then "columns" and "missing".
    bool setup_spread_structure(Data_record &record, bool for_write) override;
    // The newest spread: the columns spanned when spreading over two or more.
    void apply_spread() { spread = spreads && columns > 1 ? static_cast<uint16_t>(columns) : 0; }

    int16_t columns = 0;
    std::string missing{"missing"};
    // Whether the last file read gave the column a "missing" key of its own
    // (a column without one takes the table's marker, where it has one).
    bool missing_given = false;

  private:
    friend class Common_tabular_file_format;
    // The entry of "missing" while a file is read (owned by the record).
    const VV_entry_item *missing_entry = nullptr;
  };

  Common_tabular_file_format();

  std::string get_document_type_label() const { return "Tabular data file format"; }
  bool setup_parameters(Data_record &record, bool for_write) override;
  Table_definition::Column *make_column() const override { return new Column; }
  // Projects the layouts and spreads, notes which columns the file gave a
  // missing text, then numbers the columns. True.
  bool get_end() override;
  void delete_structure() override;

  // The description of a new tab-delimited text table: one header line, the
  // detail lines from line 2; the values the field table gives. True when
  // both layouts initialized. (reset, so that holders of either key set
  // restore their defaults alike.)
  bool reset() override;
  virtual bool initialize() { return reset(); }
  // The older layouts and the columns' spreads onto the newest fields; after
  // changing them in memory.
  void apply_layouts();

  uint16_t get_column_position(uint32_t index) const { return get_column_start(index); }
  // The text a table writer puts in a cell it has no value for (column index
  // and row index from 0): none above the column headers, for a column of
  // width 0, and for an index without a column (reported on the standard
  // error stream); blanks in a header line; the column's missing text, else
  // its static text, in a detail line; quoted and padded to the width.
  std::optional<std::string> compose_default_cell(uint32_t column_index, uint32_t row_index) const override;

  Format_file_type_clad format_file_type{Format_file_type_clad::unknown};
  bool big_endian = false;
  bool carriage_return_line_feed = false;
  bool paginated = false;
  bool FORTRAN_carriage_control = false;
  int32_t defined_date = 0;  // YYYYDDD; 0 = none (the defining text is `definer`)
  int16_t header_terminator = 0;
  Column_headers_delineation column_headers_layout;
  std::string header_text;  // key "1"; kept, not interpreted
  Detail_lines_delineation detail_lines_layout;
  Variable_order_clad column_order{Variable_order_clad::fixed};
};

}  // namespace ORVEX
