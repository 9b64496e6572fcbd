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

#include "orvex/tabular/tabular_layout.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ORVEX {

class Data_record;

class Older_delineation_text_file : public Tabular_text_file {
public:
  struct Rules {
    enum class Delimiter : uint8_t {
      composed,       // every enabled delimiter, in the layout's order
      first_enabled,  // the first enabled delimiter only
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

  // detail_layout: the detail lines' delineation (not owned, outlives the
  // file); carriage_control: the format's FORTRAN carriage control.
  Older_delineation_text_file(std::optional<std::string> file_name, uint8_t open_mode, const Table_definition &format,
                              const Delineation_layout &detail_layout, bool carriage_control,
                              Rules rules = weather_generator_rules());
  ~Older_delineation_text_file() override = default;

  // Writes the line being composed, then the record as one detail line;
  // whether it was written.
  bool write_record(Data_record &record, bool append) override;
  // The detail line of the record's entries, every section's in order (the
  // entries are marked encountered).
  std::string compose_detail_line(Data_record &record) const;

  // The stream's remembered row (Data_stream::goto_line); false without a stream.
  bool goto_row(uint32_t row);
  // The detail lines' start-row reference: 0 file, 1 data, 2 page, 3 block.
  int32_t start_row_relative_to() const { return detail_layout.start_row_relative_to.get_int32(); }
  bool has_carriage_control() const { return carriage_control; }

private:
  // The text between two fields of a delimited line.
  std::string delimiter_text() const;

  const Delineation_layout &detail_layout;
  const bool carriage_control;
  const Rules rules;
};

}  // namespace ORVEX
