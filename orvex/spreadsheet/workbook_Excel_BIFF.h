#pragma once
// The workbook writer of plain BIFF record streams, versions 2 to 8 (the
// version numbers 0 and 1 write version 2, 6 writes version 7). Versions 2
// to 4 hold one sheet substream after another; 5, 7 and 8 begin with the
// workbook globals (window, formats, styles, the sheet directory). The file
// is written once, by save, save_as or the destructor, and replaces an
// existing file only when complete.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "orvex/spreadsheet/workbook.h"

namespace ORVEX::Excel_BIFF {

class Worksheet : public ORVEX::Workbook::Sheet {
public:
  // Row and column indexes the records can hold.
  static constexpr std::uint32_t row_limit = 65536;
  static constexpr std::uint32_t column_limit = 256;

  // errors receives the warnings of texts cut to what a cell holds.
  Worksheet(std::string name, int version, std::ostream &errors)
      : name_(std::move(name)), version_(version), errors_(errors) {}
  const std::string &name() const override { return name_; }

  std::int32_t set_date(std::uint16_t column, std::uint32_t row, const Date_const &date) override;
  std::int32_t set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) override;
  double set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) override;
  const std::string &set_text(std::uint16_t column, std::uint32_t row, const std::string &text) override;
  const std::wstring &set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) override;
  std::int32_t get_integer(std::uint16_t column, std::uint32_t row) override;
  bool get_boolean(std::uint16_t column, std::uint32_t row) override;
  double get_number(std::uint16_t column, std::uint32_t row) override;
  void freeze_panes(std::uint16_t column, std::uint32_t row) override;
  std::string &get_name(std::string &into) const override { return into = name_; }
  std::uint32_t get_first_row() const override { return first_row_; }
  std::uint32_t get_last_row() const override { return last_row_; }
  std::uint16_t get_first_column() const override { return first_column_; }
  std::uint16_t get_last_column() const override { return last_column_; }

  // Appends the sheet substream: BOF, DIMENSIONS, rows and their cells, windows, EOF.
  void write_sheet(std::vector<std::uint8_t> &out) const;

private:
  struct Cell {
    std::uint16_t column = 0;
    bool is_text = false;
    double number = 0;
    std::u16string text;
  };
  struct Row {
    std::uint16_t index = 0;
    std::vector<Cell> cells;  // in the order they were created
  };
  Row *provide_row(std::uint32_t row);
  // Stores the text, cut (with a warning on errors) to what the
  // version's LABEL record holds.
  void take_text(Cell &cell, std::uint32_t row, std::u16string text) const;
  Cell *find_cell(std::uint16_t column, std::uint32_t row);
  // The cell of that kind, created when absent; none when it holds the other kind or lies outside the sheet.
  Cell *provide_cell(std::uint16_t column, std::uint32_t row, bool text);
  void include(std::uint16_t column, std::uint32_t row);

  std::string name_;
  int version_;
  std::ostream &errors_;
  std::vector<Row> rows_;  // in the order they were first touched
  std::map<std::uint32_t, std::size_t> row_index_;
  bool any_cell_ = false;
  std::uint32_t first_row_ = 0, last_row_ = 0;
  std::uint16_t first_column_ = 0, last_column_ = 0;
  bool frozen_ = false;
  std::uint16_t pane_column_ = 0, pane_row_ = 0;
};

class Workbook : public virtual ORVEX::Workbook {
public:
  // `version` 0 to 8, as the interface names "BIFF0" to "BIFF8" give it;
  // errors receives the warnings of its sheets.
  Workbook(const std::string &file_name, int open_mode, int version, std::ostream &errors);
  ~Workbook() override;

  std::string &get_name(std::string &into) const override { return into = file_name_; }
  bool save(bool option) override;
  bool save_as(const std::wstring &file_name) override;
  ORVEX::Workbook::Sheet *provide_sheet(const std::string &name) override;
  using ORVEX::Workbook::provide_sheet;

  // The BIFF version written: 2, 3, 4, 5, 7 or 8.
  int version() const { return version_; }
  // The whole file as it would be written.
  std::vector<std::uint8_t> bytes() const;

private:
  bool write_to(const std::string &path);
  std::string file_name_;
  int version_;
  std::ostream &errors_;
  bool written_ = false;
  ORVEX::Workbook::Sheet *current_ = nullptr;
};

}  // namespace ORVEX::Excel_BIFF
