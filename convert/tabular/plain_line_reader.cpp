#include "convert/tabular/plain_line_reader.h"

#include <utility>

namespace ORVEX {

namespace {

constexpr double powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The digit's value; 10 or more for any other character.
inline unsigned digit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - 48u; }

}  // namespace

std::optional<Plain_line_reader> Plain_line_reader::of(Delineated_data_record &record, const Tabular_text_file &file) {
  if (!file.reads_fields_in_place()) return std::nullopt;
  const Separation &separation = file.detail_separation();
  if (separation.delimiter.size() != 1) return std::nullopt;
  const char delimiter = separation.delimiter.front();
  if (delimiter == '\0' || delimiter == '.' || delimiter == '-' || digit(delimiter) < 10) return std::nullopt;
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
  // The NUL after the line ends every scan there: it is no digit, point or
  // delimiter.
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
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    const char *const whole = p;
    for (unsigned d = 0; (d = digit(*p)) < 10; ++p) digits = digits * 10 + d;
    std::size_t length = static_cast<std::size_t>(p - whole), fraction = 0;
    const std::size_t most = longest_of[column];
    if (*p == '.') {
      if (most != 15 || length == 0) return false;
      const char *const decimals = ++p;
      for (unsigned d = 0; (d = digit(*p)) < 10; ++p) digits = digits * 10 + d;
      fraction = static_cast<std::size_t>(p - decimals);
      if (fraction == 0) return false;
      length += fraction;
    }
    // No digits (the length wraps) or too many.
    if (length - 1 >= most) return false;
    // At most 15 digits: exact as a signed integer and as a double.
    const double magnitude = static_cast<double>(static_cast<std::int64_t>(digits)) / powers_of_ten[fraction];
    numbers[column] = negative ? -magnitude : magnitude;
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
