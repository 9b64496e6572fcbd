#include "VD_suite/data/receiver_TDF.h"

#include <algorithm>
#include <cmath>

#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/units/units_convertor.h"

namespace VD {

Receiver_TDF::Receiver_TDF(const ORVEX::Tabular_format &format_, ORVEX::Workbook &workbook_,
                           const std::string &initial_sheet, std::int16_t row_offset_)
    : format(format_), workbook(workbook_), row_offset(row_offset_) {
  dates.reserve(366);
  if (!initial_sheet.empty()) activate_target(initial_sheet);
}

std::int32_t Receiver_TDF::take_value(float value, std::uint32_t units_code, double date_time, const std::string &label,
                                      std::uint32_t variable_code) {
  return receive_element(value, 0, units_code, date_time, label, variable_code);
}

std::int32_t Receiver_TDF::take_values(const ORVEX::Dynamic_array<float> &values, std::uint32_t units_code,
                                       double date_time, const std::string &label, std::uint32_t variable_code) {
  std::int32_t result = 0;
  for (std::uint32_t i = 0; i < values.get_count(); ++i)
    result = receive_element(values.get(i), static_cast<std::uint16_t>(i), units_code, date_time, label, variable_code);
  return result;
}

void Receiver_TDF::write_captions(ORVEX::Workbook::Sheet &sheet) {
  if (std::find(captioned.begin(), captioned.end(), sheet.name()) != captioned.end()) return;
  captioned.push_back(sheet.name());
  if (format.column_headers.extent.rows == 0) return;
  const auto row = static_cast<std::uint32_t>(std::max<std::int16_t>(format.column_headers.extent.offset, 0));
  for (std::uint32_t k = 0; k < format.columns.count(); ++k) {
    const char *caption = format.column_at(k)->get_caption();
    sheet.set_text(static_cast<std::uint16_t>(k), row, caption ? caption : "");
  }
}

bool Receiver_TDF::activate_target(const std::string &name) {
  current = workbook.provide_sheet(name);
  if (current) write_captions(*current);
  return current != nullptr;
}

const char *Receiver_TDF::get_target_name(std::string &name) const {
  if (current) name = current->name();
  return name.c_str();
}

bool Receiver_TDF::deactivate_target(const std::string &name) {
  dates.clear();
  row_offset = 0;
  if (current && current->name() == name) current = nullptr;
  captioned.erase(std::remove(captioned.begin(), captioned.end(), name), captioned.end());
  return workbook.close_sheet(name);
}

std::int32_t Receiver_TDF::receive_element(float value, std::uint16_t index, std::uint32_t units_code, double date_time,
                                           const std::string &label, std::uint32_t variable_code) {
  std::size_t row_index = 0;
  while (row_index < dates.size() && std::fabs(dates[row_index] - date_time) > 1e-8) ++row_index;
  const bool new_row = row_index == dates.size();
  if (new_row) dates.push_back(date_time);
  const auto row = static_cast<std::uint32_t>(
      std::max<std::int32_t>(row_offset + static_cast<std::int32_t>(row_index) + format.detail_lines.extent.offset, 0));
  const ORVEX::Units_convertor convertor;
  for (std::uint32_t k = 0; k < format.columns.count(); ++k) {
    const ORVEX::Table_definition::Column &column = *format.column_at(k);
    const std::string &key = column.get_ontology_string();
    const bool stamp = column.is_timestamp();
    const bool asks = (!key.empty() && key == label) ||
                      (column.get_variable_code() != 0 && column.get_variable_code() == variable_code);
    if (!asks && !stamp) continue;
    if (!column.sheet_position.sheet.empty()) {
      current = workbook.provide_sheet(column.sheet_position.sheet);
      if (current) write_captions(*current);
    }
    if (!current) continue;
    if (stamp) {
      // The row's own date, written once per row.
      if (!new_row) continue;
      // The column's format text (its units caption) gives the form; ISO by default.
      const char *form = column.get_format_text();
      const ORVEX::Date_format *date_format = form && *form ? column.get_date_format() : &ORVEX::default_date_format;
      std::string text;
      ORVEX::Date_time_clad<double>(date_time).append_to_string(text, date_format, nullptr);
      if (!text.empty()) current->set_text(static_cast<std::uint16_t>(k), row, text);
      continue;
    }
    const std::uint32_t to_units = column.get_units_code();
    float converted = value;
    // A units label that names no units takes no value: it would be written
    // unconverted under the column's caption.
    if (column.units.label_unread() ||
        (to_units != 0 && units_code != to_units && !convertor.convert(value, units_code, converted, to_units))) {
      ++failed_conversions;
      continue;
    }
    current->set_number(static_cast<std::uint16_t>(index + k), row, ORVEX::decimal_of_float32(converted),
                        column.get_precision());
  }
  return static_cast<std::int32_t>(std::count_if(dates.begin(), dates.end(), [](double d) { return d > 1e-10; }));
}

}  // namespace VD
