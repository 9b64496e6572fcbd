#pragma once
// The read-only date interface and the modifiable date interface. A date is the
// number YYYYDDD (year x 1000 + day of year, negated for negative years).

#include <cstdint>
#include <string>

#include "orvex/chronometry/temporal.h"

namespace ORVEX {

class Date_const : public virtual Temporal {
public:
  ~Date_const() override = default;

  double get_datetime64() const override = 0;
  // A date has no time of day.
  double get_time64() const override;
  int32_t get_date32() const override = 0;
  virtual int16_t get_year() const = 0;
  uint16_t get_DOY() const override = 0;
  virtual uint8_t get_month() const = 0;
  virtual uint8_t get_DOM() const = 0;
  virtual uint16_t get_week() const = 0;
  virtual uint16_t get_fortnight() const = 0;
  virtual uint8_t get_trimester() const = 0;
  virtual uint8_t get_quarter() const = 0;
  virtual uint8_t get_biannum() const = 0;
  // Year, month and day of month of the date; answers the day of month.
  virtual uint8_t gregorian(int16_t &year, uint8_t &month, uint8_t &day_of_month) const = 0;
  // 1 Sunday, 2 Monday ... 7 Saturday.
  virtual uint8_t day_of_week() const = 0;
  virtual uint32_t days_between(const Date_const &other, bool inclusive) const = 0;
  virtual int32_t days_to(const Date_const &other) const = 0;
  virtual bool is_relative() const = 0;
  virtual bool leap_year() const = 0;
  virtual uint16_t days_in_year() const = 0;
  virtual uint8_t days_in_month() const = 0;
  virtual bool is_leap_year_of(int16_t year) const = 0;
  virtual uint16_t days_in_year_of(int16_t year) const = 0;
  virtual bool is_last_DOY() const;
  virtual bool is_last_DOM() const;
  // The format used for text; null selects default_date_format.
  virtual void set_format(const Date_format *format) = 0;

protected:
  Date_const() = default;
  Date_const(const Date_const &) = default;
  Date_const &operator=(const Date_const &) = default;
};

// Every operation that changes the date answers the resulting date as a float64.
class Date : public virtual Temporal, public virtual Date_const {
public:
  ~Date() override = default;

  virtual double clear() = 0;
  virtual double set_now() = 0;
  virtual double set_date32(int32_t date_number) = 0;
  virtual double set_datetime64(double value) = 0;
  virtual double set_year(int16_t year) = 0;
  virtual double set_DOY(uint16_t day_of_year) = 0;
  virtual double set_YMD(int16_t year, uint8_t month, uint8_t day_of_month) = 0;
  virtual double set_YD(int16_t year, uint16_t day_of_year) = 0;
  virtual double set_month(uint8_t month) = 0;
  virtual double set_DOM(uint8_t day_of_month) = 0;
  virtual double set(const Temporal &other) = 0;
  virtual double inc_year(int16_t years) = 0;
  virtual double dec_year(int16_t years);
  virtual double inc_month(int16_t months) = 0;
  virtual double dec_month(int16_t months);
  virtual double inc_day(int32_t days) = 0;
  virtual double dec_day(int32_t days) = 0;
  virtual double inc() = 0;
  virtual double dec() = 0;
  // Reads the date from text; a null format means the date's own.
  virtual double set_c_str(const char *text, const Date_format *format = nullptr) = 0;
  virtual double set_wstr(const wchar_t *text, const Date_format *format = nullptr) = 0;
  virtual double set_string(const std::string &text, const Date_format *format = nullptr);
  virtual double operator=(const Temporal &other);
  virtual double operator++();
  virtual double operator--();
  virtual double operator+=(int16_t days);
  virtual double operator-=(int16_t days);

protected:
  Date() = default;
  Date(const Date &) = default;
  Date &operator=(const Date &) = default;
};

}  // namespace ORVEX
