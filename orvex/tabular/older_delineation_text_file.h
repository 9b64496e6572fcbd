#pragma once
// A text table written over the older delineation of format descriptions
// (`Delineation_layout`): its delimit mode, text-quote mode and delimiter
// flags lay out each detail line, and a carriage-control flag fixed at
// construction starts every line with a blank. Reading, the header lines and
// everything else are the tabular text file's.
//
// Differences from the tabular text file's detail lines: only string entries
// are quoted; a date-time entry is written in its column's format text; in
// fixed-width lines a date is written as YYYYMMDD. The rules that differ
// between the builds that write this way are options (`Rules`).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvex/tabular/tabular_layout.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ORVEX {

class Data_record;

// Composes the detail lines of the older delineation (the rules of the
// builds as options).
class Older_delineation_line {
public:
  struct Rules {
    enum class Delimiter : uint8_t {
      composed,       // every enabled delimiter, in the layout's order
      first_enabled,  // the first enabled delimiter only
      last_enabled,   // the last enabled delimiter only (blank before tab before comma ...)
    };
    Delimiter delimiter = Delimiter::composed;
    // The format text of a date-time entry whose column gives none; empty:
    // the entry's own text.
    std::string default_date_time_pattern;
    // Dates as YYYYMMDD also in intrinsic lines (fixed-width lines always).
    bool compact_dates_when_intrinsic = false;
  };
  // The weather-generator converter's rules: composed delimiters, no default
  // date-time pattern, compact dates only in fixed-width lines.
  static Rules weather_generator_rules() { return {}; }
  // The conversion tool's 2014 and 2016 builds: the last enabled delimiter,
  // date-times without a format text as "YYYY-MM-DD", compact dates also in
  // intrinsic lines.
  static Rules older_convertor_rules() { return {Rules::Delimiter::last_enabled, "YYYY-MM-DD", true}; }

  // format: the columns (a record entry without a column of its own takes
  // the column at its place); detail_layout: the detail lines' delineation;
  // both not owned, they outlive the composer. carriage_control: the
  // format's FORTRAN carriage control.
  Older_delineation_line(const Table_definition &format, const Delineation_layout &detail_layout, bool carriage_control,
                         Rules rules = weather_generator_rules());

  // The detail line of the record's entries, every section's in order (the
  // entries are marked encountered). stand_ins[k], when present, is written
  // in place of the k-th entry's value (a cell without a value), quoted and
  // placed as the entry's own text would be.
  std::string compose(Data_record &record, const std::vector<std::optional<std::string>> &stand_ins = {}) const;
  // The text between two fields of a delimited line.
  std::string delimiter_text() const;

  const Delineation_layout &detail_layout;
  const bool carriage_control;

private:
  const Table_definition &format;
  const Rules rules;
};

class Older_delineation_text_file : public Tabular_text_file {
public:
  using Rules = Older_delineation_line::Rules;

  // detail_layout: the detail lines' delineation (not owned, outlives the
  // file); carriage_control: the format's FORTRAN carriage control.
  Older_delineation_text_file(std::optional<std::string> file_name, uint8_t open_mode, const Table_definition &format,
                              const Delineation_layout &detail_layout, bool carriage_control,
                              Rules rules = Older_delineation_line::weather_generator_rules());
  ~Older_delineation_text_file() override = default;

  // Writes the line being composed, then the record as one detail line;
  // whether it was written.
  bool write_record(Data_record &record, bool append) override;
  std::string compose_detail_line(Data_record &record) const { return line.compose(record); }

  // The stream's remembered row (Data_stream::goto_line); false without a stream.
  bool goto_row(uint32_t row);
  // The detail lines' start-row reference: 0 file, 1 data, 2 page, 3 block.
  int32_t start_row_relative_to() const { return line.detail_layout.start_row_relative_to.get_int32(); }
  bool has_carriage_control() const { return line.carriage_control; }

private:
  const Older_delineation_line line;
};

}  // namespace ORVEX
