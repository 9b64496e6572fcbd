#include "programs/Pellivant/engine/salus_emitter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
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

// A line whose eight fields are plain (a year and a day of at most nine
// digits, six numbers of the form short_decimal reads, a ninth field or the
// end after them), read in one pass as read_unsigned and read_number read
// each field; false for any other line.
bool read_plain_line(std::string_view text, std::uint32_t &year, std::uint32_t &day,
                     std::array<double, elements.size()> &values) {
  const char *p = text.data();
  const char *const end = p + text.size();
  const auto digit = [](char c) { return static_cast<unsigned char>(c - '0'); };
  for (std::uint32_t *whole : {&year, &day}) {
    const char *const first = p;
    std::uint32_t number = 0;
    for (; p != end && digit(*p) < 10; ++p) number = number * 10 + digit(*p);
    if (p == first || p - first > 9 || p == end || *p != ',') return false;
    *whole = number;
    ++p;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    const char *const comma = std::find(p, end, ',');
    if (comma == end && i + 1 < values.size()) return false;
    const std::optional<double> value = ORVEX::short_decimal(std::string_view(p, static_cast<std::size_t>(comma - p)));
    if (!value) return false;
    values[i] = *value;
    p = comma == end ? end : comma + 1;
  }
  return true;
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

bool Emitter::take_line(std::string_view line, std::uint32_t line_number, ORVEX::Receiver &receiver) {
  static const std::string no_label;
  const std::string_view text = without_blanks(line);
  if (text.empty()) return false;
  std::uint32_t year = 0;
  std::uint32_t day = 0;
  std::array<double, elements.size()> values{};
  std::array<bool, elements.size()> read{};
  std::array<std::string_view, 8> fields;
  if (read_plain_line(text, year, day, values)) {
    read.fill(true);
  } else {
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
      return false;
    }
    if (!read_unsigned(fields[0], year) || !read_unsigned(fields[1], day)) {
      warn(line_number, "no year and day of year, the line is not stored");
      return false;
    }
    // The line's numbers first, each reading apart from the others (their
    // divisions overlap), then their stores and warnings in field order.
    for (std::size_t i = 0; i < elements.size(); ++i) read[i] = read_number(fields[i + 2], values[i]);
  }
  const double date_time =
      static_cast<double>(static_cast<std::int16_t>(year & 0xFFFF)) * 1000.0 + static_cast<double>(day & 0xFFFF);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!read[i]) {
      warn(line_number, std::string(elements[i].name) + " \"" +
                            std::string(ORVEX::ascii::trimmed(fields[i + 2], blanks)) +
                            "\" is not a number, not stored");
      continue;
    }
    receiver.take_value(static_cast<float>(values[i]), elements[i].units_code, date_time, no_label,
                        elements[i].variable_code);
  }
  return true;
}

std::uint32_t Emitter::emit(ORVEX::Receiver &receiver, double, double) {
  std::uint32_t count = 0;
  warning_count = 0;
  // Text held in memory is read in place; the stream is left after the
  // lines read, as reading them one by one leaves it.
  auto *held = dynamic_cast<std::stringbuf *>(stream->rdbuf());
  if (held && stream->good()) {
    const std::streamoff start = stream->tellg();
    const std::string_view all = held->view();
    if (start >= 0 && static_cast<std::size_t>(start) <= all.size()) {
      const std::string_view text = all.substr(static_cast<std::size_t>(start));
      std::size_t at = 0;
      for (std::uint32_t line_number = first_line; at < text.size(); ++line_number) {
        const std::size_t line_end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, line_end - at);
        at = std::min(line_end + 1, text.size());
        if (line.find("</Weather>") != std::string_view::npos) break;
        if (take_line(line, line_number, receiver)) ++count;
      }
      stream->seekg(start + static_cast<std::streamoff>(at));
      // A stream read to its end is at its end, as after the last line.
      if (at == text.size()) stream->setstate(std::ios::eofbit);
      return count;
    }
  }
  std::string line;
  for (std::uint32_t line_number = first_line; std::getline(*stream, line); ++line_number) {
    if (line.find("</Weather>") != std::string::npos) break;
    if (take_line(line, line_number, receiver)) ++count;
  }
  return count;
}

}  // namespace SALUS
