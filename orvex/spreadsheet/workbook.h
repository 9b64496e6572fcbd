#pragma once
// The workbook interface every table writer implements: named sheets that
// take cell values by column and row (both from 0, column first). A writer
// that does not support an operation changes nothing and answers the neutral
// value of the result.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvex/chronometry/date.h"

namespace ORVEX {

class Workbook {
public:
  static constexpr const char *default_sheet_name = "Sheet 1";

  class Sheet {
  public:
    virtual ~Sheet() = default;
    // True when the key is the sheet's name, character for character.
    bool matches(const std::string &key) const { return key == name(); }
    virtual const std::string &name() const = 0;

    virtual std::int32_t set_date(std::uint16_t column, std::uint32_t row, const Date_const &date);
    virtual bool set_boolean(std::uint16_t column, std::uint32_t row, bool value);
    virtual std::int32_t set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value);
    virtual double set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision);
    virtual const std::string &set_text(std::uint16_t column, std::uint32_t row, const std::string &text);
    virtual const std::wstring &set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text);
    virtual std::int32_t get_integer(std::uint16_t column, std::uint32_t row);
    virtual bool get_boolean(std::uint16_t column, std::uint32_t row);
    virtual double get_number(std::uint16_t column, std::uint32_t row);
    virtual bool set_font_color(std::uint16_t column, std::uint32_t row, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue);
    virtual bool set_blank(std::uint16_t column, std::uint32_t row);
    virtual void freeze_panes(std::uint16_t column, std::uint32_t row);
    virtual std::string &get_name(std::string &into) const;
    virtual std::uint32_t get_first_row() const;
    virtual std::uint32_t get_last_row() const;
    virtual std::uint16_t get_first_column() const;
    virtual std::uint16_t get_last_column() const;
    // Writes out the pending rows up to the given index that have their first
    // required columns; the last row written (-1: none). The base keeps none.
    virtual std::int64_t flush_through_row(std::uint32_t last_row, std::uint16_t required_columns);
  };

  virtual ~Workbook() = default;
  virtual bool flush() { return commit(); }
  virtual std::string &get_name(std::string &into) const = 0;
  virtual bool save(bool option) = 0;
  virtual bool save_as(const std::wstring &file_name) = 0;
  virtual bool commit() { return true; }
  virtual Sheet *provide_sheet(const std::string &name) = 0;
  virtual Sheet *provide_sheet(const std::wstring &name);
  virtual bool close_sheet(const std::string &name);

  // The reason of the last failed save, for the caller's message.
  const std::string &failure() const { return failure_; }

protected:
  Sheet *find_sheet(const std::string &name) const;
  std::vector<std::unique_ptr<Sheet>> sheets;
  std::string failure_;
};

// Each wide character reduced to its low 8 bits.
std::string narrowed(const std::wstring &text);

// A misuse of a writer: an operation it does not support.
void report_unsupported(const char *module, int line);

// The float's shortest decimal as a double (4.3f gives 4.3, not
// 4.300000190734863): the number a cell holds for a float32 value.
double decimal_of_float32(float value);

}  // namespace ORVEX
