/*
 * Keeps a date-time in one double reached through a pointer, and builds the date and time views
 * over it on first use. Whole-value reads and writes go straight to the double, while part
 * operations pass through parts(), which constructs both views together. Both routes use the same
 * variable, so a change made by one is seen by the other.
 */
#include "orvex/chronometry/date_time_cowl.h"

#include "orvex/chronometry/day_fraction.h"

namespace ORVEX {

Date_time_cowl<double> &Date_time_cowl<double>::operator=(const Date_time_cowl &other) {
  // Only the number is copied: value keeps its target, and parts already made stay in use.
  if (this != &other) *value = *other.value;
  return *this;
}

Date_time_cowl<double>::Date_time_cowl(const Date_time_cowl &other)
    : Temporal(other), Date_time(other), Date_time_abstract(other), value(other.value) {
  if (other.parts_made) {
    ::new (static_cast<void *>(parts_place)) Parts(*other.made_parts());
    parts_made = true;
  }
}

Date_time_cowl<double>::Parts &Date_time_cowl<double>::parts() const {
  if (!parts_made) {
    ::new (static_cast<void *>(parts_place)) Parts(*value);
    parts_made = true;
  }
  return *made_parts();
}

Time &Date_time_cowl<double>::time_part() { return parts().time; }
const Time &Date_time_cowl<double>::time_part_const() const { return parts().time; }
Date &Date_time_cowl<double>::date_part() { return parts().date; }
const Date_const &Date_time_cowl<double>::date_part_const() const { return parts().date; }

int32_t Date_time_cowl<double>::get_date32() const { return static_cast<int32_t>(split_day(*value).whole); }

double Date_time_cowl<double>::get_time64() const { return split_day(*value).fraction; }

double Date_time_cowl<double>::set_date32(int32_t date_number) {
  *value = date_number;
  return *value;
}

// Takes the time along with the date, unlike the inherited set, which goes to the date part.
double Date_time_cowl<double>::set(const Temporal &other) {
  *value = other.get_datetime64();
  return *value;
}

double Date_time_cowl<double>::set_date(const Date_const_abstract &other) {
  *value = other.get_datetime64();
  return *value;
}

void Date_time_cowl<double>::split(double &date_part_value, double &time_part_value) const {
  const Whole_and_fraction parts = split_day(*value);
  date_part_value = parts.whole;
  time_part_value = parts.fraction;
}

// Adds without any calendar carry: a time of 1.0 on 2024366 would give 2024367, which is no date.
double Date_time_cowl<double>::join(double date_part_value, double time_part_value) {
  *value = date_part_value + time_part_value;
  return *value;
}

double Date_time_cowl<double>::inc_time_fract(double day_fraction) {
  double whole = 0.0, fraction = 0.0;
  split(whole, fraction);
  int32_t days = 0;
  // For 2024366.75 plus 0.5, rest is 0.25 and days is 1; the calendar step then gives 2025001,
  // where plain addition would end at 2024367.25.
  const double rest = add_day_fraction(fraction, day_fraction, days);
  Date_clad<long> new_date(static_cast<int32_t>(whole));
  new_date.inc_day(days);
  return join(new_date.get_datetime64(), rest);
}

double Date_time_cowl<double>::set_DT(const Date_const_abstract &date_, const Time &time_) {
  *value = date_.get_date32() + time_.get_time64();
  return get_datetime64();
}

// The base is constructed before datetime and so may only keep its address; set_now has to wait
// for the body.
Date_time_clad<double>::Date_time_clad() : Date_time_cowl<double>(datetime), datetime(0.0) { set_now(); }

// Bypasses the base's copy constructor, which would leave this object viewing other's datetime.
// Parts made in other are not carried over.
Date_time_clad<double>::Date_time_clad(const Date_time_clad &other)
    : Date_time_cowl<double>(datetime), datetime(other.datetime) {}

Date_time_clad<double> &Date_time_clad<double>::operator=(const Date_time_clad &other) {
  datetime = other.datetime;
  return *this;
}

}  // namespace ORVEX
