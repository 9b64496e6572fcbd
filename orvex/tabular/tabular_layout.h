#pragma once
// The older form of a table's layout in tabular format descriptions: where
// a region starts and ends (`Extent_layout`: "start_row" counted from 1, the
// markers) and how its fields are delimited, quoted and how decimals are
// marked (`Delineation_layout`: a delimit mode, one flag per delimiter
// character, a quote mode). Each declares its keys in the record's current
// section and projects itself onto the newest layout (delineation.h), which
// the table readers and writers use.

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/tabular/delineation.h"
#include "orvex/tabular/tabular_codes.h"

namespace ORVEX {

class Data_record;

class Extent_layout {
public:
  virtual ~Extent_layout() = default;
  // "start_row_relative_to", "start_row", "begin_marker", "end_marker". True.
  virtual bool setup_structure(Data_record &record, bool for_write);
  // Start row n is n - 1 lines before the region (none for a row before 1).
  void apply_to(Extent &extent) const;

  Relative_to_clad start_row_relative_to{Relative_to_clad::file};
  int16_t start_row = 0;  // counted from 1; 0 = not given
  std::string begin_marker;
  std::string end_marker;
};

class Delineation_layout : public Extent_layout {
public:
  class Delimit_mode_clad : public Tabular_code_clad {
  public:
    enum : int32_t { intrinsic = 0, fixed, character };
    explicit Delimit_mode_clad(int32_t initial = character);
  };
  class Text_quote_mode_clad : public Tabular_code_clad {
  public:
    enum : int32_t { unquoted = 0, single, double_quote, alternating };
    explicit Text_quote_mode_clad(int32_t initial = unquoted);
  };

  // The extent's keys, "delimit_mode", "text_quote_mode", the delimiter keys
  // (when reading, or writing the "character" mode), "decimal_mark", "notes".
  bool setup_structure(Data_record &record, bool for_write) override;
  // A tab-delimited, unquoted layout with "." decimals; the extent, the other
  // delimiter's code and the notes stay. True.
  virtual bool initialize();
  // Appends the one delimiter written between fields: the other delimiter,
  // ";", ",", tab or blank, the first whose flag is set; nothing without one.
  std::string &append_delimiter(std::string &output) const;
  // The delimiter characters in the order append_delimiter prefers them.
  std::string delimiter_characters() const;
  // The text written between two fields: the first enabled delimiter, or
  // with last_choice_written (the older builds' rule) the last one; empty
  // without one.
  std::string delimiter_text() const;
  // The delimiter characters with the written one first.
  std::string delimiter_characters_written_first() const;
  // The quote character of the quote mode; none for unquoted and alternating.
  std::string_view quote() const;
  // The extent, the delimit mode, the delimiters, the quotation and the
  // decimal mark as the newest layout holds them.
  void apply_to(Delineation &delineation) const;

  Delimit_mode_clad delimit_mode{Delimit_mode_clad::character};
  bool continuous_delimiter = false;
  // The older builds write the last enabled delimiter (blank before tab
  // before comma before semicolon before the other character).
  bool last_choice_written = false;
  bool delimiter_tab = false;
  bool delimiter_space = false;
  bool delimiter_comma = false;
  bool delimiter_semicolon = false;
  bool delimiter_other = false;
  int16_t other_delimiter = ' ';  // its low byte is the character
  Text_quote_mode_clad text_quote_mode{Text_quote_mode_clad::unquoted};
  std::string decimal_mark{"."};
  std::string notes;
};

// Appends one field: the quote of the quote mode, the text (a quote inside it
// doubled), blanks until the whole output with its closing quote is `width`
// characters long (none when width is 0 or the output is that long), the
// closing quote. Answers the output.
std::string &append_quoted_field(std::string &output, std::string_view text, int32_t quote_mode, int16_t width);

}  // namespace ORVEX
