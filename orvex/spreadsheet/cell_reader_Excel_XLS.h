#pragma once
// Reads the cells of an .xls workbook (the "Workbook" stream of a compound
// file, or a plain BIFF2-4 record file) and hands them, in file order, to a
// receiver. The file is opened read-only and never changed.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "orvex/spreadsheet/cell.h"

namespace ORVEX {

class Cell_receiver {
public:
  virtual ~Cell_receiver() = default;
  // True: the receiver keeps the cell.
  virtual bool take_number_cell(std::unique_ptr<Cell_numeric> &cell) = 0;
  virtual bool take_text_cell(std::unique_ptr<Cell_textual> &cell) = 0;
  // One call per sheet, in the workbook's order, before any cell.
  virtual void start_sheet(const std::string &name) = 0;
  // At the start of each sheet's cells, the sheets counted from 0.
  virtual void end_sheet(std::uint16_t ordinal) = 0;
};

class Cell_reader_Excel_XLS {
public:
  // errors receives why a file cannot be read (it must outlive the reader).
  Cell_reader_Excel_XLS(std::string file_name, std::ostream &errors)
      : file_name_(std::move(file_name)), errors_(errors) {}
  virtual ~Cell_reader_Excel_XLS() = default;

  // The number of records read after the first BOF; 0, with a message naming
  // the file and the place on errors, for a file that cannot be read
  // or is damaged (cells handed over before the damage stay handed over).
  virtual std::size_t read_cells(Cell_receiver &receiver);
  // Whether the workbook counts dates from 1904 (read by the last read_cells).
  bool date_1904() const { return date_1904_; }
  const std::string &file_name() const { return file_name_; }

private:
  std::string file_name_;
  std::ostream &errors_;
  bool date_1904_ = false;
};

// A spreadsheet serial day number as a date: year and day of year.
// The 1900 system counts 1 January 1900 as 1 (with its 29 February 1900);
// the 1904 system counts 1 January 1904 as 0.
struct Year_day {
  std::int32_t year = 0;
  std::int32_t day_of_year = 0;
};
Year_day date_of_serial(std::int32_t serial, bool date_1904);

}  // namespace ORVEX
