/*
 * Supplies the fallback bodies of the sheet operations a table writer does not override, and the
 * small helpers the writers share. Nearly every fallback reports through report_unsupported, which
 * prints only in builds without NDEBUG, and then returns a neutral value, so a release build
 * carries on silently. The wide overload of provide_sheet narrows its name and calls the virtual
 * 8-bit one, so a writer needs to implement just that lookup.
 */
#include "orvex/spreadsheet/workbook.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

namespace ORVEX {

std::string narrowed(const std::wstring &text) {
  std::string out;
  out.reserve(text.size());
  // A character above 0xFF loses its high bits and is not rejected: 0x0141 becomes 0x41, so two
  // different wide names can narrow to the same one.
  for (wchar_t c : text) out.push_back(static_cast<char>(static_cast<unsigned char>(c & 0xFF)));
  return out;
}

void report_unsupported(const char *module, int line) {
#ifndef NDEBUG
  std::cerr << "assertion failed: false, in " << module << " line " << line << "\n";
#else
  (void)module;
  (void)line;
#endif
}

// A macro, so that __LINE__ is the line of the fallback that was reached.
#define UNSUPPORTED() report_unsupported("workbook", __LINE__)

// The comma operator runs the void report first and then yields the neutral value.
std::int32_t Workbook::Sheet::set_date(std::uint16_t, std::uint32_t, const Date_const &) { return UNSUPPORTED(), 0; }
bool Workbook::Sheet::set_boolean(std::uint16_t, std::uint32_t, bool) { return UNSUPPORTED(), false; }
std::int32_t Workbook::Sheet::set_integer(std::uint16_t, std::uint32_t, std::int32_t) { return UNSUPPORTED(), 0; }
double Workbook::Sheet::set_number(std::uint16_t, std::uint32_t, double, std::uint8_t) { return UNSUPPORTED(), 0.0; }
const std::string &Workbook::Sheet::set_text(std::uint16_t, std::uint32_t, const std::string &text) {
  return UNSUPPORTED(), text;
}
const std::wstring &Workbook::Sheet::set_text(std::uint16_t, std::uint32_t, const std::wstring &text) {
  return UNSUPPORTED(), text;
}
std::int32_t Workbook::Sheet::get_integer(std::uint16_t, std::uint32_t) { return UNSUPPORTED(), 0; }
bool Workbook::Sheet::get_boolean(std::uint16_t, std::uint32_t) { return UNSUPPORTED(), false; }
double Workbook::Sheet::get_number(std::uint16_t, std::uint32_t) { return UNSUPPORTED(), 0.0; }
bool Workbook::Sheet::set_font_color(std::uint16_t, std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t) {
  return UNSUPPORTED(), false;
}
bool Workbook::Sheet::set_blank(std::uint16_t, std::uint32_t) { return UNSUPPORTED(), false; }
void Workbook::Sheet::freeze_panes(std::uint16_t, std::uint32_t) { UNSUPPORTED(); }
std::string &Workbook::Sheet::get_name(std::string &into) const { return UNSUPPORTED(), into; }
std::uint32_t Workbook::Sheet::get_first_row() const { return UNSUPPORTED(), 0; }
std::uint32_t Workbook::Sheet::get_last_row() const { return UNSUPPORTED(), 0; }
std::uint16_t Workbook::Sheet::get_first_column() const { return UNSUPPORTED(), 0; }
std::uint16_t Workbook::Sheet::get_last_column() const { return UNSUPPORTED(), 0; }
// Makes no report, unlike its neighbours: -1 is the regular answer when no rows are pending.
std::int64_t Workbook::Sheet::flush_through_row(std::uint32_t, std::uint16_t) { return -1; }

Workbook::Sheet *Workbook::provide_sheet(const std::wstring &name) { return provide_sheet(narrowed(name)); }
bool Workbook::close_sheet(const std::string &) { return false; }

Workbook::Sheet *Workbook::find_sheet(const std::string &name) const {
  // The sheet stays owned by the vector; its address survives later additions because the vector
  // holds pointers.
  for (const auto &sheet : sheets)
    if (sheet->matches(name)) return sheet.get();
  return nullptr;
}

double decimal_of_float32(float value) {
  char text[32];
  // Without a precision argument to_chars gives the shortest text that reads back as the same
  // float. The last byte is kept free for the terminator strtod needs.
  const auto written = std::to_chars(text, text + sizeof text - 1, value);
  if (written.ec != std::errc()) return value;
  *written.ptr = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace ORVEX
