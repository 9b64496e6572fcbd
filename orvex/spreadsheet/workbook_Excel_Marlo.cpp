/*
 * Fills the cells of an .xls workbook and saves it by passing the calls on to a platform::xls
 * workbook, which exists only in output mode. provide_sheet finds or adds a sheet, and that Sheet
 * writes through a borrowed pointer, so it must not be used once the Workbook is gone. On the way,
 * dates become serial numbers and texts become UTF-16 cut to the cell limit. Both ways of saving
 * meet in save_to, which leaves the reason of a failure in failure_.
 */
#include "orvex/spreadsheet/workbook_Excel_Marlo.h"

#include <iostream>

namespace ORVEX::Marlo {
namespace {

// Days from 1 January 1900 to the date.
std::int32_t days_since_1900(int year, int day_of_year) {
  // Counts the days of the full Gregorian years before y, so the difference of two calls is the
  // distance between their first days. For 2000 and 1900 that is 730119 - 693595 = 36524.
  auto days_before = [](int y) {
    const int p = y - 1;
    return 365 * p + p / 4 - p / 100 + p / 400;
  };
  return days_before(year) - days_before(1900) + day_of_year - 1;
}

// The most characters a cell holds (the shared string's 16-bit count would wrap beyond).
constexpr std::size_t cell_text_limit = 32767;

// The text as a cell holds it: cut, with a warning on errors, when longer.
std::u16string cell_text(std::u16string text, const std::string &sheet, std::uint16_t column, std::uint32_t row,
                         std::ostream &errors) {
  if (text.size() > cell_text_limit) {
    // The warning comes before the cut because it prints the full length.
    errors << "warning: the text of cell " << column << "," << row << " of sheet \"" << sheet << "\" (" << text.size()
           << " characters) is cut to " << cell_text_limit << ", the most a cell holds" << std::endl;
    text.resize(cell_text_limit);
  }
  return text;
}

constexpr std::uint16_t short_date_format = 14;

}  // namespace

std::int32_t Workbook::serial_1900(const Date_const &date) {
  const std::int32_t days = days_since_1900(date.get_year(), date.get_DOY());
  // The system's extra day takes serial 60, so dates from 1 March 1900 on shift by one more. 28
  // February has days 58 and gets 59; 1 March has days 59 and gets 61.
  return days + (days < 59 ? 1 : 2);
}

Workbook::Workbook(const std::string &file_name, int open_mode, std::ostream &errors)
    : open_mode_(open_mode), file_name_(file_name), errors_(errors) {
  if (open_mode_ == output_mode) book_ = std::make_unique<platform::xls::Workbook>();
}

ORVEX::Workbook::Sheet *Workbook::provide_sheet(const std::string &wanted) {
  const std::string name = wanted.empty() ? default_sheet_name : wanted;
  // The search comes first, so a name asked for again gives the same sheet and not a second one.
  if (ORVEX::Workbook::Sheet *found = find_sheet(name)) return found;
  if (!book_) return nullptr;
  platform::xls::Worksheet &worksheet = book_->add_sheet(platform::xls::utf16_from_8bit(name));
  sheets.push_back(std::make_unique<Sheet>(name, &worksheet, errors_));
  return sheets.back().get();
}

bool Workbook::save_to(const std::string &path) {
  if (!book_) {
    failure_ = "the workbook was not opened for writing";
    return false;
  }
  // Drops the reason of an earlier attempt, so that failure_ speaks of this save alone.
  failure_.clear();
  return book_->save(path, &failure_);
}

bool Workbook::save(bool) { return save_to(file_name_); }

bool Workbook::save_as(const std::wstring &file_name) { return save_to(narrowed(file_name)); }

std::int32_t Workbook::Sheet::set_date(std::uint16_t column, std::uint32_t row, const Date_const &date) {
  return worksheet_ && worksheet_->number(row, column, serial_1900(date), short_date_format) ? 1 : 0;
}

bool Workbook::Sheet::set_boolean(std::uint16_t column, std::uint32_t row, bool value) {
  return worksheet_ && worksheet_->boolean(row, column, value);
}

std::int32_t Workbook::Sheet::set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) {
  return worksheet_ && worksheet_->number(row, column, value) ? 1 : 0;
}

double Workbook::Sheet::set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) {
  // Precision 0 leaves the General format.
  const std::uint16_t format = precision == 0 ? 0 : platform::xls::decimals_format(precision);
  return worksheet_ && worksheet_->number(row, column, value, format) ? 1.0 : 0.0;
}

const std::string &Workbook::Sheet::set_text(std::uint16_t column, std::uint32_t row, const std::string &text) {
  // The caller gets its own text back even when nothing was written, so the result tells nothing
  // of success.
  if (worksheet_)
    worksheet_->text(row, column, cell_text(platform::xls::utf16_from_8bit(text), name_, column, row, errors_));
  return text;
}

const std::wstring &Workbook::Sheet::set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) {
  if (worksheet_)
    worksheet_->text(row, column, cell_text(platform::xls::utf16_from_wide(text), name_, column, row, errors_));
  return text;
}

bool Workbook::Sheet::set_font_color(std::uint16_t column, std::uint32_t row, std::uint8_t red, std::uint8_t,
                                     std::uint8_t) {
  return worksheet_ && worksheet_->font_colour(row, column, red);
}

bool Workbook::Sheet::set_blank(std::uint16_t column, std::uint32_t row) {
  return worksheet_ && worksheet_->blank(row, column);
}

}  // namespace ORVEX::Marlo
