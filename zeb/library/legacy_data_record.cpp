/*
 * Adapts the current record classes to the older generation's calls, in which a quality is a plain
 * byte rather than an object. Value access on a series turns a date-time into an index, applies
 * the older rules for dates without one, and then leaves storage to the current class. Stamps and
 * creation layouts are derived here from record codes and time steps. The location record reuses
 * the current reader and then cuts the result down to the parts and text lengths of this
 * generation.
 */
#include "zeb/library/legacy_data_record.h"

#include "zeb/library/zeb_date_time.h"

namespace legacy::ZEB {

using ::ZEB::Record_type_distinguisher_interface;

bool ZEB_smart_record_code::get_timestamp(double date_time, double &stamp) const {
  if (time_stamp_form() == ::ZEB::stamp_time) {
    stamp = date_time;
    return false;
  }
  // The integer division drops the day of the year and the + 1 puts 1 January back: 2004123.5
  // gives 2004123, then 2004000, then 2004001.
  stamp = static_cast<double>(::ZEB::date_part(date_time) / 1000 * 1000 + 1);
  return true;
}

// ---- creation layout --------------------------------------------------------

ZEB_data_record_creation_layout::ZEB_data_record_creation_layout()
    : ::ZEB::Data_record_creation_layout(0, 0, 0, 0, ::ZEB::UT_year, 0) {}

ZEB_data_record_creation_layout::ZEB_data_record_creation_layout(std::uint16_t record_code, std::uint32_t variable_code,
                                                                 std::uint32_t preferred_units, std::uint32_t time_step,
                                                                 std::uint32_t stamp_step, std::uint8_t default_quality)
    : ::ZEB::Data_record_creation_layout(record_code, variable_code, preferred_units, time_step, stamp_step,
                                         default_quality) {}

ZEB_data_record_creation_layout ZEB_data_record_creation_layout::with_arbitrary_time_stamp(
    std::uint16_t record_code, std::uint32_t variable_code, std::uint32_t preferred_units, std::uint32_t time_step,
    bool arbitrary_time_stamp, std::uint8_t default_quality) {
  // The upper bound is exclusive, so a step of exactly 24 hours counts as daily and gets a year's
  // record.
  const bool hourly =
      time_step == ::ZEB::UT_hour || (time_step >= ::ZEB::UT_one_hour && time_step < ::ZEB::UT_24_hours);
  // The flag outranks the time step: with an arbitrary stamp even hourly data gets stamp step 0.
  const std::uint32_t stamp_step =
      arbitrary_time_stamp ? 0u : static_cast<std::uint32_t>(hourly ? ::ZEB::UT_day : ::ZEB::UT_year);
  return {record_code, variable_code, preferred_units, time_step, stamp_step, default_quality};
}

// ---- data records -----------------------------------------------------------

namespace {

// The low byte is the multiple, up to 0x3C = 60 in the first two ranges and 0x18 = 24 in the
// third. 0x140F is a 15-minute step.
bool is_step_multiple(std::uint32_t step) {
  return (step >= 0x1301 && step <= 0x133C) || (step >= 0x1401 && step <= 0x143C) || (step >= 0x1501 && step <= 0x1518);
}

}  // namespace

// Applies the older refusals before asking the current class for an index. Inherited members are
// reached through this-> because Current is a template parameter, and the compiler does not look
// up plain names in such a base.
template <typename Current>
std::int32_t Older_data_record<Current>::older_time_step_index(double date_time) const {
  if (!step_multiples_indexed && is_step_multiple(this->time_step)) return ::ZEB::no_index;
  // A date-time before the stamp has no index (the daily rule would mirror it).
  if (date_time < this->time_stamp) return ::ZEB::no_index;
  return this->time_step_index(date_time);
}

template <typename Current>
float Older_data_record<Current>::get_value(std::uint8_t &quality, double date_time) const {
  // A record that is not a series answers only for exactly its own stamp; the doubles are compared
  // without tolerance.
  if (!this->is_data_set()) {
    if (date_time == this->time_stamp) {
      quality = this->attribute;
      return this->value;
    }
    quality = ZEB_not_valid;
    return 0.0f;
  }
  const std::int32_t index = older_time_step_index(date_time);
  // Both ends are checked here, so get_at below receives only an index of a value that is held.
  if (index < 0 || static_cast<std::size_t>(index) >= this->get_values().size()) {
    // With per-value qualities the attribute is a marker and not a quality, so missing is answered
    // in its place.
    if (outside_answer == Outside_series_answer::record_quality)
      quality = this->has_attribute_markers() ? std::uint8_t{ZEB_missing} : this->attribute;
    else
      quality = ZEB_not_valid;
    return 0.0f;
  }
  return get_at(index, quality);
}

template <typename Current>
float Older_data_record<Current>::set_value(float new_value, std::uint8_t &quality, double date_time,
                                            bool override_safety) {
  if (this->is_data_set()) {
    // The step must be replaced before the index is taken, because the index is counted in steps.
    if (this->time_step > ::ZEB::UT_last_known) this->set_time_step(::ZEB::UT_day);
    const std::int32_t index = older_time_step_index(date_time);
    // The caller's quality stays as offered in this case, so it does not tell that nothing was
    // stored.
    if (index < 0) return 0.0f;  // outside the series: nothing stored
    return set_at(index, new_value, quality, override_safety);
  }
  ::ORVEX::Quality_clad offered(quality);
  // The current call may change the quality object, for instance to the stored quality when it
  // refuses the value, so its code is copied back to the caller afterwards.
  const float result = Current::set_value(new_value, offered, date_time, override_safety);
  quality = static_cast<std::uint8_t>(offered.get_code());
  return result;
}

// The answer starts as missing, which is what the caller sees should the current call leave it
// untouched.
template <typename Current>
float Older_data_record<Current>::get_at(std::int32_t index, std::uint8_t &quality) const {
  ::ORVEX::Quality_clad answer(ZEB_missing);
  const float result = Current::get_at(index, answer);
  quality = static_cast<std::uint8_t>(answer.get_code());
  return result;
}

template <typename Current>
float Older_data_record<Current>::set_at(std::int32_t index, float new_value, std::uint8_t &quality,
                                         bool override_safety) {
  ::ORVEX::Quality_clad offered(quality);
  // The Current:: prefix is needed: this class's own set_at hides the inherited one that takes a
  // quality object.
  const float result = Current::set_at(index, new_value, offered, override_safety);
  quality = static_cast<std::uint8_t>(offered.get_code());
  return result;
}

template <typename Current>
void Older_data_record<Current>::get_creation_layout(ZEB_data_record_creation_layout &layout) const {
  layout = ZEB_data_record_creation_layout(this->get_code(), this->variable_code, this->units_code, this->time_step, 0,
                                           this->attribute);
}

// The member bodies are in this source file, so each base used elsewhere must be instantiated here
// and declared extern in the header. Another base needs both lines.
template class Older_data_record<::ZEB::Binary_data_record_clad>;
template class Older_data_record<::ZEB::Vector_data_record>;

// Passes the record's own quality along with the value, so storing a value does not alter that
// quality.
void ZEB_vector_data_record::set(std::uint16_t index, float new_value) {
  set(index, new_value, ::ORVEX::Quality_clad(attribute));
}

std::unique_ptr<::ZEB::Binary_data_record_clad> make_data_record(const ::ZEB::Data_record_creation_layout &layout,
                                                                 double date_time) {
  std::unique_ptr<::ZEB::Binary_data_record_clad> record;
  // Only vector codes need their own type; single values and sets share ZEB_data_record.
  if (::ZEB::value_kind_of(layout.get_code()) == ::ZEB::kind_vector)
    record = std::make_unique<ZEB_vector_data_record>(layout, date_time, false);
  else
    record = std::make_unique<ZEB_data_record>(layout, date_time, false);
  return record;
}

// ---- location record --------------------------------------------------------

namespace {

std::string without_trailing_blanks(const std::string &text) {
  // Only spaces are trimmed, not tabs. "S1 " has its last other character at index 1, so two
  // characters are kept; an empty or all-blank text finds none and becomes empty.
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Cuts by bytes, not by characters.
void limit(std::string &text, std::size_t length) {
  if (text.size() > length) text.resize(length);
}

}  // namespace

ZEB_location_record::ZEB_location_record() { geolocation.presence = known_parts; }

// Only the bits are masked. A comment or screening height in the given location stays in memory,
// but the writer skips it because its bit is off.
ZEB_location_record::ZEB_location_record(const Geolocation &location) : ::ZEB::Geolocation_record(location) {
  geolocation.presence &= known_parts;
}

bool ZEB_location_record::read_body(::ORVEX::Binary_file_interface &file) {
  // The current reader steps over every part, so none shifts what follows;
  // the parts this generation lacks are then dropped.
  const bool read = ::ZEB::Geolocation_record::read_body(file);
  Geolocation &g = geolocation;
  // Must follow the base read, which needs the file's own bits to find where each part starts.
  g.presence &= known_parts;
  g.comment.clear();
  g.screening_height = Geolocation().screening_height;
  for (std::string *name : {&g.country, &g.state, &g.county, &g.station_ID}) limit(*name, max_name_length);
  limit(g.station_name, max_station_name_length);
  return read;
}

namespace {

// The bit is only ever set here: an empty text empties the field but leaves a part already marked
// as present, to be written as an empty text. The three geopolitical names share one bit, so
// setting the county alone also causes the country and state to be written.
void set_part(Geolocation &g, std::string &field, const std::string &text, std::uint32_t bit) {
  field = without_trailing_blanks(text);
  if (!field.empty()) g.presence |= bit;
}

}  // namespace

void ZEB_location_record::set_station_ID_code(const std::string &text) {
  set_part(geolocation, geolocation.station_ID, text, Geolocation::station_ID_present);
  set_modified(true);
}
void ZEB_location_record::set_country_name(const std::string &text) {
  set_part(geolocation, geolocation.country, text, Geolocation::geopolitical_names_present);
  set_modified(true);
}
void ZEB_location_record::set_state_name(const std::string &text) {
  set_part(geolocation, geolocation.state, text, Geolocation::geopolitical_names_present);
  set_modified(true);
}
void ZEB_location_record::set_county_name(const std::string &text) {
  set_part(geolocation, geolocation.county, text, Geolocation::geopolitical_names_present);
  set_modified(true);
}
void ZEB_location_record::set_station_name(const std::string &text) {
  set_part(geolocation, geolocation.station_name, text, Geolocation::station_name_present);
  set_modified(true);
}

}  // namespace legacy::ZEB
