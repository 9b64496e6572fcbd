/*
 * Reads a text table line by line into the entries of a record, and composes lines from entries
 * when writing. Reading skips to the first detail line, takes each line into line_text, splits it
 * and hands the fields to the entries by position; unquoted delimited lines are split in place,
 * others into a list of copies. Writing gathers one line in pending_line, which write_record, the
 * goto_line_for_writing steps or the destructor send to the stream. Once end_reached is set, lines
 * are refused until goto_first or resume clears it. The format is held by reference and must stay
 * alive while the table is used.
 */
#include "orvex/tabular/tabular_text_file.h"

#include <algorithm>
#include <array>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {

namespace {

// Relies on the codes of the number types lying together, from nat8 to float64; a code placed
// between them counts as a number here, with its blanks stripped, its decimal mark replaced and
// its column right-aligned.
bool is_number_type(uint32_t type) { return type >= VV_type::nat8 && type <= VV_type::float64; }
bool is_float_type(uint32_t type) { return type == VV_type::float32 || type == VV_type::float64; }

// Calls visit for every entry of every section of the record, in order.
template <typename Visit>
void for_each_entry(const Data_record &record, Visit &&visit) {
  // The casts are unchecked: the record's list must hold VV_Section items and each section's list
  // VV_abstract_entry items.
  for_each_item(record.get_sections(), [&](Item *section) {
    for_each_item(static_cast<VV_Section *>(section)->get_entries(),
                  [&](Item *entry) { visit(*static_cast<VV_abstract_entry *>(entry)); });
  });
}

// The fields of a line delimited without quotation, one after the other:
// every delimiter (or run of them, when continuous) ends a field, and the
// line holds at least one.
class Unquoted_fields {
public:
  // One flag per byte value makes the test for a delimiter a single lookup. The cast to unsigned
  // char matters where char is signed: a byte above 127 would otherwise index before the array.
  Unquoted_fields(std::string_view line_, const Separation &separation)
      : line(line_), continuous(separation.continuous) {
    for (const char d : separation.delimiter) delimits[static_cast<unsigned char>(d)] = true;
  }
  // The next field as its first and end positions in the line; false after
  // the last.
  bool next(std::size_t &first, std::size_t &end) {
    // "a,,b" gives "a", "" and "b", or "a" and "b" when continuous. A delimiter at the start or
    // end of the line still bounds an empty field in both cases: "a," gives "a" and "".
    if (done) return false;
    first = start;
    end = start;
    while (end < line.size() && !delimits[static_cast<unsigned char>(line[end])]) ++end;
    if (end == line.size()) {
      done = true;
      return true;
    }
    // The next start is fixed before the caller sees this field, so the caller may overwrite the
    // delimiter at `end`, as split_in_place does.
    start = end + 1;
    if (continuous)
      while (start < line.size() && delimits[static_cast<unsigned char>(line[start])]) ++start;
    return true;
  }

private:
  // A view: the text must outlive this object and keep its length.
  std::string_view line;
  bool continuous;
  std::array<bool, 256> delimits{};
  std::size_t start = 0;
  bool done = false;
};

void strip_blanks(std::string &text, bool leading) {
  // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  if (leading) text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

// ---- Tabular_file --------------------------------------------------------------

Tabular_file::Tabular_file(std::optional<std::string> file_name_, Change_recorder *change_recorder)
    : Data_table(change_recorder), file_name(std::move(file_name_)) {}

const char *Tabular_file::label_string(std::string &buffer) const {
  // Otherwise the name is appended to what the buffer holds, and the pointer covers all of it
  // until the buffer changes.
  if (!file_name) return nullptr;
  buffer += *file_name;
  return buffer.c_str();
}

// ---- Tabular_text_file ---------------------------------------------------------

Tabular_text_file::Tabular_text_file(std::optional<std::string> file_name_, uint8_t open_mode_,
                                     const Table_definition &format_, bool index_lines_,
                                     Change_recorder *change_recorder, std::optional<std::string> memory_text_)
    : Tabular_file(std::move(file_name_), change_recorder),
      format(format_),
      index_lines(index_lines_),
      open_mode(open_mode_),
      memory_text(std::move(memory_text_)) {
  // For writing, the stream is opened at its first use instead.
  if (open_mode & read_mode) reopen();
}

Tabular_text_file::~Tabular_text_file() {
  // Text left by write_text or write_field has not reached the stream yet. If nothing was written
  // before, this opens the stream too.
  if (!pending_line.empty()) provide_stream().write_line(pending_line);
  if (stream) stream->close();
}

Data_stream &Tabular_text_file::provide_stream() {
  if (!stream) {
    // Only the write bit alone opens an output; with the read bit set as well the table is read.
    // For reading, memory_text goes before file_name.
    if (open_mode == write_mode)
      stream = file_name ? std::make_unique<File_data_ostream>(*file_name)
                         : std::make_unique<File_data_ostream>(nullptr, false);
    else if (memory_text)
      stream = std::make_unique<C_str_data_stream>(*memory_text);
    else
      stream = std::make_unique<File_data_istream>(file_name.value_or(""), index_lines);
  }
  return *stream;
}

void Tabular_text_file::reopen() {
  if (stream) stream->close();
  // Without a stream, provide_stream below makes a new one, which starts at the top of the source.
  stream.reset();
  header_lines.delete_all_items();
  Data_stream &in = provide_stream();
  const std::string &begin_marker = format.table_delineation.extent.begin_marker;
  // Lines up to and including the one with the marker are dropped, not kept as header lines. If
  // the marker is missing, the source is read to its end.
  if (!begin_marker.empty())
    while (!in.at_eof() && in.good())
      if (in.read_line().find(begin_marker) != std::string::npos) break;
  // Counts from the line after the begin marker: an offset of 2 makes first_detail_line 3, so i
  // runs over 1 and 2 and two header lines are kept.
  for (int32_t i = 1; i < first_detail_line() && !in.at_eof() && in.good(); ++i)
    header_lines.add_string(in.read_line());
  in.mark_line();
}

bool Tabular_text_file::goto_first() {
  end_reached = false;
  return provide_stream().is_ready();
}

bool Tabular_text_file::goto_index(uint32_t index) { return provide_stream().goto_line(index); }

bool Tabular_text_file::resume() {
  end_reached = false;
  // False thus means either no stream yet or a stream that is not in memory.
  if (!stream) return false;
  const bool in_memory = stream->is_in_memory();
  stream->clear_state();
  return in_memory;
}

uint32_t Tabular_text_file::get_column_count() const { return format.columns.count(); }

const std::string *Tabular_text_file::header_line(uint32_t number) const {
  return dynamic_cast<const Item_string *>(header_lines.get_at(number == 0 ? 0 : number - 1));
}

Data_stream::Position Tabular_text_file::tell() { return stream ? stream->tell() : -1; }

std::vector<std::string> Tabular_text_file::split_fields(std::string_view line, const Table_definition &format) {
  std::vector<std::string> fields;
  split_fields(line, format, fields);
  return fields;
}

void Tabular_text_file::split_fields(std::string_view line, const Table_definition &format,
                                     std::vector<std::string> &fields) {
  // Three cases follow: delimited without a toggling quotation goes to Unquoted_fields, while
  // quoted delimited and fixed-width lines share the character loop. A tabulation that is neither
  // yields one empty field. A quotation of two characters does not toggle, so its quotes stay in
  // the fields for assign_field.
  const Delineation &detail = format.detail_lines;
  const bool delimited = detail.tabulation.is(Tabulation_clad::delimit);
  const bool fixed = detail.tabulation.is(Tabulation_clad::fixed);
  const std::string &quotation = detail.separation.quotation;
  const bool toggles = quotation == "\"" || quotation == "'";

  std::size_t count_of_fields = 0;
  // The next field's text, reusing the list's.
  const auto next_field = [&]() -> std::string & {
    if (count_of_fields == fields.size()) fields.emplace_back();
    return fields[count_of_fields++];
  };
  if (delimited && !toggles) {
    // Without quotation every delimiter ends a field.
    Unquoted_fields unquoted(line, detail.separation);
    for (std::size_t first = 0, end = 0; unquoted.next(first, end);)
      next_field().assign(line.substr(first, end - first));
    // Drops texts left from a longer line: after five fields, a line of three must not keep the
    // last two.
    fields.resize(count_of_fields);
    return;
  }

  std::string field;
  bool quoted = false;
  uint32_t count = 0;   // characters of the field
  bool inside = false;  // the character belongs to a field
  uint32_t column = 1;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Positions count from 1, as the column starts do.
    const auto number = static_cast<uint32_t>(i + 1);
    bool dropped = false, ends = false, delimiter = false;
    if (toggles && c == quotation.front()) {
      // In "a""b" the second quote is followed by another, so one is skipped and the other kept:
      // the text is a"b. In "" the opening quote is not yet inside a field, so the next one closes
      // it and the field is empty.
      if (delimited && quoted && i + 1 < line.size() && line[i + 1] == c) {
        // A doubled quotation character inside a quoted field is one
        // character of the text.
        ++i;
      } else {
        quoted = !quoted;
        dropped = true;
      }
    }
    if (delimited) {
      inside = true;
      // A delimiter between quotes is text; outside them it ends the field and is dropped.
      if (!dropped && !quoted && detail.is_delimiter(c)) ends = dropped = delimiter = true;
    } else if (fixed) {
      // The width is checked before the character is added, so a field ends at the character after
      // its last. With width 3 from position 1, the field ends at position 4; that character opens
      // the next field if column 2 starts at 4, and is skipped as a gap if it starts at 6.
      if (number == format.get_column_start(column - 1)) inside = true;
      ends = inside && count == format.get_column_width(column - 1);
    }
    if (ends) {
      next_field() = std::move(field);
      // A moved-from string has an unspecified value, so it is cleared before the next field is
      // gathered.
      field.clear();
      ++column;
      count = 0;
      inside = !fixed || number == format.get_column_start(column - 1);
    }
    if (inside && !dropped) {
      field += c;
      ++count;
    }
    if (delimiter && detail.separation.continuous)
      while (i + 1 < line.size() && detail.is_delimiter(line[i + 1])) ++i;
  }
  // The last field has nothing after it to end it, so it is added here; an empty line gives one
  // empty field.
  next_field() = std::move(field);
  fields.resize(count_of_fields);
}

bool Tabular_text_file::assign_field(VV_abstract_entry &entry, std::string &field) const {
  const Delineation &detail = format.detail_lines;
  const std::string &quotation = detail.separation.quotation;
  // One quotation character was dropped by the splitting already; what is
  // left of it is text (a doubled one).
  if (quotation.size() == 2) {
    if (!field.empty() && field.front() == '\'') strip_string(field, 2, '\'');
    if (!field.empty() && field.front() == '"') strip_string(field, 2, '"');
  }
  const uint32_t type = entry.get_type();
  // Blanks that fill a fixed-width field are no part of its value.
  if (detail.tabulation.is(Tabulation_clad::fixed)) strip_blanks(field, is_number_type(type));
  // The file's decimal mark is read in numbers only, so texts keep theirs.
  if (is_number_type(type) && detail.separation.decimal != '.')
    std::replace(field.begin(), field.end(), detail.separation.decimal, '.');
  entry.set_str(field.c_str());
  // The year is completed after set_str, since it works on the date the entry then holds; an
  // offset of 0 leaves years as read.
  if (type == VV_type::date && format.year_offset_when_only_two_digits != 0)
    entry.complete_two_digit_year(format.year_offset_when_only_two_digits);
  return true;
}

bool Tabular_text_file::reads_fields_in_place() const {
  const Delineation &detail = format.detail_lines;
  // Reading in place needs a delimiter to overwrite with the NUL. Adjacent fixed-width fields
  // leave no such character, and quoted ones need their quotes removed.
  return detail.tabulation.is(Tabulation_clad::delimit) && detail.separation.quotation.empty();
}

void Tabular_text_file::split_in_place(std::vector<Field_in_line> &fields) {
  fields.clear();
  const Separation &separation = format.detail_lines.separation;
  // An empty delimiter list comes here too and makes the whole line one field; front() below needs
  // at least one character.
  if (separation.delimiter.size() != 1) {
    Unquoted_fields unquoted(line_text, separation);
    for (std::size_t first = 0, end = 0; unquoted.next(first, end);) {
      // Each field ends in the line itself, so an entry reads it without a copy.
      char *field = line_text.data() + first;
      // For the last field this writes a NUL onto the string's own terminator, which is allowed.
      field[end - first] = '\0';
      fields.push_back({field, end - first});
    }
    return;
  }
  // One delimiter character (the usual case), as Unquoted_fields splits.
  const char delimiter = separation.delimiter.front();
  char *p = line_text.data();
  char *const end = p + line_text.size();
  for (;;) {
    char *const field = p;
    while (p != end && *p != delimiter) ++p;
    // The size is taken before the delimiter becomes NUL. The last field ends at the string's
    // terminator, so nothing is written for it.
    fields.push_back({field, static_cast<std::size_t>(p - field)});
    if (p == end) return;
    *p++ = '\0';
    if (separation.continuous)
      while (p != end && *p == delimiter) ++p;
  }
}

void Tabular_text_file::assign_field_in_place(VV_abstract_entry &entry, Field_in_line field) const {
  const char decimal = format.detail_lines.separation.decimal;
  const uint32_t type = entry.get_type();
  // The file's decimal mark is read in numbers only, so texts keep theirs.
  if (decimal != '.' && is_number_type(type)) std::replace(field.text, field.text + field.size, decimal, '.');
  // Only the pointer is passed, so the entry relies on the NUL that the split put after the field.
  entry.set_str(field.text);
  if (type == VV_type::date && format.year_offset_when_only_two_digits != 0)
    entry.complete_two_digit_year(format.year_offset_when_only_two_digits);
}

bool Tabular_text_file::read_detail_line(Data_stream &in) {
  // Makes a later split_line_in_place use line_text, not an earlier view.
  line_in_view = false;
  in.read_line(line_text);
  return takes_detail_line();
}

bool Tabular_text_file::takes_detail_line(std::string_view line) {
  const Extent &extent = format.table_delineation.extent;
  // The end marker counts anywhere in the line, and that line is not a detail line.
  if (!extent.end_marker.empty() && line.find(extent.end_marker) != std::string::npos) end_reached = true;
  // With another end marker, such as "END", an empty line is refused but does not end the table:
  // the next call reads on.
  if (line.empty() && (extent.end_marker.empty() || extent.end_marker == "{blankline}")) end_reached = true;
  return !end_reached && !line.empty();
}

bool Tabular_text_file::get_fields_in_place(std::vector<Field_in_line> &fields) {
  std::string_view line;
  if (!get_line_in_place(line)) return false;
  split_in_place(fields);
  return true;
}

bool Tabular_text_file::get_line_in_place(std::string_view &line) {
  line_in_view = false;
  Data_stream &in = provide_stream();
  if (!in.read_next_line(line_text) || !takes_detail_line()) return false;
  in.mark_line_read();
  line = line_text;
  return true;
}

bool Tabular_text_file::get_line_in_view(std::string_view &line) {
  Data_stream &in = stream ? *stream : provide_stream();
  std::string_view viewed;
  // When the stream cannot show the line in its buffer, the line is copied into line_text instead.
  if (!in.next_line_in_buffer(viewed)) return get_line_in_place(line);
  // Without an end marker only an empty line ends the table.
  const bool detail =
      format.table_delineation.extent.end_marker.empty() && !viewed.empty() ? !end_reached : takes_detail_line(viewed);
  if (!detail) {
    // The line that ends the table is kept as get_line_in_place keeps it.
    line_in_view = false;
    line_text.assign(viewed);
    return false;
  }
  in.mark_line_read();
  line_in_view = true;
  // Kept so that split_line_in_place can copy the line before NULs are written into it; the
  // stream's buffer stays as it was.
  viewed_line = viewed;
  line = viewed;
  return true;
}

bool Tabular_text_file::get(Data_record &record) {
  Data_stream &in = provide_stream();
  if (in.at_eof() || !in.good()) return false;
  Data_source_abstract::get(record);
  if (!read_detail_line(in)) return false;

  std::size_t next = 0;
  // A record without entries gets false although its line was consumed.
  bool visited = false;
  // Delimited fields without quotation are read where they lie in the line.
  if (reads_fields_in_place()) {
    split_in_place(fields_in_line);
    for_each_entry(record, [&](VV_abstract_entry &entry) {
      visited = true;
      // Fields and entries pair up by position. With fewer fields than entries the remaining
      // entries are given nothing; surplus fields are ignored.
      if (next < fields_in_line.size()) assign_field_in_place(entry, fields_in_line[next++]);
    });
    in.mark_line();
    return visited;
  }
  split_fields(line_text, format, line_fields);
  for_each_entry(record, [&](VV_abstract_entry &entry) {
    visited = true;
    if (next < line_fields.size()) assign_field(entry, line_fields[next++]);
  });
  in.mark_line();
  return visited;
}

void Tabular_text_file::compose_entry(VV_abstract_entry &entry, const Tabular_column *column, bool first) {
  const Delineation &detail = format.detail_lines;
  const uint32_t type = entry.get_type();
  std::string text;
  entry.append_to_string(text);
  if (is_float_type(type) && detail.separation.decimal != '.')
    std::replace(text.begin(), text.end(), '.', detail.separation.decimal);
  if (detail.tabulation.is(Tabulation_clad::delimit)) {
    if (!first) detail.append_delimiter(pending_line);
    // Only string entries are quoted; numbers and dates are written bare.
    write_field(text, type == VV_type::string ? std::string_view(detail.separation.quotation) : std::string_view());
    return;
  }
  const uint16_t width = column ? column->width : 0;
  const uint16_t start = column ? column->start : 0;
  // A start of 11 fills the line to 10 characters. If earlier text already reaches past the start,
  // this text follows it directly; nothing is cut off.
  if (start > 1 && pending_line.size() < start - 1u) pending_line.resize(start - 1u, ' ');
  // Numbers are right-aligned in the column, texts left-aligned.
  if (is_number_type(type) && text.size() < width) pending_line.append(width - text.size(), ' ');
  pending_line += text;
}

bool Tabular_text_file::write_record(Data_record &record, bool) {
  Data_stream &out = provide_stream();
  modified = true;
  // A line still being composed is finished first, so that the record gets a line of its own.
  if (!pending_line.empty()) {
    out.write_line(pending_line);
    pending_line.clear();
  }
  // In ASA carriage control the first character of a line steers the printer, and a blank means
  // single spacing. It counts as position 1 when columns are filled up.
  if (format.carriage_control == "ASA") pending_line = " ";
  uint32_t position = 0;
  for_each_entry(record, [&](VV_abstract_entry &entry) {
    const Tabular_column *column = entry.get_column();
    // The entry's own column goes before the one at its position in the format.
    if (!column) column = format.column_at(position);
    compose_entry(entry, column, position == 0);
    entry.set_encountered(true);
    ++position;
  });
  const bool written = out.write_line(pending_line);
  pending_line.clear();
  return written;
}

bool Tabular_text_file::flush_pending_line() {
  const bool written = provide_stream().write_line(pending_line);
  // The line is dropped even if writing failed, so a later flush does not repeat it.
  pending_line.clear();
  if (format.carriage_control == "ASA") pending_line = " ";
  current_column = 0;
  return written;
}

bool Tabular_text_file::goto_line_for_writing(uint32_t line) {
  if (line < current_line) return false;
  bool written = true;
  for (; current_line < line; ++current_line) written = flush_pending_line() && written;
  return written;
}

bool Tabular_text_file::goto_column_for_writing(uint32_t column) {
  if (column < current_column) return false;
  if (format.detail_lines.tabulation.is(Tabulation_clad::fixed)) {
    const uint16_t start = format.get_column_start(column == 0 ? 0 : column - 1);
    if (start > 1 && pending_line.size() < start - 1u) pending_line.resize(start - 1u, ' ');
  } else {
    // Column 1 needs no delimiter before it: from 0 to column 3 two are added, from 2 to 3 one.
    for (uint32_t at = std::max(current_column, 1u); at < column; ++at)
      format.detail_lines.append_delimiter(pending_line);
  }
  current_column = column;
  return true;
}

std::size_t Tabular_text_file::write_text(std::string_view text) {
  pending_line += text;
  return text.size();
}

std::size_t Tabular_text_file::write_field(std::string_view text, std::string_view quotation) {
  const bool fixed = format.detail_lines.tabulation.is(Tabulation_clad::fixed);
  // The width applies once goto_column_for_writing has reached a column; 0 asks for no padding.
  const uint16_t width = fixed && current_column > 0 ? format.get_column_width(current_column - 1) : 0;
  std::string field;
  append_field(field, text, quotation, width);
  pending_line += field;
  // Counts the quotes and padding as well as the text.
  return field.size();
}

}  // namespace ORVEX
