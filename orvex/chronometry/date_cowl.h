#pragma once
// Date value holders. A cowl reads and writes a date variable owned elsewhere
// (which must outlive it); a clad owns its date number. Date_cowl<long> and
// Date_clad<long> hold the date as a signed 32-bit number; Date_cowl<double>
// wraps a float64 date-time whose whole part is the date.

#include <cstdint>

#include "orvex/chronometry/date_abstract.h"

namespace ORVEX {

template <typename T>
class Date_cowl;
template <typename T>
class Date_clad;

// Wraps a signed 32-bit date-number variable.
template <>
class Date_cowl<long> : public Date_abstract {
public:
  explicit Date_cowl(int32_t &variable) : value(&variable) {}
  Date_cowl(const Date_cowl &other) = default;
  // Assignment copies the date into the wrapped variable.
  Date_cowl &operator=(const Date_cowl &other);
  ~Date_cowl() override = default;
  using Date_abstract::operator=;

  virtual double set_date(const Date_const_abstract &other);
  double set_datetime64(double v) override;
  double set_date32(int32_t date_number) override;
  double set_YD(int16_t year, uint16_t day_of_year) override;
  double set(const Temporal &other) override;
  double get_datetime64() const override;
  int32_t get_date32() const override;
  double clear() override;

protected:
  int32_t *value;  // not owned
};

// Owns its signed 32-bit date number.
template <>
class Date_clad<long> : public Date_cowl<long> {
public:
  explicit Date_clad(int32_t date_number_) : Date_cowl<long>(date_number), date_number(date_number_) {}
  Date_clad(const Date_clad &other) : Date_cowl<long>(date_number), date_number(other.date_number) {
    format = other.format;
  }
  Date_clad &operator=(const Date_clad &other);
  ~Date_clad() override = default;
  using Date_abstract::operator=;

protected:
  int32_t date_number;
};

// Wraps a float64 whose whole part (truncated toward zero) is the date number;
// the fraction is not part of the date. Every date setter except
// set_datetime64 and set stores a whole number: the time of day becomes midnight.
template <>
class Date_cowl<double> : public Date_abstract {
public:
  explicit Date_cowl(double &variable) : value(&variable) {}
  Date_cowl(const Date_cowl &other) = default;
  Date_cowl &operator=(const Date_cowl &other);
  ~Date_cowl() override = default;
  using Date_abstract::operator=;

  virtual double set_date(const Date_const_abstract &other);
  double set_datetime64(double v) override;
  double set_date32(int32_t date_number) override;
  double set_YD(int16_t year, uint16_t day_of_year) override;
  double set(const Temporal &other) override;
  double get_datetime64() const override;
  int32_t get_date32() const override;
  double clear() override;

protected:
  double *value;  // not owned
};

}  // namespace ORVEX
