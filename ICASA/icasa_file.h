#pragma once
// The ICASA/DSSAT data file: a line-oriented text in which the first
// character of a line says what it is: "$" opens a unit, "*" a group within
// the unit, "@" a cluster of columns within the group (its column codes
// follow), lines without a marker hold the values of the latest cluster, "!"
// lines are comments, "#" lines are skipped and "=" closes the unit. The
// reader builds the model in one pass; kinds of unit, group and cluster
// (WEATHER, SOIL) keep what they understand, the generic ones the rest.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/string/ascii.h"

namespace ICASA {

// Limits of the model; longer texts are cut, further columns ignored.
inline constexpr std::size_t max_columns = 50;
inline constexpr std::size_t max_token_length = 99;
inline constexpr std::size_t max_name_length = 31;
inline constexpr std::size_t max_description_length = 999;

// One entry of the dictionary of ICASA variable codes.
struct Variable_definition {
  const char *code;
  const char *description;
  const char *alternate_label;  // "." when there is none
  std::uint32_t kind;           // 5 integer, 7 real, 9 date, 14 text
  std::uint32_t units_code;     // ORVEX units, 0 for unitless or text values
};

std::span<const Variable_definition> variable_dictionary();
// The entry of a code, or of the code an alias stands for; none when neither
// table holds it.
const Variable_definition *find_variable_definition(std::string_view code);

// Quality of a column whose value text is a missing-value marker.
inline constexpr std::uint32_t quality_missing = 130;
// "-99" with any count of zero decimals ("-99.0"), "*", "-" and ".".
inline bool is_missing_marker(std::string_view value_text) {
  if (value_text == "*" || value_text == "-" || value_text == ".") return true;
  // -99 with any count of zero decimals ("-99", "-99.", "-99.0", "-99.00").
  if (!value_text.starts_with("-99")) return false;
  value_text.remove_prefix(3);
  if (value_text.empty()) return true;
  if (value_text.front() != '.') return false;
  return value_text.find_first_not_of('0', 1) == std::string_view::npos;
}

// The bytes of the C library's white space in the "C" locale.
inline constexpr std::array<bool, 256> blank_bytes = [] {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = c == ' ' || (c >= '\t' && c <= '\r');
  return table;
}();

// The value texts of a data line in turn: the runs of bytes between white
// space, each cut to max_token_length; empty past the line's end.
class Value_texts {
public:
  explicit Value_texts(std::string_view line) : line(line) {}
  std::string_view next() {
    while (at < line.size() && blank_bytes[static_cast<unsigned char>(line[at])]) ++at;
    const std::size_t start = at;
    while (at < line.size() && !blank_bytes[static_cast<unsigned char>(line[at])]) ++at;
    return {line.data() + start, std::min(at - start, max_token_length)};
  }

private:
  std::string_view line;
  std::size_t at = 0;
};

// The C library's text-to-long and text-to-double of a value text (0 for a
// text that is not a number, else its leading numeric part); text_to_long
// leaves every text but a plain count to text_to_long_generally.
long text_to_long_generally(std::string_view text);
inline long text_to_long(std::string_view text) {
  // A plain count of up to nine digits, as strtol reads it; any other text is left to strtol.
  if (!text.empty() && text.size() <= 9) {
    long number = 0;
    bool digits = true;
    for (const char c : text) {
      digits = digits && ORVEX::ascii::is_digit(c);
      number = number * 10 + (c - '0');
    }
    if (digits) return number;
  }
  return text_to_long_generally(text);
}
double text_to_double(std::string_view text);

// Base of units, groups and clusters.
class Data_block {
public:
  Data_block(std::string_view name, std::string_view ID, std::string_view description);
  virtual ~Data_block() = default;
  Data_block(const Data_block &) = delete;
  Data_block &operator=(const Data_block &) = delete;
  const std::string &get_key() const { return ID; }
  virtual void take_comment(std::string_view comment);
  virtual void take_data_line(std::string_view line);

  std::string name;  // the kind as written in the "$" or "*" line
  std::string ID;
  std::string description;
  // The file's line (from 1) that opened the block, and the line of the data
  // line or comment being taken; 0 when not read from a file.
  int line_number = 0;
  int data_line_number = 0;
  // Every data line and comment given, each in double quotes, separated by
  // commas (no data lines for a cluster that keeps its rows as records).
  std::string data_lines;
  std::string comments;
};

// The columns of one "@" header and the value texts of its latest line.
class Data_cluster_scalar : public Data_block {
public:
  explicit Data_cluster_scalar(std::string_view header);
  // Splits the line into the columns' value texts and hands each defined
  // column's text to take_column_value.
  void take_data_line(std::string_view line) override;
  virtual void take_column_value(const Variable_definition &, std::string_view) {}
  // Whether the line's text goes into data_lines, and its value texts into values.
  bool keeps_line_texts = true;

  // The column's definition, none for a code that neither table holds.
  std::vector<const Variable_definition *> columns;
  std::vector<std::string> values;
  // The value texts of the line being taken, into the line (by split_line).
  std::vector<std::string_view> fields;
  // 191 (unknown), 130 once a marker was met in the column.
  std::vector<std::uint32_t> column_quality;
  // Values read as numbers that are neither numbers nor missing-value
  // markers (the first max_unreadable_values of them), with their lines.
  struct Unreadable_value {
    int line_number;
    std::string code;
    std::string text;
  };
  static constexpr std::size_t max_unreadable_values = 100;
  std::vector<Unreadable_value> unreadable_values;

protected:
  // The line's value texts into fields (and the texts kept, when kept).
  void split_line(std::string_view line);
  // Keeps the value of the current data line among the unreadable values
  // unless it is a number, a missing-value marker or empty.
  void note_unless_number(const Variable_definition &definition, std::string_view text);
};

class Data_group : public Data_block {
public:
  using Data_block::Data_block;
  // A new cluster of the kind the header selects (the generic group: a plain
  // scalar cluster), or none when the kind recognises nothing in it.
  virtual std::unique_ptr<Data_cluster_scalar> provide_cluster(std::string_view header);
  // Provides the cluster, which the group owns from now on, and makes it current.
  Data_cluster_scalar *start_cluster(std::string_view header);
  Data_cluster_scalar *finish_cluster();

  std::vector<std::unique_ptr<Data_cluster_scalar>> clusters;
  Data_cluster_scalar *current_cluster = nullptr;
};

class Data_unit : public Data_block {
public:
  using Data_block::Data_block;
  // Creates a group of the unit (the generic unit: a generic group in
  // groups); the unit owns it.
  virtual Data_group *provide_group(std::string_view name, std::string_view ID, std::string_view description);
  Data_group *start_group(std::string_view name, std::string_view ID, std::string_view description);
  Data_group *finish_group();

  std::deque<std::unique_ptr<Data_group>> groups;
  Data_group *current_group = nullptr;
};

class Weather_unit;
class Soil_unit;

// Takes the first item out of an owning list (none when it is empty).
template <typename T>
std::unique_ptr<T> take_first(std::deque<std::unique_ptr<T>> &list) {
  if (list.empty()) return nullptr;
  std::unique_ptr<T> first = std::move(list.front());
  list.pop_front();
  return first;
}

class File {
public:
  // Opens the file; one that cannot be opened reads as empty (is_open tells).
  File(const std::string &file_name, std::string_view default_unit_name);
  // Reads a stream owned by the caller.
  File(std::istream &stream, std::string_view default_unit_name);
  ~File();
  File(const File &) = delete;
  File &operator=(const File &) = delete;
  bool is_open() const;

  // Reads the whole file into the model; the number of lines read.
  int read();
  // The current unit, or a new one by its name: "SOIL", "WEATHER", any other.
  Data_unit *provide_unit(std::string_view name, std::string_view ID, std::string_view description);

  std::string default_unit_name;
  std::string default_group_name;
  std::deque<std::unique_ptr<Soil_unit>> soil_units;
  std::deque<std::unique_ptr<Weather_unit>> weather_units;
  std::deque<std::unique_ptr<Data_unit>> other_units;

private:
  void finish_cluster();
  void finish_group();
  void close_unit();
  void take_line(std::string_view line);

  std::ifstream owned_stream;
  std::istream &stream;
  int line_number = 0;  // of the line being taken
  Data_unit *current_unit = nullptr;
  Data_group *current_group = nullptr;
  Data_cluster_scalar *current_cluster = nullptr;
  Data_block *current_block = nullptr;
};

// The name, identifier and description of a "$" or "*" line (the text after
// the marker), each within the limits of the model.
struct Block_line {
  std::string name, ID, description;
};
Block_line split_block_line(std::string_view text);

}  // namespace ICASA
