#pragma once
// Root of every date, time of day and date-time: comparison on the float64
// value (whole part the YYYYDDD date, fraction the time of day) and text form.

#include <cstdint>
#include <string>

namespace ORVEX {

class Date_format;
class Time_format;

class Temporal {
public:
  virtual ~Temporal() = default;

  // -1, 0 or 1 as this value is below, equal to or above the other's.
  virtual int temporal_compare(const Temporal &other) const;
  // Appends the text form; a null format means the object's own (a date-time
  // writes its time only when a time format is given). Answers the text.
  virtual const char *append_to_string(std::string &buffer, const Date_format *date_format = nullptr,
                                       const Time_format *time_format = nullptr) const = 0;
  // The text form as wide characters (each byte zero-extended), in buffer.
  virtual const wchar_t *c_str(std::wstring &buffer) const;
  virtual std::string as_string() const;
  virtual double get_time64() const = 0;
  virtual double get_datetime64() const = 0;
  virtual int32_t get_date32() const;
  virtual uint32_t get_minutes_after_midnight() const;
  virtual uint32_t minutes_after_midnight() const;
  virtual uint16_t get_DOY() const = 0;
  virtual bool operator<(const Temporal &other) const;
  virtual bool operator<=(const Temporal &other) const;
  virtual bool operator>(const Temporal &other) const;
  virtual bool operator>=(const Temporal &other) const;
  virtual bool operator==(const Temporal &other) const;
  virtual bool operator!=(const Temporal &other) const;
  virtual int compare(const Temporal &other) const;

protected:
  Temporal() = default;
  Temporal(const Temporal &) = default;
  Temporal &operator=(const Temporal &) = default;
};

}  // namespace ORVEX
