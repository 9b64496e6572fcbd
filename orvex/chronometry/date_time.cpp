/*
 * Implements a combined date-time by handing calendar calls to a date part and clock calls to a
 * time part, both supplied by a derived class through date_part() and time_part(). Date_time
 * forwards, while Date_time_abstract adds the operations that need both parts or a choice between
 * them: writing and reading text, taking the current time and stepping by a units code. Where both
 * parts are set, the date goes first, because a date operation puts the time back to midnight. The
 * setters in Date_time_abstract finish with get_datetime64(), so the caller gets the joined value
 * and not one part's result.
 */
#include "orvex/chronometry/date_time.h"

#include <cstring>

#include "orvex/chronometry/local_clock.h"

namespace ORVEX {

// ---- Forwarding to the date part ---------------------------------------------

int16_t Date_time::get_year() const { return date_part_const().get_year(); }
uint16_t Date_time::get_DOY() const { return date_part_const().get_DOY(); }
uint8_t Date_time::get_month() const { return date_part_const().get_month(); }
uint8_t Date_time::get_DOM() const { return date_part_const().get_DOM(); }
uint8_t Date_time::gregorian(int16_t &year, uint8_t &month, uint8_t &day_of_month) const {
  return date_part_const().gregorian(year, month, day_of_month);
}
uint16_t Date_time::get_week() const { return date_part_const().get_week(); }
uint16_t Date_time::get_fortnight() const { return date_part_const().get_fortnight(); }
uint8_t Date_time::get_trimester() const { return date_part_const().get_trimester(); }
uint8_t Date_time::get_quarter() const { return date_part_const().get_quarter(); }
uint8_t Date_time::get_biannum() const { return date_part_const().get_biannum(); }
uint16_t Date_time::days_in_year() const { return date_part_const().days_in_year(); }
uint16_t Date_time::days_in_year_of(int16_t year) const { return date_part_const().days_in_year_of(year); }

// The date setters and steps return the date part's own result. Over a shared float64 the time of
// day is dropped: inc_day(1) on 2024100.5 gives 2024101.0, not 2024101.5.
double Date_time::set_date32(int32_t date_number) { return date_part().set_date32(date_number); }
double Date_time::set_year(int16_t year) { return date_part().set_year(year); }
double Date_time::set_DOY(uint16_t day_of_year) { return date_part().set_DOY(day_of_year); }
double Date_time::set_YMD(int16_t year, uint8_t month, uint8_t day_of_month) {
  return date_part().set_YMD(year, month, day_of_month);
}
double Date_time::set_YD(int16_t year, uint16_t day_of_year) { return date_part().set_YD(year, day_of_year); }
double Date_time::set_month(uint8_t month) { return date_part().set_month(month); }
double Date_time::set_DOM(uint8_t day_of_month) { return date_part().set_DOM(day_of_month); }
double Date_time::set(const Temporal &other) { return date_part().set(other); }
double Date_time::inc_year(int16_t years) { return date_part().inc_year(years); }
double Date_time::dec_year(int16_t years) { return date_part().dec_year(years); }
double Date_time::inc_month(int16_t months) { return date_part().inc_month(months); }
double Date_time::dec_month(int16_t months) { return date_part().dec_month(months); }
double Date_time::inc_day(int32_t days) { return date_part().inc_day(days); }
double Date_time::dec_day(int32_t days) { return date_part().dec_day(days); }
double Date_time::inc() { return date_part().inc(); }
double Date_time::dec() { return date_part().dec(); }

// ---- Forwarding to the time part ---------------------------------------------

uint8_t Date_time::get_hour() const { return time_part_const().get_hour(); }
uint8_t Date_time::get_minute() const { return time_part_const().get_minute(); }
uint8_t Date_time::get_second() const { return time_part_const().get_second(); }
uint32_t Date_time::get_centisecond() const { return time_part_const().get_centisecond(); }
uint32_t Date_time::get_millisecond() const { return time_part_const().get_millisecond(); }
uint32_t Date_time::get_hours_after_midnight() const { return time_part_const().get_hours_after_midnight(); }
uint32_t Date_time::get_minutes_after_midnight() const { return time_part_const().get_minutes_after_midnight(); }
uint32_t Date_time::get_seconds_after_midnight() const { return time_part_const().get_seconds_after_midnight(); }
uint32_t Date_time::hours_after_midnight() const { return time_part_const().hours_after_midnight(); }
uint32_t Date_time::minutes_after_midnight() const { return time_part_const().minutes_after_midnight(); }
uint32_t Date_time::seconds_after_midnight() const { return time_part_const().seconds_after_midnight(); }
int32_t Date_time::get_HHMMSS() const { return time_part_const().get_HHMMSS(); }

double Date_time::clear() {
  date_part().clear();
  time_part().clear();
  return 0.0;
}
double Date_time::set_time64(double day_fraction) { return time_part().set_time64(day_fraction); }
double Date_time::set_S(uint32_t seconds) { return time_part().set_S(seconds); }
double Date_time::set_HHMMSS(int32_t HHMMSS) { return time_part().set_HHMMSS(HHMMSS); }
double Date_time::set_HMS(uint8_t hour, uint8_t minute, uint8_t second) {
  return time_part().set_HMS(hour, minute, second);
}
double Date_time::set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t milliseconds) {
  return time_part().set_HMSm(hour, minute, second, milliseconds);
}
double Date_time::set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) {
  return time_part().set_HMSc(hour, minute, second, hundredths);
}
// The counts are unsigned, so these three only move forward; inc_timestep turns a backward step
// into a forward one before it calls them. Past midnight the time wraps and the date stays: 18
// hours on 2024100.5 gives 2024100.25.
double Date_time::inc_hour(uint32_t hours) { return time_part().inc_hour(hours); }
double Date_time::inc_minute(uint32_t minutes) { return time_part().inc_minute(minutes); }
double Date_time::inc_second(uint32_t seconds) { return time_part().inc_second(seconds); }

// ---- Date_time_abstract --------------------------------------------------------

const char *Date_time_abstract::append_to_string(std::string &buffer, const Date_format *date_format,
                                                 const Time_format *time_format) const {
  // The date part is asked even when date_format is null and then uses a format of its own, so a
  // null here does not suppress the date.
  date_part_const().append_to_string(buffer, date_format, nullptr);
  if (time_format != nullptr) {
    // The time goes into a string of its own first, because the separator may be added only once
    // it is known that time text follows. A format that yields nothing then leaves the plain date
    // without a trailing T.
    std::string time_text;
    time_part_const().append_to_string(time_text, nullptr, time_format);
    if (!time_text.empty()) {
      // With a null date format the two texts run together, as in 2022-07-1109:05:07.
      if (date_format != nullptr) buffer += 'T';
      buffer += time_text;
    }
  }
  // Points into the caller's buffer, so it holds only until that string is next changed or
  // destroyed.
  return buffer.c_str();
}

double Date_time_abstract::set_c_str(const char *text, const Date_format *date_format, const Time_format *time_format) {
  // Must come before the time: setting the date leaves midnight, which would wipe out a time
  // already read. This is also why text without a T ends at midnight.
  date_part().set_c_str(text, date_format);
  // strchr must not be given a null pointer. The date part above does receive the null, and the
  // time part is then not called.
  if (text != nullptr)
    if (const char *t = std::strchr(text, 'T')) time_part().set_c_str(t + 1, time_format);
  return get_datetime64();
}

uint16_t Date_time_abstract::get_DOY() const { return date_part_const().get_DOY(); }

// One reading of the clock gives both parts, so that the date and the time
// agree at midnight.
double Date_time_abstract::set_now() {
  const Local_clock_reading now = read_local_clock();
  // The date has to be set first here too. For 9 April 2024 at 06:00:00 this step gives 2024100.0
  // and the next one 2024100.25.
  date_part().set_YMD(static_cast<int16_t>(now.year), static_cast<uint8_t>(now.month), static_cast<uint8_t>(now.day));
  time_part().set_HMS(static_cast<uint8_t>(now.hour), static_cast<uint8_t>(now.minute),
                      static_cast<uint8_t>(now.second));
  return get_datetime64();
}

namespace {

// A step count within the day for the wrapping hour, minute and second steps:
// a backward step becomes the forward step that reaches the same time of day.
uint32_t forward_steps(int64_t steps, uint32_t steps_per_day) {
  // A forward count is passed on unreduced; the wrap at midnight is left to the inc_ method.
  if (steps >= 0) return static_cast<uint32_t>(steps);
  // The remainder is signed and takes the sign of steps, hence the added day; the second remainder
  // turns a full day into 0. For hours, -6 gives -6 + 24 = 18, while -24 gives 0 + 24 and then 0.
  return static_cast<uint32_t>((steps % steps_per_day + steps_per_day) % steps_per_day);
}

}  // namespace

// Each listed code picks a unit and a multiple, and the lambda for that unit applies count times
// the multiple. Day, month and year steps go through the date part and so end at midnight; hour,
// minute and second steps keep the date.
double Date_time_abstract::inc_timestep(uint32_t units_code, int16_t count) {
  const int32_t n = count;
  auto hours = [&](int32_t multiple) { inc_hour(forward_steps(int64_t{n} * multiple, 24)); };
  auto minutes = [&](int32_t multiple) { inc_minute(forward_steps(int64_t{n} * multiple, 1440)); };
  auto seconds = [&](int32_t multiple) { inc_second(forward_steps(int64_t{n} * multiple, 86400)); };
  auto days = [&](int32_t multiple) {
    // Cannot overflow with the multiples used below: the largest magnitude is 32768 * 14 = 458752,
    // so the negation is also valid for every count.
    const int32_t total = n * multiple;
    if (total >= 0)
      inc_day(total);
    else
      dec_day(-total);
  };
  // Months and years pass a negative product on as it is, where days choose between inc_day and
  // dec_day: a count of -1 with a multiple of 100 calls inc_year(-100).
  auto months = [&](int32_t multiple) { inc_month(static_cast<int16_t>(n * multiple)); };
  auto years = [&](int32_t multiple) { inc_year(static_cast<int16_t>(n * multiple)); };

  switch (units_code) {
    case 0x0013:
      seconds(1);
      break;
    case 0x0015:
      hours(1);
      break;
    case 0x1100:
      days(7);
      break;
    case 0x1140:
      days(14);
      break;
    case 0x1200:
      months(1);
      break;
    case 0x1210:
      months(3);
      break;
    case 0x1215:
      months(4);
      break;
    case 0x1401:
      minutes(1);
      break;
    case 0x1405:
      minutes(5);
      break;
    case 0x140A:
      minutes(10);
      break;
    case 0x140F:
      minutes(15);
      break;
    case 0x141E:
      minutes(30);
      break;
    case 0x143C:
      minutes(60);
      break;
    case 0x1501:
      hours(1);
      break;
    case 0x1518:
      // A full turn of the clock, so the date and time of day stay as they were, unlike days(1),
      // which moves the date.
      hours(24);
      break;
    case 0x1600:
      seconds(1);
      break;
    case 0x1700:
      minutes(1);
      break;
    case 0x1800:
      hours(1);
      break;
    case 0x1900:
      days(1);
      break;
    case 0x1A01:
      years(10);
      break;
    case 0x1A02:
      years(100);
      break;
    case 0x1A03:
      years(1000);
      break;
    // An unlisted code changes nothing, not even the time of day, and the caller gets the present
    // value back without any sign of an error.
    default:
      break;
  }
  return get_datetime64();
}

}  // namespace ORVEX
