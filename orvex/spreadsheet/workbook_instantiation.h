#pragma once
// Turns a tool's workbook arguments (target file, format description file,
// format name, Excel interface name) into a workbook writer, and writes the
// column headers that come from the format description itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "orvex/parameters/vv_data_source.h"
#include "orvex/spreadsheet/replacing_file.h"
#include "orvex/spreadsheet/workbook.h"
#include "orvex/tabular/tabular_format.h"

namespace ORVEX {

class Workbook_instantiation {
public:
  struct Arguments {
    std::optional<std::string> target;        // the file written
    std::optional<std::string> format_file;   // the tabular format description
    std::string format_name;                  // "text" or "Excel"
    std::string interface_name;               // for "Excel": "BIFF0" .. "BIFF8", "Marlo", "COM"
    VV_Data_source::Line_rules format_rules;  // how the format file's lines are taken
  };
  // The two texts as options of a converter, completed from its target's name
  // (workbook_format_option.h).
  class Format_option;

  // A "text" target is written beside the target file and replaces it only
  // once complete (finish); a file that cannot be made is reported on the
  // errors stream and nothing is written (errors must outlive the writer).
  // The format is a `Tabular_format` unless one of another key set (or a
  // mapping built on it) is given.
  Workbook_instantiation(const Arguments &arguments, int open_mode, std::ostream &errors,
                         std::unique_ptr<Tabular_format> format = nullptr);
  // Finishes unless finished already.
  virtual ~Workbook_instantiation();

  // Resets the format to its defaults and reads the format file when one is
  // named. True.
  bool initialize(bool);
  // The caption lines and the units line, once; the number of caption rows.
  virtual std::uint16_t write_column_headers();
  // The format's page header text at column 0 of its row, once; 1 when written.
  virtual int write_header();
  // The format's page footer text at column 0 of the row after the last one
  // written, once; 1 when written.
  virtual int write_footer();
  // Saves the workbook and, for a text target, closes its file and puts it in
  // the target's place. False, reported on the standard error stream with the
  // file and the reason, when the output is not complete (an old target then
  // stays as it was). Later calls answer the same and do nothing.
  bool finish();

  // The writer made, or none (an Excel format without a usable interface or target).
  ORVEX::Workbook *workbook() const { return workbook_.get(); }
  Tabular_format &format() { return *format_; }

private:
  const Arguments &arguments_;
  int open_mode_;
  std::ostream &errors_;
  std::unique_ptr<Tabular_format> format_;  // never null
  std::unique_ptr<Replacing_file> file_;    // a text target
  std::ostream *text_stream_ = nullptr;
  std::unique_ptr<ORVEX::Workbook> workbook_;
  bool column_headers_written_ = false;
  bool header_written_ = false;
  bool footer_written_ = false;
  std::optional<bool> finished_;
};

}  // namespace ORVEX
