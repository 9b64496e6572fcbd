#pragma once
// Date-time holders: Date_time_cowl<double> wraps a float64 owned elsewhere
// (which must outlive it), Date_time_clad<double> owns its float64. The date
// part and the time part are views over the same variable, made when first
// asked for: a holder that only carries its value (a query per database
// value, say) never pays for them. Making them is not synchronised: a holder
// shared between threads has its parts asked for once before it is shared.

#include <cstdint>
#include <new>

#include "orvex/chronometry/date_cowl.h"
#include "orvex/chronometry/date_time.h"
#include "orvex/chronometry/time_fraction_cowl.h"

namespace ORVEX {

template <typename T>
class Date_time_cowl;
template <typename T>
class Date_time_clad;

template <>
class Date_time_cowl<double> : public Date_time_abstract {
public:
  explicit Date_time_cowl(double &variable) : value(&variable) {}
  // The copy views the same variable, with copies of the parts made.
  Date_time_cowl(const Date_time_cowl &other);
  // Assignment copies the value into the wrapped variable.
  Date_time_cowl &operator=(const Date_time_cowl &other);
  ~Date_time_cowl() override = default;

  Time &time_part() override;
  const Time &time_part_const() const override;
  Date &date_part() override;
  const Date_const &date_part_const() const override;
  // Final and inline: value access asks them for every value.
  double get_datetime64() const final { return *value; }
  int32_t get_date32() const override;
  double get_time64() const override;
  double set_date32(int32_t date_number) override;
  double set_datetime64(double v) final {
    *value = v;
    return *value;
  }
  double set(const Temporal &other) override;
  // The other date's value (a whole number: midnight).
  virtual double set_date(const Date_const_abstract &other);
  virtual void split(double &date_part_value, double &time_part_value) const;
  virtual double join(double date_part_value, double time_part_value);
  // Advances by a day fraction, carrying whole days into the calendar.
  virtual double inc_time_fract(double day_fraction);
  virtual double set_DT(const Date_const_abstract &date_, const Time &time_);

protected:
  double *value;  // not owned

private:
  struct Parts {
    explicit Parts(double &variable) : time(variable), date(variable) {}
    Time_fraction_cowl<double> time;
    Date_cowl<double> date;
  };
  Parts &parts() const;
  // The parts, made in place when first asked for and never destroyed: they
  // are views whose members are pointers (the variable, a format), so they
  // leave nothing behind, and a holder that goes (a query per value) tests
  // nothing.
  alignas(Parts) mutable unsigned char parts_place[sizeof(Parts)];
  mutable bool parts_made = false;
  Parts *made_parts() const { return std::launder(reinterpret_cast<Parts *>(parts_place)); }
};

template <>
class Date_time_clad<double> : public Date_time_cowl<double> {
public:
  // The machine's current local date and time.
  Date_time_clad();
  explicit Date_time_clad(double value_) : Date_time_cowl<double>(datetime), datetime(value_) {}
  Date_time_clad(const Date_time_clad &other);
  Date_time_clad &operator=(const Date_time_clad &other);
  ~Date_time_clad() override = default;

protected:
  double datetime;
};

using Date_time_cowl_64 = Date_time_cowl<double>;
using Date_time_clad_64 = Date_time_clad<double>;

}  // namespace ORVEX
