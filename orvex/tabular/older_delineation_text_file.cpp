#include "orvex/tabular/older_delineation_text_file.h"

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/command/record_walk.h"
#include "orvex/tabular/tabular_column.h"

namespace ORVEX {

namespace {

// Relies on the number types having one unbroken range of codes; a type given a code inside it
// would be right-aligned as well.
bool is_number_type(uint32_t type) { return type >= VV_type::nat8 && type <= VV_type::float64; }

// Year, month and day without separator: 20140201.
const Date_format compact_date_format(0123, Date_format::zero_padded | Date_format::month_number, '\0', false);

// A date-time in one format text for both its date and its time (as the
// column gives it); the entry's own text without one.
std::string date_time_text(const VV_datetime64_entry &entry, const std::string &pattern) {
  std::string text;
  if (pattern.empty()) {
    entry.append_to_string(text);
    return text;
  }
  // The pattern is set on a copy, so the shared default format stays as it is.
  Date_format date_format = default_date_format;
  date_format.set_format_string(pattern);
  const Time_format time_format(pattern.c_str());
  const Date_time_clad<double> value(entry.get_datetime64());
  value.append_to_string(text, &date_format, &time_format);
  return text;
}

}  // namespace

Older_delineation_line::Older_delineation_line(const Table_definition &format, const Delineation_layout &detail_layout,
                                               bool carriage_control, Rules rules)
    : detail_layout(detail_layout), carriage_control(carriage_control), format(format), rules(std::move(rules)) {}

// With tab and blank enabled the composed text is a tab and a blank; first_enabled cuts it to the
// tab, last_enabled to the blank. A text of one character or none is returned unchanged under each
// rule.
std::string Older_delineation_line::delimiter_text() const {
  std::string text = detail_layout.delimiter_characters();
  if (rules.delimiter == Rules::Delimiter::first_enabled && text.size() > 1) text.resize(1);
  if (rules.delimiter == Rules::Delimiter::last_enabled && text.size() > 1) text.erase(0, text.size() - 1);
  return text;
}

std::string Older_delineation_line::compose(Data_record &record,
                                            const std::vector<std::optional<std::string>> &stand_ins) const {
  const int32_t mode = detail_layout.delimit_mode.get_int32();
  const bool delimited = mode == Delineation_layout::Delimit_mode_clad::character;
  // In character mode neither condition holds, so dates in delimited lines keep their own text
  // whatever the rule says.
  const bool compact_dates =
      mode == Delineation_layout::Delimit_mode_clad::fixed ||
      (rules.compact_dates_when_intrinsic && mode == Delineation_layout::Delimit_mode_clad::intrinsic);
  const std::string delimiter = delimiter_text();
  // The blank counts in the line's length: for a column starting at 8 the line is padded to 7
  // characters, this one included.
  std::string line = carriage_control ? " " : "";
  // Counts entries across sections without starting again, so it is the index into both the
  // format's columns and stand_ins.
  uint32_t position = 0;
  for_each_section(record, [&](VV_Section &section) {
    for_each_entry_of(section, [&](VV_abstract_entry &entry) {
      const uint32_t type = entry.get_type();
      const Tabular_column *column = entry.get_column();
      if (!column) column = format.column_at(position);
      std::string text;
      if (position < stand_ins.size() && stand_ins[position]) {
        text = *stand_ins[position];
      } else if (const auto *date_time = dynamic_cast<const VV_datetime64_entry *>(&entry)) {
        const char *pattern = column ? column->get_format_text() : nullptr;
        text = date_time_text(*date_time, pattern && *pattern ? pattern : rules.default_date_time_pattern);
      } else if (const auto *date = dynamic_cast<const VV_date_entry *>(&entry); date && compact_dates && !delimited) {
        Date_clad_32(date->get_date32()).append_to_string(text, &compact_date_format);
      } else {
        entry.append_to_string(text);
      }
      if (delimited) {
        // Goes by position, not by whether the line is empty: the line may already hold the
        // carriage-control blank, or the first field may have no text.
        if (position > 0) line += delimiter;
        const int32_t quote_mode =
            type == VV_type::string ? detail_layout.text_quote_mode.get_int32() : int32_t{0};  // only strings quoted
        append_quoted_field(line, text, quote_mode, 0);
      } else {
        // Fixed width: blanks up to the column's start, numbers right-aligned.
        const uint16_t start = column ? column->start : 0;
        const uint16_t width = column ? column->width : 0;
        // Lines are padded but never cut. After "Farm" a column at 8 pads to 7 characters;
        // "2.50000000" then ends at 17, so a column at 16 gets no blanks and its text follows at
        // once. Testing start > 1 also keeps a start of 0 from wrapping around in the unsigned
        // subtraction.
        if (start > 1 && line.size() < start - 1u) line.resize(start - 1u, ' ');
        if (is_number_type(type) && text.size() < width) line.append(width - text.size(), ' ');
        line += text;
      }
      entry.set_encountered(true);
      ++position;
      return true;
    });
    return true;
  });
  return line;
}

// The composer refers to the base's format member, which is ready because bases are constructed
// before members; this-> is needed since the parameter has the same name.
Older_delineation_text_file::Older_delineation_text_file(std::optional<std::string> file_name, uint8_t open_mode,
                                                         const Table_definition &format,
                                                         const Delineation_layout &detail_layout, bool carriage_control,
                                                         Rules rules)
    : Tabular_text_file(std::move(file_name), open_mode, format, false),
      line(this->format, detail_layout, carriage_control, std::move(rules)) {}

// The append flag has no effect here. The table is marked modified before the writes, so it stays
// marked even if one fails.
bool Older_delineation_text_file::write_record(Data_record &record, bool) {
  Data_stream &out = provide_stream();
  modified = true;
  if (!pending_line.empty()) {
    out.write_line(pending_line);
    pending_line.clear();
  }
  return out.write_line(line.compose(record));
}

// Uses a stream that is already there and does not open one, unlike write_record.
bool Older_delineation_text_file::goto_row(uint32_t row) { return stream && stream->goto_line(row); }

}  // namespace ORVEX
