#pragma once
// The date of the phenology generation: one signed date number year x 1000 +
// day of year (negated for negative years, 0 for no date) that is also its
// own text format.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "orvex/chronometry/legacy_temporal.h"

namespace legacy::ORVEX {

class Date_format {
public:
  // Ordering: base-8 digits, first component most significant (1 year,
  // 2 month, 3 day of month, 4 day of year); 83 is year, month, day.
  static constexpr uint16_t default_ordering = 83;
  static constexpr uint16_t default_styles = 0x84;  // unpadded numbers, month as a number

  Date_format(uint16_t ordering = default_ordering, uint16_t styles = default_styles, char separator = '/',
              bool DOY_indicator = false, const Temporal_rules &rules = phenology_rules)
      : ordering(ordering), styles(styles), separator(separator), DOY_indicator(DOY_indicator), rules(&rules) {}
  virtual ~Date_format() = default;

  // Sets the codes from a pattern such as "YYYY/MM/DD"; false (with the
  // separator cleared) for a null or a time-like pattern.
  virtual bool set_format_string(const char *pattern);
  bool set_format_string(const std::string &pattern) { return set_format_string(pattern.c_str()); }
  void copy_format(const Date_format &other);
  const Temporal_rules &get_rules() const { return *rules; }

  uint16_t ordering;
  uint16_t styles;
  char separator;
  bool DOY_indicator;

protected:
  const Temporal_rules *rules;  // static data, never null
};

class Date : public Date_format, public virtual Temporal_base {
public:
  // Today's local date with the default format.
  Date();
  explicit Date(int32_t date_number, uint16_t ordering = default_ordering, uint16_t styles = default_styles,
                char separator = '/', bool DOY_indicator = false, const Temporal_rules &rules = phenology_rules);
  // The date a text gives in the given codes (read by set_c_str).
  Date(const char *text, uint16_t ordering, uint16_t styles, char separator, bool DOY_indicator,
       const Temporal_rules &rules = phenology_rules);
  // Another date's number with the given codes (its format is not copied).
  Date(const Date &other, uint16_t ordering, uint16_t styles, char separator, bool DOY_indicator);
  Date(int16_t year, uint16_t day_of_year, uint16_t ordering = default_ordering, uint16_t styles = default_styles,
       char separator = '/', bool DOY_indicator = false);
  Date(const Date &) = default;
  Date &operator=(const Date &) = default;

  bool is_1_based() const { return (styles & 0x200) != 0; }
  // Years 0 to 999 (and negative years) stand for a day of year in no
  // particular year.
  bool is_relative() const { return get_year() < 1000; }
  bool set_relative(bool relative);
  double assign(const Date &other) { return set_date32(other.number); }

  double inc();
  double dec();
  double inc_day(int32_t days);
  double dec_day(int32_t days);
  double inc_year(int16_t years) { return set_year(static_cast<int16_t>(get_year() + years)); }
  double dec_year(int16_t years) { return set_year(static_cast<int16_t>(get_year() - years)); }
  // Calendar months; the day of month stays and runs on into the next month
  // when the new month is shorter.
  double inc_month(int16_t months);
  double dec_month(int16_t months) { return inc_month(static_cast<int16_t>(-months)); }
  double set_now();

  double get_datetime64() const override { return number; }
  int32_t get_date32() const override { return number; }
  double set_datetime64(double value);
  double set_date32(int32_t value);
  double clear() { return set_datetime64(0); }
  // Day of month beyond the month's length and months beyond 12 run on
  // through the following months and years.
  double set_YMD(int16_t year, uint8_t month, uint8_t day);
  double set_YD(int16_t year, uint16_t day_of_year);
  int16_t get_year() const { return static_cast<int16_t>(number / 1000); }
  uint16_t get_DOY() const;
  uint8_t get_month() const;
  uint8_t get_DOM() const;
  double set_DOY(uint16_t day) { return set_YD(get_year(), day); }
  double set_year(int16_t year) { return set_YD(year, get_DOY()); }
  double set_month(uint8_t month) { return set_YMD(get_year(), month, get_DOM()); }
  double set_DOM(uint8_t day) { return set_YMD(get_year(), get_month(), day); }
  // Month and day of month of the day of year; a day past the year's length
  // stays in December (day 32 and on) instead of leaving the month table.
  void gregorian(int16_t &year, uint8_t &month, uint8_t &day) const;
  // The Gregorian rule for every year.
  static bool leap_year(int16_t year);
  static uint16_t days_in_year(int16_t year);
  // The rule of a build (the Julian rule before 1582 when the rules say so).
  static bool leap_year(int16_t year, const Temporal_rules &rules);
  static uint16_t days_in_year(int16_t year, const Temporal_rules &rules);
  static uint8_t days_in_month(int16_t year, uint8_t month, const Temporal_rules &rules);
  // By the date's own rules (the Julian rule up to 1581 in builds that keep
  // it to this member).
  bool leap_year() const;
  uint16_t days_in_year() const { return days_in_year(get_year(), *rules); }
  uint8_t days_in_month() const;
  bool is_last_DOY() const { return get_DOY() == days_in_year(); }
  bool is_last_DOM() const { return get_DOM() == days_in_month(); }
  // Days from the earlier of the two to the later, plus one when inclusive.
  int32_t days_between(const Date &other, bool inclusive) const;
  // Of a period of years 0 (recurring each year) days of year compare
  // strictly, over the year's end when end < start.
  bool within_period(const Date &start, const Date &end) const;
  // Days to the other date, negative when it is earlier.
  int32_t days_to(const Date &other) const;
  int32_t get_days() const { return days_between(Date(0), false); }
  // 1 Sunday to 7 Saturday.
  uint8_t day_of_week() const;
  int compare_date(const Date &other) const { return number < other.number ? -1 : (number > other.number ? 1 : 0); }

  std::string &append_to_string(std::string &buffer) const override;
  // Clears the date and reads it by the date's own format.
  double set_c_str(const char *text);
  double set_string(const std::string &text) { return set_c_str(text.c_str()); }
  Date &format(uint16_t new_ordering, uint16_t new_styles, char new_separator, bool new_DOY_indicator);

private:
  // The ordering as base-8 digits (enumerated codes translated).
  uint16_t ordering_code() const;

  int32_t number = 0;
};

// The text of the date; reading takes one token (and the next one when the
// first ends in "/") through set_c_str; an empty token leaves the date.
std::ostream &operator<<(std::ostream &stream, const Date &date);
std::istream &operator>>(std::istream &stream, Date &date);

}  // namespace legacy::ORVEX
