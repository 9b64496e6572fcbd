#pragma once
// Turns a tool's workbook arguments (target file, format description file,
// format name, Excel interface name) into a workbook writer, and writes the
// column headers that come from the format description itself.

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "orvex/spreadsheet/workbook.h"
#include "orvex/tabular/tabular_format.h"

namespace ORVEX {

class Workbook_instantiation {
public:
  struct Arguments {
    std::optional<std::string> target;       // the file written
    std::optional<std::string> format_file;  // the tabular format description
    std::string format_name;                 // "text" or "Excel"
    std::string interface_name;              // for "Excel": "BIFF0" .. "BIFF8", "Marlo", "COM"
  };
  // The two texts as options of a converter, completed from its target's name
  // (workbook_format_option.h).
  class Format_option;

  Workbook_instantiation(const Arguments &arguments, int open_mode);
  virtual ~Workbook_instantiation();

  // Resets the format and reads the format file when one is named. True.
  bool initialize(bool);
  // The caption lines and the units line, once; the number of caption rows.
  virtual std::uint16_t write_column_headers();

  // The writer made, or none (an Excel format without a usable interface or target).
  ORVEX::Workbook *workbook() const { return workbook_.get(); }
  Tabular_format &format() { return format_; }

private:
  const Arguments &arguments_;
  int open_mode_;
  Tabular_format format_;
  std::unique_ptr<std::ofstream> file_stream_;
  std::ostream *text_stream_ = nullptr;
  std::unique_ptr<ORVEX::Workbook> workbook_;
  bool column_headers_written_ = false;
};

}  // namespace ORVEX
