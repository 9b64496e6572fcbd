/*
 * Turns the agency's comma-separated daily text into dated, converted values for a receiver.
 * emit() goes through the text once: the header after each "BEGIN DATA" ties column positions to
 * parameter codes, and the data lines are read through that table until "END DATA". It skips what
 * it cannot use without reporting damage; that is the task of text_fault(), which reads its stream
 * up to the first fault or the end, so the same stream must be rewound before emitting from it.
 */
#include "programs/Quimbert/engine/usbr_met_emitter.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "VD_suite/data/element_selection.h"
#include "VD_suite/web/import_engine_abstract.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "orvex/string/text_line.h"
#include "orvex/units/units_codes.h"
#include "orvex/units/units_convertor.h"
#include "programs/Quimbert/engine/usbr_met_parameter_codes.h"

namespace USBR::met {

namespace {

// Size of the column tables in emit(); columns from index 100 on are ignored in headers and data
// lines alike.
constexpr std::size_t max_columns = 100;

}  // namespace

Emitter::Emitter(const std::string &file_name, const std::string &station_, const ORVEX::Element_selection *selection_)
    : Emitter_abstract_text(file_name, selection_), station(station_) {}

Emitter::Emitter(std::istream &stream_, const std::string &station_, const ORVEX::Element_selection *selection_)
    : Emitter_abstract_text(stream_, selection_), station(station_) {}

bool Emitter::is_number(const std::string &field) {
  // The leading :: reaches the global function, which the member of the same name hides.
  return ::is_number(field.c_str(), Number_test::first_fault_decides);
}

std::int32_t Emitter::parse_date(const std::string &field) {
  const std::string text(ORVEX::ascii::trimmed(field, " "));
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return 0;
  // Digits are checked first because std::stoi throws on text without any. "01/31/2020" then gives
  // year 2020, month 1 and day 31, so 2020031.
  for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (!ORVEX::ascii::is_digit(text[i])) return 0;
  return VD::date_of(std::stoi(text.substr(6, 4)), std::stoi(text.substr(0, 2)), std::stoi(text.substr(3, 2)));
}

std::optional<std::string> Emitter::text_fault(std::istream &stream) {
  bool in_data = false, any_block = false;
  std::string line;
  while (std::getline(stream, line)) {
    if (line.find('\0') != std::string::npos) return "is binary, not the agency's text";
    ORVEX::remove_line_end(line);
    if (line == "BEGIN DATA") {
      if (in_data) return "is damaged: a data block begins inside another";
      in_data = any_block = true;
    } else if (line == "END DATA") {
      in_data = false;
    }
  }
  // Asked before the cut: a text without any block was never a data answer.
  if (!any_block) return "holds no data (no BEGIN DATA line)";
  if (in_data) return "is cut short (a data block has no END DATA line)";
  return std::nullopt;
}

std::uint32_t Emitter::emit(ORVEX::Receiver &receiver, double, double) {
  // The station's sheet is made only for an answer that holds data lines.
  bool active = false;
  // Both tables are indexed by column position; a null row marks a column to skip.
  std::array<const Parameter_code *, max_columns> rows{};
  std::array<std::string, max_columns> names;
  bool in_data = false;
  std::uint32_t count = 0;
  const ORVEX::Units_convertor convertor;
  std::string line;
  while (std::getline(*stream, line)) {
    ORVEX::remove_line_end(line);
    if (line == "END DATA") {
      in_data = false;
      continue;
    }
    if (!in_data) {
      if (line != "BEGIN DATA") continue;
      in_data = true;
      // Codes of an earlier block must not apply to this one. Old names may stay, as they are read
      // only where a row is set.
      rows.fill(nullptr);
      // Without a DATE heading the third field is taken as the date.
      date_time_column = 2;
      if (!std::getline(*stream, line)) break;
      ORVEX::remove_line_end(line);
      const std::vector<std::string> columns = VD::split_fields(line, ',');
      for (std::size_t j = 0; j < columns.size() && j < max_columns; ++j) {
        const std::string column(ORVEX::ascii::trimmed(columns[j], " "));
        if (column == "DATE") {
          date_time_column = static_cast<std::uint16_t>(j);
          continue;
        }
        const std::size_t space = column.rfind(' ');
        if (space == std::string::npos) continue;
        names[j] = ORVEX::ascii::trimmed(std::string_view(column).substr(space + 1), " ");
        rows[j] = lookup_parameter_code(names[j]);
      }
      continue;
    }
    // Lines are counted before their date is checked, so undated ones count too.
    ++count;
    // `active` becomes true whatever activate_target returns, so the target is activated once at
    // most.
    if (!active) active = receiver.activate_target(station) || true;
    const std::vector<std::string> fields = VD::split_fields(line, ',');
    if (date_time_column >= fields.size()) continue;
    const std::int32_t date = parse_date(fields[date_time_column]);
    if (date == 0) continue;
    for (std::size_t p = 0; p < fields.size() && p < max_columns; ++p) {
      const Parameter_code *row = rows[p];
      if (p == date_time_column || !row || row->ZEB_variable == not_imported || !is_number(fields[p])) continue;
      // strtod would turn a blank field into 0, a false measurement.
      if (ORVEX::ascii::trimmed(fields[p], " ").empty()) continue;
      float value = static_cast<float>(std::strtod(fields[p].c_str(), nullptr));
      // The key drops everything up to the first underscore, so "X_MX" is keyed "USBR/met/MX",
      // though the lookup used the full name.
      const std::size_t underscore = names[p].find('_');
      const std::string key =
          "USBR/met/" + (underscore == std::string::npos ? names[p] : names[p].substr(underscore + 1));
      if (row->source_units != row->ZEB_units && !convertor.convert(value, row->source_units, value, row->ZEB_units)) {
        ++failed_conversions;
        continue;
      }
      const auto *wanted = selection;
      if (!wanted || wanted->wants_key(ORVEX::units_code::day, key))
        receiver.take_value(value, row->ZEB_units, static_cast<double>(date), key, row->ZEB_variable);
    }
  }
  if (active) receiver.deactivate_target(station);
  return count;
}

}  // namespace USBR::met
