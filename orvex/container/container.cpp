/*
 * Builds the shared container operations on a few primitives left to the concrete class, such as
 * add, the pops and iterator. Lookups by key form, marking and output run through one walk whose
 * callback returns true to stop at an item. Moves and filtered deletes pop the items one by one
 * and append again what has to stay. append and prepend both fall back to add, so a container with
 * real ends has to override them.
 */
#include "orvex/container/container.h"

#include <ostream>
#include <string>

#include "orvex/container/unidirectional_list.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {

// ---- Node and iterator --------------------------------------------------------

Container::Node::Node(Item *item) : item(item) {}

Container::Node::~Node() = default;

int32_t Container::Node::compare(const Item &other) const { return item ? item->compare(other) : 0; }

// Compares addresses, not keys. With from_first false the current item is tested too, so repeating
// the call without a step finds the same one.
Item *Container::Iterator::find(const Item *item, bool from_first) {
  Item *at = from_first ? first() : current();
  while (at && at != item) at = next();
  return at;
}

bool Container::Iterator::includes(const Item *item, bool from_first) { return item && find(item, from_first); }

Item *Container::Iterator::find_matching(const Item *key, bool from_first) {
  if (!key) return nullptr;
  Item *at = from_first ? first() : current();
  while (at && at->compare(*key) != 0) at = next();
  return at;
}

// The test for 0 keeps 0 - 1 from wrapping to 4294967295; 0 and 1 both give index 0.
Item *Container::Iterator::Nth(uint32_t n) { return Ith(n == 0 ? 0 : n - 1); }

bool Container::Iterator::delete_current() {
  Item *item = detach_current();
  delete item;
  return item != nullptr;
}

// ---- Container ----------------------------------------------------------------

namespace {

// Calls visit(item) for every item in iteration order; stops early when
// visit returns true and answers that item.
template <typename Visit>
Item *visit_items(const Container &container, Visit visit) {
  // The iterator is only valid while the container is unchanged, so visit may alter items but must
  // not add or remove any.
  auto it = container.iterator();
  for (Item *item = it->first(); item; item = it->next())
    if (visit(item)) return item;
  return nullptr;
}

}  // namespace

Container::Container(bool unique_keys, bool owns_items) : unique_keys(unique_keys), owns_items(owns_items) {}

// Deletes no items: the derived part that stores them is already gone, so a concrete container
// frees them in its own destructor.
Container::~Container() = default;

uint32_t Container::append_clones_from(const Container &source, uint32_t start_index, uint32_t count) {
  uint32_t position = 0, offered = 0, accepted = 0;
  visit_items(source, [&](Item *item) {
    // The limit counts items offered, not accepted. With start 2 and count 3, a to e gives c, d
    // and e; an item whose clone is null still uses up one of the three.
    if (offered >= count) return true;
    if (position++ >= start_index) {
      ++offered;
      if (Item *copy = item->clone(); copy && add(copy)) ++accepted;
    }
    return false;
  });
  return accepted;
}

Item *Container::detach(Item *item) {
  auto it = iterator();
  if (item && it->find(item, true)) it->detach_current();
  return item;
}

bool Container::remove(Item *item) {
  auto it = iterator();
  const bool found = item && it->find(item, true);
  if (found) it->delete_current();
  // Set even when nothing was found. After a successful delete the item pointer dangles, so only
  // found is used from here.
  modified = true;
  return found;
}

Item *Container::append(Item *item) { return add(item); }

Item *Container::prepend(Item *item) { return add(item); }

uint32_t Container::prepend_all_from(Container &source) {
  uint32_t moved = 0;
  // Taking from the back keeps the order: moving a, b in front of c gives b c, then a b c. An item
  // that prepend refuses still counts as moved.
  while (Item *item = source.pop_last()) {
    prepend(item);
    ++moved;
  }
  return moved;
}

Item *Container::add_sorted(Item *item, Ordering) { return append(item); }

uint32_t Container::transfer_all_from(Container &source, Item::Filter filter) {
  if (source.count() == 0) return 0;
  // The rejected items go back to the source; the holding list never
  // refuses one, so none of them is lost.
  Unidirectional_list rejected(false, true);
  uint32_t moved = 0;
  while (Item *item = source.pop_first()) {
    if (filter == Item::filter_all || item->matches_filter(filter)) {
      append(item);
      ++moved;
    } else {
      rejected.append(item);
    }
  }
  // This recursion is one level deep, since filter_all rejects nothing.
  if (!rejected.is_empty()) source.transfer_all_from(rejected, Item::filter_all);
  return moved;
}

uint32_t Container::delete_matching(Item::Filter filter) {
  Unidirectional_list kept(false, owns_items);
  uint32_t deleted = 0;
  // The whole container is emptied first, so appending the kept items again restores their order.
  while (Item *item = pop_first()) {
    if (item->matches_filter(filter)) {
      delete item;
      ++deleted;
    } else {
      kept.append(item);
    }
  }
  if (!kept.is_empty()) transfer_all_from(kept, Item::filter_all);
  return deleted;
}

uint32_t Container::delete_all_items() { return delete_all(Item::filter_all); }

Item *Container::pop_front() { return pop_first(); }

// Unlike find_matching, this does the linear walk here, whatever search the iterator provides.
// Each call makes a new iterator, so from_first false does not resume an earlier search.
Item *Container::find_comparable(const Item *key, bool from_first) const {
  if (!key) return nullptr;
  auto it = iterator();
  Item *at = from_first ? it->first() : it->current();
  while (at && at->compare(*key) != 0) at = it->next();
  return at;
}

Item *Container::find_matching(const Item *key, bool from_first) const {
  return key ? iterator()->find_matching(key, from_first) : nullptr;
}

Item *Container::find_string(const std::string &key, bool) const {
  std::wstring wide;
  string_to_wstring(key, wide);
  const uint32_t number = ORVEX_str_to_uint32(key.c_str(), 10);
  // The first item that matches in any form wins: one with number 12 comes before a later one with
  // the text 12.
  return visit_items(*this, [&](Item *item) {
    return item->is_key_string(key) || item->is_key_cstr(key.c_str()) || item->is_key_wstring(wide) ||
           item->is_key_nat32(number);
  });
}

Item *Container::find_wstring(const std::wstring &key, bool) const {
  std::string narrow;
  wstring_to_string(key, narrow);
  return visit_items(*this, [&](Item *item) {
    return item->is_key_wstring(key) || item->is_key_wstr(key.c_str()) || item->is_key_string(narrow);
  });
}

Item *Container::find_cstr(const char *key, bool) const {
  if (!key) return nullptr;
  const std::string text(key);
  std::wstring wide;
  cstr_to_wstring(key, wide);
  return visit_items(*this, [&](Item *item) {
    return item->is_key_cstr(key) || item->is_key_string(text) || item->is_key_wstring(wide);
  });
}

Item *Container::find_wstr(const wchar_t *key) const {
  if (!key) return nullptr;
  const std::wstring text(key);
  std::string narrow;
  wstring_to_string(text, narrow);
  return visit_items(*this, [&](Item *item) {
    return item->is_key_wstr(key) || item->is_key_wstring(text) || item->is_key_string(narrow);
  });
}

Item *Container::find_nat32(uint32_t key) const {
  return visit_items(*this, [&](Item *item) { return item->is_key_nat32(key); });
}

uint32_t Container::remove_all_matching(const char *key, bool case_sensitive) {
  uint32_t removed = 0;
  // Each round searches afresh, because the removal ends the item's life. The break prevents an
  // endless loop when remove does not find the item.
  while (Item *item = find_cstr(key, case_sensitive)) {
    if (!remove(item)) break;
    ++removed;
  }
  return removed;
}

bool Container::delete_at(uint32_t index) {
  auto it = iterator();
  // Ith must succeed first: a tree iterator keeps its place on a bad index, and delete_current
  // would then delete that item.
  return it->Ith(index) && it->delete_current();
}

Item *Container::get_Nth(uint32_t n) const { return get_at(n == 0 ? 0 : n - 1); }

bool Container::delete_Nth(uint32_t n) { return delete_at(n == 0 ? 0 : n - 1); }

void Container::set_checked(bool checked) {
  visit_items(*this, [&](Item *item) {
    item->set_checked(checked);
    return false;
  });
}

void Container::set_selected(bool selected) {
  visit_items(*this, [&](Item *item) {
    item->set_selected(selected);
    return false;
  });
}

uint32_t Container::write(std::ostream &out) const {
  uint32_t written = 0;
  visit_items(*this, [&](Item *item) {
    item->write(out);
    if (!write_delimiter.empty()) out << write_delimiter;
    ++written;
    return false;
  });
  return written;
}

bool Container::set_write_delimiter(char c) {
  // A zero character gives a delimiter of length one, not an empty one; a null or empty text
  // switches it off.
  write_delimiter.assign(1, c);
  return true;
}

bool Container::set_write_delimiter(const char *text) {
  write_delimiter = text ? text : "";
  return true;
}

uint32_t Container::write_formatted(std::ostream &out, const Container_format &format, uint16_t indent_level) const {
  const auto write_bound = [&](const char *text) {
    if (!text) return;
    if (format.indent_char != 0) out << std::string(indent_level, format.indent_char);
    out << text;
  };
  write_bound(format.list_begin);
  uint32_t written = 0;
  visit_items(*this, [&](Item *item) {
    if (written > 0 && format.item.item_separator) out << format.item.item_separator;
    // Items are indented one level deeper; the cast is needed as the sum is an int, and 65535
    // wraps to 0.
    item->write_formatted(out, format.item, static_cast<uint16_t>(indent_level + 1));
    ++written;
    return false;
  });
  write_bound(format.list_end);
  return written;
}

uint32_t Container::write_binary(Binary_file_abstract &file) const {
  uint32_t bytes = 0;
  visit_items(*this, [&](Item *item) {
    bytes += item->write_binary(file);
    return false;
  });
  return bytes;
}

uint32_t Container::append_to_string(std::string &buffer, char separator) const {
  uint32_t appended = 0;
  visit_items(*this, [&](Item *item) {
    // Counting appended items, not testing the buffer, keeps a separator away from text already
    // there: ">" with a and b becomes ">a;b".
    if (separator != 0 && appended > 0) buffer += separator;
    item->append_to_string(buffer);
    ++appended;
    return false;
  });
  return appended;
}

uint32_t Container::append_to_wstring(std::wstring &buffer, wchar_t separator) const {
  uint32_t appended = 0;
  visit_items(*this, [&](Item *item) {
    if (separator != 0 && appended > 0) buffer += separator;
    item->append_to_wstring(buffer);
    ++appended;
    return false;
  });
  return appended;
}

bool Container::set_modified(bool value) {
  modified = value;
  return value;
}

Item *Container::admit_unique(Item *item) {
  // Null comes back both for a null item and for a refused one; a refused item is already deleted,
  // so the caller must not use it again.
  if (item && unique_keys && find_matching(item, true)) {
    delete item;
    return nullptr;
  }
  return item;
}

}  // namespace ORVEX
