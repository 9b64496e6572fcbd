#pragma once
// The ZEB database file with an index of its data records by record code,
// variable code and time: locates the record that holds a value, or creates
// one from a creation layout for writing.

#include "zeb/library/database_file.h"

#include "orvex/format/block_places.h"
#include "orvex/format/recycled_blocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZEB {

class Data_record_index_part;

// Date-time answers when a variable has no data. Every date-time of a value
// lies between them, so they also start the running earliest and latest of a
// record's get_earliest_date_time and get_latest_date_time.
constexpr double no_earliest_date_time = 9999365.0;
constexpr double no_latest_date_time = -9999001.0;

struct Time_stamped_record_item {
  double earliest_date_time;
  double latest_date_time;  // of the last value
  std::uint32_t time_step;
  ORVEX::Binary_record_index_node_dynamic *index_node;  // not owned
  Record_span span;
  // The record as last loaded through the node (not owned): still the
  // node's record only while the node holds that very object, loaded.
  Binary_data_record_cowl *loaded = nullptr;
  // The loaded record when it is of the plain series class, whose value
  // access no class overrides; null otherwise.
  Binary_data_record_cowl *loaded_plain = nullptr;
  // The direct index rule of a series on positive dates, for the date-times
  // from the stamp up to direct_end (within the stamp's year): a
  // year-stamped daily series holds a value at the index date -
  // direct_origin (the stamp's date); a series stepped by direct_step
  // seconds counts the steps from the stamp, direct_origin_seconds after
  // midnight. 0: no such rule. The rule serves the date-times from
  // direct_start (the stamp; infinite without a rule) to direct_end.
  enum class Direct_rule : std::uint8_t { none, daily, stepped };
  Direct_rule direct_rule = Direct_rule::none;
  std::int32_t direct_origin = 0;
  double direct_start = 0;
  double direct_end = 0;
  std::int64_t direct_step = 0;
  std::int64_t direct_origin_seconds = 0;

  Time_stamped_record_item(double earliest, std::uint32_t step, ORVEX::Binary_record_index_node_dynamic *node,
                           const Record_span &span_)
      : earliest_date_time(earliest), latest_date_time(0), time_step(step), index_node(node) {
    set_span(span_);
  }
  // The entry of another record of the same span as model's (same_span),
  // taking what follows from the span from model.
  Time_stamped_record_item(const Time_stamped_record_item &model, ORVEX::Binary_record_index_node_dynamic *node)
      : Time_stamped_record_item(model) {
    index_node = node;
    loaded = nullptr;
    loaded_plain = nullptr;
  }
  // Takes the span and what follows from it.
  void set_span(const Record_span &span_);
  // Whether the entry was made for the span: every field of it the same
  // (the date-times to the bit), the earliest date-time and time step its.
  bool same_span(const Record_span &other) const {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    return span.code == other.code && span.time_step == other.time_step && span.count == other.count &&
           span.stepped == other.stepped && bits(span.time_stamp) == bits(other.time_stamp) &&
           bits(span.end) == bits(other.end) && bits(span.last_date_time()) == bits(other.last_date_time()) &&
           bits(earliest_date_time) == bits(other.time_stamp) && time_step == other.time_step;
  }
  // Whether the record holds the date-time (Record_span::covers).
  bool covers(double date_time) const { return span.covers(date_time); }
  // Earliest date-time truncated, a blank, and the record's file position.
  void write(std::ostream &stream) const;
};

// Data records by earliest date-time, records of the same one in the order
// they were entered: one flat array of (earliest, entry) in that order. An
// entry stays where it is while others come and go (shortcuts point at it).
// The entries lie side by side in blocks of the list's own, taken as the
// list grows and given up together (kept for reuse by the thread, so that
// the next file indexed finds them): the place of an entry that goes is
// taken by the next one made. Records usually come in order of time, so an
// entry usually goes at the end, without a search. An entry may be entered
// pending (emplace_pending): its slot holds the earliest date-time, the
// record's node and a model entry of the record's span, and the entry itself
// is made the first time it is reached; an open that indexes many records
// then writes a few words a record, and makes the entries of the records
// looked up alone.
class Time_stamped_record_list {
public:
  using value_type = std::pair<const double, Time_stamped_record_item>;

private:
  struct Slot {
    double earliest;
    // The entry (owned); for a pending one, the model of its span with the
    // low bit set, the entry made from it and node when first reached.
    mutable std::uintptr_t held;
    // The node the entry is (or is to be made) for, as its index_node.
    ORVEX::Binary_record_index_node_dynamic *node;
    bool pending() const { return (held & 1) != 0; }
    value_type *entry() const { return reinterpret_cast<value_type *>(held); }
    const Time_stamped_record_item *model() const {
      return reinterpret_cast<const Time_stamped_record_item *>(held & ~std::uintptr_t(1));
    }
    static std::uintptr_t of(const value_type *entry) { return reinterpret_cast<std::uintptr_t>(entry); }
    static std::uintptr_t of_model(const Time_stamped_record_item *model) {
      return reinterpret_cast<std::uintptr_t>(model) | 1;
    }
  };
  static_assert(alignof(value_type) > 1 && alignof(Time_stamped_record_item) > 1, "the low bit tells a model");
  using Slots = std::vector<Slot>;
  Slots slots;
  // The places of the entries: 8 side by side first (a variable of a few
  // records), then 128; up to about 4 MiB of the larger blocks kept by a thread.
  using Places = ORVEX::Block_places<value_type, 8, 128, (std::size_t(4) << 20) / (128 * sizeof(value_type))>;
  // Mutable: reaching a pending entry makes it, which changes nothing seen.
  mutable Places places;

  // The slot's entry, made first when it is pending.
  value_type &entry_of(const Slot &slot) const {
    if (slot.pending()) [[unlikely]]
      slot.held = Slot::of(make_pending(slot));
    return *slot.entry();
  }
  [[gnu::noinline]] value_type *make_pending(const Slot &slot) const {
    return make_entry(slot.earliest, *slot.model(), slot.node);
  }
  // What follows from the entry's span (its time step and date-times), a
  // pending one not made: its model's, which its entry takes.
  static const Time_stamped_record_item &facts_of(const Slot &slot) {
    return slot.pending() ? *slot.model() : slot.entry()->second;
  }

  template <bool constant>
  class Basic_iterator {
    using At = std::conditional_t<constant, Slots::const_iterator, Slots::iterator>;
    At at{};
    const Time_stamped_record_list *list = nullptr;
    friend class Time_stamped_record_list;

  public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = Time_stamped_record_list::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<constant, const value_type *, value_type *>;
    using reference = std::conditional_t<constant, const value_type &, value_type &>;
    Basic_iterator() = default;
    Basic_iterator(const Time_stamped_record_list *list_, At at_) : at(at_), list(list_) {}
    // A mutable iterator converts to a constant one.
    template <bool other, typename = std::enable_if_t<constant && !other>>
    Basic_iterator(const Basic_iterator<other> &from) : at(from.at), list(from.list) {}
    reference operator*() const { return list->entry_of(*at); }
    pointer operator->() const { return &list->entry_of(*at); }
    // The entry's earliest date-time, and what follows from its span (its
    // time step, latest date-time and the date-times it holds: not its node
    // nor its record), without making a pending one.
    double earliest() const { return at->earliest; }
    const Time_stamped_record_item &facts() const { return facts_of(*at); }
    Basic_iterator &operator++() {
      ++at;
      return *this;
    }
    Basic_iterator operator++(int) { return Basic_iterator(list, at++); }
    Basic_iterator &operator--() {
      --at;
      return *this;
    }
    Basic_iterator operator--(int) { return Basic_iterator(list, at--); }
    friend bool operator==(const Basic_iterator &a, const Basic_iterator &b) { return a.at == b.at; }
  };
  void drop(value_type *entry) noexcept {
    entry->~value_type();
    places.vacate(entry);
  }
  // An entry made in a place of the list's, not yet in a slot (its place
  // vacated again when it cannot be made).
  template <typename... Arguments>
  value_type *make_entry(double earliest, Arguments &&...arguments) const {
    void *place = places.take();
    try {
      return ::new (place) value_type(std::piecewise_construct, std::forward_as_tuple(earliest),
                                      std::forward_as_tuple(std::forward<Arguments>(arguments)...));
    } catch (...) {
      places.vacate(place);
      throw;
    }
  }
  // The slot put after every slot of its earliest date-time, room made as
  // needed; its place.
  [[gnu::noinline]] std::size_t insert_slot(const Slot &slot) {
    // The first entry takes an array of slots the thread kept from a list gone.
    if (slots.capacity() == 0) ORVEX::Recycled_vectors<Slot>::take(slots);
    const auto place =
        slots.empty() || !(slot.earliest < slots.back().earliest) ? slots.end() : upper_bound(slot.earliest).at;
    const auto at = static_cast<std::size_t>(place - slots.begin());
    if (place == slots.end())
      slots.push_back(slot);
    else
      slots.insert(place, slot);
    return at;
  }
  // emplace wherever the entry goes.
  template <typename... Arguments>
  [[gnu::noinline]] Basic_iterator<false> emplace_anywhere(double earliest, Arguments &&...arguments) {
    value_type *entry = make_entry(earliest, std::forward<Arguments>(arguments)...);
    std::size_t at = 0;
    try {
      at = insert_slot(Slot{earliest, Slot::of(entry), entry->second.index_node});
    } catch (...) {
      drop(entry);
      throw;
    }
    return Basic_iterator<false>(this, slots.begin() + static_cast<std::ptrdiff_t>(at));
  }
  void take_from(Time_stamped_record_list &from) noexcept {
    slots = std::move(from.slots);
    places = std::move(from.places);
    from.slots.clear();
  }

public:
  using iterator = Basic_iterator<false>;
  using const_iterator = Basic_iterator<true>;
  // The bytes of an entry's slot (all a pending entry takes of the list).
  static constexpr std::size_t slot_bytes = sizeof(Slot);

  Time_stamped_record_list() = default;
  // Iterators of the list moved from do not serve the list moved to.
  Time_stamped_record_list(Time_stamped_record_list &&from) noexcept { take_from(from); }
  Time_stamped_record_list &operator=(Time_stamped_record_list &&from) noexcept {
    if (this != &from) {
      clear();
      take_from(from);
    }
    return *this;
  }
  Time_stamped_record_list(const Time_stamped_record_list &) = delete;
  Time_stamped_record_list &operator=(const Time_stamped_record_list &) = delete;
  ~Time_stamped_record_list() { clear(); }

  bool empty() const { return slots.empty(); }
  std::size_t size() const { return slots.size(); }
  iterator begin() { return iterator(this, slots.begin()); }
  iterator end() { return iterator(this, slots.end()); }
  const_iterator begin() const { return const_iterator(this, slots.begin()); }
  const_iterator end() const { return const_iterator(this, slots.end()); }
  // The entry at a place (as emplace_pending gives it).
  value_type &at(std::size_t place) { return entry_of(slots[place]); }
  // The earliest date-time of the last entry (the list not empty), without making it.
  double last_earliest() const { return slots.back().earliest; }
  // The first entry not earlier than the date-time, and the first later.
  iterator lower_bound(double earliest) {
    return iterator(this, std::partition_point(slots.begin(), slots.end(),
                                               [earliest](const Slot &slot) { return slot.earliest < earliest; }));
  }
  iterator upper_bound(double earliest) {
    return iterator(this, std::partition_point(slots.begin(), slots.end(),
                                               [earliest](const Slot &slot) { return !(earliest < slot.earliest); }));
  }
  std::pair<iterator, iterator> equal_range(double earliest) { return {lower_bound(earliest), upper_bound(earliest)}; }
  // A new entry of the earliest date-time, made from the arguments, after
  // every entry of the same one.
  template <typename... Arguments>
  [[gnu::always_inline]] iterator emplace(double earliest, Arguments &&...arguments) {
    // The usual case: an entry not earlier than the last, its slot's room
    // there, goes at the end without a search.
    if (!slots.empty() && slots.size() < slots.capacity() && !(earliest < slots.back().earliest)) {
      value_type *entry = make_entry(earliest, std::forward<Arguments>(arguments)...);
      slots.push_back(Slot{earliest, Slot::of(entry), entry->second.index_node});  // within the room: nothing thrown
      return iterator(this, std::prev(slots.end()));
    }
    return emplace_anywhere(earliest, std::forward<Arguments>(arguments)...);
  }
  // emplace of the entry Time_stamped_record_item(model, node), made only
  // when first reached: the model must stay where it is, as it is, until
  // then. Its place (for at), valid until the list next changes.
  [[gnu::always_inline]] std::size_t emplace_pending(double earliest, const Time_stamped_record_item &model,
                                                     ORVEX::Binary_record_index_node_dynamic *node) {
    const Slot slot{earliest, Slot::of_model(&model), node};
    if (!slots.empty() && slots.size() < slots.capacity() && !(earliest < slots.back().earliest)) {
      slots.push_back(slot);  // within the room: nothing thrown
      return slots.size() - 1;
    }
    return insert_slot(slot);
  }
  // Removes the entries of the node, made or pending (none made for it); how many went.
  std::size_t erase_of_node(const ORVEX::Binary_record_index_node_dynamic *node) {
    const auto of_node = [node](const Slot &slot) { return slot.node == node; };
    const auto first = std::find_if(slots.begin(), slots.end(), of_node);
    if (first == slots.end()) return 0;
    for (auto at = first; at != slots.end(); ++at)
      if (of_node(*at) && !at->pending()) drop(at->entry());
    const auto kept = std::remove_if(first, slots.end(), of_node);
    const auto gone = static_cast<std::size_t>(slots.end() - kept);
    slots.erase(kept, slots.end());
    return gone;
  }
  // Every entry goes, and the blocks with them.
  void clear() noexcept {
    if constexpr (!std::is_trivially_destructible_v<value_type>)
      for (const Slot &slot : slots)
        if (!slot.pending()) slot.entry()->~value_type();
    slots.clear();
    ORVEX::Recycled_vectors<Slot>::give(slots);
    places.release();
  }
};

// How a requested variable code matches the index: by the full code, or also
// by the bare standard number of the stored code (bits 0-23, or bits 8-23
// when bit 30 is set), as the phenology generation of the library matched.
enum class Variable_match { full_code, standard_number_or_full_code };

// How the index answers look-ups and latest date-times; the builds of the
// library differ in these rules.
struct Index_policy {
  Variable_match variable_match = Variable_match::full_code;
  // A look-up of a float32 series code also finds the variable's records of
  // its 16-bit float code.
  bool float16_codes = true;
  // A variable's latest date-time ends at the first of the trailing values
  // of quality 128 or more of the record that holds it (a record with
  // per-value qualities); otherwise at its last value (the last date-time of
  // its record's span).
  bool latest_before_trailing_invalid = false;
  // The earliest and latest date-times also find a variable by the bare
  // standard number of its code, whatever rule the look-ups follow.
  bool extremes_by_standard_number = false;
  // The earliest and latest date-times of a variable without data.
  double no_earliest = no_earliest_date_time;
  double no_latest = no_latest_date_time;
};
inline constexpr Index_policy newest_index_policy{};
// The irrigation-level run controller's build: exact record codes, the
// latest date-time before trailing missing values.
inline constexpr Index_policy run_controller_index_policy{
    .variable_match = Variable_match::full_code, .float16_codes = false, .latest_before_trailing_invalid = true};

struct Variable_index_item {
  std::uint16_t record_type_code;
  std::uint32_t variable_code;
  Time_stamped_record_list records;
  // The record last appended or found: the first asked by the next lookup,
  // which usually wants the same record. Not owned; null when none.
  Time_stamped_record_item *Xlatest_index_node = nullptr;
  // The largest span end minus earliest date-time of the records: a record
  // whose earliest lies further before a date-time cannot hold it.
  double widest_span = 0;
  // While an open's indexing pass enters records pending: the place in
  // records of the one entered last, which becomes Xlatest_index_node when
  // the pass ends; none_pending when none.
  static constexpr std::size_t none_pending = ~std::size_t(0);
  std::size_t pending_latest = none_pending;
  bool matches(std::uint16_t record_code, std::uint32_t variable, Variable_match rule = Variable_match::full_code,
               bool float16_codes = true) const;
  // The first record that can hold the date-time, in order of earliest.
  Time_stamped_record_list::iterator first_candidate(double date_time);
  // The first record, in order of earliest, that holds the date-time for the
  // time step (0: any), the shortcut asked first; null when none does.
  Time_stamped_record_item *find_covering(double date_time, std::uint32_t time_step);
};
// Items by record code, then variable code.
using Variable_index_list = std::map<std::pair<std::uint16_t, std::uint32_t>, Variable_index_item>;

class Database_file_indexed : public Database_file {
protected:
  Variable_index_list indexes;

public:
  Database_file_indexed(const char *file_name, Read_mode mode, bool allow_float16);
  Database_file_indexed(const Write_access &access, bool allow_float16);
  ~Database_file_indexed() override;

  ORVEX::Binary_record *append_record(std::unique_ptr<ORVEX::Binary_record> record, bool write_immediately) override;
  bool initialize() override;
  bool finish() override;
  // Before initialize, for a reader that only takes the file's records one
  // by one in file order (a check of every record): the open indexes the
  // records alone, not the variables they hold, so that look-ups by variable
  // and date find nothing.
  void index_records_only() {
    if (!index_initialized) records_only = true;
  }

  // Inline: a value of the daily series of the variable's last lookup is
  // answered or stored here, from the record's window (daily_record); every
  // other one out of line. Neither sets current_entry: it is read only right
  // after a lookup has set it. Not virtual, so that a call needs no dispatch:
  // a class that answers values otherwise overrides get_value_otherwise and
  // clears inline_reads, so that every value it answers goes there.
  float get_value(std::uint16_t record_code, std::uint32_t variable_code, const Time_query &query, std::uint32_t &units,
                  ORVEX::Quality &quality) {
    return get_value_with<false>(record_code, variable_code, query, units, quality, quality.code_variable());
  }
  // The same for a quality of its own code, which it always keeps in its
  // code variable: the path does not ask for the variable.
  float get_value(std::uint16_t record_code, std::uint32_t variable_code, const Time_query &query, std::uint32_t &units,
                  ORVEX::Quality_clad &quality) {
    return get_value_with<true>(record_code, variable_code, query, units, quality, &quality.code_variable_of_cowl());
  }
  using Database_file::get_value;
  // Final: no class stores values otherwise, and a call needs no dispatch.
  float set_value(float value, const Time_query &query, std::uint32_t units, ORVEX::Quality &quality,
                  const Data_record_creation_layout &layout, bool &record_created, bool override_safety) final {
    return set_value_with<false>(value, query, units, quality, quality.code_variable(), layout, record_created,
                                 override_safety);
  }
  // The same for a quality of its own code (as get_value).
  float set_value(float value, const Time_query &query, std::uint32_t units, ORVEX::Quality_clad &quality,
                  const Data_record_creation_layout &layout, bool &record_created, bool override_safety) {
    return set_value_with<true>(value, query, units, quality, &quality.code_variable_of_cowl(), layout, record_created,
                                override_safety);
  }
  bool set_vector(const std::vector<float> &values, double first_date_time, std::uint32_t units,
                  ORVEX::Quality &quality, const Data_record_creation_layout &layout, bool &record_created) override;
  std::uint16_t get_vector(std::vector<float> &values, std::uint16_t record_code, std::uint32_t variable_code,
                           const Time_query &query, std::uint32_t &units, ORVEX::Quality &quality) override;
  virtual bool get_measure(VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query,
                           std::uint16_t record_code);
  virtual bool set_measure(const VD::Parameter &measure, const Time_query &query,
                           const Data_record_creation_layout &layout);
  using Database_file::get_measure;
  using Database_file::set_measure;
  virtual Binary_data_record_cowl *locate_data_record(std::uint16_t record_code, std::uint32_t variable_code,
                                                      const Time_query &query);
  Binary_data_record_cowl *locate_or_create_data_record(const Time_query &query,
                                                        const Data_record_creation_layout &layout,
                                                        bool &record_created);
  // Puts new_record in the place of old_record (a record of this file),
  // written to the file at once; new_record is taken only when the
  // replacement is made. Of the same record code: the old record's index
  // entry holds the new one, written over the old where the body length is
  // the same, else at the end with the old place then freed; the old record
  // is returned unless delete_old. Of another code: the new record is
  // appended, then the old one's place is freed (null returned). Null, with
  // new_record and the file as they were, when the old record is not in the
  // index, the file is read only, or the new record could not be written.
  std::unique_ptr<ORVEX::Binary_record> replace_record(ORVEX::Binary_record *old_record,
                                                       std::unique_ptr<ORVEX::Binary_record> &new_record,
                                                       bool delete_old);
  virtual double get_earliest_date_time(std::uint16_t record_code, std::uint32_t variable_code);
  virtual double get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code);
  const Variable_index_list &get_variable_index() const { return indexes; }
  void set_variable_match(Variable_match rule) {
    policy.variable_match = rule;
    forget_found();
  }
  void set_index_policy(const Index_policy &rules) {
    policy = rules;
    forget_found();
  }
  const Index_policy &get_index_policy() const { return policy; }

protected:
  void forget_index_node(Node *node) override;
  // Every shortcut goes: one kept before would serve again under a tag come round.
  void change_tags_renewed() override { shortcuts.key.fill(0); }
  void node_indexed(Node &node, const char *body) override;
  // get_value when the inline path does not serve: through direct_record (a
  // stepped series, or a daily one outside the record's window), else the
  // full lookup.
  virtual float get_value_otherwise(std::uint16_t record_code, std::uint32_t variable_code, const Time_query &query,
                                    std::uint32_t &units, ORVEX::Quality &quality);
  // Whether get_value answers from a record's window inline: false in a
  // class whose get_value_otherwise decides every value.
  bool inline_reads = true;

private:
  // get_value, code the quality's code variable (null when it has none;
  // never when plain).
  template <bool plain>
  [[gnu::always_inline]] float get_value_with(std::uint16_t record_code, std::uint32_t variable_code,
                                              const Time_query &query, std::uint32_t &units, ORVEX::Quality &quality,
                                              std::int32_t *const code) {
    float value;
    if (daily_value<plain>(record_code, variable_code, query, units, code, value)) return value;
    return get_value_otherwise(record_code, variable_code, query, units, quality);
  }
  // The value at the query's date-time from the record of the variable's
  // daily shortcut (daily_record), its quality's code put in code, made the
  // current record, as the full lookup answers it; false, nothing changed,
  // when the shortcut does not serve it or the quality keeps no code of its
  // own (code null, never when plain).
  template <bool plain>
  [[gnu::always_inline]] bool daily_value(std::uint16_t record_code, std::uint32_t variable_code,
                                          const Time_query &query, std::uint32_t &units, std::int32_t *const code,
                                          float &value) {
    const std::uint64_t key = found_key(record_code, variable_code);
    const std::size_t slot = found_slot_of(key);
    std::size_t at = 0;
    if (Binary_data_record_cowl *record = daily_record<true>(slot, key, query.get_target(), query.time_step, at)) {
      // A quality that keeps its code in a plain variable (as set_code_fast
      // finds it): the path then calls nothing.
      if (plain || code) {
        const Binary_data_record_cowl::Window &window = record->window();
        current_data_rec = record;
        // As get_at answers; a record on file of one quality is read without per-value qualities.
        if (!window.qualities) [[likely]]
          *code = record->attribute;
        else
          *code = window.qualities[at];
        value = stored_in_units(window.values[at], *record, units);
        return true;
      }
    }
    return false;
  }
  // set_value, code the quality's code variable (as get_value_with).
  template <bool plain>
  [[gnu::always_inline]] float set_value_with(float value, const Time_query &query, std::uint32_t units,
                                              ORVEX::Quality &quality, std::int32_t *const code,
                                              const Data_record_creation_layout &layout, bool &record_created,
                                              bool override_safety) {
    const std::uint64_t key = found_key(layout.get_code(), layout.variable_code);
    const std::size_t slot = found_slot_of(key);
    std::size_t at = 0;
    if (Binary_data_record_cowl *found_record =
            daily_record<false>(slot, key, query.get_target(), query.time_step, at)) {
      Binary_data_record_cowl &record = *found_record;
      const Binary_data_record_cowl::Window &window = record.window();
      // The record's own set_value would store at the same index, within the
      // stamp's year, in place (store_in_place), in its own units.
      if (at < window.stores && (plain || code) && record.loaded_and_modified() && units == record.get_units_code()) {
        current_data_rec = found_record;
        record_created = false;
        const std::int32_t offered = *code;
        const std::uint8_t held = window.qualities[at];
        // The replacement rule: the same or better quality, or overridden.
        if (!override_safety && offered > held) {
          *code = held;
          return window.values[at];
        }
        window.values[at] = value;
        window.qualities[at] = static_cast<std::uint8_t>(offered);
        return value;
      }
      // A record of one common quality (as a record on file of one quality
      // is read): a value of that quality replaces the stored one (store_at).
      if (at < window.common_stores && (plain || code) && *code == record.attribute && record.loaded_and_modified() &&
          units == record.get_units_code()) {
        current_data_rec = found_record;
        record_created = false;
        window.values[at] = value;
        return value;
      }
    }
    return set_value_otherwise(value, query, units, quality, layout, record_created, override_safety);
  }
  // The items a lookup searches: the exact record code's and, for a plain
  // series code, that of its 16-bit form (a variable may hold years of
  // either). Null entries for none.
  using Items = std::pair<Variable_index_item *, Variable_index_item *>;
  void update_variable_index(const Record_span &span, std::uint32_t variable_code, Node *node, bool on_file);
  // update_variable_index's work, inline where the indexing pass enters a
  // record (once a record of the file).
  // Pending: a record of the open's indexing pass, entered pending
  // (Time_stamped_record_list::emplace_pending) after a model of its span
  // when it follows a record of the same span (a year's records of the
  // variables); the first of a span is entered at once, as any other.
  template <bool pending = false>
  [[gnu::always_inline]] inline void enter_in_variable_index(const Record_span &span, std::uint32_t variable_code,
                                                             Node *node, bool on_file);
  // The model for the pass's pending entries of span_model's span, made in pass_models.
  [[gnu::noinline]] const Time_stamped_record_item &make_pass_model();
  // After the pass: each item's last record entered pending becomes its latest.
  void settle_pending_latest();
  // The items found for a record code and variable while the index has
  // gained no item since (its generation), and the value path's shortcut
  // while moreover no record, entry or item's latest entry has changed (the
  // file's change tag); one slot per (code, variable) hash, so
  // that a row of values over all elements finds each element's record
  // without a search.
  // The record code and variable in one word: one comparison finds a slot's.
  static std::uint64_t found_key(std::uint16_t record_code, std::uint32_t variable_code) {
    return std::uint64_t(record_code) << 32 | variable_code;
  }
  struct Found_slot {
    std::uint64_t key = 0;  // found_key
    // The shortcut's entry: the first item's latest, whose record is a
    // loaded plain series (Shortcuts).
    Time_stamped_record_item *entry = nullptr;
    std::uint32_t generation = 0;  // found_generation
  };
  static constexpr std::size_t found_slots = 64;
  // The value path's part of each slot, field by field, each an array of
  // words: a slot's number scaled by a word reaches each field, no address
  // made. For slot n: the key combined with the file's change tag the
  // shortcut holds for (shortcut_key; 0: none) and the shortcut's record.
  // For a daily series' entry stamped on a whole date, its direct rule (the
  // date-times from its stamp for a count of days, the value of each at its
  // count of whole days from the stamp): the base is the day before the
  // stamp, so that a date-time's whole days from it, less one, are its
  // index, below the bound the record was granted (get_store_bound for a
  // set, get_read_bound for a get: the rule's days, for a get those held in
  // the record's window), which the record takes back as its header or
  // window changes. NaN where the inline path serves none: every index then
  // lies beyond any bound.
  struct Shortcuts {
    std::array<std::uint64_t, found_slots> key{};
    std::array<Binary_data_record_cowl *, found_slots> record{};
    std::array<double, found_slots> store_base = nans();
    std::array<double, found_slots> read_base = nans();
    static constexpr std::array<double, found_slots> nans() {
      std::array<double, found_slots> all{};
      all.fill(std::numeric_limits<double>::quiet_NaN());
      return all;
    }
  };
  // The top bits of a multiplicative hash of the variable (a word's product,
  // one instruction): variables told apart by any of their bits land apart.
  // The record code is left out: a caller asks for a variable under one code.
  static std::size_t found_slot_of(std::uint64_t key) {
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(key) * 0x9E3779B1u) >> 26;
  }
  static_assert(found_slots == std::size_t(1) << (32 - 26));
  // The key combined with the file's change tag: the shortcut a slot holds
  // serves while its shortcut_key is this (the key takes the low 48 bits,
  // the tag the top 16).
  std::uint64_t shortcut_key(std::uint64_t key) const { return key ^ get_change_tag(); }
  // The slot that answers for the record code and variable, or null.
  const Found_slot *found_slot(std::uint16_t record_code, std::uint32_t variable_code) const {
    const std::uint64_t key = found_key(record_code, variable_code);
    const Found_slot &slot = found[found_slot_of(key)];
    if (slot.key == key && slot.generation == found_generation) return &slot;
    return nullptr;
  }
  // The items a slot's key finds (beside the slots: the value path does not read them).
  Items &items_of(const Found_slot &slot) { return found_items[static_cast<std::size_t>(&slot - found.data())]; }
  void forget_found() {
    // After the count wraps, no slot kept before holds a generation it reaches again.
    if (++found_generation == 0) {
      for (Found_slot &slot : found) slot.generation = 0;
      found_generation = 1;
    }
    note_record_change();
  }
  // The slot's shortcut becomes the entry located for the record code and variable.
  void keep_shortcut(std::uint16_t record_code, std::uint32_t variable_code, Time_stamped_record_item &entry);
  const Items &find_items(std::uint16_t record_code, std::uint32_t variable_code) {
    if (const Found_slot *slot = found_slot(record_code, variable_code)) return items_of(*slot);
    return search_items(record_code, variable_code);
  }
  const Items &search_items(std::uint16_t record_code, std::uint32_t variable_code);
  // The record entry that holds the date-time, made the items' shortcut.
  Time_stamped_record_item *locate_entry(const Items &items, double date_time, std::uint32_t time_step);
  // locate_entry for the shortcut of the first item alone (the usual case); inline for speed.
  Time_stamped_record_item *locate_shortcut(const Items &items, double date_time, std::uint32_t time_step) {
    Time_stamped_record_item *entry = items.first->Xlatest_index_node;
    if (entry && (time_step == 0 || entry->time_step == time_step) && entry->covers(date_time)) return entry;
    return locate_entry(items, date_time, time_step);
  }
  // The record that a new record from the layout would duplicate: one of the
  // layout's time step stamped where the layout starts a record for the date-time.
  Time_stamped_record_item *entry_at_layout_start(const Items &items, const Data_record_creation_layout &layout,
                                                  double first_date_time);
  // The record's entry follows a change of its value count.
  void refresh_entry(Binary_data_record_cowl &record);
  Binary_data_record_cowl *load_data_record(Node *node);
  static bool still_loaded(const Time_stamped_record_item &entry) {
    return entry.loaded && entry.index_node->record.get() == entry.loaded && entry.loaded->in_memory();
  }
  Binary_data_record_cowl *load_entry_record(Time_stamped_record_item &entry) {
    // The record loaded last, when the node still holds it (no class test, no load).
    if (still_loaded(entry)) return entry.loaded;
    entry.loaded = load_data_record(entry.index_node);
    entry.loaded_plain =
        entry.loaded && typeid(*entry.loaded) == typeid(Binary_data_record_clad) ? entry.loaded : nullptr;
    return entry.loaded;
  }
  // The value path's shortcut, taken before any lookup: the record of the
  // variable's last lookup when it is a loaded plain series whose direct
  // index rule holds the date-time (and, for reading, whose header says it
  // holds the date-time), made current as locate_data_record would, with
  // the value's index. A null record when the shortcut does not serve (the
  // full lookup then decides).
  struct Direct_value {
    Binary_data_record_cowl *record;
    std::int32_t index;
  };
  Direct_value direct_record(std::uint16_t record_code, std::uint32_t variable_code, double date_time,
                             std::uint32_t time_step, bool reading) {
    constexpr Direct_value none{nullptr, 0};
    Time_stamped_record_item *entry = direct_entry(record_code, variable_code, date_time, time_step);
    if (!entry) return none;
    Binary_data_record_cowl *record = entry->loaded;
    std::int32_t index = 0;
    if (entry->direct_rule == Time_stamped_record_item::Direct_rule::daily) {
      // From the stamp on: never negative.
      index = date_part(date_time) - entry->direct_origin;
    } else {
      index = stepped_direct_index(*entry, *record, date_time, reading);
      if (index == no_index) return none;
    }
    current_entry = entry;
    current_data_rec = record;
    return {record, index};
  }
  // direct_record's checks: the entry whose loaded record serves, or null.
  Time_stamped_record_item *direct_entry(std::uint16_t record_code, std::uint32_t variable_code, double date_time,
                                         std::uint32_t time_step) {
    const std::uint64_t key = found_key(record_code, variable_code);
    const std::size_t slot = found_slot_of(key);
    if (shortcuts.key[slot] != shortcut_key(key)) return nullptr;
    Time_stamped_record_item *entry = found[slot].entry;
    const Binary_data_record_cowl *record = shortcuts.record[slot];
    // Without a rule direct_start is infinite.
    if ((time_step != 0 && entry->time_step != time_step) ||
        !(date_time >= entry->direct_start && date_time < entry->direct_end) || !record->in_memory())
      return nullptr;
    // The record itself must still be the series its entry was indexed from.
    if (record->time_step != entry->span.time_step || record->time_stamp != entry->span.time_stamp ||
        record->variable_code != variable_code || !is_data_set_kind(value_kind_of(record->get_code())))
      return nullptr;
    return entry;
  }
  // The slot's shortcut record when it is a daily series that serves the
  // key (record code and variable) and date-time, with the date-time's index
  // in at (direct_entry's checks for a daily rule, from the slot), below the
  // record's bound for the operation: the record's header has not changed
  // since the bound was granted with the rule; null otherwise. A set (the
  // store bound) leaves whether the record is loaded, and its window, to
  // the caller; a get (the read bound) finds the index in the window of a
  // record in memory, nothing it reads from having changed since the bound
  // was granted.
  template <bool reading>
  [[gnu::always_inline]] Binary_data_record_cowl *daily_record(std::size_t slot, std::uint64_t key, double date_time,
                                                               std::uint32_t time_step, std::size_t &at) const {
    if (shortcuts.key[slot] != shortcut_key(key) || (time_step != 0 && time_step != UT_day)) return nullptr;
    // Exact: the stamp is a whole date, and the date-time within a year of
    // it. A date-time before the stamp (by less than a day too), NaN, a NaN
    // base or beyond the bound gives an index at or above it.
    const std::uint64_t index =
        whole_days(date_time - (reading ? shortcuts.read_base[slot] : shortcuts.store_base[slot])) - 1u;
    // The slot's record while the file's change tag is the slot's.
    Binary_data_record_cowl *record = shortcuts.record[slot];
    if (index >= (reading ? record->get_read_bound() : record->get_store_bound())) return nullptr;
    at = index;
    return record;
  }
  // The days truncated toward zero, as an unsigned count; 2^63 for NaN and
  // for days beyond the 64-bit range (the processor's answer, one
  // instruction).
  static std::uint64_t whole_days(double days) {
#if defined(__SSE2__) && defined(__x86_64__)
    return static_cast<std::uint64_t>(_mm_cvttsd_si64(_mm_set_sd(days)));
#else
    return days > -9223372036854775808.0 && days < 9223372036854775808.0
               ? static_cast<std::uint64_t>(static_cast<std::int64_t>(days))
               : std::uint64_t(1) << 63;
#endif
  }
  // The record's read bound granted again from its window (below its store
  // bound, the rule's days while its header is the rule's), the record (in
  // memory, its header that of the rule) having served the get through
  // direct_record: a get after the record's values grew or were read again
  // is answered inline again.
  void renew_read_bound(std::uint16_t record_code, std::uint32_t variable_code, Binary_data_record_cowl &record);
  // set_value when the inline path does not serve: through direct_record
  // (a stepped series, or a daily one outside the record's window), else the
  // full lookup.
  float set_value_otherwise(float value, const Time_query &query, std::uint32_t units, ORVEX::Quality &quality,
                            const Data_record_creation_layout &layout, bool &record_created, bool override_safety);
  // get_value and set_value through the full lookup.
  float get_located_value(std::uint16_t record_code, std::uint32_t variable_code, const Time_query &query,
                          std::uint32_t &units, ORVEX::Quality &quality);
  float set_located_value(float value, const Time_query &query, std::uint32_t units, ORVEX::Quality &quality,
                          const Data_record_creation_layout &layout, bool &record_created, bool override_safety);
  // set_value's store into the shortcut's record at the index, in the units given.
  float set_direct_value(Binary_data_record_cowl &record, std::int32_t index, float value, std::uint32_t units,
                         ORVEX::Quality &quality, bool override_safety);
  // direct_record's index for a stepped series; no_index when the record
  // does not hold the step or (reading) its header does not hold the date-time.
  static std::int32_t stepped_direct_index(const Time_stamped_record_item &entry, const Binary_data_record_cowl &record,
                                           double date_time, bool reading);
  // Indexes a data record on file from its header (as loading it would);
  // false when its class is not one whose reading this follows. class_known
  // remembers that answer for the code last asked. after_header: the
  // indexing pass met the record whole in the file, its header not to be
  // read again: body holds its body's bytes when the pass reads them from
  // memory, else (null) the file stands right after the header.
  bool index_from_header(Node &node, std::optional<std::pair<std::uint16_t, bool>> &class_known, bool after_header,
                         const char *body = nullptr);
  // index_from_header's work, inline in the indexing pass (node_indexed).
  [[gnu::always_inline]] inline bool index_header(Node &node,
                                                  std::optional<std::pair<std::uint16_t, bool>> &class_known,
                                                  bool after_header, const char *body);
  // Whether records of the code are of the classes the index reads from their
  // headers (asked of the factory once for a run of records of one code).
  bool indexed_class(std::uint16_t code, std::optional<std::pair<std::uint16_t, bool>> &class_known) {
    if (class_known && class_known->first == code) return class_known->second;
    return settle_indexed_class(code, class_known);
  }
  // indexed_class's answer for a code other than class_known's, asked of the factory and kept there.
  bool settle_indexed_class(std::uint16_t code, std::optional<std::pair<std::uint16_t, bool>> &class_known);
  // Marks the node's place on file free space: a header of the free code
  // over the body length it holds. False when that could not be written.
  bool free_place(const Node &node, std::uint32_t body_length);
  // The node and its record leave the variable index and the current records.
  void forget_record(Node *node, const ORVEX::Binary_record *record);
  // The smallest earliest or the largest latest date-time of the matching items.
  double extreme_date_time(std::uint16_t record_code, std::uint32_t variable_code, bool latest);
  // The entry's latest date-time cut before its record's trailing invalid values.
  double latest_before_trailing_invalid(Time_stamped_record_item &entry);
  bool initializing = false;
  bool index_initialized = false;
  bool records_only = false;  // index_records_only
  // While initialize's pass runs: how many records from the first the pass
  // has indexed (node_indexed), whether it still does, and index_from_header's
  // class_known.
  std::size_t indexed_in_pass = 0;
  bool indexing_in_pass = false;
  std::optional<std::pair<std::uint16_t, bool>> pass_class_known;
  // The entry update_variable_index made last from a span (no record's, its
  // node and records null), a model for the entries of the records of the
  // same span that follow it (a year's records of the variables).
  std::optional<Time_stamped_record_item> span_model;
  // The models of the spans the open's indexing pass met, one for a run of
  // two or more records of one span, which the pass's pending entries are
  // made from when first reached: they stay while the index does. The
  // pass's model last made, or null.
  using Pass_models = ORVEX::Block_places<Time_stamped_record_item, 8, 64, 32>;
  Pass_models pass_models;
  const Time_stamped_record_item *pass_model = nullptr;
  // The items update_variable_index found last, by their code and variable's
  // hash: an item stays where it is while the index lasts.
  static constexpr std::size_t updated_slots = found_slots;
  std::array<Variable_index_item *, updated_slots> updated_items{};
  // The header reader of index_from_header, kept for the next record of its code.
  std::unique_ptr<Data_record_index_part> index_part;
  Index_policy policy;
  // The items found per record code and variable (find_items) and the
  // shortcuts; forgotten whenever a record changes, an item is added, an
  // entry goes or becomes an item's latest, or the matching rules change.
  std::array<Found_slot, found_slots> found{};
  Shortcuts shortcuts;
  std::array<Items, found_slots> found_items{};
  std::uint32_t found_generation = 1;
  // The entry of the record located or created last (current_data_rec's).
  Time_stamped_record_item *current_entry = nullptr;
};

// The date-times of a data record's first and last value, from its header.
std::pair<double, double> data_record_coverage(const Binary_data_record_cowl &record);

}  // namespace ZEB
