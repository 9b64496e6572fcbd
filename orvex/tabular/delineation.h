#pragma once
// The layout of a text table, region by region: where a region lies in the
// file (extent), how the fields of its lines are told apart (separation),
// and whether they are delimited or of fixed width (tabulation).

#include <cstdint>
#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/tabular/tabular_codes.h"
#include "orvex/validate/labeled_units_enum.h"

namespace ORVEX {

// Where a region of the table lies.
struct Extent {
  Relative_to_clad relative{Relative_to_clad::file};
  int16_t offset = 0;        // lines before the region's first line
  std::string begin_marker;  // the line holding it precedes the table; empty: none
  std::string end_marker;    // the line holding it ends the table; empty or "{blankline}": an empty line
  uint16_t rows = 0;         // lines of the region
};

// How the fields of a line are told apart.
struct Separation {
  std::string delimiter{" "};  // each character separates; the first is the one written
  bool continuous = false;     // a run of delimiters is one separator
  std::string quotation;       // "", "\"", "'", or both quotes (either encloses)
  char decimal = '.';          // decimal mark of numbers in the file
};

class Delineation {
public:
  virtual ~Delineation() = default;
  // Delimited by a tab, no quotation, "." decimals; the extent stays.
  virtual bool reset();

  bool is_delimiter(char c) const;
  // Appends the first delimiter character; answers the text.
  std::string &append_delimiter(std::string &text) const {
    if (!separation.delimiter.empty()) text += separation.delimiter.front();
    return text;
  }

  Tabulation_clad tabulation{Tabulation_clad::delimit};
  Extent extent;
  Separation separation;
  std::string missing;  // marks a missing value
};

// The column number of a column in a workbook sheet.
struct Delineation_sheet {
  std::string sheet;    // the workbook sheet
  uint16_t number = 0;  // 1-based column number; 0 = not given
};

class Delineation_tabular {
public:
  class Delineation_header_footer : public Delineation {
  public:
    // One row, then the delineation's reset.
    bool reset() override;

    int16_t units_row_offset = 0;
    int16_t units_rows = 0;
    bool units_parenthesis = false;
    bool column_headers_every_page = false;
    // Page header and footer: a line above the table (at the extent's row)
    // and one after its last row; empty: none. Not read from descriptions.
    std::string header_text;
    std::string footer_text;
  };

  class Delineation_detail : public Delineation {
  public:
    int16_t time_step = 1;
    Labeled_units_enum time_step_units{0x1900};  // day
  };

  virtual ~Delineation_tabular() = default;
  // Offsets 0 (table, column headers) and 1 (detail lines), native carriage
  // control, no pagination, no table missing marker; then the column headers
  // and the detail lines are reset. The table delineation itself stays.
  virtual bool reset();

  std::string definer;
  Date_clad_32 inception{0};  // YYYYDDD
  Delineation table_delineation;
  std::string pagination{"none"};          // not used by this build
  std::string carriage_control{"native"};  // "ASA": every written line starts with a blank
  Delineation_header_footer column_headers;
  Delineation_header_footer page_header_footer;  // not read from descriptions, not used here
  Delineation_detail detail_lines;
  int16_t year_offset_when_only_two_digits = 0;
};

}  // namespace ORVEX
