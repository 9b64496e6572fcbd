#pragma once
// A table exported into an .xls workbook: cell by cell (select a sheet, set
// the current row and column, write a text) or record by record, each record
// one row of the workbook (`Workbook_data_source`). Opened for output (mode
// 2) the workbook is written when saved or, at the latest, when the table is
// destroyed. Neither class reads a workbook (cell_reader_Excel_XLS.h does).

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvex/parameters/data_source.h"
#include "orvex/spreadsheet/workbook.h"
#include "orvex/spreadsheet/workbook_Excel_Marlo.h"
#include "orvex/tabular/table_definition.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ORVEX {

class VV_abstract_entry;

// Writes each record as one row: every section into the sheet of its name
// (a column naming a sheet moves that entry and the section's later entries
// there), each entry into the column of its tabular column's start (1-based;
// an entry without a column, or with start 0, takes its place in the section).
class Workbook_data_source : public Data_source_abstract {
public:
  // first_row: the 0-based row of the first record.
  Workbook_data_source(Workbook &workbook, std::uint32_t first_row);

  bool create(Data_record &) override { return true; }
  // One row at the current row, then the next row. True.
  bool write_record(Data_record &record, bool append) override;
  // The workbook's file name.
  const char *label_string(std::string &buffer) const override;

  void goto_first() { current_row_ = first_row_; }
  void goto_row(std::uint32_t n) { current_row_ = first_row_ + n; }
  void skip_rows(std::uint32_t n) { current_row_ += n; }
  std::uint32_t current_row() const { return current_row_; }
  std::uint32_t first_row() const { return first_row_; }
  // The rows of the sheet from the first row to the last one written (by
  // this source or noted by its owner); 0 for a sheet not written.
  std::uint32_t rows_written(const Workbook::Sheet *sheet) const;
  void note_row(const Workbook::Sheet *sheet, std::uint32_t row);

private:
  // The sheet named like the section, provided once and kept.
  Workbook::Sheet *fielded_sheet(const std::string &name);
  void write_entry(Workbook::Sheet &sheet, std::uint16_t column, const VV_abstract_entry &entry);

  struct Fielded_sheet {
    std::string name;
    Workbook::Sheet *sheet;  // the workbook's
  };
  Workbook &workbook_;  // not owned
  std::vector<Fielded_sheet> fielded_sheets_;
  std::map<const Workbook::Sheet *, std::uint32_t> last_rows_;
  std::uint32_t first_row_;
  std::uint32_t current_row_;
};

class Tabular_file_Excel : public Tabular_file {
public:
  static constexpr int output_mode = Marlo::Workbook::output_mode;

  // The records start at the format's first detail line (a start before
  // line 1 counts as line 1). mode is the table's mode; open_mode 2 makes a
  // new workbook, written by save or at destruction. errors receives the
  // warnings and failures (it must outlive the file).
  Tabular_file_Excel(const std::string &file_name, std::uint8_t mode, int open_mode, const Table_definition &format,
                     std::ostream &errors);
  // Open mode 2: saves unless saved already; a failure is reported on the
  // errors stream with the file and the reason.
  ~Tabular_file_Excel() override;

  // Writes the workbook now (an existing file is replaced only by a complete
  // one); false with the reason in `failure()`. Later calls answer the same
  // and write nothing.
  bool save();
  const std::string &failure() const { return workbook_->failure(); }

  // Marks the table touched; true.
  bool create(Data_record &) override {
    touched_ = true;
    return true;
  }
  bool is_touched() const { return touched_; }

  // Record positions, as the data source counts them.
  bool goto_first() override { return data_source_.goto_first(), true; }
  bool goto_index(std::uint32_t n) override { return data_source_.goto_row(n), true; }
  bool goto_next(std::uint32_t n) override { return data_source_.skip_rows(n), true; }
  bool goto_last() override { return false; }
  std::uint32_t get_current_index_0_based() override { return data_source_.current_row() - data_source_.first_row(); }
  // The data rows of the current sheet: from the first detail row to the last
  // row written; 0 without a current sheet.
  std::int32_t get_record_count() override;
  std::int32_t append(Data_record &) override { return 0; }
  std::int32_t delete_record() override { return 0; }
  bool reset() override { return false; }

  // Cell writes: 1-based row and column; setting the row sets the column to 0.
  void set_current_row(std::uint32_t row) { current_line = row, current_column = 0; }
  void set_current_column(std::uint32_t column) { current_column = column; }
  // The sheet of that name (created when new) becomes current; whether there is one.
  bool select_sheet(const std::string &name);
  // The text into the current cell of the current sheet; nothing without one
  // or before row and column 1.
  void write_text(const std::string &text);
  bool write_record(Data_record &record, bool append) override { return data_source_.write_record(record, append); }
  // Copies the text into the string; answers it.
  static const char *assign_text(std::string &into, const std::string &text) { return (into = text).c_str(); }

  Workbook &workbook() { return *workbook_; }

private:
  std::unique_ptr<Marlo::Workbook> workbook_;
  Workbook_data_source data_source_;
  Workbook::Sheet *current_sheet_ = nullptr;
  int open_mode_;
  std::ostream &errors_;
  bool touched_ = false;
  bool saved_ = false;
  bool save_result_ = false;
};

}  // namespace ORVEX
