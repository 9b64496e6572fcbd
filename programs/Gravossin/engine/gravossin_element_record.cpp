#include "programs/Gravossin/engine/gravossin_element_record.h"

#include "convert/ncdc_codes.h"
#include "orvex/string/ascii.h"

namespace {

constexpr std::uint8_t quality_estimated = 4, quality_missing = 130;

// The unsigned integer of a field: leading blanks skipped, digits to the
// first other character, at most the field's width.
long field_digits(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  long value = 0;
  for (; i < field.size() && ORVEX::ascii::is_digit(field[i]); ++i) value = value * 10 + (field[i] - '0');
  return value;
}

}  // namespace

Gravossin_element_record::Gravossin_element_record(std::string_view line) {
  std::string padded(line.substr(0, summary_of_the_day_record_length));
  padded.resize(summary_of_the_day_record_length, ' ');
  const std::string_view text(padded);
  station_ID = std::string(text.substr(3, 6));
  station_suffix = std::string(text.substr(9, 2));
  element = NCDC_element_code(text.substr(11, 4));
  units_label = std::string(text.substr(15, 2));
  float scale = 1;
  if (const NCDC_units *row = find_NCDC_units(units_label)) {
    units_known = true;
    units_code = row->units;
    scale = row->scale;
  }
  year = static_cast<std::int16_t>(NCDC_leading_integer(text.substr(17, 4)));
  month = static_cast<std::uint8_t>(NCDC_leading_integer(text.substr(21, 2)));
  for (std::size_t d = 1; d <= 31; ++d) {
    const std::string_view group = text.substr(30 + 12 * (d - 1), 12);
    day_number[d] = static_cast<std::uint8_t>(NCDC_leading_integer(group.substr(0, 2)));
    // The value is its 5 characters only: a digit flag is no digit of it.
    long number = field_digits(group.substr(5, 5));
    if (group[4] == '-') number = -number;
    value[d] = static_cast<float>(number) * scale;
    const char flag = group[10];
    quality[d] = flag == 'M' ? quality_missing : (flag == 'B' || flag == 'E') ? quality_estimated : 0;
  }
}
