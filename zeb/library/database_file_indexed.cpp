#include "zeb/library/database_file_indexed.h"

#include "zeb/library/data_record_index_part.h"
#include "zeb/library/variable_code.h"
#include "zeb/library/zeb_date_time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace ZEB {

std::pair<double, double> data_record_coverage(const Binary_data_record_cowl &record) {
  const Record_span span = record.get_span();
  return {span.time_stamp, span.last_date_time()};
}

void Time_stamped_record_item::set_span(const Record_span &span_) {
  span = span_;
  latest_date_time = span.last_date_time();
  direct_rule = Direct_rule::none;
  // A daily series holds the days from its stamp to its final date; within
  // the stamp's year a value's index is its date minus the stamp's. A
  // stepped series counts the seconds from its stamp, in whole days within
  // the stamp's year.
  const std::int32_t origin = date_part(span.time_stamp);
  const std::int64_t step = span.is_stepped() ? sub_daily_step_seconds(span.time_step) : 0;
  if (is_data_set_kind(value_kind_of(span.code)) && span.time_step == UT_day &&
      time_stamp_form_of(span.code) == stamp_year && origin > 0)
    direct_rule = Direct_rule::daily;
  else if (step > 0 && origin > 0)
    direct_rule = Direct_rule::stepped;
  direct_origin = origin;
  direct_start = direct_rule == Direct_rule::none ? std::numeric_limits<double>::infinity() : span.time_stamp;
  direct_end = std::min(span.end, (origin / 1000 + 1) * 1000.0 + 1);
  direct_step = step;
  direct_origin_seconds = direct_rule == Direct_rule::stepped ? seconds_of_day(span.time_stamp) : 0;
}

void Time_stamped_record_item::write(std::ostream &stream) const {
  stream << static_cast<std::int64_t>(earliest_date_time) << ' ' << (index_node ? index_node->position : 0);
}

bool Variable_index_item::matches(std::uint16_t record_code, std::uint32_t variable, Variable_match rule,
                                  bool float16_codes) const {
  // Variables match by their full code: a short property number would
  // otherwise match every variable whose low bits happen to equal it.
  const std::uint32_t number = variable_code_property_older(variable_code);
  const bool by_number = rule == Variable_match::standard_number_or_full_code && number == variable;
  if (variable != 0 && variable_code != variable && !by_number) return false;
  if (record_code != 0 && record_type_code != record_code &&
      (!float16_codes || record_type_code != (record_code | record_code_float16_set)))
    return false;
  return true;
}

Time_stamped_record_list::iterator Variable_index_item::first_candidate(double date_time) {
  return records.lower_bound(date_time - widest_span);
}

Time_stamped_record_item *Variable_index_item::find_covering(double date_time, std::uint32_t time_step) {
  const auto fits = [&](const Time_stamped_record_item &entry) {
    return (time_step == 0 || entry.time_step == time_step) && entry.covers(date_time);
  };
  if (Xlatest_index_node && fits(*Xlatest_index_node)) return Xlatest_index_node;
  // Every record earlier than the widest span before the date-time (the
  // usual case of a record about to be made after the last): none holds it.
  if (records.empty() || records.last_earliest() < date_time - widest_span) return nullptr;
  // Asked of each candidate without making a pending one: the entry found alone is made.
  for (auto at = first_candidate(date_time); at != records.end() && at.earliest() <= date_time; ++at)
    if (fits(at.facts())) return &at->second;
  return nullptr;
}

Database_file_indexed::Database_file_indexed(const char *file_name, Read_mode mode_, bool allow_float16_)
    : Database_file(file_name, mode_, allow_float16_) {}

Database_file_indexed::Database_file_indexed(const Write_access &access, bool allow_float16_)
    : Database_file(access, allow_float16_) {}

Database_file_indexed::~Database_file_indexed() {
  forget_found();
  current_entry = nullptr;
  updated_items.fill(nullptr);
  indexes.clear();
  current_data_rec = nullptr;
  current_nondata_rec = nullptr;
  geolocation_rec = nullptr;
}

Binary_data_record_cowl *Database_file_indexed::load_data_record(Node *node) {
  return node ? as_data_record(node->get(*this)) : nullptr;
}

bool Database_file_indexed::settle_indexed_class(std::uint16_t code,
                                                 std::optional<std::pair<std::uint16_t, bool>> &class_known) {
  const std::unique_ptr<ORVEX::Binary_record> made = instanciate_record(code);
  const std::type_info *type = nullptr;
  if (made) {
    const ORVEX::Binary_record &object = *made;
    type = &typeid(object);
  }
  class_known.emplace(code, type && (*type == typeid(Binary_data_record_clad) || *type == typeid(Vector_data_record)));
  return class_known->second;
}

bool Database_file_indexed::index_from_header(Node &node, std::optional<std::pair<std::uint16_t, bool>> &class_known,
                                              bool after_header, const char *body) {
  return index_header(node, class_known, after_header, body);
}

inline bool Database_file_indexed::index_header(Node &node, std::optional<std::pair<std::uint16_t, bool>> &class_known,
                                                bool after_header, const char *body) {
  // Only records of the classes whose reading the index part follows.
  const std::uint16_t code = node.get_code();
  if (!indexed_class(code, class_known)) return false;
  ORVEX::Binary_file_fstream *file = node.positioned ? provide_binary_file() : nullptr;
  if (!file) return true;
  // One reader for a run of records of one code (the usual file): none made per record.
  if (!index_part || index_part->get_code() != code) index_part = std::make_unique<Data_record_index_part>(code);
  Data_record_index_part &part = *index_part;
  bool read = false;
  if (after_header) {
    // The pass met the record whole in the file: its body's start is read
    // from its bytes in memory, or from the file standing after its header.
    part.rec_length = node.get_stored_length();
    if (!body) part.read_after_whole_header(*file, uses_big_body_sizes());
    read = !body || part.read_whole_body_start(body);
  }
  if (!read) {
    if (!file->seek(node.position)) return true;
    part.read(*file, uses_big_body_sizes());
  }
  if (!part.in_memory()) return true;  // damaged or truncated: not indexed
  if (indexing_in_pass)
    enter_in_variable_index<true>(part.span(), part.get_variable_code(), &node, true);
  else
    enter_in_variable_index(part.span(), part.get_variable_code(), &node, true);
  return true;
}

void Database_file_indexed::node_indexed(Node &node, const char *body) {
  // A data record whose predecessors were all indexed here is indexed from
  // its header now, while its bytes are read ahead; from the first that is
  // not, initialize indexes the rest in file order. Its values are read when
  // they are first asked for.
  if (!indexing_in_pass) return;
  if (is_data_code(node.get_code()) && (node.in_memory() || !index_header(node, pass_class_known, true, body))) {
    indexing_in_pass = false;
    return;
  }
  ++indexed_in_pass;
}

bool Database_file_indexed::initialize() {
  if (index_initialized) return true;
  initializing = true;
  indexed_in_pass = 0;
  indexing_in_pass = !records_only;
  pass_class_known.reset();
  const bool result = Database_file::initialize();
  indexing_in_pass = false;
  settle_pending_latest();
  std::optional<std::pair<std::uint16_t, bool>> class_known = pass_class_known;
  // The nodes after those the pass indexed (none of a file indexed by its records alone).
  for (std::size_t at = records_only ? index.size() : std::min(indexed_in_pass, index.size()); at < index.size();
       ++at) {
    Node *node = index[at];
    if (!is_data_code(node->get_code())) continue;
    // Records on file are indexed from their headers, without loading their values.
    if (!node->in_memory() && index_from_header(*node, class_known, false)) continue;
    if (Binary_data_record_cowl *data = load_data_record(node)) {
      update_variable_index(data->get_span(), data->get_variable_code(), node, true);
      finish_node(*node);
    }
  }
  index_part.reset();
  current_data_rec = nullptr;
  initializing = false;
  index_initialized = true;
  return result;
}

void Database_file_indexed::update_variable_index(const Record_span &span, std::uint32_t variable_code, Node *node,
                                                  bool on_file) {
  enter_in_variable_index(span, variable_code, node, on_file);
}

const Time_stamped_record_item &Database_file_indexed::make_pass_model() {
  static_assert(std::is_trivially_destructible_v<Time_stamped_record_item>, "the models are given up unmade");
  void *place = pass_models.take();
  pass_model = ::new (place) Time_stamped_record_item(*span_model);
  return *pass_model;
}

void Database_file_indexed::settle_pending_latest() {
  for (auto &[key, item] : indexes) {
    if (item.pending_latest == Variable_index_item::none_pending) continue;
    item.Xlatest_index_node = &item.records.at(item.pending_latest).second;
    item.pending_latest = Variable_index_item::none_pending;
  }
}

template <bool pending>
inline void Database_file_indexed::enter_in_variable_index(const Record_span &span, std::uint32_t variable_code,
                                                           Node *node, bool on_file) {
  // The item of the code and variable met last in its place (a file's
  // records take turns among its variables), else the item found or made.
  Variable_index_item *&cached = updated_items[found_slot_of(found_key(span.code, variable_code)) % updated_slots];
  if (!cached || cached->record_type_code != span.code || cached->variable_code != variable_code) {
    const std::pair<std::uint16_t, std::uint32_t> key{span.code, variable_code};
    auto entry = indexes.lower_bound(key);
    if (entry == indexes.end() || entry->first != key) {
      entry = indexes.emplace_hint(entry, key, Variable_index_item{span.code, variable_code, {}, nullptr, 0.0});
      forget_found();
    }
    cached = &entry->second;
  }
  Variable_index_item &item = *cached;
  const double earliest = span.time_stamp;
  // A record on file already indexed for this time and time step hides a
  // later one. A record made now is always entered: it is where the values
  // written next go, and a second one must not be made beside it.
  // Records usually come in order of time: one later than every record's
  // span needs no search.
  const bool beyond_all = item.records.empty() || item.records.last_earliest() < earliest - item.widest_span;
  if (on_file && !beyond_all) {
    // Asked of the candidates without making a pending one.
    for (auto at = item.first_candidate(earliest), to = item.records.upper_bound(earliest); at != to; ++at)
      if (at.facts().time_step == span.time_step && at.facts().covers(earliest)) return;
  }
  if constexpr (pending) {
    // A record of the span of the one before is entered pending, its entry
    // made when first reached from the model of the span (made for the
    // second record of a span, from the first one's entry).
    const bool kept = pass_model && pass_model->same_span(span);
    if (kept || (span_model && span_model->same_span(span))) {
      const Time_stamped_record_item &model = kept ? *pass_model : make_pass_model();
      item.pending_latest = item.records.emplace_pending(earliest, model, node);
      note_record_change();
      item.widest_span = std::max(item.widest_span, span.end - earliest);
      return;
    }
  }
  // What follows from the span is worked out once for the records of one span side by side.
  // An entry made now is the item's latest (one pending before it is not).
  item.pending_latest = Variable_index_item::none_pending;
  const bool modelled = span_model && span_model->same_span(span);
  const auto inserted = modelled ? item.records.emplace(earliest, *span_model, node)
                                 : item.records.emplace(earliest, earliest, span.time_step, node, span);
  if (!modelled) span_model.emplace(inserted->second, nullptr);
  item.Xlatest_index_node = &inserted->second;
  note_record_change();
  item.widest_span = std::max(item.widest_span, span.end - earliest);
}

void Database_file_indexed::refresh_entry(Binary_data_record_cowl &record) {
  if (!current_entry || record.get_num_values() == current_entry->span.count) return;
  // The entry keeps the code it is indexed under (writing may change the record's).
  current_entry->set_span(
      Record_span(current_entry->span.code, record.get_time_step(), record.get_time_stamp(), record.get_num_values()));
  const auto found = indexes.find({current_entry->span.code, record.get_variable_code()});
  if (found != indexes.end())
    found->second.widest_span =
        std::max(found->second.widest_span, current_entry->span.end - current_entry->earliest_date_time);
}

ORVEX::Binary_record *Database_file_indexed::append_record(std::unique_ptr<ORVEX::Binary_record> record,
                                                           bool write_immediately) {
  ORVEX::Binary_record *appended = Database_file::append_record(std::move(record), write_immediately);
  if (initializing) return appended;
  if (auto *data = as_data_record(appended)) {
    // Indexed by the span it is made for, as it will be when reopened.
    update_variable_index(data->get_span(), data->get_variable_code(), index.back(), false);
  }
  return appended;
}

bool Database_file_indexed::finish() {
  for (auto &[key, item] : indexes) item.Xlatest_index_node = nullptr;
  note_record_change();
  current_entry = nullptr;
  return Database_file::finish();
}

const Database_file_indexed::Items &Database_file_indexed::search_items(std::uint16_t record_code,
                                                                        std::uint32_t variable_code) {
  Found_slot &slot = found[found_slot_of(found_key(record_code, variable_code))];
  Items &found_items = items_of(slot);
  found_items = {nullptr, nullptr};
  if (record_code != 0 && variable_code != 0) {
    const auto item_of = [&](std::uint16_t code) -> Variable_index_item * {
      const auto found = indexes.find({code, variable_code});
      return found == indexes.end() ? nullptr : &found->second;
    };
    const auto half =
        policy.float16_codes ? static_cast<std::uint16_t>(record_code | record_code_float16_set) : record_code;
    found_items = {item_of(record_code), half != record_code ? item_of(half) : nullptr};
    if (!found_items.first) std::swap(found_items.first, found_items.second);
  }
  if (!found_items.first &&
      (record_code == 0 || variable_code == 0 || policy.variable_match != Variable_match::full_code)) {
    // The first match in order (Variable_index_item::matches).
    for (auto &[key, item] : indexes) {
      if (item.matches(record_code, variable_code, policy.variable_match, policy.float16_codes)) {
        found_items.first = &item;
        break;
      }
    }
  }
  slot.key = found_key(record_code, variable_code);
  slot.generation = found_generation;
  shortcuts.key[static_cast<std::size_t>(&slot - found.data())] = 0;
  return found_items;
}

Time_stamped_record_item *Database_file_indexed::locate_entry(const Items &items, double date_time,
                                                              std::uint32_t time_step) {
  for (Variable_index_item *item : {items.first, items.second}) {
    if (!item) continue;
    if (Time_stamped_record_item *entry = item->find_covering(date_time, time_step)) {
      if (item->Xlatest_index_node != entry) note_record_change();
      item->Xlatest_index_node = entry;
      return entry;
    }
  }
  return nullptr;
}

Binary_data_record_cowl *Database_file_indexed::locate_data_record(std::uint16_t record_code,
                                                                   std::uint32_t variable_code,
                                                                   const Time_query &query) {
  const Items &items = find_items(record_code, variable_code);
  if (!items.first) return nullptr;
  Time_stamped_record_item *entry = locate_shortcut(items, query.get_datetime64(), query.time_step);
  Binary_data_record_cowl *record = entry ? load_entry_record(*entry) : nullptr;
  current_entry = record ? entry : nullptr;
  if (record) keep_shortcut(record_code, variable_code, *entry);
  return record;
}

void Database_file_indexed::keep_shortcut(std::uint16_t record_code, std::uint32_t variable_code,
                                          Time_stamped_record_item &entry) {
  // Loading the record forgot the slots: the items are found again first.
  const Items &items = find_items(record_code, variable_code);
  const std::size_t at = found_slot_of(found_key(record_code, variable_code));
  Found_slot &slot = found[at];
  const bool serves = items.first && items.first->Xlatest_index_node == &entry && entry.loaded_plain &&
                      entry.loaded_plain == entry.index_node->record.get() && entry.loaded_plain->in_memory();
  shortcuts.key[at] = serves ? shortcut_key(found_key(record_code, variable_code)) : 0;
  slot.entry = serves ? &entry : nullptr;
  shortcuts.record[at] = serves ? entry.loaded_plain : nullptr;
  // No days for any other rule, a stamp within a day (its days then counted
  // from its date), or a record whose header is no longer the one its entry
  // was indexed from (the stamp compared bit for bit: one of the same value
  // in other bits only takes the full lookup): daily_record then never serves.
  const Binary_data_record_cowl *record = entry.loaded_plain;
  const bool daily =
      serves && entry.direct_rule == Time_stamped_record_item::Direct_rule::daily &&
      entry.direct_start == entry.direct_origin && record->time_step == UT_day &&
      std::bit_cast<std::uint64_t>(record->time_stamp) == std::bit_cast<std::uint64_t>(entry.direct_start) &&
      record->variable_code == variable_code && is_data_set_code(record->get_code());
  // The rule's days (within a year): an index serves below their count rounded up.
  const double days = daily ? entry.direct_end - entry.direct_start : 0;
  const auto bound = days > 0 ? static_cast<std::uint32_t>(std::ceil(std::min(days, 1000.0))) : 0u;
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  shortcuts.store_base[at] = daily ? entry.direct_start - 1 : none;
  shortcuts.read_base[at] = inline_reads && daily ? entry.direct_start - 1 : none;
  // The bounds are the record's own (its entry's rule, its window): a slot
  // of another key that holds the record reads them only with a base of
  // the same rule.
  if (daily) entry.loaded_plain->grant_bounds(std::min<std::uint64_t>(bound, record->window().reads), bound);
}

void Database_file_indexed::renew_read_bound(std::uint16_t record_code, std::uint32_t variable_code,
                                             Binary_data_record_cowl &record) {
  if (!inline_reads) return;
  const std::size_t at = found_slot_of(found_key(record_code, variable_code));
  // The store bound holds the rule's bound while the header is the rule's.
  if (shortcuts.record[at] != &record || record.get_store_bound() == 0) return;
  record.grant_read_bound(std::min<std::uint64_t>(record.get_store_bound(), record.window().reads));
}

Time_stamped_record_item *Database_file_indexed::entry_at_layout_start(const Items &items,
                                                                       const Data_record_creation_layout &layout,
                                                                       double first_date_time) {
  const double start = layout_time_stamp(layout, first_date_time);
  for (Variable_index_item *item : {items.first, items.second}) {
    if (!item) continue;
    // No record starts there when every record starts before (the usual case of a record to be made next).
    if (!item->records.empty() && item->records.last_earliest() >= start) {
      const auto [from, to] = item->records.equal_range(start);
      for (auto at = from; at != to; ++at)
        if (at.facts().time_step == layout.time_step_units_code) return &at->second;
    }
    // A record of a layout without a span grows by the step after its last value.
    if (layout.time_stamp_step_units_code == 0 && item->Xlatest_index_node &&
        item->Xlatest_index_node->time_step == layout.time_step_units_code) {
      const Record_span &span = item->Xlatest_index_node->span;
      if (span.is_stepped() && first_date_time >= span.time_stamp &&
          time_step_index(span.time_stamp, span.time_step, first_date_time) == static_cast<std::int32_t>(span.count))
        return item->Xlatest_index_node;
    }
  }
  return nullptr;
}

Binary_data_record_cowl *Database_file_indexed::locate_or_create_data_record(const Time_query &query,
                                                                             const Data_record_creation_layout &layout,
                                                                             bool &record_created) {
  record_created = false;
  Binary_data_record_cowl *record = locate_data_record(layout.get_code(), layout.variable_code, query);
  if (!record) {
    double first = query.get_datetime64();
    // A set starts at the query's lower bound, when it has one.
    if (is_data_set_kind(layout.value_kind()) && query.low_date_time != 0) first = query.low_date_time;
    // Never a second record where one already starts: the record there takes the value.
    const Items items = find_items(layout.get_code(), layout.variable_code);
    if (Time_stamped_record_item *entry = items.first ? entry_at_layout_start(items, layout, first) : nullptr) {
      record = load_entry_record(*entry);
      if (record) current_entry = entry;
    }
    if (!record) {
      record =
          static_cast<Binary_data_record_cowl *>(append_record(make_data_record(layout, first, allow_float16), false));
      record_created = true;
      const Items made = find_items(layout.get_code(), layout.variable_code);
      current_entry = nullptr;
      for (Variable_index_item *item : {made.first, made.second})
        if (item && item->Xlatest_index_node && item->Xlatest_index_node->index_node == index.back())
          current_entry = item->Xlatest_index_node;
    }
  }
  current_data_rec = record;
  return record;
}

std::int32_t Database_file_indexed::stepped_direct_index(const Time_stamped_record_item &entry,
                                                         const Binary_data_record_cowl &record, double date_time,
                                                         bool reading) {
  const std::int64_t elapsed = std::int64_t(date_part(date_time) - entry.direct_origin) * 86400 +
                               seconds_of_day(date_time) - entry.direct_origin_seconds;
  const std::int32_t index = sub_daily_index(entry.time_step, entry.direct_step, elapsed);
  // A step the record does not hold, or (reading) a date-time its header does
  // not: the full lookup and its checks answer.
  if (index == no_index || static_cast<std::uint32_t>(index) >= entry.span.count) return no_index;
  const bool held = !reading || time_stamp_form_of(entry.span.code) == stamp_year ||
                    record.contains_time_step(record.variable_code, date_time);
  return held ? index : no_index;
}

float Database_file_indexed::get_located_value(std::uint16_t record_code, std::uint32_t variable_code,
                                               const Time_query &query, std::uint32_t &units, ORVEX::Quality &quality) {
  Binary_data_record_cowl *record = locate_data_record(record_code, variable_code, query);
  if (!record) {
    quality.set_code(quality_missing);
    return 0.0f;
  }
  current_data_rec = record;
  // The record located made the variable's shortcut (a daily series): the
  // value is read as every next one of the record will be.
  float value;
  if (daily_value<false>(record_code, variable_code, query, units, quality.code_variable(), value)) return value;
  // A year-stamped record holds every date-time its span covers: the check of
  // Database_file::get_value would only repeat the lookup's.
  if (current_entry && current_entry->index_node && time_stamp_form_of(current_entry->span.code) == stamp_year &&
      record->get_variable_code() == variable_code)
    return value_in_units(*record, query.get_datetime64(), units, quality);
  return Database_file::get_value(variable_code, query, units, quality);
}

float Database_file_indexed::get_value_otherwise(std::uint16_t record_code, std::uint32_t variable_code,
                                                 const Time_query &query, std::uint32_t &units,
                                                 ORVEX::Quality &quality) {
  const auto [direct, index] = direct_record(record_code, variable_code, query.get_target(), query.time_step, true);
  if (direct) {
    renew_read_bound(record_code, variable_code, *direct);
    return stored_in_units(direct->get_at(index, quality), *direct, units);
  }
  return get_located_value(record_code, variable_code, query, units, quality);
}

float Database_file_indexed::set_value_otherwise(float value, const Time_query &query, std::uint32_t units,
                                                 ORVEX::Quality &quality, const Data_record_creation_layout &layout,
                                                 bool &record_created, bool override_safety) {
  const auto [direct, index] =
      direct_record(layout.get_code(), layout.variable_code, query.get_target(), query.time_step, false);
  if (!direct) return set_located_value(value, query, units, quality, layout, record_created, override_safety);
  record_created = false;
  return set_direct_value(*direct, index, value, units, quality, override_safety);
}

float Database_file_indexed::set_direct_value(Binary_data_record_cowl &record, std::int32_t index, float value,
                                              std::uint32_t units, ORVEX::Quality &quality, bool override_safety) {
  float converted = 0;
  if (!convert_value(value, units, converted, record.get_units_code())) return 0.0f;
  const std::size_t count = record.get_values().size();
  const float held = record.store_value_at(index, converted, quality, override_safety);
  if (record.get_values().size() != count) refresh_entry(record);
  return held;
}

float Database_file_indexed::set_located_value(float value, const Time_query &query, std::uint32_t units,
                                               ORVEX::Quality &quality, const Data_record_creation_layout &layout,
                                               bool &record_created, bool override_safety) {
  Binary_data_record_cowl *record = locate_or_create_data_record(query, layout, record_created);
  float converted = 0;
  if (!convert_value(value, units, converted, record->get_units_code())) return 0.0f;
  const std::size_t count = record->get_values().size();
  const float held = record->set_value(converted, quality, query.get_datetime64(), override_safety);
  if (record->get_values().size() != count) refresh_entry(*record);
  return held;
}

bool Database_file_indexed::set_vector(const std::vector<float> &values, double first_date_time, std::uint32_t units,
                                       ORVEX::Quality &quality, const Data_record_creation_layout &layout,
                                       bool &record_created) {
  const Time_query_single_date query(first_date_time, layout.time_step_units_code, Time_query::at);
  Binary_data_record_cowl *record = locate_or_create_data_record(query, layout, record_created);
  const bool result = Database_file::set_vector(values, first_date_time, units, quality, layout, record_created);
  refresh_entry(*record);
  return result;
}

std::uint16_t Database_file_indexed::get_vector(std::vector<float> &values, std::uint16_t record_code,
                                                std::uint32_t variable_code, const Time_query &query,
                                                std::uint32_t &units, ORVEX::Quality &quality) {
  current_data_rec = locate_data_record(record_code, variable_code, query);
  if (!current_data_rec) return 0;
  return Database_file::get_vector(values, record_code, variable_code, query, units, quality);
}

bool Database_file_indexed::get_measure(VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query,
                                        std::uint16_t record_code) {
  current_data_rec = locate_data_record(record_code, variable_code, query);
  if (!current_data_rec) return false;
  return Database_file::get_measure(measure, variable_code, query);
}

bool Database_file_indexed::set_measure(const VD::Parameter &measure, const Time_query &query,
                                        const Data_record_creation_layout &layout) {
  bool created = false;
  Binary_data_record_cowl *record = locate_or_create_data_record(query, layout, created);
  const bool result = Database_file::set_measure(measure, layout.variable_code, query);
  refresh_entry(*record);
  return result;
}

bool Database_file_indexed::free_place(const Node &node, std::uint32_t body_length) {
  if (!node.positioned) return true;
  ORVEX::Binary_file_fstream *file = provide_binary_file();
  if (!file || !file->seek(node.position)) return false;
  const std::uint16_t free_code = get_free_code(node.get_code());
  ORVEX::Binary_record_header(free_code, body_length).write_header(*file, uses_big_body_sizes(), free_code);
  return file->flush_to_file();
}

void Database_file_indexed::forget_record(Node *node, const ORVEX::Binary_record *record) {
  forget_index_node(node);
  const auto *base = dynamic_cast<const Record_base *>(record);
  if (base && current_nondata_rec == base) current_nondata_rec = nullptr;
  if (base && geolocation_rec == base) geolocation_rec = nullptr;
}

std::unique_ptr<ORVEX::Binary_record> Database_file_indexed::replace_record(
    ORVEX::Binary_record *old_record, std::unique_ptr<ORVEX::Binary_record> &new_record, bool delete_old) {
  Node *node = get_index_node_for(old_record);
  if (!node || !new_record || is_read_only()) return nullptr;
  ORVEX::Binary_file_fstream *file = provide_binary_file();
  if (!file && get_file_name()) return nullptr;
  const std::uint32_t old_length = old_record->get_stored_length();
  new_record->identify_IO();
  new_record->rec_length = new_record->compute_record_body_size();

  if (new_record->get_code() != old_record->get_code()) {
    // The new record reaches the file before the old one's place is given up.
    const std::uint32_t end = file && file->goto_EOF() ? file->tell() : 0;
    append_record(std::move(new_record), file != nullptr);
    if (file && !file->flush_to_file()) {
      std::error_code ignored;
      std::filesystem::resize_file(get_file_name(), end, ignored);
      Node *added = index.back();
      forget_record(added, added->record.get());
      new_record = std::move(added->record);
      remove_node(added);
      return nullptr;
    }
    forget_record(node, old_record);
    free_place(*node, old_length);
    node->make_bare(get_free_code(old_record->get_code()), old_length);
    return nullptr;
  }

  std::uint32_t position = node->position;
  bool positioned = node->positioned;
  if (file) {
    // Over the old record only when it fills the same bytes; otherwise at
    // the end first, so that a failed write leaves the old record whole.
    const bool in_place = positioned && new_record->rec_length == old_length;
    if (!in_place) {
      file->goto_EOF();
      position = file->tell();
    }
    if (!file->seek(position)) return nullptr;
    new_record->write(*file, uses_big_body_sizes());
    if (!file->flush_to_file()) {
      // A record cut short at the end would be read as damage: the end goes.
      std::error_code ignored;
      if (!in_place) std::filesystem::resize_file(get_file_name(), position, ignored);
      return nullptr;
    }
    if (!in_place && positioned) free_place(*node, old_length);
    positioned = true;
  }
  forget_record(node, old_record);
  std::unique_ptr<ORVEX::Binary_record> old = std::move(node->record);
  node->record = std::move(new_record);
  note_filled(*node);
  node->position = position;
  node->positioned = positioned;
  if (auto *data = as_data_record(node->record.get()))
    update_variable_index(data->get_span(), data->get_variable_code(), node, false);
  if (delete_old) return nullptr;
  return old;
}

double Database_file_indexed::extreme_date_time(std::uint16_t record_code, std::uint32_t variable_code, bool latest) {
  double result = latest ? policy.no_latest : policy.no_earliest;
  bool found = false;
  // The entry that holds the result (made only when it is read for its record).
  std::optional<Time_stamped_record_list::iterator> holder;
  const Variable_match rule =
      policy.extremes_by_standard_number ? Variable_match::standard_number_or_full_code : policy.variable_match;
  for (auto &[key, item] : indexes) {
    if (!item.matches(record_code, variable_code, rule, policy.float16_codes)) continue;
    for (auto at = item.records.begin(); at != item.records.end(); ++at) {
      const double candidate = latest ? at.facts().latest_date_time : at.earliest();
      if (!found || (latest ? candidate > result : candidate < result)) {
        result = candidate;
        holder = at;
      }
      found = true;
    }
  }
  if (latest && holder && policy.latest_before_trailing_invalid)
    result = latest_before_trailing_invalid((*holder)->second);
  return result;
}

double Database_file_indexed::latest_before_trailing_invalid(Time_stamped_record_item &entry) {
  const Binary_data_record_cowl *record = load_entry_record(entry);
  if (!record || !record->has_attribute_markers()) return entry.latest_date_time;
  const std::size_t count = record->get_values().size();
  std::size_t first_trailing = count;
  while (first_trailing > 0 && record->quality_at(std::int32_t(first_trailing - 1)) >= ORVEX::quality_not_valid)
    --first_trailing;
  if (first_trailing == count) return entry.latest_date_time;
  return record->get_date_time_for_index(static_cast<std::uint16_t>(first_trailing));
}

double Database_file_indexed::get_earliest_date_time(std::uint16_t record_code, std::uint32_t variable_code) {
  return extreme_date_time(record_code, variable_code, false);
}

double Database_file_indexed::get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code) {
  return extreme_date_time(record_code, variable_code, true);
}

void Database_file_indexed::forget_index_node(Node *node) {
  Database_file::forget_index_node(node);
  // The variable index must not keep pointing at a node that leaves the index.
  if (current_entry && current_entry->index_node == node) current_entry = nullptr;
  note_record_change();
  for (auto &[key, item] : indexes) {
    if (item.Xlatest_index_node && item.Xlatest_index_node->index_node == node) item.Xlatest_index_node = nullptr;
    item.records.erase_of_node(node);
  }
}

}  // namespace ZEB
