#include "orvex/spreadsheet/textual_workbook.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace ORVEX::textual {
namespace {

// The sheet's file in the working folder: separators in the name become '_',
// so that no name reaches another folder.
std::string sheet_file_name(const std::string &name) {
  std::string file = name;
  std::replace(file.begin(), file.end(), '/', '_');
  std::replace(file.begin(), file.end(), '\\', '_');
  return file + ".dat";
}

}  // namespace

Workbook::Sheet::Sheet(std::string name, const Table_definition &format, std::ostream *stream)
    : name_(std::move(name)), format_(format), stream_(stream) {
  if (!stream_) {
    own_file_ = std::make_unique<Replacing_file>(sheet_file_name(name_), std::cerr);
    stream_ = &own_file_->stream();
  }
}

Workbook::Sheet::~Sheet() {
  if (own_file_) own_file_->complete();
}

std::string *Workbook::Sheet::field(std::uint16_t column, std::uint32_t row) {
  if (column >= format_.columns.count()) return nullptr;  // the format has no such column
  last_row_ = std::max<std::int64_t>(last_row_, row);
  return &pending_[row].fields[column];
}

const std::string &Workbook::Sheet::set_text(std::uint16_t column, std::uint32_t row, const std::string &text) {
  if (std::string *f = field(column, row)) {
    f->clear();
    append_field(*f, text, format_.detail_lines.separation.quotation, format_.get_column_width(column));
  }
  return text;
}

const std::wstring &Workbook::Sheet::set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) {
  set_text(column, row, narrowed(text));
  return text;
}

std::int32_t Workbook::Sheet::set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) {
  set_text(column, row, std::to_string(value));
  return value;
}

double Workbook::Sheet::set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) {
  if (std::string *f = field(column, row)) {
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(precision), value);
    const std::string digits(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
    const std::uint16_t width = format_.get_column_width(column);
    if (digits.size() < width) f->append(width - digits.size(), ' ');
    f->append(digits);
  }
  return value;
}

std::uint32_t Workbook::Sheet::commit_rows(std::uint32_t up_to_row, std::uint16_t required_columns) {
  if (written_ < 0) written_ = 0;
  const std::string &delimiter = format_.detail_lines.separation.delimiter;
  const char separator = delimiter.empty() ? '\0' : delimiter[0];
  const bool fixed = format_.detail_lines.tabulation.is(Tabulation_clad::fixed);
  const std::uint32_t columns = format_.columns.count();
  while (!pending_.empty()) {
    auto first = pending_.begin();
    const std::uint32_t row = first->first;
    if (static_cast<std::int64_t>(row) > static_cast<std::int64_t>(up_to_row)) break;
    bool complete = true;
    for (std::uint16_t k = 1; k < required_columns; ++k)
      if (!first->second.fields.count(k)) complete = false;
    if (!complete) break;
    while (written_ < static_cast<std::int64_t>(row)) {
      *stream_ << '\n' << std::flush;
      ++written_;
    }
    std::string line;
    for (std::uint32_t k = 0; k < columns; ++k) {
      if (k > 0 && !fixed) line.push_back(separator);
      // Fixed tabulation: fields follow one another, each already widened to its column width.
      const auto found = first->second.fields.find(static_cast<std::uint16_t>(k));
      if (found != first->second.fields.end())
        line += found->second;
      else
        append_field(line, "", "", static_cast<std::uint16_t>(line.size() + format_.get_column_width(k)));
    }
    *stream_ << line << '\n' << std::flush;
    ++written_;
    pending_.erase(first);
  }
  return static_cast<std::uint32_t>(written_);
}

Workbook::~Workbook() { commit(); }

ORVEX::Workbook::Sheet *Workbook::provide_sheet(const std::string &name) {
  if (ORVEX::Workbook::Sheet *found = find_sheet(name)) return found;
  sheets.push_back(std::make_unique<Sheet>(name, format_, name.empty() ? &stream_ : nullptr));
  return sheets.back().get();
}

bool Workbook::commit() {
  bool all = true;
  for (const auto &sheet : sheets) {
    auto &textual = static_cast<Sheet &>(*sheet);
    if (textual.commit_rows(0xFFFFFFFF, 0) == 0 || textual.stream_failed()) all = false;
  }
  return all;
}

bool Workbook::close_sheet(const std::string &name) {
  const auto found = std::find_if(sheets.begin(), sheets.end(), [&](const auto &s) { return s->matches(name); });
  if (found == sheets.end()) return true;
  auto &textual = static_cast<Sheet &>(**found);
  textual.commit_rows(0xFFFFFFFF, 0);
  const bool written = !textual.stream_failed() && textual.complete_file();
  sheets.erase(found);
  return written;
}

std::string &Workbook::get_name(std::string &into) const {
  report_unsupported("textual_workbook", __LINE__);
  into.clear();
  return into;
}

bool Workbook::save_as(const std::wstring &) { return report_unsupported("textual_workbook", __LINE__), false; }

}  // namespace ORVEX::textual
