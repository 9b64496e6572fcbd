/*
 * Reads the header part of a data record and does the date arithmetic that ties a value's index to
 * its time. The record code decides everything else: identify_IO turns it into flags, and the
 * readers use those flags to know which fields follow. One set of reading templates serves both a
 * file and bytes already in memory. Calendar steps and sub-daily steps take separate routes, with
 * a step of 0 seconds meaning that a unit is not sub-daily. A span is worked out once from code,
 * step, stamp and count, and then answers which times the record covers.
 */
#include "zeb/library/data_record_header.h"

#include "zeb/library/zeb_date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ZEB {

// A unit code is its base plus a number of units, so the difference gives the length:
// UT_minutes_base + 15 is 15 * 60 = 900 seconds. Callers take 0 to mean a calendar unit or an
// unknown one, and must test for it before counting steps.
std::int64_t sub_daily_step_seconds(std::uint32_t step) {
  if (step >= UT_one_second && step <= UT_60_seconds) return step - UT_seconds_base;
  if (step >= UT_one_minute && step <= UT_60_minutes) return std::int64_t(step - UT_minutes_base) * 60;
  if (step >= UT_one_hour && step <= UT_24_hours) return std::int64_t(step - UT_hours_base) * 3600;
  if (step == UT_second) return 1;
  if (step == UT_minute) return 60;
  if (step == UT_hour) return 3600;
  return 0;
}

namespace {

// Moves a date-time to where its record starts, so that every time within one span leads to the
// same stamp. With a span of 0 the record starts wherever its first value does.
double normalised_time_stamp(std::uint32_t step, std::uint32_t span, double date_time) {
  if (span == 0) return date_time;
  const double midnight = date_part(date_time);
  switch (step) {
    case UT_week:
    case UT_fortnight:
    case UT_month:
    case UT_quarter:
    case UT_trimester:
    case UT_biannum:
    case UT_24_hours:
    case UT_day:
    case UT_year:
    case UT_decade:
    case UT_century:
    case UT_millenium:
      // Day 2020075.5 becomes 2020001: slots are counted from 1 January.
      return year_of(date_time) * 1000.0 + 1;
    case UT_hours_base:
    case UT_one_hour:
    case UT_hour:
      // A record spanning a year holds every hour of it from 1 January.
      return span == UT_year ? year_of(date_time) * 1000.0 + 1 : midnight;
    case UT_60_seconds:
    case UT_minutes_base:
    case UT_one_minute:
    case UT_10_minutes:
    case UT_15_minutes:
    case UT_30_minutes:
    case UT_60_minutes:
    case UT_minute:
      // Only a record of a whole day starts at midnight; for other spans the given time is the
      // start.
      return span == UT_day ? midnight : date_time;
    default:
      return date_time;
  }
}

}  // namespace

// Gives the number of slots made when the record is created; 0 means that it starts empty. The
// counts go with the aligned stamp, slot 0 being the step that begins there, so this switch and
// normalised_time_stamp have to be changed together.
std::uint16_t presized_value_count(std::uint32_t step, std::uint32_t span, double first_date_time) {
  if (span == 0) return 0;
  // Minute steps fill either a day or an hour: 15 minutes gives 96 slots or 4.
  const bool daily = span == UT_day;
  switch (step) {
    case UT_week:
      return 52;
    case UT_fortnight:
      return 26;
    case UT_month:
      return 12;
    case UT_quarter:
      return 4;
    case UT_trimester:
      return 3;
    case UT_biannum:
      return 2;
    case UT_seconds_base:
    case UT_one_second:
      return 60;
    case UT_30_seconds:
      return 2;
    case UT_60_seconds:
    case UT_minutes_base:
    case UT_one_minute:
    case UT_minute:
      return daily ? 1440 : 60;
    case UT_10_minutes:
      return daily ? 144 : 6;
    case UT_15_minutes:
      return daily ? 96 : 4;
    case UT_30_minutes:
      return daily ? 48 : 2;
    case UT_60_minutes:
      return 24;
    case UT_hours_base:
    case UT_one_hour:
    case UT_hour:
      // A leap year of hours has 366 * 24 = 8784 slots, which fits in 16 bits.
      return span == UT_year ? static_cast<std::uint16_t>(days_in_year_of(first_date_time) * 24) : 24;
    case UT_second:
      return 60;
    case UT_thousand_values:
      return 1000;
    case UT_day:
      return days_in_year_of(first_date_time);
    default:
      return 0;
  }
}

Data_record_header::Data_record_header(std::uint16_t code) : Record_base(code) {}

Data_record_header::Data_record_header(const Data_record_creation_layout &layout, double first_date_time)
    : Record_base(layout.get_code()),
      time_step(layout.time_step_units_code),
      variable_code(layout.variable_code),
      time_stamp(layout_time_stamp(layout, first_date_time)) {}

// Uses the rule of the constructor, so the stamp a new record would get can be known without
// creating it.
double layout_time_stamp(const Data_record_creation_layout &layout, double first_date_time) {
  return normalised_time_stamp(layout.time_step_units_code, layout.time_stamp_step_units_code, first_date_time);
}

// Must run after the code is set and before header fields are read, since the readers look only at
// these flags. A date-time form sets both the date and the time flag, and read_time_stamp_field
// tells it by that pair.
void Data_record_header::identify_IO() {
  const std::uint8_t kind = value_kind();
  const std::uint8_t form = time_stamp_form();
  has_num_values = kind == kind_vector || is_data_set_kind(kind);
  has_time_step = has_num_values;
  has_year_stamp = form == stamp_year;
  has_time_stamp = form == stamp_time || form == stamp_date_time;
  has_date_stamp = form == stamp_date || form == stamp_date_time;
  has_variable = !has_no_variable_code();
}

std::uint32_t Data_record_header::compute_record_body_size() { return header_part_size(); }

namespace {

// The fields of a header part, from the file field by field.
struct Fields_from_file {
  ORVEX::Binary_file_interface &file;
  std::uint16_t uint16() { return file.read_uint16(); }
  std::uint32_t uint32() { return file.read_uint32(); }
  double float64() { return file.read_float64(); }
};

// The fields of a header part, from its bytes read ahead (in the machine's byte order).
struct Fields_from_bytes {
  // Moves forward with each field and checks no end: whoever supplies the bytes must supply the
  // whole part to be read.
  const char *at;
  template <typename T>
  T next() {
    T value;
    // Copied because a field may lie at an address not aligned for its type.
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
  }
  std::uint16_t uint16() { return next<std::uint16_t>(); }
  std::uint32_t uint32() { return next<std::uint32_t>(); }
  double float64() { return next<double>(); }
};

}  // namespace

// A stamp has one of four stored forms: a 16-bit year (2021 becomes 2021001), a float64 for date
// and time together, a 32-bit date, or a 32-bit HHMMSS time. The pair is tested before the single
// flags, as it is stored as one number and not as two.
template <typename Fields>
void Data_record_header::read_time_stamp_field(Fields &fields) {
  if (has_year_stamp) {
    time_stamp = fields.uint16() * 1000.0 + 1;
  } else if (has_date_stamp && has_time_stamp) {
    time_stamp = fields.float64();
  } else {
    time_stamp = 0;
    if (has_date_stamp) time_stamp = fields.uint32();
    if (has_time_stamp) {
      const std::uint32_t hhmmss = fields.uint32();
      // 123045 gives 12 * 3600 + 30 * 60 + 45 = 45045 seconds.
      const std::uint32_t seconds = (hhmmss / 10000) * 3600 + (hhmmss / 100 % 100) * 60 + hhmmss % 100;
      // The remainder keeps the time within one day, so 240000 becomes 0. Date 0 marks a stamp
      // without a date.
      time_stamp = make_date_time(0, seconds % 86400);
    }
  }
}

// Fields are taken in file order: count, stamp, time step, variable. The stamp is judged only at
// the end, so a false result still leaves the whole header part consumed and the members
// overwritten. A kind without a count field reports 1.
template <typename Fields>
bool Data_record_header::read_header_fields(Fields fields, std::uint16_t &count) {
  note_header_change();
  count = has_num_values ? fields.uint16() : 1;
  read_time_stamp_field(fields);
  if (has_time_step) time_step = fields.uint32();
  if (has_variable) variable_code = fields.uint32();
  return is_storable_date_time(time_stamp);
}

// The bytes must begin at the stamp itself, past any count, and the flags must already match the
// code.
bool Data_record_header::read_time_stamp_from(const char *bytes) {
  Fields_from_bytes fields{bytes};
  read_time_stamp_field(fields);
  return is_storable_date_time(time_stamp);
}

bool Data_record_header::read_header_part(ORVEX::Binary_file_interface &file, std::uint16_t &count) {
  identify_IO();
  // Null means that the bytes are not at hand in one piece; the fields are then fetched singly,
  // with the same result.
  if (const char *bytes = file.take_bytes_ahead(header_part_size()))
    return read_header_fields(Fields_from_bytes{bytes}, count);
  return read_header_fields(Fields_from_file{file}, count);
}

// Unlike read_header_part, this does not call identify_IO, so the caller must have done so for the
// current code.
bool Data_record_header::read_header_part_from(const char *bytes, std::uint16_t &count) {
  return read_header_fields(Fields_from_bytes{bytes}, count);
}

bool Data_record_header::read_body(ORVEX::Binary_file_interface &file) {
  std::uint16_t count = 0;
  return read_header_part(file, count);
}

void Data_record_header::write_body(ORVEX::Binary_file_interface &file) {
  Fields_to_file fields{file};
  put_header_part(fields);
}

// Kinds without a data set end at their own stamp, as do series with a step not listed here.
double Data_record_header::get_final_time_series_date() const {
  if (!is_data_set_kind(value_kind())) return time_stamp;
  const std::int32_t n = static_cast<std::int32_t>(get_num_values());
  const std::int16_t y = year_of(time_stamp);
  switch (time_step) {
    case UT_week:
      return add_days(time_stamp, 7 * n);
    case UT_month:
      return add_months(time_stamp, n);
    case UT_quarter:
      // Whole years are added first and the rest as 91 days a quarter: 6 quarters are one year and
      // 182 days.
      return add_days(add_years(time_stamp, n / 4), (n % 4) * 91);
    case UT_biannum:
      return add_days(add_years(time_stamp, n / 2), (n % 2) * 183);
    case UT_day:
      // A daily series runs for the length of the stamp's year whatever its count: 2021001 leads
      // to 2021365.
      return add_days(time_stamp, days_in_year_of(y * 1000.0 + 1) - 1);
    case UT_year:
      return add_years(time_stamp, n);
    default:
      return time_stamp;
  }
}

double Data_record_header::get_final_time_series_time() const {
  // Every stepped sub-daily series ends n steps after its stamp.
  const std::int64_t step = sub_daily_step_seconds(time_step);
  if (step == 0) return time_stamp;
  // Multiplied in 64 bits, because 65535 steps of 24 hours are 5,662,224,000 seconds, more than 32
  // bits hold.
  return add_seconds(time_stamp, step * static_cast<std::int64_t>(get_num_values()));
}

// The stamp form selects the tests: dated records compare dates, year stamps compare years, and
// forms with a time also compare the time. A date-time record has to pass both its date and its
// time test.
bool Data_record_header::contains_time_step(std::uint32_t variable, double t) const {
  if (variable_code != variable) return false;
  const std::uint8_t form = time_stamp_form();
  const bool dated = form == stamp_date || form == stamp_date_time;
  // A t of zero carries no date, so a dated record then falls through to the comparison of years.
  if (dated && std::fabs(t) > 1e-19) {
    if (date_part(t) < date_part(time_stamp)) return false;
    // A series stepped by seconds, minutes or hours may run past midnight:
    // its last date is that of its last value.
    double final_date = get_final_time_series_date();
    const std::uint32_t count = get_num_values();
    // An empty series is left out because count - 1 would wrap round to the largest unsigned
    // number.
    if (sub_daily_step_seconds(time_step) != 0 && count > 0)
      final_date = std::max(
          final_date, get_date_time_for_index(static_cast<std::uint16_t>(std::min<std::uint32_t>(count - 1, 0xFFFF))));
    if (date_part(t) > date_part(final_date)) return false;
  } else if (form == stamp_year || dated) {
    // The local stamp_year hides the constant of that name within this block, so the form has to
    // be tested outside it.
    const std::int16_t year = year_of(t), stamp_year = year_of(time_stamp);
    // A yearly series may reach into any year from its stamp on; the others belong to the stamp's
    // year alone.
    if (time_step == UT_year ? year < stamp_year : year != stamp_year) return false;
  }
  if (form == stamp_time || form == stamp_date_time) {
    if (t < time_stamp || t > get_final_time_series_time()) return false;
  }
  return true;
}

// Gives the start of value i. Quarters and half-years go by calendar months, so quarter 5 after
// 2021001 is 15 months on, 2022091. A step without a rule gives the stamp for every index.
double date_time_for_index(double time_stamp, std::uint32_t time_step, std::uint16_t i) {
  switch (time_step) {
    case UT_week:
      return add_days(time_stamp, 7 * i);
    case UT_month:
      return add_months(time_stamp, i);
    case UT_quarter:
      return add_months(time_stamp, 3 * i);
    case UT_biannum:
      return add_months(time_stamp, 6 * i);
    case UT_day:
      return add_days(time_stamp, i);
    case UT_year:
      return add_years(time_stamp, i);
    default:
      break;
  }
  const std::int64_t step = sub_daily_step_seconds(time_step);
  return step ? add_seconds(time_stamp, step * i) : time_stamp;
}

std::int32_t stepped_index(double time_stamp, std::uint32_t time_step, double t) {
  if (time_step == UT_day) return std::abs(days_from_to(time_stamp, t));
  const std::int32_t delta_year = year_of(t) - year_of(time_stamp);
  // Worked out on demand, since only the month, quarter and half-year rules need it.
  const auto month = [t] { return static_cast<std::int32_t>(month_of(t)); };
  switch (time_step) {
    case UT_week: {
      // Value i stands for the stamp plus 7 i days: a date belongs to the week
      // that starts on or before it (a day-of-year formula would give the
      // value before for about half the weeks).
      const std::int32_t days = days_from_to(time_stamp, t);
      // Day 13 after the stamp is still week 1 and day 14 is week 2. Dates before the stamp, and
      // weeks beyond the 16-bit index range, have no index.
      return days < 0 || days / 7 > 0xFFFE ? no_index : days / 7;
    }
    case UT_month:
      // Counts from January of the stamp's year, which suits a stamp on 1 January: March 2022
      // against 2021001 is 12 + 3 - 1 = 14.
      return delta_year * 12 + month() - 1;
    case UT_quarter:
      return delta_year * 4 + (month() - 1) / 3;
    case UT_biannum:
      return delta_year * 2 + (month() > 6 ? 1 : 0);
    case UT_year:
      return delta_year;
    default:
      break;
  }
  // Stepped series count whole steps from the stamp, across midnight too.
  const std::int64_t step = sub_daily_step_seconds(time_step);
  if (step == 0) return no_index;
  return sub_daily_index(time_step, step, seconds_from_to(time_stamp, t));
}

double Data_record_header::get_date_time_for_index(std::uint16_t i) const {
  return date_time_for_index(time_stamp, time_step, i);
}

Record_span Data_record_header::get_span() const {
  return Record_span(get_code(), time_step, time_stamp, get_num_values());
}

// ---- span -------------------------------------------------------------------

namespace {

// The final date of a daily series: 31 December of the stamp's year for one
// that starts on 1 January, whatever its count.
double daily_final_date(double time_stamp) {
  // For 1 January the date can be worked out as a plain number, without crossing a year: 2021001 -
  // 1 + 365 = 2021365.
  const std::int32_t date = date_part(time_stamp);
  // The usual stamp, 1 January without a time of day: the year's last day.
  if (date > 0 && date % 1000 == 1 && time_stamp == date) return date - 1 + days_in_year_of(time_stamp);
  // Other stamps need calendar arithmetic, as the end may lie in the next year: 2021010 leads to
  // 2022009.
  return add_days(time_stamp, days_in_year_of(time_stamp) - 1);
}

}  // namespace

// steps_by_index reads code and time_step, so both must be initialised before stepped. Here last
// is where the final value starts, and end is the bound just after it.
Record_span::Record_span(std::uint16_t code_, std::uint32_t time_step_, double time_stamp_, std::uint32_t count_)
    : code(code_), time_step(time_step_), time_stamp(time_stamp_), count(count_), stepped(steps_by_index()) {
  // A stamp that is no YYYYDDD date-time holds no value: its date is never taken apart.
  if (!is_storable_date_time(time_stamp)) {
    last = time_stamp;
    end = time_stamp;
    return;
  }
  if (is_data_set_kind(value_kind_of(code)) && time_step == UT_day) {
    last = daily_final_date(time_stamp);
    // The result need not be a real date: 2021366 still sorts after every time on 2021365 and
    // before 2022001.
    end = std::floor(last) + 1.0;
  } else if (is_stepped()) {
    // Index count is the step after the last value: 3 months from 2021001 give end 2021091 and
    // last 2021060. An empty series gets the stamp for both.
    end =
        date_time_for_index(time_stamp, time_step, static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF)));
    // A year stamp holds no other year (but a series of years).
    const bool year_stamped = time_stamp_form_of(code) == stamp_year;
    // A weekly series of 53 values would run to 2022007; under a year stamp it is cut at 2022001.
    if (year_stamped && time_step != UT_year) end = std::min(end, (year_of(time_stamp) + 1) * 1000.0 + 1);
    last = count > 0 ? date_time_for_index(time_stamp, time_step,
                                           static_cast<std::uint16_t>(std::min<std::uint32_t>(count - 1, 0xFFFF)))
                     : time_stamp;
  } else {
    last = time_stamp;
    // Single values and series without an index rule count for the whole day of their stamp.
    end = std::floor(time_stamp) + 1.0;
  }
}

// Daily series are left out because the constructor gives them a rule of their own, by year and
// not by count.
bool Record_span::steps_by_index() const {
  if (!is_data_set_kind(value_kind_of(code)) || time_step == UT_day) return false;
  switch (time_step) {
    case UT_week:
    case UT_month:
    case UT_quarter:
    case UT_biannum:
    case UT_year:
      return true;
    default:
      return sub_daily_step_seconds(time_step) != 0;
  }
}

bool Record_span::covers_step(double t) const {
  // The end is where the step after the last value starts; a step whose
  // index rule rounds (minutes) may still fall on that index just before it.
  const std::int32_t index = time_step_index(time_stamp, time_step, t);
  // no_index is ruled out first; any other negative index becomes a huge unsigned number and fails
  // the comparison with count.
  return index != no_index && static_cast<std::uint32_t>(index) < count;
}

}  // namespace ZEB
