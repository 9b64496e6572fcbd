#pragma once
// A text table as a data source: each detail line is one record. Reading
// splits the next detail line into fields and hands them, in order, to the
// record's entries; writing composes one line from the entries. The layout
// (begin and end of the table, header lines, delimited or fixed-width
// fields, quotation, decimal mark) comes from a table definition that the
// file refers to and does not own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/container/text_list.h"
#include "orvex/dbase/data_table.h"
#include "orvex/tabular/data_stream.h"
#include "orvex/tabular/table_definition.h"

namespace ORVEX {

class VV_abstract_entry;

// A table kept in a file (or another medium), with the lines read before its
// first detail line.
class Tabular_file : public Data_table {
public:
  explicit Tabular_file(std::optional<std::string> file_name, Change_recorder *change_recorder = nullptr);
  ~Tabular_file() override = default;

  // Names the file; none when the table is not a file.
  const char *label_string(std::string &buffer) const override;

protected:
  std::optional<std::string> file_name;
  Text_list header_lines;
  uint32_t current_line = 1;    // writing: the number of the line being composed
  uint32_t current_column = 0;  // writing: the column number reached, 0 at a line's start
};

class Tabular_text_file : public Tabular_file {
public:
  static constexpr uint8_t read_mode = 1;
  static constexpr uint8_t write_mode = 2;

  // Opened for reading (read bit in open_mode), the table is read up to its
  // first detail line at once. With memory_text the lines are that text's.
  Tabular_text_file(std::optional<std::string> file_name, uint8_t open_mode, const Table_definition &format,
                    bool index_lines, Change_recorder *change_recorder = nullptr,
                    std::optional<std::string> memory_text = std::nullopt);
  // Writes the line being composed, then closes the stream.
  ~Tabular_text_file() override;

  // Reads the next detail line into the record; false at the end of the
  // table, for an empty line and when nothing could be read.
  bool get(Data_record &record) override;
  bool get_next(Data_record &record) override { return get(record); }
  // Composes one line from the record's entries and writes it; whether it
  // was written.
  bool write_record(Data_record &record, bool append) override;

  // Data_table: back to the first detail line; the stream's line positions.
  bool goto_first() override;
  bool goto_index(uint32_t index_0_based) override;
  // Not offered by text files.
  bool goto_last() override { return false; }
  bool goto_next(uint32_t) override { return false; }
  uint32_t get_current_index_0_based() override { return 0; }
  // The text file does not count its lines: 0.
  int32_t get_record_count() override { return static_cast<int32_t>(line_count); }
  int32_t append(Data_record &) override { return 0; }
  int32_t delete_record() override { return 0; }
  bool reset() override { return false; }

  // Continues after the end of the table was reached; whether the lines are
  // in memory.
  bool resume();
  // Starts reading again at the top of the source, up to the first detail line.
  void reopen();
  uint32_t get_column_count() const;
  uint16_t get_column_width(uint32_t position) const { return format.get_column_width(position); }
  // The header line of that number, counted from 1 (0 also gives the first).
  const std::string *header_line(uint32_t number) const;
  // Writing: moves to a later line (writing the line being composed).
  bool goto_line_for_writing(uint32_t line);
  // Writing: moves to a later column of the line being composed (by blanks
  // in fixed tabulation, by delimiters otherwise).
  bool goto_column_for_writing(uint32_t column);
  // Appends text to the line being composed; its length.
  std::size_t write_text(std::string_view text);
  // Appends a field (quoted, and in fixed tabulation padded to the current
  // column's width); its length.
  std::size_t write_field(std::string_view text, std::string_view quotation);
  // The stream's position; -1 without a stream.
  Data_stream::Position tell();
  const Relative_to_clad &relative_to() const { return format.table_delineation.extent.relative; }
  int32_t first_detail_line() const { return format.detail_lines.extent.offset + 1; }

  // The fields of a line as the detail lines lay them out.
  static std::vector<std::string> split_fields(std::string_view line, const Table_definition &format);
  // The same into the given list, whose texts are reused.
  static void split_fields(std::string_view line, const Table_definition &format, std::vector<std::string> &fields);

  // A field of the detail line just read, where it lies in the line: its
  // text, ended by a NUL written over the delimiter after it, and its length.
  struct Field_in_line {
    char *text;
    std::size_t size;
  };
  // Whether the detail lines are delimited without quotation: get then reads
  // each field where it lies in the line.
  bool reads_fields_in_place() const;
  // While reads_fields_in_place: reads the next detail line as get does and
  // gives its fields in order (texts that hold until the next read) instead
  // of handing them to a record's entries, which the caller does; false where
  // get answers false for want of a line.
  bool get_fields_in_place(std::vector<Field_in_line> &fields);
  // The same in two steps: reads the next detail line, giving its text
  // (which holds until the next read or split, and is followed by a NUL);
  // then, when the caller wants them, gives its fields as
  // get_fields_in_place does.
  bool get_line_in_place(std::string_view &line);
  // As get_line_in_place, the text possibly left where the stream holds it
  // (it holds until the next read, and is followed by a NUL or its line
  // end); split_line_in_place splits it as the text read.
  bool get_line_in_view(std::string_view &line);
  void split_line_in_place(std::vector<Field_in_line> &fields) {
    if (line_in_view) line_text.assign(viewed_line);
    line_in_view = false;
    split_in_place(fields);
  }
  // Hands a field read in place to the entry as get does.
  void assign_field_in_place(VV_abstract_entry &entry, Field_in_line field) const;
  // The decimal mark of the detail lines' numbers.
  char decimal_mark() const { return format.detail_lines.separation.decimal; }
  // How the detail lines' fields are separated.
  const Separation &detail_separation() const { return format.detail_lines.separation; }

protected:
  Data_stream &provide_stream();
  // Writes the line being composed and starts the next one.
  bool flush_pending_line();

  const Table_definition &format;
  uint32_t line_count = 0;
  bool end_reached = false;
  bool index_lines;
  std::unique_ptr<Data_stream> stream;
  uint8_t open_mode;
  std::optional<std::string> memory_text;
  std::string pending_line;

private:
  // The line being read and its fields, kept from line to line; whether the
  // line is the one in the stream's buffer instead.
  std::string line_text;
  bool line_in_view = false;
  std::string_view viewed_line;
  std::vector<std::string> line_fields;
  std::vector<Field_in_line> fields_in_line;
  // Reads the next line into line_text; false at the end of the table and
  // for an empty line.
  bool read_detail_line(Data_stream &in);
  // Whether line_text, just read, is a detail line (as read_detail_line
  // tells); it may end the table.
  bool takes_detail_line() { return takes_detail_line(line_text); }
  bool takes_detail_line(std::string_view line);
  // The fields of line_text, delimited without quotation, where they lie in it.
  void split_in_place(std::vector<Field_in_line> &fields);
  // Hands one field to the entry (which may change the text); true.
  bool assign_field(VV_abstract_entry &entry, std::string &field) const;
  // The text of one entry for the line being composed.
  void compose_entry(VV_abstract_entry &entry, const Tabular_column *column, bool first);
};

}  // namespace ORVEX
