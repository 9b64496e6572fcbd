#pragma once
// A workbook written as text lines laid out by a tabular format description:
// one text stream per sheet (the unnamed sheet on the workbook's stream, a
// named one in "<name>.dat" in the working folder). Cells are kept as pending
// lines, one per row in the order the rows were first touched, each field at
// its column's number; a flush writes the lines that are ready, in that order.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "orvex/spreadsheet/replacing_file.h"
#include "orvex/spreadsheet/workbook.h"
#include "orvex/tabular/table_definition.h"

namespace ORVEX::textual {

class Workbook : public virtual ORVEX::Workbook {
public:
  class Sheet : public ORVEX::Workbook::Sheet {
  public:
    // A sheet without a stream writes to its own file "<name>.dat", which
    // replaces an old one when the sheet is closed (a file that cannot be
    // written is said on errors).
    Sheet(std::string name, const Table_definition &format, std::ostream *stream, std::ostream &errors);
    ~Sheet() override;
    const std::string &name() const override { return name_; }

    // The cell's text grows: a text or number is appended to what the cell
    // holds. A column the format does not have stores nothing.
    const std::string &set_text(std::uint16_t column, std::uint32_t row, const std::string &text) override;
    const std::wstring &set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) override;
    std::int32_t set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) override;
    double set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) override;
    // The highest row touched (0xFFFFFFFF before the first).
    std::uint32_t get_last_row() const override { return static_cast<std::uint32_t>(highest_row_); }
    // Writes the pending lines, in first-touch order, while the first one is
    // at or before last_row and has been given each of the first
    // required_columns columns (0: any line); the last row written (-1: none).
    std::int64_t flush_through_row(std::uint32_t last_row, std::uint16_t required_columns) override;

    bool stream_failed() const { return stream_->fail(); }
    // Puts the sheet's own file in its place (true without one); reported on
    // the standard error stream when that fails.
    bool complete_file() { return !own_file_ || own_file_->complete(); }

  private:
    struct Line {
      std::uint32_t row = 0;
      std::map<std::uint16_t, std::string> fields;  // by field position
      std::vector<bool> column_marks;               // by column index: set
    };
    // The cell's text of the column (by list index) in the row, made when
    // absent; none when the format has no such column.
    std::string *provide_cell(std::uint16_t column, std::uint32_t row);
    // The field position of the column at the list index: its number - 1
    // (its index when it has no number).
    std::uint16_t field_position(std::uint32_t column) const;
    bool is_ready(const Line &line, std::uint16_t required_columns) const;
    void write_line(const Line &line);

    std::string name_;
    const Table_definition &format_;
    std::unique_ptr<Replacing_file> own_file_;
    std::ostream *stream_;
    std::list<Line> lines_;  // in first-touch order
    std::map<std::uint32_t, std::list<Line>::iterator> line_of_row_;
    std::int64_t last_written_row_ = -1;
    std::int64_t highest_row_ = -1;
    // Rows below it are written, as lines or as empty lines for rows never touched.
    std::int64_t next_row_ = 0;
  };

  // errors receives what its sheets' own files cannot take.
  Workbook(const Table_definition &format, std::ostream &stream, std::ostream &errors)
      : format_(format), stream_(stream), errors_(errors) {}
  ~Workbook() override;

  ORVEX::Workbook::Sheet *provide_sheet(const std::string &name) override;
  using ORVEX::Workbook::provide_sheet;
  // Commits every sheet; true when each has written rows and no stream failed.
  bool commit() override;
  bool close_sheet(const std::string &name) override;
  bool save(bool) override { return true; }
  std::string &get_name(std::string &into) const override;
  bool save_as(const std::wstring &) override;

private:
  const Table_definition &format_;
  std::ostream &stream_;
  std::ostream &errors_;
};

}  // namespace ORVEX::textual
