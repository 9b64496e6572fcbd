#include "convert/tabular/plain_line_reader.h"

#include "orvex/string/short_decimal.h"

#include <utility>

namespace ORVEX {

std::optional<Plain_line_reader> Plain_line_reader::of(Delineated_data_record &record, const Tabular_text_file &file) {
  if (!file.reads_fields_in_place()) return std::nullopt;
  const Separation &separation = file.detail_separation();
  if (separation.delimiter.size() != 1) return std::nullopt;
  const char delimiter = separation.delimiter.front();
  if (delimiter == '\0' || delimiter == '\r' || delimiter == '\n' || delimiter == '.' || delimiter == '-' ||
      decimal_digit(delimiter) < 10)
    return std::nullopt;
  std::vector<Form> forms;
  if (!record.plain_number_forms(file, forms) || forms.empty()) return std::nullopt;
  return Plain_line_reader(forms, delimiter, separation.continuous);
}

Plain_line_reader::Plain_line_reader(const std::vector<Form> &forms, char delimiter_, bool continuous_)
    : delimiter(delimiter_), continuous(continuous_) {
  // At most 15 digits in a floating-point column, 9 in an integer column.
  for (const Form form : forms) longest.push_back(form == Form::floating ? 15 : 9);
  numbers_.resize(forms.size());
  fields_.resize(forms.size());
}

bool Plain_line_reader::read(std::string_view line) {
  // The byte after the line ends every scan there: it is no digit, point,
  // minus or delimiter.
  const char *p = line.data();
  const char *const end = p + line.size();
  const std::size_t *const longest_of = longest.data();
  double *const numbers = numbers_.data();
  std::string_view *const fields = fields_.data();
  const std::size_t count = longest.size();
  const char separator = delimiter;
  for (std::size_t column = 0;;) {
    // [-]digits[.digits], read as short_decimal reads it.
    const char *const first = p;
    const Decimal_scan scan = scan_decimal(p);
    const std::size_t most = longest_of[column];
    // No digits (the count wraps), too many, or a point in an integer column.
    if (scan.count - 1 >= most || (scan.fraction != 0 && most != 15)) return false;
    p = scan.end;
    numbers[column] = scan.value();
    fields[column] = std::string_view(first, static_cast<std::size_t>(p - first));
    // The last field ends the line, every other at the delimiter.
    if (++column == count) return p == end;
    if (*p != separator) return false;
    ++p;
    if (continuous)
      while (*p == separator) ++p;
  }
}

}  // namespace ORVEX
