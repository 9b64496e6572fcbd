/*
 * Passes the contents of an .xls file on to a Cell_receiver. read_cells loads the whole file,
 * extracts the workbook stream and runs it through a Sink, which wraps each number or text in a
 * new cell and stores the 1904 setting in the reader. A failed read or a format error becomes a
 * message and a count of 0. date_of_serial stands apart and turns serial day numbers into dates.
 */
#include "orvex/spreadsheet/cell_reader_Excel_XLS.h"

#include <iostream>

#include "platform/os/file_system.h"
#include "platform/xls/biff_reader.h"
#include "platform/xls/workbook.h"

namespace ORVEX {
namespace {

class Sink : public platform::xls::Cell_sink {
public:
  Sink(Cell_receiver &receiver, bool &date_1904) : receiver_(receiver), date_1904_(date_1904) {}
  void sheet_name(const std::string &name) override { receiver_.start_sheet(name); }
  void sheet_begins(std::uint16_t ordinal) override { receiver_.end_sheet(ordinal); }
  void number(std::uint16_t row, std::uint16_t column, double value) override {
    // The receiver gets the pointer by reference and may move the cell out; a cell it leaves there
    // is freed on return.
    auto cell = std::make_unique<Cell_numeric>(row, column, value);
    receiver_.take_number_cell(cell);
  }
  void text(std::uint16_t row, std::uint16_t column, const std::string &value) override {
    auto cell = std::make_unique<Cell_textual>(row, column, value);
    receiver_.take_text_cell(cell);
  }
  void date_1904(bool on) override { date_1904_ = on; }

private:
  Cell_receiver &receiver_;
  bool &date_1904_;
};

}  // namespace

std::wstring Cell_textual::get_text_wide() const {
  const std::u16string units = platform::xls::utf16_from_8bit(text_);
  std::wstring out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // Joins a surrogate pair into one character: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

std::size_t Cell_reader_Excel_XLS::read_cells(Cell_receiver &receiver) {
  const std::optional<std::string> file = platform::os::read_file(file_name_);
  if (!file) {
    errors_ << "error: cannot read \"" << file_name_ << "\": " << platform::os::last_failure().text << "\n";
    return 0;
  }
  try {
    const platform::xls::Bytes stream =
        platform::xls::workbook_stream(platform::xls::Bytes(file->begin(), file->end()));
    Sink sink(receiver, date_1904_);
    return platform::xls::read_cells(stream, sink);
  } catch (const platform::xls::Format_error &error) {
    errors_ << "error: \"" << file_name_ << "\": " << error.what() << "\n";
    return 0;
  }
}

Year_day date_of_serial(std::int32_t serial, bool date_1904) {
  // Days since 1 January 1900 (1900 system) or 1904.
  std::int64_t days = 0;
  std::int32_t year = 1900;
  if (date_1904) {
    year = 1904;
    days = serial;
  } else {
    days = serial - 1;
    if (serial > 60) --days;  // the 1900 system's 29 February 1900 does not exist
  }
  // Moves the year until days falls within it. Serial 61 of the 1900 system arrives as 59 and
  // gives day 60, 1 March.
  auto year_length = [](std::int64_t y) { return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365; };
  while (days < 0) days += year_length(--year);
  while (days >= year_length(year)) days -= year_length(year++);
  return {year, static_cast<std::int32_t>(days + 1)};
}

}  // namespace ORVEX
