/*
 * Answers the daily value and quality code of a weather element for a date written as year * 1000
 * + day of year, taking it from a ZEB file or from values held in memory. A read through
 * get_unknown first tries the year used last; a date with a day slot then goes through day_value,
 * and its first read fills the rest of its year from the file. Year blocks belong to their element
 * and pass to a pool shared between databases when one is destroyed. Lookups share the one query
 * object, so each sets the date before it asks.
 */
#include "programs/Tollimer/engine/weather/weather_database.h"

#include "common/weather/daily_weather_access.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/units/units_codes.h"
#include "programs/Tollimer/engine/weather/weather_quality.h"
#include "zeb/library/zeb_date_time.h"

#include <bit>
#include <cmath>
#include <mutex>

namespace Tollimer {

namespace {

// Where an element comes from in the file. The fallback is consulted day by day, when the first
// variable has no valid finite value on the date.
struct Element_source {
  uint32_t variable;  // 0: no variable is read from the file
  uint32_t fallback;  // another variable of the same element, or 0
  uint32_t units;
  double factor;  // from the read units to those answered
};

Element_source source_of(Weather_ZEB_database::Element element) {
  using E = Weather_ZEB_database::Element;
  using namespace daily_weather::units;
  switch (element) {
    case E::air_temperature_max:
      return {0x02870001, 0, celsius, 1.0};
    case E::air_temperature_min:
      return {0x03870001, 0, celsius, 1.0};
    case E::solar_radiation:
      // The only element with two variables: a day the first lacks is answered from the second, so
      // one year can mix both.
      return {0x05860201, 0x01860201, megajoule_per_square_metre, 1.0};
    case E::relative_humidity_max:
      return {0x02830001, 0, percent, 1.0};
    case E::relative_humidity_min:
      return {0x03830001, 0, percent, 1.0};
    case E::precipitation:
      return {0x05820001, 0, metre, 1.0};
    case E::wind_speed:
      // Seconds per day turn the speed into a daily run: 2.5 m/s is answered as 216000 m per day.
      return {0x01A20001, 0, metre_per_second, 86400.0};
    case E::dew_point_temperature_max:
      return {0x02870002, 0, celsius, 1.0};
    case E::dew_point_temperature_min:
      return {0x03870002, 0, celsius, 1.0};
    case E::dew_point_temperature_avg:
      return {0x01870002, 0, celsius, 1.0};
    case E::vapor_pressure_deficit_fullday:
      return {0x01830605, 0, kilopascal, 1.0};
    case E::cloud_percent:
      return {0x01830010, 0, percent, 1.0};
    case E::additional_depth:
      // Variable 0 makes file_may_hold answer false for every date, so the file is never asked for
      // this element.
      return {0, 0, metre, 1.0};
  }
  return {0, 0, 0, 1.0};
}

}  // namespace

Weather_ZEB_database::Weather_ZEB_database(const std::string &file_name, int32_t open_mode, int32_t second_value,
                                           std::unique_ptr<Weather_location_parameters> location_)
    : file(file_name.c_str(), 1, 0, nullptr),
      query(0.0, ORVEX::units_code::day, ZEB::Time_query::at),
      location(std::move(location_)) {
  (void)open_mode;  // always read-only: the user's file is never written
  (void)second_value;
}

Weather_ZEB_database::~Weather_ZEB_database() {
  // The blocks are handed over rather than freed, so a database opened later can reuse them
  // without allocating.
  for (Element_years &element_years : values) keep_years(element_years.years);
}

namespace {
// At most this many years are kept for later databases (about 2 MiB).
constexpr size_t most_kept_years = 384;
// Guards the list behind kept_years(), which does no locking itself: a caller must hold this for
// as long as it uses the reference.
std::mutex kept_years_guard;
}  // namespace

std::vector<std::unique_ptr<Weather_ZEB_database::Year_values>> &Weather_ZEB_database::kept_years() {
  static std::vector<std::unique_ptr<Year_values>> kept;
  return kept;
}

std::unique_ptr<Weather_ZEB_database::Year_values> Weather_ZEB_database::new_year(int32_t year) {
  // Bounds the pool: 384 blocks of less than 8 KiB stay below 3 MiB.
  static_assert(sizeof(Year_values) < 8192);
  std::unique_ptr<Year_values> made;
  {
    // Held only while a block is taken out; clearing or allocating one happens after the lock is
    // released.
    const std::lock_guard lock(kept_years_guard);
    std::vector<std::unique_ptr<Year_values>> &kept = kept_years();
    if (!kept.empty()) {
      // The block still carries the days of the database that gave it up, hence the full reset
      // below before the year is set.
      made = std::move(kept.back());
      kept.pop_back();
    }
  }
  if (made)
    *made = Year_values{};
  else
    made = std::make_unique<Year_values>();
  made->year = year;
  return made;
}

// Empties the list. An Element_years::last that pointed into it is not reset here and must not be
// followed afterwards.
void Weather_ZEB_database::keep_years(std::vector<std::unique_ptr<Year_values>> &years) {
  const std::lock_guard lock(kept_years_guard);
  std::vector<std::unique_ptr<Year_values>> &kept = kept_years();
  // Blocks beyond the limit stay in the list and are freed by the clear.
  for (auto &year : years)
    if (kept.size() < most_kept_years) kept.push_back(std::move(year));
  years.clear();
}

// Whether the date lies between the first and last dates the file has for either variable. True
// promises no value: a gap inside the span still reads as missing. The spans are looked up once
// per element, on the first call.
bool Weather_ZEB_database::file_may_hold(Element element, int32_t date) {
  Element_years &known = values[static_cast<size_t>(element)];
  if (!known.spans_known) {
    known.spans_known = true;
    known.in_file = false;
    const Element_source source = source_of(element);
    if (file.is_open() && file.get_database() != nullptr && source.variable != 0) {
      known.spans[0] = span_of(source.variable);
      if (source.fallback != 0) known.spans[1] = span_of(source.fallback);
      // An empty span has first after last, so an element without records, or without a fallback,
      // fails its comparison.
      known.in_file = known.spans[0].first <= known.spans[0].last || known.spans[1].first <= known.spans[1].last;
    }
    if (!known.in_file && known.years.empty() && !known.odd_days)
      missing_everywhere |= 1u << static_cast<unsigned>(element);
  }
  return known.in_file && (known.spans[0].holds(date) || known.spans[1].holds(date));
}

double Weather_ZEB_database::read_file(Element element, int32_t &quality, int32_t date) {
  quality = weather_quality::missing;
  if (!file_may_hold(element, date)) return 0.0;
  return read_held_file(element, quality, date);
}

// Finds the record that lets a run of days be read by index. An empty result is no error: the days
// then go through the database's own lookup. The caller must set conversions before reading in
// units other than the record's, as it is left null here.
Weather_ZEB_database::Located_record Weather_ZEB_database::locate(uint32_t variable, int32_t date) {
  query.set_datetime64(static_cast<double>(date));
  query.low_date_time = query.high_date_time = static_cast<double>(date);
  VD_ZEB::Database_file_indexed &database = *file.get_database();
  const ZEB::Binary_data_record_cowl *record = database.locate_data_record(daily_weather::record_code, variable, query);
  // As the lookup answers from such a record: a year-stamped daily series
  // of the variable itself.
  if (record == nullptr || record->get_variable_code() != variable || record->time_stamp_form() != ZEB::stamp_year ||
      record->get_time_step() != ZEB::UT_day || !ZEB::is_data_set_kind(ZEB::value_kind_of(record->get_code())))
    return {};
  return {record, record->get_span(), database.get_cut_off(), record->get_units_code(), nullptr};
}

bool Weather_ZEB_database::read_located(Located_record &located, uint32_t units, int32_t date, float &value,
                                        int32_t &quality) {
  return read_located_at(located, units, located.record->time_step_index(static_cast<double>(date)), value, quality);
}

// False means the record has no usable value on that day, so another source may be tried. True
// with the code not_valid means that a value exists but cannot be converted to the units asked.
bool Weather_ZEB_database::read_located_at(Located_record &located, uint32_t units, int32_t index, float &value,
                                           int32_t &quality) {
  const ZEB::Binary_data_record_cowl &record = *located.record;
  // As the database's lookup answers from the record: the value at the
  // date's index in the record's units, converted to those asked when it
  // can be (else kept in the record's).
  const uint8_t stored_quality = record.quality_at(index);
  const float stored = record.value_at(index);
  value = stored;
  bool in_units = true;
  if (located.units != units) {
    if (!*located.conversions) *located.conversions = std::make_unique<Conversions>();
    Conversions &known = **located.conversions;
    // Entries are keyed by the stored value alone, so a record in other units must start with an
    // empty table.
    if (known.from != located.units) known = Conversions{located.units, {}};
    const uint32_t bits = std::bit_cast<uint32_t>(stored);
    // One slot per hash, overwritten on a collision. Folding the high bits down brings sign,
    // exponent and upper mantissa into the choice of slot. The match is on bits, so 0.0 and -0.0
    // are separate entries and a NaN finds its own.
    Conversions::Entry &slot = known.entries[(bits ^ (bits >> 13) ^ (bits >> 23)) % known.entries.size()];
    if (!slot.known || slot.stored != bits) {
      float result = stored;
      const bool converted = file.get_database()->convert(stored, located.units, result, units);
      // A failed conversion is remembered too, with the stored value, so it is not tried again
      // while the slot lasts.
      slot = {true, converted, bits, converted ? result : stored};
    }
    value = slot.result;
    in_units = slot.converted;
  }
  // A stored value that is no finite number is no value, whatever its code.
  if (stored_quality >= ORVEX::quality_not_valid || !std::isfinite(value)) return false;
  quality = in_units ? stored_quality : weather_quality::not_valid;
  return true;
}

// Tries the variable, then the fallback; with neither usable it answers 0 and missing. The file
// must be open and the spans known, which a true answer of file_may_hold ensures. located, when
// given, has two entries in the order of the variables.
double Weather_ZEB_database::read_held_file(Element element, int32_t &quality, int32_t date, Located_record *located) {
  quality = weather_quality::missing;
  const Element_source source = source_of(element);
  VD_ZEB::Database_file_indexed *database = file.get_database();
  const Element_years &known = values[static_cast<size_t>(element)];
  const uint32_t variables[2] = {source.variable, source.fallback};
  for (int i = 0; i < 2; ++i) {
    if (variables[i] == 0) break;
    if (!known.spans[i].holds(date)) continue;
    if (located != nullptr && located[i].holds(date)) {
      float value = 0.0f;
      int32_t code = weather_quality::missing;
      if (!read_located(located[i], source.units, date, value, code)) continue;
      quality = code;
      return code == weather_quality::not_valid ? 0.0 : value * source.factor;
    }
    // Nothing sets the record again during the year's reading, so later days of this variable take
    // the lookup below as well.
    if (located != nullptr) located[i].record = nullptr;
    // Passed in as the units wanted and compared afterwards, since the lookup can leave the units
    // the value is really in.
    uint32_t units = source.units;
    ORVEX::Quality_clad stored(weather_quality::missing);
    query.set_datetime64(static_cast<double>(date));
    query.low_date_time = query.high_date_time = static_cast<double>(date);
    const float value = database->get_value(daily_weather::record_code, variables[i], query, units, stored);
    // A stored value that is no finite number is no value, whatever its code.
    if (!stored.is_valid() || !std::isfinite(value)) continue;
    if (units != source.units) {  // a unit that cannot be converted is refused
      // A refused unit ends the search at once: unlike a missing value, it does not lead to the
      // fallback.
      quality = weather_quality::not_valid;
      return 0.0;
    }
    quality = stored.get_code();
    return value * source.factor;
  }
  return 0.0;
}

// Times of day are cut off, so 2003120.75 counts as day 2003120. Needs an open file.
Weather_ZEB_database::Span Weather_ZEB_database::span_of(uint32_t variable) {
  VD_ZEB::Database_file_indexed &database = *file.get_database();
  const double earliest = database.get_earliest_date_time(daily_weather::record_code, variable);
  const double latest = database.get_latest_date_time(daily_weather::record_code, variable);
  if (earliest > latest) return Span{};
  return Span{static_cast<int32_t>(earliest), static_cast<int32_t>(latest)};
}

// The slot of a day, its year's block being made when there is none. Null for a date without a
// slot, such as 2003000 or 2003367. Afterwards last is the date's year, which read_rest_of_year
// relies on.
Weather_ZEB_database::Day_value *Weather_ZEB_database::day_value(Element element, int32_t date) {
  const int32_t year = date / 1000;
  const int32_t day = date % 1000;
  if (date <= 0 || day < 1 || day > 366) return nullptr;
  Element_years &element_years = values[static_cast<size_t>(element)];
  if (element_years.last == nullptr || element_years.last->year != year) {
    element_years.last = nullptr;
    for (const auto &held_year : element_years.years)
      if (held_year->year == year) element_years.last = held_year.get();
    if (element_years.last == nullptr) {
      note_held(element);
      // The list may reallocate as it grows, but the blocks are separate allocations, so pointers
      // to them stay valid.
      element_years.years.push_back(new_year(year));
      element_years.last = element_years.years.back().get();
    }
  }
  return &element_years.last->days[day];
}

// Holds dates that have no slot in a year block. The flag keeps file_may_hold from marking the
// element as missing everywhere.
Weather_ZEB_database::Day_value &Weather_ZEB_database::odd_day_value(Element element, int32_t date) {
  note_held(element);
  values[static_cast<size_t>(element)].odd_days = true;
  return odd_days[key_of(element, date)];
}

// Fills the unread days from the date to the year's end: a first read of 2003100 fills days 100 to
// 365 and leaves 1 to 99 unread. day_value must have just selected the year and file_may_hold have
// set the spans.
void Weather_ZEB_database::read_rest_of_year(Element element, int32_t date) {
  const int32_t year = date / 1000;
  Element_years &element_years = values[static_cast<size_t>(element)];
  Year_values &held = *element_years.last;
  // One element's days in date order: the lookups stay in one record.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 2000 has 366 days, 1900 only 365. Day 366 of a common year is never filled here; known_value
  // reads it singly.
  const int32_t length = leap ? 366 : 365;
  const Element_source source = source_of(element);
  const uint32_t variables[2] = {source.variable, source.fallback};
  Located_record located[2];
  for (int i = 0; i < 2 && variables[i] != 0; ++i)
    if (element_years.spans[i].holds(date)) {
      located[i] = locate(variables[i], date);
      located[i].conversions = &element_years.conversions[i];
    }
  // The variable's record covering every day left, stamped in the year:
  // its values are read from it by index (a day's is the days since the
  // stamp), and only a day it holds no value of goes the general way.
  const int32_t stamp = located[0].record != nullptr ? ZEB::date_part(located[0].record->get_time_stamp()) : 0;
  // The stamp must lie in the same year because dates are subtracted as plain numbers: from
  // 2002365 to 2003001 the difference is 636, not one day.
  const bool whole = located[0].holds(date) && located[0].holds(year * 1000 + length) &&
                     element_years.spans[0].holds(date) && element_years.spans[0].holds(year * 1000 + length) &&
                     stamp > 0 && stamp / 1000 == year && stamp <= date;
  if (whole && located[0].units == source.units) {
    // As read_located_at reads a value in the units asked.
    const ZEB::Binary_data_record_cowl &record = *located[0].record;
    for (int32_t day = date % 1000; day <= length; ++day) {
      Day_value &entry = held.days[day];
      // A day already read or set keeps its value.
      if (entry.state != Day_value::State::unread) continue;
      // With a stamp of 2003001, day 100 has index 99.
      const int32_t index = year * 1000 + day - stamp;
      const uint8_t code = record.quality_at(index);
      const float value = record.value_at(index);
      if (code < ORVEX::quality_not_valid && std::isfinite(value)) {
        entry = Day_value{value * source.factor, code, Day_value::State::from_file};
        continue;
      }
      // Asks the located record again, then the fallback. A day without any value is still marked
      // as read, so the file is not asked twice.
      entry.value = read_held_file(element, entry.quality, year * 1000 + day, located);
      entry.state = Day_value::State::from_file;
    }
    return;
  }
  for (int32_t day = date % 1000; day <= length; ++day) {
    Day_value &entry = held.days[day];
    if (entry.state != Day_value::State::unread) continue;
    const int32_t today = year * 1000 + day;
    float value = 0.0f;
    int32_t code = weather_quality::missing;
    if (whole && read_located_at(located[0], source.units, today - stamp, value, code)) {
      entry.quality = code;
      entry.value = code == weather_quality::not_valid ? 0.0 : value * source.factor;
    } else {
      entry.value = read_held_file(element, entry.quality, today, located);
    }
    entry.state = Day_value::State::from_file;
  }
}

// Answers the held entry, making and filling it when needed. The order matters: day_value selects
// the year that read_rest_of_year then fills.
Weather_ZEB_database::Day_value &Weather_ZEB_database::known_value(Element element, int32_t date) {
  Day_value *entry = day_value(element, date);
  if (entry != nullptr && entry->state == Day_value::State::unread && file_may_hold(element, date))
    read_rest_of_year(element, date);
  if (entry == nullptr) entry = &odd_day_value(element, date);
  // Still unread here are odd dates, days outside the file's spans and day 366 of a common year.
  if (entry->state == Day_value::State::unread) {
    entry->value = read_file(element, entry->quality, date);
    entry->state = Day_value::State::from_file;
  }
  return *entry;
}

// True when the date has a slot, no block of its year is held and the file cannot have it. Makes
// no block itself; a held year answers false because it may contain a value set for the day.
bool Weather_ZEB_database::unheld_day_not_in_file(Element element, int32_t date) {
  const int32_t day = date % 1000;
  if (date <= 0 || day < 1 || day > 366) return false;
  Element_years &known = values[static_cast<size_t>(element)];
  const int32_t year = date / 1000;
  for (const auto &held_year : known.years)
    if (held_year->year == year) return false;
  return (known.spans_known && !known.in_file) || !file_may_hold(element, date);
}

double Weather_ZEB_database::get_unknown(Element element, int32_t &quality, int32_t date) {
  // A day of an element the file has no record of, with nothing written
  // back for the element: missing, and nothing to hold.
  const int32_t day = date % 1000;
  Element_years &known = values[static_cast<size_t>(element)];
  if (date > 0 && day >= 1 && day <= 366) {
    if (known.last != nullptr && known.last->year == date / 1000) {
      // A day of the year used last that is known already (the usual read).
      const Day_value &entry = known.last->days[day];
      if (entry.state != Day_value::State::unread) {
        quality = entry.quality;
        return entry.value;
      }
    } else if (unheld_day_not_in_file(element, date)) {
      quality = weather_quality::missing;
      return 0.0;
    }
  }
  const Day_value &entry = known_value(element, date);
  quality = entry.quality;
  return entry.value;
}

// Keeps only the day's total, in metres: steps of 2.5, 4 and 0.5 mm are stored as 0.007. An empty
// vector stores 0 with the given code.
bool Weather_ZEB_database::store_storm_vector(int32_t date, const std::vector<float> &values_mm, int32_t quality) {
  double total = 0.0;
  for (const float value : values_mm) total += value;
  set(Element::precipitation, date, total * 0.001, quality);
  return true;
}

// Stores one value per day from the date on; the parameter hides the member of the same name.
bool Weather_ZEB_database::store_daily_vector(Element element, int32_t date, const std::vector<float> &values,
                                              int32_t quality) {
  ORVEX::Date_clad_32 day(date);
  for (const float value : values) {
    set(element, day.get_date32(), value, quality);
    // Steps by calendar, so 2003365 is followed by 2004001, where adding 1 would give 2003366.
    day.inc_day(1);
  }
  return true;
}

// The file's record comes first even when it has no coordinates; get_place skips such a record.
// Null when neither the file nor the location has one.
const Geolocation *Weather_ZEB_database::get_geolocation() {
  if (file.is_open())
    if (const ZEB::Geolocation_record *record = file.get_database()->get_geolocation_record())
      return &record->geolocation;
  return location ? location->get_geolocation() : nullptr;
}

const Geolocation *Weather_ZEB_database::get_place() {
  if (file.is_open())
    if (const ZEB::Geolocation_record *record = file.get_database()->get_geolocation_record())
      if (record->geolocation.presence & Geolocation::geocoordinate_present) return &record->geolocation;
  return location ? location->get_geolocation() : nullptr;
}

// The pointer answered is into text and lasts only until the caller changes or destroys it.
// Without a description or station name it is an empty string, never null.
const char *Weather_ZEB_database::get_description(std::string &text) {
  text = location ? location->get_description() : std::string();
  if (text.empty())
    if (const Geolocation *geolocation = get_geolocation()) text = geolocation->station_name;
  return text.c_str();
}

}  // namespace Tollimer
