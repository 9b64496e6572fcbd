/*
 * Declares schedule events as parameter-file entries, works out their dates and prints them. One
 * setup_structure serves both directions: for reading it declares the single and the periodic
 * form, for writing just the form the event's state calls for. A date of 0 means undetermined;
 * synchronize fills it at a matching occurrence and leaves it alone afterwards. The Keys an event
 * points to choose entry names, entry order and date text, so they are set before the structure is
 * declared. The section class maps numbered sections to list elements and appends an event where
 * the list has none.
 */
#include "Verdano/source/event.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace {
// The order matches the enumerators in event.h, so secondary_only stands at 0; the nullptr ends
// the table.
const char *const enable_for_model_labels[] = {"secondary_only", "primary_and_secondary", "secondary_over_primary",
                                               nullptr};
// Counted from 0, day is 0, fortnight 2 and never 15; a label put in the middle would shift those
// after it.
const char *const interval_timestep_labels[] = {"day",      "week",   "fortnight", "month",  "trimester", "quarter",
                                                "biannum",  "year",   "sunday",    "monday", "tuesday",   "wednesday",
                                                "thursday", "friday", "saturday",  "never",  nullptr};
}  // namespace

Interval_timestep_clad::Interval_timestep_clad(int32_t initial)
    : Labeled_enum_clad(interval_timestep_labels, initial) {}

Enable_for_model_clad::Enable_for_model_clad(int32_t initial) : Labeled_enum_clad(enable_for_model_labels, initial) {}

const Common_event::Keys Common_event::newest_keys{false, false, "interval_timestep"};
const Common_event::Keys Common_event::translator_keys{true, true, "interval_time_step"};
// Has the same entries as translator_keys and differs in the last flag. The section class tells
// key sets apart by address, not by content, so a copy of a set does not count as that set.
const Common_event::Keys Common_event::run_controller_keys{true, true, "interval_time_step", true};

// ---- Simple_event -----------------------------------------------------------

Simple_event::Simple_event() = default;
Simple_event::~Simple_event() = default;

bool Simple_event::setup_structure(ORVEX::Data_record &record, bool for_write) {
  const bool result = synchronization.setup_structure(record, for_write, "event_");
  record.expect_bool("checked", checked, ORVEX::VV_bool_entry::form_true_false);
  record.expect_bool("enabled", enabled, ORVEX::VV_bool_entry::form_true_false);
  return result;
}

int32_t Simple_event::synchronize(const Synchronization &occurrence, int32_t reference_date, int32_t owner_) {
  // Owner 0 addresses events of whatever owner. With owner_ 2 and an event of owner 1, the present
  // date is answered and nothing changes.
  if (owner_ != 0 && owner_ != owner) return date.get_date32();
  // A date once set is kept, so a second matching occurrence does not move the event; clear_date
  // must come first for that.
  if (synchronization.is_synchronized_with(occurrence) && !has_date())
    date.set_date32(synchronization.determine_date(reference_date));
  return date.get_date32();
}

bool Simple_event::has_date() const { return date.get_date32() != 0; }

// Resets the event's own date only; the end_date of a Common_event's period keeps its value.
bool Simple_event::clear_date() {
  date.set_date32(0);
  return true;
}

// ---- Common_event::Period ---------------------------------------------------

Common_event::Period::Period() = default;

bool Common_event::Period::setup_structure(ORVEX::Data_record &record, bool for_write) {
  return setup_structure(record, for_write, newest_keys);
}

bool Common_event::Period::setup_structure(ORVEX::Data_record &record, bool for_write, const Keys &keys) {
  end_synchronization.setup_structure(record, for_write, "end_");
  record.expect_bool("repeat_event", repeat_event, ORVEX::VV_bool_entry::form_true_false);
  // While reading, repeat_event is not known yet, so the repetition entries are declared
  // regardless. While writing they are left out for a period that does not repeat, which can still
  // be written when its operation is in automatic mode.
  if (!for_write || repeat_event) {
    record.expect_int16("event_repetitions", event_repetitions);
    // The key text comes from the same Keys field in both branches, but the value lives in
    // different members: a label for the run controller, a value with units otherwise.
    if (keys.run_controller_generation)
      record.expect_enum(keys.interval_time_step_key, interval_time_step);
    else
      record.expect_units(keys.interval_time_step_key, interval_timestep);
    record.expect_int16("interval", interval);
  }
  record.expect_int16("period_repetitions", period_repetitions);
  record.expect_int16("period_cycle_years", period_cycle_years);
  return true;
}

// ---- Common_event -----------------------------------------------------------

Common_event::Common_event() : period(std::make_unique<Period>()) {}

Common_event::~Common_event() {
  if (operation_owned) delete operation;
}

bool Common_event::has_period() const {
  // The constructor gives each event a Period object, so a non-null pointer alone does not make
  // the event periodic.
  return period && (period->repeat_event || (operation && operation->is_automatic_mode()));
}

bool Common_event::has_period(bool prune) {
  if (!period) return false;
  if (has_period()) return true;
  // Destroys the period's settings for good. From here on period is null, which is why its users
  // test the pointer first.
  if (prune) period.reset();
  return false;
}

bool Common_event::setup_structure(ORVEX::Data_record &record, bool for_write) {
  record.expect_string("ID", ID, 255);
  record.expect_int32("res_set_ID", res_set_ID);
  record.expect_enum("contingency", contingency);
  record.expect_string("operation_type", operation_type, 255);
  record.expect_string("operation_name", operation_name, 255);
  if (keys->operation_filename_and_enable_for_model) {
    record.expect_string("operation_filename", operation_filename, 255);
    record.expect_enum("enable_for_model", enable_for_model);
  }
  // write_leading_entries sets this flag to get only the entries above, without synchronization,
  // state or period.
  if (details_only) return true;
  const bool periodic = has_period(false);
  bool result = true;
  // Writing declares exactly one prefix, begin_ for a periodic event or event_ for a single one.
  // Reading declares both, since the file may hold either, and the answer is then that of the
  // event_ call.
  if (periodic || !for_write) result = synchronization.setup_structure(record, for_write, "begin_");
  if (!periodic || !for_write) result = synchronization.setup_structure(record, for_write, "event_");
  if (keys->enabled_first) record.expect_bool("enabled", enabled, ORVEX::VV_bool_entry::form_true_false);
  record.expect_bool("checked", checked, ORVEX::VV_bool_entry::form_true_false);
  // With enabled_first this key has already been declared above. The entry keeps its earlier place
  // and is listed once, giving "enabled checked" instead of "checked enabled".
  record.expect_bool("enabled", enabled, ORVEX::VV_bool_entry::form_true_false);
  if (operation && operation->declares_in_event()) operation->setup_parameters(record, for_write);
  // Reading must declare the period even for an event that is not periodic so far, because
  // repeat_event, which makes it periodic, is among these entries.
  if (period && (periodic || !for_write)) period->setup_structure(record, for_write, *keys);
  ORVEX::VV_Section *section = record.get_current_section();
  if (!for_write || !section) return result;
  // Runs after all declarations, as only entries already in the section can be found and given
  // their text.
  for (const auto &[key, text] : texts_as_read)
    if (ORVEX::VV_abstract_entry *entry = section->find_entry(key)) entry->keep_text_as_written(text);
  // Bare lines are appended unconditionally, since they have no key to compare. A keyed line is
  // dropped if the section now declares that key, so the key does not appear twice.
  for (const Undeclared_line &line : undeclared_as_read)
    if (line.bare)
      section->append_entry(std::make_unique<ORVEX::VV_bare_line_entry>(line.text));
    else if (!section->find_entry(line.key))
      section->append_entry(std::make_unique<ORVEX::VV_unexpected_entry>(line.key, line.text));
  return result;
}

int32_t Common_event::synchronize(const Synchronization &occurrence, int32_t reference_date, int32_t owner_) {
  if (owner_ != 0 && owner_ != owner) return date.get_date32();
  const int32_t result = Simple_event::synchronize(occurrence, reference_date, owner_);
  // The end is dated independently of the begin: one occurrence may match either or both. The
  // answer stays the begin date, even when only the end was determined by this call.
  if (period && has_period() && period->end_synchronization.is_synchronized_with(occurrence) &&
      period->end_date.get_date32() == 0)
    period->end_date.set_date32(period->end_synchronization.determine_date(reference_date));
  return result;
}

const char *Common_event::label_string(std::string &buffer) const {
  synchronization.append_to_string(buffer);
  buffer += ": ";
  if (operation) buffer += operation->get_description();
  buffer += "(" + ID + ")";
  return buffer.c_str();
}

// The run controller's build writes event dates as 2005/Apr/30(120).
static const ORVEX::Date_format run_controller_event_date_format{
    0123, ORVEX::Date_format::zero_padded | ORVEX::Date_format::month_abbreviated, '/', true};

// Appends to the buffer without clearing it. An undated event is described by its synchronization
// instead, with " until " and the end synchronization when it is periodic.
const char *Common_event::append_to_string(std::string &buffer) const {
  if (has_date()) {
    date.append_to_string(
        buffer, keys->run_controller_generation ? &run_controller_event_date_format : &ORVEX::default_date_format);
  } else {
    synchronization.append_to_string(buffer);
    if (has_period()) {
      buffer += " until ";
      period->end_synchronization.append_to_string(buffer);
    }
  }
  return buffer.c_str();
}

int32_t Common_event::compare(const ORVEX::Item &other_item) const {
  const auto &other = dynamic_cast<const Common_event &>(other_item);
  int32_t mine = date.get_date32();
  int32_t theirs = other.date.get_date32();
  // Stored dates are compared only if both events are undated. If one has a date, the other counts
  // as 0 and sorts before it.
  if (!has_date() && !other.has_date()) {
    mine = synchronization.get_stored_date();
    theirs = other.synchronization.get_stored_date();
  }
  return mine == theirs ? 0 : (mine < theirs ? -1 : 1);
}

bool Common_event::write_details(std::ostream &out, bool show_status) const {
  std::string description;
  append_to_string(description);
  description += operation_type;
  if (operation) description += operation->get_description();
  if (!description.empty()) out << "description=" << description << '\n';
  // This text ends in an exclamation mark, the one in log does not; the two outputs are separate
  // formats.
  if (show_status && !reached) out << "status=Event not reached!\n";
  write_leading_entries(out);
  if (operation) {
    operation->log_identification(out);
    operation->log_parameters(out);
  }
  return static_cast<bool>(out);
}

bool Common_event::log(std::ostream &out, bool with_status) const {
  std::string timing;
  append_to_string(timing);
  out << "date=" << date.get_date32() << " (" << timing << ")\n";
  out << "description=" << operation_type << (operation ? operation->get_description() : std::string()) << '\n';
  if (with_status && !reached) out << "status=Event not reached\n";
  write_leading_entries(out);
  if (operation) {
    operation->log_identification(out);
    operation->log_parameters(out);
  }
  return static_cast<bool>(out);
}

void Common_event::use_keys(const Keys &new_keys) {
  // Only the address is kept, so the Keys object must outlive the event.
  keys = &new_keys;
  if (!new_keys.run_controller_generation) return;
  synchronization.use_run_controller_generation();
  if (period) period->end_synchronization.use_run_controller_generation();
}

void Common_event::write_leading_entries(std::ostream &out) const {
  ORVEX::Data_record details("details");
  // The flag has to be reset before returning, otherwise the next setup_structure for a file would
  // stop after the leading entries. It is mutable because this method is const, and the cast is
  // needed because setup_structure is not.
  details_only = true;
  const_cast<Common_event *>(this)->setup_structure(details, true);
  details_only = false;
  if (const ORVEX::VV_Section *section = details.find_section("details")) {
    std::string line;
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *entry) {
      line.clear();
      static_cast<const ORVEX::VV_abstract_entry *>(entry)->label_string(line);
      out << line << '\n';
    });
  }
}

bool Common_event::write(std::ostream &out) const { return write_details(out, false); }

void Common_event::set_operation(Common_operation *new_operation, bool owned) {
  // Setting the same operation again must not delete it; then only the ownership flag changes.
  if (operation_owned && operation != new_operation) delete operation;
  operation = new_operation;
  operation_owned = owned;
}

// ---- Common_event_list ------------------------------------------------------

void Common_event_list::set_owner(int32_t owner) {
  ORVEX::for_each_item(*this, [&](ORVEX::Item *item) {
    if (auto *event = dynamic_cast<Simple_event *>(item)) event->owner = owner;
  });
}

uint32_t Common_event_list::remove_events_of(int32_t owner) {
  // Matches are collected first and removed afterwards, so the list does not change while it is
  // being walked. Owner 0 is an ordinary value here and selects events that were never given
  // another owner.
  std::vector<ORVEX::Item *> doomed;
  ORVEX::for_each_item(*this, [&](ORVEX::Item *item) {
    if (auto *event = dynamic_cast<Simple_event *>(item); event && event->owner == owner) doomed.push_back(item);
  });
  for (ORVEX::Item *item : doomed) remove(item);
  return static_cast<uint32_t>(doomed.size());
}

uint16_t Common_event_list::synchronize_all(const Synchronization &occurrence, int32_t reference_date, int32_t owner) {
  uint16_t dated = 0;
  ORVEX::for_each_item(*this, [&](ORVEX::Item *item) {
    auto *event = dynamic_cast<Simple_event *>(item);
    if (!event) return;
    // Counts events that have a date after the call, including those dated earlier and those
    // skipped because of their owner.
    if (event->synchronize(occurrence, reference_date, owner) != 0) ++dated;
  });
  return dated;
}

// ---- comment_event_section_VV -----------------------------------------------

comment_event_section_VV::comment_event_section_VV(const char *section_name, Common_event_list &events_)
    : ORVEX::VV_container_enumerated_section(section_name, events_, true), events(events_) {}

bool comment_event_section_VV::setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) {
  // Section numbers start at 1, list positions at 0. With three events, index 3 is the element at
  // 2, while index 4 appends a new event at the end; so does index 0.
  if (index >= 1 && index <= events.count()) {
    ORVEX::Item *item = events.get_at(index - 1u);
    const bool declared = item && item->setup_structure(record, for_write);
    return phenology_rules ? item != nullptr : declared;
  }
  auto *event = new Common_event();
  // Keys come before setup_structure, which reads them to choose the entries.
  event->use_keys(*new_event_keys);
  event->synchronization.reads_V3_keys = new_event_keys == &Common_event::translator_keys;
  if (phenology_rules || new_event_keys == &Common_event::translator_keys)
    event->ID = default_event_ID(clock ? clock() : legacy::ORVEX::Date_time_64().get_datetime64());
  // The list owns the event from here, so it stays in the list even if its declaration answers
  // false.
  events.append(event);
  const bool declared = event->setup_structure(record, for_write);
  return phenology_rules || declared;
}

void comment_event_section_VV::use_phenology_rules(std::function<double()> clock_) {
  phenology_rules = true;
  clock = std::move(clock_);
}

std::string default_event_ID(double date_time) {
  char text[64];
  // Ten decimals are always written: 2005120.5 becomes "2005120.5000000000 (default)".
  std::snprintf(text, sizeof text, "%.*f", 10, date_time);
  return std::string(text) + " (default)";
}
