#pragma once
// Cells handed over by the .xls cell reader: a position and a number or a text.

#include <cmath>
#include <cstdint>
#include <string>

namespace ORVEX {

class Cell_common {
public:
  Cell_common(std::uint16_t row, std::uint16_t column) : row_(row), column_(column) {}
  virtual ~Cell_common() = default;
  std::uint16_t get_row() const { return row_; }
  std::uint16_t get_column() const { return column_; }

private:
  std::uint16_t row_, column_;
};

class Cell_numeric : public Cell_common {
public:
  Cell_numeric(std::uint16_t row, std::uint16_t column, double value) : Cell_common(row, column), value_(value) {}
  void set_float64(double value) { value_ = value; }
  void set_int32(std::int32_t value) { value_ = value; }
  double get_float64() const { return value_; }
  float get_float32() const { return static_cast<float>(value_); }
  // Integer forms truncate toward zero; values outside the type give 0.
  std::int32_t get_int32() const {
    return std::isfinite(value_) && std::fabs(value_) < 2147483648.0 ? static_cast<std::int32_t>(value_) : 0;
  }
  std::int16_t get_int16() const { return static_cast<std::int16_t>(get_int32()); }

private:
  double value_;
};

class Cell_textual : public Cell_common {
public:
  Cell_textual(std::uint16_t row, std::uint16_t column, std::string utf8)
      : Cell_common(row, column), text_(std::move(utf8)) {}
  // The text in UTF-8.
  std::string &get_text(std::string &into) const { return into = text_; }
  std::wstring get_text_wide() const;
  void set_text(const std::string &utf8) { text_ = utf8; }

private:
  std::string text_;
};

}  // namespace ORVEX
