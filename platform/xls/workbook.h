#pragma once
// A BIFF8 workbook (the .xls format) held in memory and written as a
// "Workbook" stream inside a compound file: number, text, boolean and blank
// cells, built-in number formats and font colours from the standard palette.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xls {

// Text as BIFF8 stores it: UTF-16 code units.
std::u16string utf16_from_8bit(std::string_view text);  // UTF-8 when valid, else Latin-1
std::u16string utf16_from_wide(std::wstring_view text);

// The number format of a cell shown with that many decimals: the built-in
// "0" and "0.00", or a format of the workbook's own ("0.0", "0.000", ...; at
// most 30 decimals), written with the workbook.
std::uint16_t decimals_format(unsigned decimals);

class Worksheet {
public:
  static constexpr std::uint32_t row_limit = 65536;
  static constexpr std::uint32_t column_limit = 256;

  const std::u16string &name() const { return name_; }

  // Each setter replaces what the cell held; false (and nothing changed)
  // outside the sheet's 65536 rows and 256 columns.
  bool number(std::uint32_t row, std::uint32_t column, double value, std::uint16_t number_format = 0);
  bool text(std::uint32_t row, std::uint32_t column, std::u16string value);
  bool boolean(std::uint32_t row, std::uint32_t column, bool value);
  bool blank(std::uint32_t row, std::uint32_t column);
  // Font colour of a cell (a blank one when not set yet): a palette index 8 .. 63.
  bool font_colour(std::uint32_t row, std::uint32_t column, std::uint8_t palette_index);

private:
  friend class Workbook;
  enum class Kind : std::uint8_t { number, text, boolean, blank };
  struct Cell {
    std::uint32_t column = 0;
    Kind kind = Kind::blank;
    std::uint8_t colour = 0;  // 0: the default font
    std::uint16_t number_format = 0;
    double value = 0;
    std::u16string text;
    // Replaces what the cell held; its colour stays.
    void set(Kind new_kind, double new_value, std::u16string new_text, std::uint16_t new_format);
  };
  explicit Worksheet(std::u16string name) : name_(std::move(name)) {}
  // The cell, made blank when absent (cells usually come row by row, each
  // row's from left to right: they are appended).
  Cell *place(std::uint32_t row, std::uint32_t column);

  std::u16string name_;
  std::map<std::uint32_t, std::vector<Cell>> rows_;  // by row: its cells by column, none empty
};

class Workbook {
public:
  Workbook() = default;
  Workbook(const Workbook &) = delete;
  Workbook &operator=(const Workbook &) = delete;

  // A new sheet; names are kept as given.
  Worksheet &add_sheet(std::u16string name);
  const std::vector<std::unique_ptr<Worksheet>> &sheets() const { return sheets_; }
  void set_1904_dates(bool on) { dates_1904_ = on; }

  // The "Workbook" stream's bytes; the error text when a sheet name cannot be stored.
  std::vector<std::uint8_t> stream(std::string *error = nullptr) const;
  // Writes the compound file; an existing file is replaced only once the new
  // one is complete. False with the reason in `error` on failure.
  bool save(const std::string &path, std::string *error = nullptr) const;

private:
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  bool dates_1904_ = false;
};

}  // namespace platform::xls
