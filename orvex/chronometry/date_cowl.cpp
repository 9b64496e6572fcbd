/*
 * Reads and writes date numbers such as 2003182 (year 2003, day 182) through a pointer to an
 * int32_t or a double. The setters funnel into a few that store through this pointer, and each
 * answers the date then held, as a double without a fraction. The owning classes reuse that path,
 * with the pointer aimed at their own member. The Date_clad_32 constructors turn a date, a
 * temporal value or calendar parts into such a number.
 */
#include "orvex/chronometry/date_cowl.h"

#include <cmath>

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/date_clad_32.h"

namespace ORVEX {

// ---- Date_cowl<long> -----------------------------------------------------------

Date_cowl<long> &Date_cowl<long>::operator=(const Date_cowl &other) {
  // Only the number is copied. The pointer keeps naming the variable given at construction, so
  // this object never starts to write into the other's variable.
  if (this != &other) *value = *other.value;
  return *this;
}

double Date_cowl<long>::set_date(const Date_const_abstract &other) { return set_date32(other.get_date32()); }

// Truncates toward zero, so 2003182.75 is stored as 2003182 and the time of day is lost.
double Date_cowl<long>::set_datetime64(double v) {
  *value = static_cast<int32_t>(std::trunc(v));
  return get_datetime64();
}

double Date_cowl<long>::set_date32(int32_t date_number) {
  *value = date_number;
  return get_datetime64();
}

double Date_cowl<long>::set_YD(int16_t year, uint16_t day_of_year) {
  return set_date32(date_number_of(year, day_of_year));
}

double Date_cowl<long>::set(const Temporal &other) { return set_datetime64(other.get_datetime64()); }

double Date_cowl<long>::get_datetime64() const { return static_cast<double>(*value); }

int32_t Date_cowl<long>::get_date32() const { return *value; }

double Date_cowl<long>::clear() {
  *value = 0;
  return 0.0;
}

// The inherited pointer is left alone, because it must keep naming this object's own date_number
// and not the other's.
Date_clad<long> &Date_clad<long>::operator=(const Date_clad &other) {
  date_number = other.date_number;
  format = other.format;
  return *this;
}

// ---- Date_cowl<double> ---------------------------------------------------------

Date_cowl<double> &Date_cowl<double>::operator=(const Date_cowl &other) {
  if (this != &other) *value = *other.value;
  return *this;
}

double Date_cowl<double>::set_date(const Date_const_abstract &other) { return set_date32(other.get_date32()); }

// The variable keeps the fraction but the answer does not: 2003182.75 is stored as given and
// 2003182.0 is returned.
double Date_cowl<double>::set_datetime64(double v) {
  *value = v;
  return get_datetime64();
}

double Date_cowl<double>::set_date32(int32_t date_number) {
  *value = static_cast<double>(date_number);
  return get_datetime64();
}

double Date_cowl<double>::set_YD(int16_t year, uint16_t day_of_year) {
  return set_date32(date_number_of(year, day_of_year));
}

// Takes over the other value's float64 directly, whereas set_date goes through a 32-bit number and
// can store only whole days.
double Date_cowl<double>::set(const Temporal &other) {
  *value = other.get_datetime64();
  return get_datetime64();
}

double Date_cowl<double>::get_datetime64() const { return std::trunc(*value); }

int32_t Date_cowl<double>::get_date32() const { return static_cast<int32_t>(std::trunc(*value)); }

double Date_cowl<double>::clear() {
  *value = 0.0;
  return 0.0;
}

// ---- Date_clad_32 --------------------------------------------------------------

Date_clad_32::Date_clad_32() : Date_clad<long>(0) { set_now(); }

Date_clad_32::Date_clad_32(int32_t date_number_) : Date_clad<long>(date_number_) {}

Date_clad_32::Date_clad_32(const Date_const &other) : Date_clad<long>(other.get_date32()) {}

Date_clad_32::Date_clad_32(const Temporal &other) : Date_clad<long>(other.get_date32()) {}

Date_clad_32::Date_clad_32(int16_t year, uint16_t day_of_year) : Date_clad<long>(date_number_of(year, day_of_year)) {}

// The base must hold a number before set_YMD can write through the pointer, so it starts at 0.
Date_clad_32::Date_clad_32(int16_t year, uint8_t month, uint8_t day_of_month) : Date_clad<long>(0) {
  set_YMD(year, month, day_of_month);
}

}  // namespace ORVEX
