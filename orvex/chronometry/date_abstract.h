/*
 * Splits the work into two layers. The first only reads, working everything out from the stored
 * date number; the second changes the date by combining those readings with new parts and passing
 * the result to the holder's setters. Both stay abstract until a holder supplies the storage
 * operations.
 */
#pragma once
// The calendar of a date (leap years, months, weekdays, differences, stepping)
// and its text form, built on the storage operations that the value holders
// supply: get_date32 / get_datetime64 to read, set_date32 / set_datetime64 /
// set_YD / set to write.

#include <cstdint>
#include <string>

#include "orvex/chronometry/date.h"
#include "orvex/chronometry/date_format.h"

namespace ORVEX {

// Virtual inheritance leaves one Date_const subobject however many paths lead to it, so these
// overrides also fill in the readers that Date inherits as pure functions.
class Date_const_abstract : public virtual Temporal, public virtual Date_const {
public:
  ~Date_const_abstract() override = default;

  bool is_relative() const override;
  uint8_t day_of_week() const override;
  int16_t get_year() const override;
  uint16_t get_DOY() const override;
  uint16_t get_week() const override;
  uint16_t get_fortnight() const override;
  uint8_t get_trimester() const override;
  uint8_t get_quarter() const override;
  uint8_t get_biannum() const override;
  uint8_t get_month() const override;
  uint8_t get_DOM() const override;
  // The month-based readers depend on this split: get_month, get_DOM and day_of_week call it and
  // so share its treatment of a day of year that is 0 or past the year's end.
  uint8_t gregorian(int16_t &year, uint8_t &month, uint8_t &day_of_month) const override;
  bool is_leap_year_of(int16_t year) const override;
  bool leap_year() const override;
  uint16_t days_in_year_of(int16_t year) const override;
  uint16_t days_in_year() const override;
  uint8_t days_in_month() const override;
  uint32_t days_between(const Date_const &other, bool inclusive) const override;
  int32_t days_to(const Date_const &other) const override;
  void set_format(const Date_format *format_) override;
  // The date's text; a null date format means the date's own; the time format is ignored.
  const char *append_to_string(std::string &buffer, const Date_format *date_format = nullptr,
                               const Time_format *time_format = nullptr) const override;

  const Date_format *get_format() const { return format; }

protected:
  Date_const_abstract() = default;
  // Copies the format pointer too, so both dates then use the same format object.
  Date_const_abstract(const Date_const_abstract &) = default;
  Date_const_abstract &operator=(const Date_const_abstract &) = default;

  const Date_format *format = &default_date_format;  // not owned, never null
};

class Date_abstract : public Date_const_abstract,
                      public virtual Temporal,
                      public virtual Date_const,
                      public virtual Date {
public:
  ~Date_abstract() override = default;
  using Date::operator=;

  double set_now() override;
  double set_DOY(uint16_t day_of_year) override;
  double set_year(int16_t year) override;
  double set_c_str(const char *text, const Date_format *format_ = nullptr) override;
  double set_wstr(const wchar_t *text, const Date_format *format_ = nullptr) override;
  double set_YMD(int16_t year, uint8_t month, uint8_t day_of_month) override;
  double set_month(uint8_t month) override;
  double set_DOM(uint8_t day_of_month) override;
  double clear() override;
  // Keeps the day of year, whereas inc_month keeps the day of month; across a leap year the two
  // can land on different days.
  double inc_year(int16_t years) override;
  double dec_year(int16_t years) override;
  double inc_month(int16_t months) override;
  double dec_month(int16_t months) override;
  // Steps forwards only: a negative count does not step back but leaves the date unchanged.
  double inc_day(int32_t days) override;
  double dec_day(int32_t days) override;
  double inc() override;
  double dec() override;

protected:
  Date_abstract() = default;
  Date_abstract(const Date_abstract &) = default;
  Date_abstract &operator=(const Date_abstract &) = default;
};

}  // namespace ORVEX
