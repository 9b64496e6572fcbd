#pragma once
// Reads a delimited detail line of plain decimal numbers in one pass: the
// fields are found and their numbers read as the line is scanned, with the
// results of splitting the line in place and reading the fields with
// Delineated_data_record::plain_numbers.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/tabular/delineated_data_record.h"

namespace ORVEX {

class Plain_line_reader {
public:
  using Form = Delineated_data_record::Plain_number_form;

  // The reader of the record's lines in the file; none where a line could be
  // read otherwise than plain_numbers reads its fields: a delimiter other than
  // one character that cannot stand in a number or end a line, or a column
  // that takes no plain numbers at once.
  static std::optional<Plain_line_reader> of(Delineated_data_record &record, const Tabular_text_file &file);

  // Reads the line: true, with its numbers and fields, where plain_numbers
  // reads the fields that splitting the line gives, and with the same numbers;
  // false for any other line. The line must be followed by a byte that is
  // neither the delimiter, a digit, a point nor a minus (a string's NUL, or
  // the line end after Tabular_text_file::get_line_in_view's text).
  bool read(std::string_view line);
  const std::vector<double> &numbers() const { return numbers_; }
  const std::vector<std::string_view> &fields() const { return fields_; }

private:
  Plain_line_reader(const std::vector<Form> &forms, char delimiter, bool continuous);

  // Of each column, the most digits its number may have.
  std::vector<std::size_t> longest;
  char delimiter;
  bool continuous;
  std::vector<double> numbers_;
  std::vector<std::string_view> fields_;
};

}  // namespace ORVEX
