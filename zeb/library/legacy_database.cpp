/*
 * Reads, writes and looks up values, vectors, periods, locations and definitions under an older
 * generation's rules, on top of the current database classes. The shared operations are templates
 * over the current class. The value and vector ones work on current_data_rec, so some earlier step
 * must have made a record current. The indexed class supplies that step: it finds or creates a
 * record, makes it current, then hands on to the shared rules. The profile given at construction
 * decides what is refused and is copied into data records as they are made. Units and qualities
 * keep the older numbering at the interface and are translated only around calls into current
 * code.
 */
#include "zeb/library/legacy_database.h"

#include "zeb/library/variable_code.h"
#include "zeb/library/zeb_date_time.h"

#include <algorithm>
#include <type_traits>

namespace legacy::ZEB {

using ::ZEB::Binary_data_record_cowl;
using ::ZEB::Record_base;

namespace {

// The record's own rules, when it is a record of this generation.
template <typename Record, typename Action>
bool with_older_record(Binary_data_record_cowl &record, Action action) {
  // The pointer form of dynamic_cast yields null for another class instead of throwing, so the
  // action simply does not run. The returned flag tells the caller whether to try the next record
  // class.
  if (auto *older = dynamic_cast<Record *>(&record)) {
    action(*older);
    return true;
  }
  return false;
}

}  // namespace

// The definitions flag belongs to the base class, so it is set in the body, once Current has been
// constructed. Both constructors must do this, or databases opened for reading and for writing
// would treat ontological definitions differently.
template <typename Current>
Older_database<Current>::Older_database(const char *file_name, ::ZEB::Read_only, const Database_profile &profile_)
    : Current(file_name, ::ORVEX::binary_mode_read, false), profile(profile_) {
  this->set_ontological_definitions_known(false);
}

template <typename Current>
Older_database<Current>::Older_database(const ::ZEB::Write_access &access, const Database_profile &profile_)
    : Current(access, false), profile(profile_) {
  this->set_ontological_definitions_known(false);
}

// Decides in three stages: codes with a class or a refusal of their own, then codes that carry no
// data, which go to Current, then data codes by their value kind. A null result means the record
// is not loaded.
template <typename Current>
std::unique_ptr<::ORVEX::Binary_record> Older_database<Current>::instanciate_record(std::uint16_t code) {
  switch (code) {
    case ::ZEB::code_period:
      // Matches set_period and get_period, which refuse in the same build, so period records are
      // neither loaded nor handled there.
      if (profile.build == Build::oldest) return nullptr;
      return std::make_unique<ZEB_period_record>();
    case ::ZEB::code_geolocation:
      return std::make_unique<ZEB_location_record>();
    case ::ZEB::code_variable_definition_format_0:
      return std::make_unique<ZEB_variable_definition_format_0_record>();
    case ::ZEB::code_units_definition_format_0:
      return std::make_unique<ZEB_units_definition_format_0_record>();
    // Needs its own case: falling to the default would pass the code on to the later stages, where
    // Current could answer for it.
    case ::ZEB::code_variable_definition_ontological:
      return nullptr;
    default:
      break;
  }
  if (!::ZEB::is_data_code(code)) return Current::instanciate_record(code);  // markers and texts, as now
  // Data layouts: one value, vector and float32 set; 16-bit float sets are
  // not known to this generation and stay in the file untouched.
  const std::uint8_t kind = ::ZEB::value_kind_of(code);
  // Held by the common base class because the two kinds have different record classes. Any kind
  // not named below ends in null.
  std::unique_ptr<::ZEB::Binary_data_record_clad> record;
  if (kind == ::ZEB::kind_vector)
    record = std::make_unique<ZEB_vector_data_record>(code);
  else if (kind == ::ZEB::kind_single_value || kind == ::ZEB::kind_data_set)
    record = std::make_unique<ZEB_data_record>(code);
  else
    return nullptr;
  // The record cannot see the profile, so the settings are copied into it. append_new_data_record
  // does the same, which keeps loaded and newly made records answering alike; change both
  // together.
  if (auto *older = dynamic_cast<ZEB_data_record *>(record.get())) {
    older->outside_answer = profile.outside_answer;
    older->step_multiples_indexed = profile.build != Build::oldest;
  }
  return record;
}

// The refusal compares codes in the older numbering, so it has to come before the translation to
// current codes. In the oldest build, 0x0003 to 0x0008 returns false and leaves to_value
// untouched, while 0x0003 to 0x0003 passes this test because the codes are equal.
template <typename Current>
bool Older_database<Current>::convert(float from_value, ::ORVEX::Units_code from, float &to_value,
                                      ::ORVEX::Units_code to) const {
  if (profile.build == Build::oldest && from != to) {
    constexpr std::uint32_t older_percent = 0x0003, older_decimal_percent = 0x0004, older_fraction = 0x0008;
    for (const std::uint32_t code : {from, to})
      if (code == older_percent || code == older_decimal_percent || code == older_fraction) return false;
  }
  return Current::convert(from_value, current_units_code(from), to_value, current_units_code(to));
}

// Tries this generation's two record classes first, because their get_value takes the plain
// quality byte and applies the older rules. Other records are read through the current interface.
// The const_cast is needed because the older classes are reached through a non-const reference.
template <typename Current>
float Older_database<Current>::record_value(const Binary_data_record_cowl &record, double date_time,
                                            std::uint8_t &quality) const {
  auto &held = const_cast<Binary_data_record_cowl &>(record);
  float value = 0;
  if (with_older_record<ZEB_data_record>(held, [&](ZEB_data_record &r) { value = r.get_value(quality, date_time); }))
    return value;
  if (with_older_record<ZEB_vector_data_record>(
          held, [&](ZEB_vector_data_record &r) { value = r.get_value(quality, date_time); }))
    return value;
  ::ORVEX::Quality_clad answer(quality);
  // The current interface reports quality through the wrapper, so the code is taken back out
  // afterwards and narrowed to the byte the caller passed in.
  value = record.get_value(answer, date_time);
  quality = static_cast<std::uint8_t>(answer.get_code());
  return value;
}

// Adds the oldest build's limit to the record's own test. A year-stamped record of 1990 whose
// steps run into 1991 still refuses a date in 1991 there, while the later build accepts it.
template <typename Current>
bool Older_database<Current>::holds(const Binary_data_record_cowl &record, std::uint32_t variable_code,
                                    double date_time) const {
  if (!record.contains_time_step(variable_code, date_time)) return false;
  if (profile.build == Build::oldest && record.time_stamp_form() == ::ZEB::stamp_year)
    return ::ZEB::year_of(date_time) == ::ZEB::year_of(record.get_time_stamp());
  return true;
}

// Goes through the record classes in the same order as record_value, so a value is stored under
// the same rules by which it is read back. Quality goes in as the offered quality and may come
// back changed.
template <typename Current>
float Older_database<Current>::store_record_value(Binary_data_record_cowl &record, float value, double date_time,
                                                  std::uint8_t &quality, bool override_safety) const {
  float result = 0;
  if (with_older_record<ZEB_data_record>(
          record, [&](ZEB_data_record &r) { result = r.set_value(value, quality, date_time, override_safety); }))
    return result;
  if (with_older_record<ZEB_vector_data_record>(
          record, [&](ZEB_vector_data_record &r) { result = r.set_value(value, quality, date_time, override_safety); }))
    return result;
  ::ORVEX::Quality_clad offered(quality);
  result = record.set_value(value, offered, date_time, override_safety);
  quality = static_cast<std::uint8_t>(offered.get_code());
  return result;
}

// Does no searching of its own. On return, units names the unit of the returned value: asking for
// 0, or for a unit the value does not convert to, gives the stored value and overwrites units with
// the record's code.
template <typename Current>
float Older_database<Current>::get_value(std::uint32_t variable_code, const ZEB_time_query &query, std::uint32_t &units,
                                         std::uint8_t &quality) {
  const double target = query.get_target();
  Binary_data_record_cowl *record = this->current_data_rec;
  // The null test must stay first, since the other two conditions use the record. On this path
  // units keeps the caller's value.
  if (!record || record->get_variable_code() != variable_code || !holds(*record, variable_code, target)) {
    ZEB_invalidate(quality);
    return 0.0f;
  }
  const float stored = record_value(*record, target, quality);
  // Kept apart from stored so that a failed conversion cannot affect the value returned at the
  // end.
  float converted = stored;
  if (units != 0 && convert_to(stored, record->get_units_code(), converted, units)) return converted;
  units = record->get_units_code();
  return stored;
}

// Never creates a record, so the flag for that is left unnamed and keeps whatever the caller put
// in it. When the current record is not the layout's, or the value does not convert, the result is
// 0 and quality is unchanged.
template <typename Current>
float Older_database<Current>::set_value(float value, const ZEB_time_query &query, std::uint32_t units,
                                         std::uint8_t &quality, const ::ZEB::Data_record_creation_layout &layout,
                                         bool &, bool override_safety) {
  Binary_data_record_cowl *record = this->current_data_rec;
  if (!this->current_data_record_is_target(layout.get_code(), layout.variable_code)) return 0.0f;
  float converted = 0;
  // The value is brought to the record's units before storing, because a record has one units code
  // for everything in it.
  if (!convert_to(value, units, converted, record->get_units_code())) return 0.0f;
  return store_record_value(*record, converted, query.get_target(), quality, override_safety);
}

// Builds the record from the layout, gives it the profile's settings while it is still owned here,
// then moves it into the database. The returned pointer is not owning.
template <typename Current>
Binary_data_record_cowl *Older_database<Current>::append_new_data_record(
    const ::ZEB::Data_record_creation_layout &layout, double first_date_time) {
  std::unique_ptr<::ZEB::Binary_data_record_clad> record = make_data_record(layout, first_date_time);
  if (auto *older = dynamic_cast<ZEB_data_record *>(record.get())) {
    older->outside_answer = profile.outside_answer;
    older->step_multiples_indexed = profile.build != Build::oldest;
  }
  return ::ZEB::as_data_record(this->append_record(std::move(record), false));
}

// Writes only into a record whose time stamp equals start_date_time exactly; merely containing
// that date is not enough. Values are converted and stored one by one, so when one does not
// convert, the result is false and those before it are already stored.
template <typename Current>
bool Older_database<Current>::set_vector(const std::vector<float> &values, double start_date_time, std::uint32_t units,
                                         std::uint8_t quality, const ::ZEB::Data_record_creation_layout &layout,
                                         bool &record_created) {
  if (!this->current_data_rec) {
    append_new_data_record(layout, start_date_time);
    record_created = true;
  }
  // Read after the possible append, since a pointer taken earlier would still be the null that led
  // to it.
  Binary_data_record_cowl *record = this->current_data_rec;
  if (!this->current_data_record_is_target(layout.get_code(), layout.variable_code) ||
      record->get_time_stamp() != start_date_time)
    return false;
  const std::uint32_t record_units = record->get_units_code();
  auto *vector = dynamic_cast<ZEB_vector_data_record *>(record);
  // The last index used is 0xFFFE, or 65534, so at most 65535 values are stored and the cast to 16
  // bits below cannot wrap. Further values are ignored.
  for (std::size_t i = 0; i < values.size() && i <= 0xFFFE; ++i) {
    float converted = 0;
    if (!convert_to(values[i], units, converted, record_units)) return false;
    const auto index = static_cast<std::uint16_t>(i);
    if (vector) {
      vector->set(index, converted, ::ORVEX::Quality_clad(quality));
    } else {
      // Made anew for each value, so a change to the quality during one store cannot carry over to
      // the next.
      std::uint8_t offered = quality;
      ::ORVEX::Quality_clad wrapped(offered);
      record->set_at(index, converted, wrapped, false);
    }
  }
  return true;
}

// Returns the whole vector in one unit and its length. When no vector record fits, only quality
// changes, and values and units stay as the caller left them.
template <typename Current>
std::uint16_t Older_database<Current>::get_vector(std::vector<float> &values, std::uint16_t,
                                                  std::uint32_t variable_code, const ZEB_time_query &query,
                                                  std::uint32_t &units, std::uint8_t &quality) {
  Binary_data_record_cowl *record = this->current_data_rec;
  const double target = query.get_target();
  if (!record || record->get_variable_code() != variable_code || !holds(*record, variable_code, target) ||
      record->value_kind() != ::ZEB::kind_vector) {
    ZEB_invalidate(quality);
    return 0;
  }
  const std::vector<float> &held = record->get_values();
  const std::uint32_t record_units = record->get_units_code();
  // The first value is tried once to settle the unit for the whole vector before units is changed.
  // The empty test must come before front(), which needs an element. An empty vector therefore
  // counts as not convertible, and units receives the record's code.
  const bool convertible = units != 0 && !held.empty() && [&] {
    float probe = 0;
    return convert_to(held.front(), record_units, probe, units);
  }();
  if (!convertible) units = record_units;
  values.clear();
  for (float value : held) {
    float converted = value;
    if (convertible) convert_to(value, record_units, converted, units);
    values.push_back(converted);
  }
  // One quality describes the whole record here; no qualities of single values are reported.
  quality = record->attribute;
  // The count is capped because the return type has 16 bits: a size of 65536 would otherwise wrap
  // to 0.
  return static_cast<std::uint16_t>(std::min<std::size_t>(values.size(), 0xFFFF));
}

// The argument 1 asks for the record after the present one, while 0, as in the searches below,
// starts from the first. A null from read_record stays null through the cast.
template <typename Current>
Record_base *Older_database<Current>::goto_next(std::uint16_t code) {
  return dynamic_cast<Record_base *>(this->read_record(code, 1));
}

// Searches the records in file order, so the first of several definitions with the same code wins.
// The reading position is kept by the database, not by this loop, so do not start another read of
// the same code inside it.
template <typename Current>
ZEB_variable_definition_format_0_record *Older_database<Current>::get_variable_definition(std::uint32_t variable_code) {
  for (auto *record = this->read_record(::ZEB::code_variable_definition_format_0, 0); record;
       record = this->read_record(::ZEB::code_variable_definition_format_0, 1)) {
    auto *definition = dynamic_cast<ZEB_variable_definition_format_0_record *>(record);
    if (definition && definition->definition.get_variable_code() == variable_code) return definition;
  }
  return nullptr;
}

template <typename Current>
std::string Older_database<Current>::get_variable_description(std::uint32_t variable_code) {
  if (const auto *definition = get_variable_definition(variable_code)) return definition->definition.description;
  std::string binary;
  // Digits come out lowest first and are therefore inserted at the front. Code 6 gives 0, then 1,
  // then 1, and so reads 110.
  for (std::uint32_t rest = variable_code; rest != 0; rest >>= 1) binary.insert(binary.begin(), (rest & 1) ? '1' : '0');
  // For code 0 the loop above does not run at all, and the text would end without a digit.
  if (binary.empty()) binary = "0";
  return "Undefined ZEB variable, binary:" + binary;
}

// A lookup that can change the file: when no record has the code and the database is writable, a
// composed definition is appended. Callers that only want to know whether a definition exists
// should not use it.
template <typename Current>
ZEB_units_definition_format_0_record *Older_database<Current>::get_units_definition(std::uint32_t units_code) {
  for (auto *record = this->read_record(::ZEB::code_units_definition_format_0, 0); record;
       record = this->read_record(::ZEB::code_units_definition_format_0, 1)) {
    auto *definition = dynamic_cast<ZEB_units_definition_format_0_record *>(record);
    if (definition && definition->definition.units_code.get() == units_code) return definition;
  }
  // Tested only after the search, so a read-only database still returns the definitions it holds.
  if (this->is_read_only()) return nullptr;
  const std::optional<::ZEB::Units_definition> composed = compose_units_definition(units_code);
  if (!composed) return nullptr;
  return dynamic_cast<ZEB_units_definition_format_0_record *>(
      this->append_record(std::make_unique<ZEB_units_definition_format_0_record>(*composed), true));
}

template <typename Current>
bool Older_database<Current>::include_var_code_def(const ZEB_variable_format_0 &definition) {
  // The read-only test comes first and spares the search. Using get_variable_definition as the
  // duplicate test has no side effect on the file's content.
  if (this->is_read_only() || get_variable_definition(definition.get_variable_code())) return false;
  this->append_record(std::make_unique<ZEB_variable_definition_format_0_record>(definition), true);
  return true;
}

template <typename Current>
bool Older_database<Current>::include_units_code_def(const ::ZEB::Units_definition &definition) {
  if (this->is_read_only()) return false;
  // Searches by itself instead of calling get_units_definition, which would append a composed
  // record when none is found. The definition given here would then be turned away as a duplicate.
  for (auto *record = this->read_record(::ZEB::code_units_definition_format_0, 0); record;
       record = this->read_record(::ZEB::code_units_definition_format_0, 1)) {
    auto *held = dynamic_cast<ZEB_units_definition_format_0_record *>(record);
    if (held && held->definition.units_code.get() == definition.units_code.get()) return false;
  }
  this->append_record(std::make_unique<ZEB_units_definition_format_0_record>(definition), true);
  return true;
}

// Options, start and end together identify a period, and the dates must be exactly equal. A match
// is updated in place, so setting the same period twice leaves one record carrying the second
// call's text and codes.
template <typename Current>
bool Older_database<Current>::set_period(const ZEB_period_record &period) {
  if (profile.build == Build::oldest) return false;
  for (auto *record = this->read_record(::ZEB::code_period, 0); record;
       record = this->read_record(::ZEB::code_period, 1)) {
    auto *held = dynamic_cast<ZEB_period_record *>(record);
    if (!held || held->options != period.options || held->start_date_time != period.start_date_time ||
        held->end_date_time != period.end_date_time)
      continue;
    held->text = period.text;
    held->application_code = period.application_code;
    held->enumeration = period.enumeration;
    held->index = period.index;
    held->variable_code = period.variable_code;
    // The fields are assigned directly, so the record has to be told that it differs from what the
    // file holds.
    held->set_modified(true);
    return true;
  }
  // The database takes ownership of what is appended, while the argument stays the caller's, hence
  // the copy.
  auto copy = std::make_unique<ZEB_period_record>(period);
  copy->set_modified(true);
  this->append_record(std::move(copy), false);
  return true;
}

// Each condition applies only when its bits are in the mask, so a mask of 0 returns the first
// period. Both date limits are inclusive: with both asked, a period from 100.0 to 200.0 matches
// 200.0 but not 200.5.
template <typename Current>
ZEB_period_record *Older_database<Current>::get_period(std::uint32_t option_mask, double date_time,
                                                       std::uint32_t application_code, std::uint32_t enumeration,
                                                       std::uint32_t index, std::uint32_t variable_code) {
  if (profile.build == Build::oldest) return nullptr;
  for (auto *record = this->read_record(::ZEB::code_period, 0); record;
       record = this->read_record(::ZEB::code_period, 1)) {
    auto *period = dynamic_cast<ZEB_period_record *>(record);
    if (!period) continue;
    // Written as a negated comparison so that a date which is not a number, for which each
    // comparison is false, is skipped too.
    if ((option_mask & ::ZEB::period_start_date_time) && !(date_time >= period->start_date_time)) continue;
    if ((option_mask & ::ZEB::period_end_date_time) && !(date_time <= period->end_date_time)) continue;
    if ((option_mask & ::ZEB::period_application_code) && period->application_code != application_code) continue;
    if ((option_mask & ::ZEB::period_enumeration) && period->enumeration != enumeration) continue;
    if ((option_mask & ::ZEB::period_index) && period->index != index) continue;
    if ((option_mask & ::ZEB::period_variable_code) && period->variable_code != variable_code) continue;
    return period;
  }
  return nullptr;
}

// Rereads from the start on each call, so the answer does not depend on earlier reads.
template <typename Current>
ZEB_location_record *Older_database<Current>::get_location_record() {
  if (profile.build == Build::oldest) return nullptr;
  return dynamic_cast<ZEB_location_record *>(this->read_record(::ZEB::code_geolocation, 0));
}

// Takes ownership in every case: when null is returned because of the build or a read-only
// database, the given record is destroyed with the parameter. Callers should go on with the
// returned pointer and not with one they kept.
template <typename Current>
ZEB_location_record *Older_database<Current>::take_location_record(std::unique_ptr<ZEB_location_record> record) {
  if (profile.build == Build::oldest || !record || this->is_read_only()) return nullptr;
  // Kept because the move below empties record, while the caller still needs the address after a
  // successful replacement.
  ZEB_location_record *given = record.get();
  if (ZEB_location_record *present = get_location_record()) {
    // Chosen at compile time, and the branch not taken is not instantiated. Each branch can
    // therefore use operations that only its own base class offers.
    if constexpr (std::is_base_of_v<::ZEB::Database_file_indexed, Current>) {
      std::unique_ptr<::ORVEX::Binary_record> replacement = std::move(record);
      this->replace_record(present, replacement, true);
      // Ownership shows the outcome: a pointer still held here was not taken over, and its record
      // is destroyed on return.
      if (replacement) return nullptr;  // not replaced
      return given;
    } else {
      // The old place becomes free space; the new record goes to the end.
      present->set_code(this->get_free_code(::ZEB::code_geolocation));
      // With its code changed, the old record no longer answers to code_geolocation, so
      // get_location_record will not find it again. The mark has to be set before finished_with,
      // and present is not used after that call.
      present->set_modified(true);
      this->finished_with(present);
    }
  }
  // Reached when there was no location record, or when the old one has just been freed in the
  // database without index.
  record->set_modified(true);
  return dynamic_cast<ZEB_location_record *>(this->append_record(std::move(record), true));
}

// The member definitions are visible only in this source file, and the header declares these two
// instantiations extern. Using another base class needs a line in both places, or linking fails.
template class Older_database<::ZEB::Database_file>;
template class Older_database<::ZEB::Database_file_indexed>;

// ---- indexed database -------------------------------------------------------

ZEB_indexed_database::ZEB_indexed_database(const char *file_name, ::ZEB::Read_only read_only,
                                           const Database_profile &profile_)
    : Older_database(file_name, read_only, profile_) {
  // Set during construction, ahead of the initialize() that the lookups below run on first use, so
  // that they work under the older policy.
  set_index_policy(older_index_policy);
}

ZEB_indexed_database::ZEB_indexed_database(const ::ZEB::Write_access &access, const Database_profile &profile_)
    : Older_database(access, profile_) {
  set_index_policy(older_index_policy);
}

// Builds the index on first use, then turns a 0 in either code into the real codes of the first
// matching index item. Asking for code 0x20 with variable 0 takes the variable of the first 0x20
// item, and only that item is searched for the date.
Binary_data_record_cowl *ZEB_indexed_database::locate_data_record(std::uint16_t record_code,
                                                                  std::uint32_t variable_code,
                                                                  const ZEB_time_query &query) {
  if (!initialized) initialize();
  if (record_code == 0 || variable_code == 0) {
    // The first item of the index that the codes given ask for.
    for (const auto &[key, item] : get_variable_index()) {
      if (item.matches(record_code, variable_code, ::ZEB::Variable_match::full_code, false)) {
        // Both codes are taken from the same key, so they always name a pair that exists in the
        // index.
        record_code = key.first;
        variable_code = key.second;
        break;
      }
    }
    // Still 0 means that no item matched; the search below needs both codes.
    if (record_code == 0 || variable_code == 0) return nullptr;
  }
  Binary_data_record_cowl *record = Database_file_indexed::locate_data_record(record_code, variable_code, query);
  // Nothing is assigned here when the search fails, so callers must check the returned pointer
  // before they rely on the current record.
  if (record) current_data_rec = record;
  return record;
}

// The flag is cleared first, so it is true only when this call appended a record.
Binary_data_record_cowl *ZEB_indexed_database::locate_or_create_data_record(
    const ZEB_time_query &query, const ::ZEB::Data_record_creation_layout &layout, bool &record_created) {
  record_created = false;
  Binary_data_record_cowl *record = locate_data_record(layout.get_code(), layout.variable_code, query);
  if (!record) {
    // With a lower bound of 100 and a target of 150, a new set starts at 100, while a single value
    // or a vector starts at 150. A bound of 0 counts as none.
    double first = query.get_target();
    // A set starts at the query's lower bound, when it has one.
    if (::ZEB::value_kind_of(layout.get_code()) == ::ZEB::kind_data_set && query.low_date_time != 0)
      first = query.low_date_time;
    record = append_new_data_record(layout, first);
    record_created = record != nullptr;
  }
  // Assigned even when null, so that after a failed creation no earlier record stays current and
  // receives values meant for this one.
  current_data_rec = record;
  return record;
}

// The record comes first because its units decide the conversion. A value that does not convert is
// not stored, yet record_created can already be true.
float ZEB_indexed_database::set_value(float value, const ZEB_time_query &query, std::uint32_t units,
                                      std::uint8_t &quality, const ::ZEB::Data_record_creation_layout &layout,
                                      bool &record_created, bool override_safety) {
  Binary_data_record_cowl *record = locate_or_create_data_record(query, layout, record_created);
  if (!record) return 0.0f;
  float converted = 0;
  if (!convert_to(value, units, converted, record->get_units_code())) return 0.0f;
  return store_record_value(*record, converted, query.get_target(), quality, override_safety);
}

bool ZEB_indexed_database::set_vector(const std::vector<float> &values, double start_date_time, std::uint32_t units,
                                      std::uint8_t quality, const ::ZEB::Data_record_creation_layout &layout,
                                      bool &record_created) {
  // Searches for exactly the start date. If the record found merely contains that date and begins
  // earlier, the shared set_vector refuses it because the time stamps differ.
  const ZEB_time_query_single_date query(start_date_time, layout.time_step_units_code, ZEB_time_query::at);
  if (!locate_or_create_data_record(query, layout, record_created)) return false;
  // Takes the flag of the shared method, which finds a current record and creates none, so that
  // record_created keeps the answer of the step above.
  bool created_here = false;
  return Older_database::set_vector(values, start_date_time, units, quality, layout, created_here);
}

std::uint16_t ZEB_indexed_database::get_vector(std::vector<float> &values, std::uint16_t record_code,
                                               std::uint32_t variable_code, const ZEB_time_query &query,
                                               std::uint32_t &units, std::uint8_t &quality) {
  // The result can be ignored because the shared method tests the current record itself for
  // variable, date and vector kind.
  locate_data_record(record_code, variable_code, query);
  return Older_database::get_vector(values, record_code, variable_code, query, units, quality);
}

// Reads without ever appending. A record that is not found gives the missing quality as a whole,
// unlike get_value, which marks the quality it was given as invalid.
float ZEB_indexed_database::get_no_create(std::uint16_t record_code, std::uint32_t variable_code,
                                          const ZEB_time_query &query, std::uint32_t &units, std::uint8_t &quality) {
  if (!locate_data_record(record_code, variable_code, query)) {
    quality = ZEB_missing;
    return 0.0f;
  }
  return Older_database::get_value(variable_code, query, units, quality);
}

// The base class answers from the index, which must therefore exist first; the same holds for the
// latest date.
double ZEB_indexed_database::get_earliest_date_time(std::uint16_t record_code, std::uint32_t variable_code) {
  if (!initialized) initialize();
  return Database_file_indexed::get_earliest_date_time(record_code, variable_code);
}

double ZEB_indexed_database::get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code) {
  if (!initialized) initialize();
  return Database_file_indexed::get_latest_date_time(record_code, variable_code);
}

// Hands out the record's own values without a copy and in the record's units. The pointer depends
// on that record, so use it before anything can release the record or change its values. When null
// is returned, qualities is left as it was.
const std::vector<float> *ZEB_indexed_database::get_record_buffer_array(std::uint32_t variable_code,
                                                                        const ZEB_time_query &query,
                                                                        std::vector<std::uint8_t> &qualities,
                                                                        std::uint8_t stamp_resolution) {
  constexpr std::uint16_t code = ZEB_data_set_year_var_units;
  if (stamp_resolution != ::ZEB::time_stamp_form_of(code)) return nullptr;
  Binary_data_record_cowl *record = locate_data_record(code, variable_code, query);
  if (!record) return nullptr;
  const std::vector<float> &values = record->get_values();
  // Sized to the values, so that both arrays share the same index and older entries beyond the end
  // are dropped.
  qualities.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) qualities[i] = record->quality_at(static_cast<std::int32_t>(i));
  return &values;
}

}  // namespace legacy::ZEB
