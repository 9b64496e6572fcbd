#pragma once
// The date-time interface: one float64 whose whole part is the YYYYDDD date and
// whose fraction is the time of day. Date operations go to the date part (and
// leave the time at midnight), time operations to the time part (and keep the
// date; hour, minute and second steps wrap at midnight).

#include <cstdint>
#include <string>

#include "orvex/chronometry/date.h"
#include "orvex/chronometry/temporal.h"
#include "orvex/chronometry/time.h"

namespace ORVEX {

class Date_time : public virtual Temporal {
public:
  ~Date_time() override = default;

  virtual Time &time_part() = 0;
  virtual const Time &time_part_const() const = 0;
  virtual Date &date_part() = 0;
  virtual const Date_const &date_part_const() const = 0;

  virtual int16_t get_year() const;
  uint16_t get_DOY() const override;
  virtual uint8_t get_month() const;
  virtual uint8_t get_DOM() const;
  virtual uint8_t gregorian(int16_t &year, uint8_t &month, uint8_t &day_of_month) const;
  virtual uint16_t get_week() const;
  virtual uint16_t get_fortnight() const;
  virtual uint8_t get_trimester() const;
  virtual uint8_t get_quarter() const;
  virtual uint8_t get_biannum() const;

  virtual uint8_t get_hour() const;
  virtual uint8_t get_minute() const;
  virtual uint8_t get_second() const;
  virtual uint32_t get_centisecond() const;
  virtual uint32_t get_millisecond() const;
  virtual uint32_t get_hours_after_midnight() const;
  uint32_t get_minutes_after_midnight() const override;
  virtual uint32_t get_seconds_after_midnight() const;
  virtual uint32_t hours_after_midnight() const;
  uint32_t minutes_after_midnight() const override;
  virtual uint32_t seconds_after_midnight() const;
  virtual int32_t get_HHMMSS() const;

  virtual double set_date32(int32_t date_number);
  virtual double set_year(int16_t year);
  virtual double set_DOY(uint16_t day_of_year);
  virtual double set_YMD(int16_t year, uint8_t month, uint8_t day_of_month);
  virtual double set_YD(int16_t year, uint16_t day_of_year);
  virtual double set_month(uint8_t month);
  virtual double set_DOM(uint8_t day_of_month);
  virtual double set(const Temporal &other);
  virtual double inc_year(int16_t years);
  virtual double dec_year(int16_t years);
  virtual double inc_month(int16_t months);
  virtual double dec_month(int16_t months);
  virtual double inc_day(int32_t days);
  virtual double dec_day(int32_t days);
  virtual double inc();
  virtual double dec();

  // Steps by `count` time steps of a time-step units code.
  virtual double inc_timestep(uint32_t units_code, int16_t count) = 0;
  virtual double set_now() = 0;
  virtual double clear();
  virtual double set_time64(double day_fraction);
  virtual double set_datetime64(double value) = 0;
  virtual double set_S(uint32_t seconds);
  virtual double set_HHMMSS(int32_t HHMMSS);
  virtual double set_HMS(uint8_t hour, uint8_t minute, uint8_t second);
  virtual double set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t milliseconds);
  virtual double set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths);
  virtual double inc_hour(uint32_t hours);
  virtual double inc_minute(uint32_t minutes);
  virtual double inc_second(uint32_t seconds);
  virtual uint16_t days_in_year() const;
  virtual uint16_t days_in_year_of(int16_t year) const;

protected:
  Date_time() = default;
  Date_time(const Date_time &) = default;
  Date_time &operator=(const Date_time &) = default;
};

class Date_time_abstract : public virtual Temporal, public virtual Date_time {
public:
  ~Date_time_abstract() override = default;

  // The date text, then (only when a time format is given and the time text is
  // not empty) "T" when a date format was given, and the time text.
  const char *append_to_string(std::string &buffer, const Date_format *date_format = nullptr,
                               const Time_format *time_format = nullptr) const override;
  // The date from the text; the time from the text after its first "T".
  virtual double set_c_str(const char *text, const Date_format *date_format = nullptr,
                           const Time_format *time_format = nullptr);
  uint16_t get_DOY() const override;
  double set_now() override;
  double inc_timestep(uint32_t units_code, int16_t count) override;

protected:
  Date_time_abstract() = default;
  Date_time_abstract(const Date_time_abstract &) = default;
  Date_time_abstract &operator=(const Date_time_abstract &) = default;
};

}  // namespace ORVEX
