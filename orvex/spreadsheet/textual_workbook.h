#pragma once
// A workbook written as text lines laid out by a tabular format description:
// one text stream per sheet (the unnamed sheet on the workbook's stream, a
// named one in "<name>.dat" in the working folder). Cells are kept as pending
// lines by row and written, in row order, one field per format column, when
// the rows are committed.

#include <cstdint>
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
    // replaces an old one when the sheet is closed.
    Sheet(std::string name, const Table_definition &format, std::ostream *stream);
    ~Sheet() override;
    const std::string &name() const override { return name_; }

    const std::string &set_text(std::uint16_t column, std::uint32_t row, const std::string &text) override;
    const std::wstring &set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) override;
    std::int32_t set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) override;
    double set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) override;
    std::uint32_t get_last_row() const override { return static_cast<std::uint32_t>(last_row_); }
    // Writes the pending lines up to the row that all have the first
    // `required_columns` columns; the number of text lines written so far.
    std::uint32_t commit_rows(std::uint32_t up_to_row, std::uint16_t required_columns) override;

    // -1 before the first commit.
    std::int32_t written_rows() const { return written_; }
    bool stream_failed() const { return stream_->fail(); }
    // Puts the sheet's own file in its place (true without one); reported on
    // the standard error stream when that fails.
    bool complete_file() { return !own_file_ || own_file_->complete(); }

  private:
    struct Line {
      std::map<std::uint16_t, std::string> fields;  // by column index
    };
    std::string *field(std::uint16_t column, std::uint32_t row);

    std::string name_;
    const Table_definition &format_;
    std::unique_ptr<Replacing_file> own_file_;
    std::ostream *stream_;
    std::map<std::uint32_t, Line> pending_;  // by row index
    std::int32_t written_ = -1;
    std::int64_t last_row_ = -1;
  };

  Workbook(const Table_definition &format, std::ostream &stream) : format_(format), stream_(stream) {}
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
};

}  // namespace ORVEX::textual
