/*
 * Keeps the entries of a parameter-file section in order, with an index by key beside them, and
 * maps families of numbered sections onto the items of a container. File lines come in through
 * add_entry, which updates a known entry or appends an unexpected one; write walks the same list.
 * For a family, setup_structure goes through the element numbers in order while item_at steps one
 * cursor along. Row numbers stored on the items under a reading number later tell which row each
 * item was.
 */
#include "orvex/parameters/vv_section.h"

#include <charconv>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orvex/container/container.h"
#include "orvex/parameters/alias.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"

namespace ORVEX {

// ---- VV_Section ----------------------------------------------------------------

VV_Section::VV_Section(std::string_view name) : name(name) {}

VV_Section::~VV_Section() = default;

const char *VV_Section::label_string(std::string &buffer) const {
  ((buffer += '[') += name) += ']';
  return buffer.c_str();
}

const char *VV_Section::key_string(std::string &buffer) const {
  buffer = name;
  return buffer.c_str();
}

bool VV_Section::is_key_cstr(const char *key) const { return key && name == key; }

bool VV_Section::is_key_string(const std::string &key) const { return name == key; }

const char *VV_Section::append_to_string(std::string &buffer) const { return label_string(buffer); }

bool VV_Section::write(std::ostream &out) const {
  if (entries.is_empty()) return false;
  out << '[' << name << "]\n";
  std::string line;
  for_each_item(entries, [&](Item *item) {
    const auto *entry = static_cast<const VV_abstract_entry *>(item);
    // A section whose entries are all skipped here still has its header written and returns true;
    // only an empty list gives false.
    if (!entry->is_written() || entry->is_left_to_inherited_file()) return;
    line.clear();
    entry->label_string(line);
    line += '\n';
    out << line;
  });
  return true;
}

VV_abstract_entry *VV_Section::add_entry(std::string_view key, std::string_view value, bool no_assign,
                                         bool keep_empty_key) {
  if (key.empty() && !keep_empty_key) return nullptr;
  // The lookup also resolves aliases, so a line under an alias updates the entry of the actual key
  // instead of adding a second one.
  VV_abstract_entry *entry = find_entry(key);
  if (!entry)
    entry = append_entry(std::make_unique<VV_unexpected_entry>(key, value));
  else if (!no_assign)
    entry->set_string(std::string(value));
  else
    entry->keep_text_as_written(value);
  entry->set_encountered(true);
  return entry;
}

VV_abstract_entry *VV_Section::find_entry(std::string_view key) const {
  const auto found = index.find(std::string(key));
  if (found != index.end()) return found->second;
  // An entry's own key wins over an alias of the same text. The alias is followed one step only:
  // its actual key is looked up among the entries, not among the aliases.
  if (const auto *alias = dynamic_cast<const Alias *>(aliases.find_string(std::string(key)))) {
    const auto actual = index.find(alias->get_actual());
    if (actual != index.end()) return actual->second;
  }
  return nullptr;
}

bool VV_Section::add_alias(std::string_view actual_key, std::string_view alias_text) {
  if (aliases.find_string(std::string(alias_text))) return false;
  return aliases.append(new Alias(actual_key, alias_text)) != nullptr;
}

VV_abstract_entry *VV_Section::append_entry(std::unique_ptr<VV_abstract_entry> entry) {
  VV_abstract_entry *appended = entry.get();
  entries.append(entry.release());
  std::string key;
  appended->get_key(key);
  index.emplace(std::move(key), appended);  // an earlier entry of the key keeps it
  return appended;
}

uint32_t VV_Section::remove_entries(std::string_view key) {
  // Erased before the entries are deleted, so that the index keeps no pointer to a deleted one.
  index.erase(std::string(key));
  // Collected first and removed after the walk, which would otherwise stand on an item being
  // deleted.
  std::vector<Item *> doomed;
  std::string buffer;
  for_each_item(entries, [&](Item *item) {
    buffer.clear();
    static_cast<VV_abstract_entry *>(item)->get_key(buffer);
    if (buffer == key) doomed.push_back(item);
  });
  for (Item *item : doomed) entries.remove(item);  // the owning list deletes it
  return static_cast<uint32_t>(doomed.size());
}

// ---- VV_enumerated_section ---------------------------------------------------------

VV_enumerated_section::VV_enumerated_section(std::string_view label, bool one_based)
    : one_based(one_based), label(label) {}

bool VV_enumerated_section::is_key_cstr(const char *key) const { return key && label == key; }

bool VV_enumerated_section::is_key_string(const std::string &key) const { return label == key; }

void VV_enumerated_section::set_count(uint16_t new_count, bool keep) {
  // A count being kept stays as it is, also when it is 0: a rewrite that
  // re-reads the old file must not bring removed elements back.
  if (!keep && new_count > count) count = new_count;
}

std::string VV_enumerated_section::element_section_name(uint32_t index) const {
  return label + ":" + std::to_string(index);
}

// With label "layer", one-based and count 3, "layer:0" and "layer:4" give true and "layer:3"
// false. "layer:count", "layer:4x" and a number too large for 32 bits are not element names and
// give false.
bool VV_enumerated_section::names_element_beyond_count(std::string_view name) const {
  if (name.size() <= label.size() + 1 || !name.starts_with(label) || name[label.size()] != ':') return false;
  const std::string_view digits = name.substr(label.size() + 1);
  uint32_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  const uint32_t base = one_based ? 1 : 0;
  return index < base || index >= uint32_t{count} + base;
}

bool VV_enumerated_section::setup_structure(Data_record &record, bool for_write) {
  record.set_has_structure(false);
  VV_Section *remembered = record.get_current_section();
  // Writing stores the elements there are now, so removed elements stay
  // removed; reading keeps the count the file gave.
  if (for_write) count = static_cast<uint16_t>(get_element_count());
  const uint32_t base = one_based ? 1 : 0;
  // For a count of 3 this runs over 1 to 3 when one-based, else 0 to 2. It counts in 32 bits
  // because a one-based count of 65535 ends at 65536.
  for (uint32_t i = base; i < uint32_t{count} + base; ++i) {
    record.set_current_section(element_section_name(i));
    setup_element_structure(record, for_write, static_cast<uint16_t>(i));
  }
  // The elements changed the current section; the caller's is put back.
  record.select_section(remembered);
  return true;
}

// ---- VV_container_enumerated_section ---------------------------------------------------

VV_container_enumerated_section::VV_container_enumerated_section(std::string_view label, Container &container,
                                                                 bool one_based)
    : VV_enumerated_section(label, one_based), container(container) {}

uint32_t VV_container_enumerated_section::get_element_count() const { return container.count(); }

bool VV_container_enumerated_section::setup_element_structure(Data_record &record, bool for_write, uint16_t index) {
  // Index 0 would make index - 1u wrap to the largest unsigned value.
  if (is_one_based() && index == 0) return false;
  Item *item = item_at(is_one_based() ? index - 1u : index);
  // A count from the file can exceed the items in the container; setup_structure ignores this
  // false and goes on.
  if (!item) return false;
  item->setup_structure(record, for_write);
  return true;
}

void VV_container_enumerated_section::remember_row_numbers(uint32_t reading) {
  const int32_t base = is_one_based() ? 1 : 0;
  int32_t position = 0;
  // Items beyond the count the file gave have no section there.
  for_each_item(container, [&](Item *item) {
    item->set_row_number(reading, position < int32_t{get_count()} ? position + base : -1);
    ++position;
  });
}

std::optional<std::vector<int32_t>> VV_container_enumerated_section::row_numbers(uint32_t reading) const {
  std::vector<int32_t> numbers;
  // A copy of a row is another row: the first item of a number is the row.
  std::unordered_set<int32_t> taken;
  // Items remembering 1, 3, 3 and -1 give 1, 3, -1 and -1. Negative numbers never enter the set.
  for_each_item(container, [&](Item *item) {
    const int32_t number = item->row_number(reading);
    numbers.push_back(number >= 0 && taken.insert(number).second ? number : -1);
  });
  return numbers;
}

Item *VV_container_enumerated_section::item_at(uint32_t position) {
  Item *item = nullptr;
  // Only the position right after the last one found is reached by a step. Position 0, a repeat or
  // a jump takes a fresh iterator, so a new pass does not continue on an old cursor.
  if (cursor && position == cursor_position + 1) {
    item = cursor->next();
  } else {
    cursor = container.iterator();
    item = cursor->Ith(position);
  }
  cursor_position = position;
  if (!item) cursor.reset();
  return item;
}

// Needed because item_at drops the cursor when it finds nothing. With two items, item_at(2) gives
// none; once a third is appended, appended_at(2) lets item_at(3) step on from it. The new item
// must be the container's last.
void VV_container_enumerated_section::appended_at(uint32_t position) {
  cursor = container.iterator();
  cursor->last();
  cursor_position = position;
}

}  // namespace ORVEX
