#include "programs/Pellivant/engine/salus_emitter.h"

#include <array>
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "orvex/string/ascii.h"
#include "orvex/string/short_decimal.h"

namespace SALUS {

namespace {

struct Element {
  const char *name;
  std::uint32_t variable_code;
  std::uint32_t units_code;
};

// Fields 3 to 8 of a data line.
constexpr std::array<Element, 6> elements{{
    {"Rs", 0x01860201, 0x28804C06},
    {"Tmax", 0x02870001, 0x0100},
    {"Tmin", 0x03870001, 0x0100},
    {"prec", 0x05820001, 0x2043},
    {"Tdew", 0x01870002, 0x0100},
    {"wind", 0x01A20001, 0x16802000},
}};

constexpr std::string_view blanks = " \t\r\n";

// The field without blanks at its ends; one without any there (the usual
// case) is taken as it is.
std::string_view without_blanks(std::string_view field) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  if (!field.empty() && !blank(field.front()) && !blank(field.back())) return field;
  return ORVEX::ascii::trimmed(field, blanks);
}

bool read_unsigned(std::string_view field, std::uint32_t &value) {
  field = without_blanks(field);
  if (field.empty()) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

bool read_number(std::string_view field, double &value) {
  field = without_blanks(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  if (const std::optional<double> plain = ORVEX::short_decimal(field)) {
    value = *plain;
    return true;
  }
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size() && value == value;
}

Emitter::Emitter(const std::string &file_name, const ORVEX::Element_selection *selection)
    : Emitter_abstract_text(file_name, selection), origin(file_name) {}

Emitter::Emitter(std::istream &stream_, const ORVEX::Element_selection *selection)
    : Emitter_abstract_text(stream_, selection) {}

void Emitter::set_origin(const std::string &file_name, std::uint32_t first, std::ostream &warnings_) {
  origin = file_name;
  first_line = first;
  warnings = &warnings_;
}

void Emitter::warn(std::uint32_t line_number, const std::string &text) {
  ++warning_count;
  if (warnings) *warnings << "warning: " << origin << ":" << line_number << ": " << text << std::endl;
}

std::uint32_t Emitter::emit(ORVEX::Receiver &receiver, double, double) {
  std::uint32_t count = 0;
  warning_count = 0;
  const std::string no_label;
  std::string line;
  std::array<std::string_view, 8> fields;
  for (std::uint32_t line_number = first_line; std::getline(*stream, line); ++line_number) {
    if (line.find("</Weather>") != std::string::npos) break;
    const std::string_view text = without_blanks(line);
    if (text.empty()) continue;
    // The fields up to the eighth comma, in one pass over the line.
    std::size_t field_count = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size() && field_count + 1 < fields.size(); ++at)
      if (text[at] == ',') {
        fields[field_count++] = text.substr(start, at - start);
        start = at + 1;
      }
    const std::size_t comma = text.find(',', start);
    fields[field_count++] = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (field_count < fields.size()) {
      warn(line_number, "fewer than eight fields, the line is not stored");
      continue;
    }
    std::uint32_t year = 0;
    std::uint32_t day = 0;
    if (!read_unsigned(fields[0], year) || !read_unsigned(fields[1], day)) {
      warn(line_number, "no year and day of year, the line is not stored");
      continue;
    }
    const double date_time =
        static_cast<double>(static_cast<std::int16_t>(year & 0xFFFF)) * 1000.0 + static_cast<double>(day & 0xFFFF);
    // The line's numbers first, each reading apart from the others (their
    // divisions overlap), then their stores and warnings in field order.
    std::array<double, elements.size()> values{};
    std::array<bool, elements.size()> read{};
    for (std::size_t i = 0; i < elements.size(); ++i) read[i] = read_number(fields[i + 2], values[i]);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const double value = values[i];
      if (!read[i]) {
        warn(line_number, std::string(elements[i].name) + " \"" +
                              std::string(ORVEX::ascii::trimmed(fields[i + 2], blanks)) +
                              "\" is not a number, not stored");
        continue;
      }
      receiver.take_value(static_cast<float>(value), elements[i].units_code, date_time, no_label,
                          elements[i].variable_code);
    }
    ++count;
  }
  return count;
}

}  // namespace SALUS
