/*
 * Holds a date and a time of day in one double: the whole part is the date number, the fraction
 * the part of a day gone by. Setters split the value, change one part and join them again, which
 * stores the result. Date changes go through a temporary Date, so the calendar rules live there,
 * while clock readers work from a rounded count of milliseconds. The rule set decides whether
 * copies keep their formats, whether text is read and whether midnight is written.
 */
#include "orvex/chronometry/legacy_date_time_64.h"

#include <cmath>

#include "orvex/chronometry/local_clock.h"

namespace legacy::ORVEX {

namespace {

// The date part as a 32-bit date number; 0 (no date) when it lies outside
// that range or is no number, instead of an undefined conversion.
int32_t date32_of(double date_part) {
  // A value that is no number fails both comparisons and so ends as 0 as well.
  return date_part >= -2147483648.0 && date_part <= 2147483647.0 ? static_cast<int32_t>(date_part) : 0;
}

}  // namespace

// Only the address of the rules is kept, so they must outlive the object. The time format starts
// out with its own defaults and is given the same rules in the body.
Date_time_64::Date_time_64(double value, const Temporal_rules &rules)
    : date_format(rules.date_time_default_ordering, Date_format::default_styles, '/', false, rules),
      value(value),
      rules(&rules) {
  time_format.set_rules(rules);
}

// The value must be set before set_now, which splits it to replace its parts.
Date_time_64::Date_time_64(const Temporal_rules &rules) : Date_time_64(0.0, rules) { set_now(); }

Date_time_64::Date_time_64(int32_t date_number, uint32_t seconds_after_midnight)
    : Date_time_64(static_cast<double>(date_number)) {
  // 43200 seconds add 0.5. The sum is plain, so 86400 or more would raise the date number without
  // regard to the year's end.
  if (seconds_after_midnight != 0) value += seconds_after_midnight * (1.0L / 86400.0L);
}

// A copy starts with default formats under the other's rules and takes over the other's formats
// only where the rules ask for it.
Date_time_64::Date_time_64(const Date_time_64 &other)
    : Temporal_base(other),
      date_format(other.rules->date_time_default_ordering, Date_format::default_styles, '/', false, *other.rules),
      value(other.value),
      rules(other.rules) {
  time_format.set_rules(*rules);
  if (rules->copy_keeps_formats) {
    date_format = other.date_format;
    time_format = other.time_format;
  }
}

// The target keeps its own rules, and these decide whether the formats come along with the value.
Date_time_64 &Date_time_64::operator=(const Date_time_64 &other) {
  value = other.value;
  if (rules->copy_keeps_formats) {
    date_format = other.date_format;
    time_format = other.time_format;
  }
  return *this;
}

Date_time_64::Date_time_64() : Date_time_64(0.0) { set_now(); }

// 2005071.25 splits into 2005071 and 0.25. A whole part that is negative, too large for 32
// unsigned bits or no number gives date 0 and leaves the whole value in the time part, so nothing
// is lost when the parts are joined.
void Date_time_64::split(double &date_part, double &time_part) const {
  const double whole = std::trunc(value);
  date_part = whole >= 0 && whole <= 4294967295.0 ? double(static_cast<uint32_t>(whole)) : 0.0;
  time_part = value - date_part;
}

double Date_time_64::join(double date_part, double time_part) { return value = date_part + time_part; }

// Built for calendar work only: it has the object's rules but default codes, not those of
// date_format.
Date Date_time_64::date() const {
  double date_part, time_part;
  split(date_part, time_part);
  return Date(date32_of(date_part), Date_format::default_ordering, Date_format::default_styles, '/', false, *rules);
}

// The time part is taken before the change and added back afterwards, so it survives: day 32 set
// on 2001001.5 gives 2001032.5.
template <typename Change>
double Date_time_64::change_date(Change change) {
  double date_part, time_part;
  split(date_part, time_part);
  Date day = date();
  change(day);
  return join(day.get_datetime64(), time_part);
}

// Keeps the day of year, not month and day: 1 March 2004 is day 61, which in 2005 is 2 March.
double Date_time_64::set_year(int16_t year) {
  return change_date([&](Date &d) { d.set_YD(year, d.get_DOY()); });
}
double Date_time_64::set_DOY(uint16_t day_of_year) {
  return change_date([&](Date &d) { d.set_YD(d.get_year(), day_of_year); });
}
double Date_time_64::set_YMD(int16_t year, uint8_t month, uint8_t day) {
  return change_date([&](Date &d) { d.set_YMD(year, month, day); });
}
double Date_time_64::set_YD(int16_t year, uint16_t day_of_year) {
  return change_date([&](Date &d) { d.set_YD(year, day_of_year); });
}
double Date_time_64::set_month(uint8_t month) {
  return change_date([&](Date &d) { d.set_month(month); });
}
double Date_time_64::set_DOM(uint8_t day) {
  return change_date([&](Date &d) { d.set_DOM(day); });
}
double Date_time_64::inc() {
  return change_date([](Date &d) { d.inc(); });
}
double Date_time_64::dec() {
  return change_date([](Date &d) { d.dec(); });
}
double Date_time_64::inc_year(int16_t years) {
  return change_date([&](Date &d) { d.inc_year(years); });
}
double Date_time_64::dec_year(int16_t years) {
  return change_date([&](Date &d) { d.dec_year(years); });
}
double Date_time_64::inc_month(int16_t months) {
  return change_date([&](Date &d) { d.inc_month(months); });
}
double Date_time_64::dec_month(int16_t months) {
  return change_date([&](Date &d) { d.dec_month(months); });
}
double Date_time_64::inc_day(int32_t days) {
  return change_date([&](Date &d) { d.inc_day(days); });
}
double Date_time_64::dec_day(int32_t days) {
  return change_date([&](Date &d) { d.dec_day(days); });
}

// Milliseconds since midnight, not within the second. Rounding matters because near two million a
// double steps by about 20 microseconds of a day, so a whole second may be stored slightly short;
// cutting it off would show the second before.
int32_t Date_time_64::get_millisecond() const {
  const double count = std::round(get_time64() * 86400000.0);
  return count <= 0 ? 0 : static_cast<int32_t>(count);
}
int32_t Date_time_64::get_centisecond() const { return get_millisecond() / 10; }
// Hour, minute and second are cut from the same rounded count, so they can't disagree at a full
// hour.
uint8_t Date_time_64::get_hour() const { return static_cast<uint8_t>(get_millisecond() / 3600000); }
uint8_t Date_time_64::get_minute() const { return static_cast<uint8_t>(get_millisecond() / 60000 % 60); }
uint8_t Date_time_64::get_second() const { return static_cast<uint8_t>(get_millisecond() / 1000 % 60); }
int32_t Date_time_64::get_HHMMSS() const { return get_hour() * 10000 + get_minute() * 100 + get_second(); }

// The clock is read once, so date and time belong to the same moment.
double Date_time_64::set_now() {
  const ::ORVEX::Local_clock_reading clock = ::ORVEX::read_local_clock();
  set_YMD(static_cast<int16_t>(clock.year), static_cast<uint8_t>(clock.month), static_cast<uint8_t>(clock.day));
  return set_HMSc(static_cast<uint8_t>(clock.hour), static_cast<uint8_t>(clock.minute),
                  static_cast<uint8_t>(clock.second), 0);
}

// The fraction is added to the date number as it is: 1 or more raises the date by plain addition,
// without the calendar step that inc_time_fract makes.
double Date_time_64::set_time64(double fraction) {
  double date_part, time_part;
  split(date_part, time_part);
  return join(date_part, fraction);
}

// Takes decimal digits apart: 130509 gives 13, 5 and 9.
double Date_time_64::set_HHMMSS(int32_t n) {
  return set_HMS(static_cast<uint8_t>(n / 10000), static_cast<uint8_t>((n % 10000) / 100),
                 static_cast<uint8_t>(n % 100));
}

double Date_time_64::set_S(uint32_t seconds) { return set_time64(static_cast<double>(seconds * (1.0L / 86400.0L))); }

double Date_time_64::set_HMS(uint8_t hour, uint8_t minute, uint8_t second) {
  return set_S(second + minute * 60u + hour * 3600u);
}

// 12:30:00 and 250 milliseconds are 45000250 of the 86400000 in a day.
double Date_time_64::set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t millisecond) {
  const uint64_t count = (uint64_t(hour) * 3600 + minute * 60u + second) * 1000u + millisecond;
  return set_time64(static_cast<double>(count * (1.0L / 86400000.0L)));
}

double Date_time_64::set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t centisecond) {
  const uint64_t count = (uint64_t(hour) * 3600 + minute * 60u + second) * 100u + centisecond;
  return set_time64(static_cast<double>(count * (1.0L / 8640000.0L)));
}

double Date_time_64::inc_time_fract(double fraction) {
  double date_part, time_part;
  split(date_part, time_part);
  const double x = time_part + fraction;
  const double whole = std::trunc(x);
  const double days = whole >= 0 && whole <= 4294967295.0 ? whole : 0.0;
  Date day(date32_of(date_part), Date_format::default_ordering, Date_format::default_styles, '/', false, *rules);
  // Limited before the conversion, since a larger double has no defined int32_t value.
  day.inc_day(static_cast<int32_t>(days > 2147483647.0 ? 2147483647.0 : days));
  return join(day.get_datetime64(), x - days);
}

bool Date_time_64::set_format_string(const char *pattern) {
  if (!pattern) return false;
  const bool date_set = date_format.set_format_string(pattern);
  // The time call stands first so that it runs even when the date format has refused the pattern.
  return time_format.set_format_string(pattern) && date_set;
}

// Both readers get the full text and pick out their own part, each by its own format. Under rules
// that don't read text the value is returned unchanged; otherwise it is replaced even if no date
// was found.
double Date_time_64::set_c_str(const char *text) {
  if (!rules->date_time_reads_text) return value;
  Date day(0);
  day.copy_format(date_format);
  day.set_c_str(text);
  Time time(0.0);
  time.set_format(time_format);
  time.set_c_str(text);
  return join(day.get_datetime64(), time.get_datetime64());
}

std::string &Date_time_64::append_to_string(std::string &buffer) const {
  double date_part, time_part;
  split(date_part, time_part);
  Date day(date32_of(date_part));
  day.copy_format(date_format);
  day.append_to_string(buffer);
  // A time within 1e-9 of a day, about 86 microseconds, of midnight is left out unless the rules
  // always want one.
  if (rules->text_always_carries_time || !(time_part > -1e-9 && time_part < 1e-9)) {
    Time time(time_part);
    time.set_format(time_format);
    time.append_to_string(buffer += ' ');
  }
  return buffer;
}

// Times of day are ignored. Both dates are rebuilt under this object's rules, so one calendar
// counts the whole span.
int32_t Date_time_64::days_between(const Date_time &other, bool inclusive) const {
  const auto date_of = [this](int32_t number) {
    return Date(number, Date_format::default_ordering, Date_format::default_styles, '/', false, *rules);
  };
  return date_of(get_date32()).days_between(date_of(other.get_date32()), inclusive);
}

}  // namespace legacy::ORVEX
