#pragma once
// The .xls workbook writer (BIFF8 in a compound file) behind the workbook
// interface. Opened for output (mode 2) it keeps the cells in memory and
// writes the file on `save`; any other mode holds no workbook.

#include <iosfwd>
#include <memory>
#include <string>

#include "orvex/spreadsheet/workbook.h"
#include "platform/xls/workbook.h"

namespace ORVEX::Marlo {

class Workbook : public virtual ORVEX::Workbook {
public:
  static constexpr int output_mode = 2;

  class Sheet : public ORVEX::Workbook::Sheet {
  public:
    // errors receives the warnings of texts cut to what a cell holds.
    Sheet(std::string name, platform::xls::Worksheet *worksheet, std::ostream &errors)
        : name_(std::move(name)), worksheet_(worksheet), errors_(errors) {}
    const std::string &name() const override { return name_; }

    std::int32_t set_date(std::uint16_t column, std::uint32_t row, const Date_const &date) override;
    bool set_boolean(std::uint16_t column, std::uint32_t row, bool value) override;
    std::int32_t set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) override;
    double set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) override;
    const std::string &set_text(std::uint16_t column, std::uint32_t row, const std::string &text) override;
    const std::wstring &set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) override;
    std::int32_t get_integer(std::uint16_t, std::uint32_t) override { return 0; }
    bool get_boolean(std::uint16_t, std::uint32_t) override { return false; }
    double get_number(std::uint16_t, std::uint32_t) override { return 0.0; }
    bool set_font_color(std::uint16_t column, std::uint32_t row, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) override;
    bool set_blank(std::uint16_t column, std::uint32_t row) override;
    void freeze_panes(std::uint16_t, std::uint32_t) override {}
    std::string &get_name(std::string &into) const override { return into = name_; }

  private:
    std::string name_;
    platform::xls::Worksheet *worksheet_;  // the workbook's; none when it has none
    std::ostream &errors_;
  };

  // errors receives the warnings of its sheets.
  Workbook(const std::string &file_name, int open_mode, std::ostream &errors);

  std::string &get_name(std::string &into) const override { return into = file_name_; }
  // False, with the reason in `failure()`, when the file cannot be written.
  bool save(bool option) override;
  bool save_as(const std::wstring &file_name) override;
  ORVEX::Workbook::Sheet *provide_sheet(const std::string &name) override;
  using ORVEX::Workbook::provide_sheet;

  // The date's serial number in the 1900 date system (1 January 1900 is 1,
  // with the system's 29 February 1900).
  static std::int32_t serial_1900(const Date_const &date);

private:
  bool save_to(const std::string &path);
  int open_mode_;
  std::unique_ptr<platform::xls::Workbook> book_;
  std::string file_name_;
  std::ostream &errors_;
};

}  // namespace ORVEX::Marlo
