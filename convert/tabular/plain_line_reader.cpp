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

namespace {

// The fields of the line into numbers and fields, as Plain_line_reader::read
// reads them, with or without continuous delimiters.
// A digit's value, below 10 only for a digit (worked out in a full word).
inline unsigned digit_at(const char *p) { return static_cast<unsigned>(static_cast<unsigned char>(*p)) - 48u; }

template <bool continuous>
bool read_fields(std::string_view line, const std::size_t *longest_of, std::size_t count, char separator,
                 double *numbers, std::string_view *fields) {
  // The byte after the line ends every scan there: it is no digit, point,
  // minus or delimiter.
  const char *p = line.data();
  const char *const end = p + line.size();
  for (std::size_t column = 0;;) {
    // [-]digits[.digits], read as short_decimal reads it: at least one digit
    // before a point and one after it, at most the column's digits, no point
    // in a column that takes an integer.
    const char *const first = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    unsigned d = digit_at(p);
    if (d >= 10) return false;
    const char *const whole = p;
    std::uint64_t digits = d;
    while ((d = digit_at(++p)) < 10) digits = digits * 10 + d;
    std::size_t digit_count = static_cast<std::size_t>(p - whole);
    std::size_t fraction = 0;
    const std::size_t most = longest_of[column];
    if (*p == '.') {
      if (most != 15) return false;
      const char *const decimals = ++p;
      if ((d = digit_at(p)) >= 10) return false;
      do digits = digits * 10 + d;
      while ((d = digit_at(++p)) < 10);
      fraction = static_cast<std::size_t>(p - decimals);
      digit_count += fraction;
    }
    if (digit_count > most) return false;
    // A whole number needs no division (by 1, which changes nothing).
    if (fraction == 0) {
      const auto whole_value = static_cast<double>(static_cast<std::int64_t>(digits));
      numbers[column] = negative ? -whole_value : whole_value;
    } else {
      numbers[column] = decimal_value(digits, fraction, negative);
    }
    fields[column] = std::string_view(first, static_cast<std::size_t>(p - first));
    // The last field ends the line, every other at the delimiter.
    if (++column == count) return p == end;
    if (*p != separator) return false;
    ++p;
    if constexpr (continuous)
      while (*p == separator) ++p;
  }
}

}  // namespace

bool Plain_line_reader::read(std::string_view line) {
  return continuous
             ? read_fields<true>(line, longest.data(), longest.size(), delimiter, numbers_.data(), fields_.data())
             : read_fields<false>(line, longest.data(), longest.size(), delimiter, numbers_.data(), fields_.data());
}

}  // namespace ORVEX
