/*
 * Finds dBase records by key through an index kept in memory. The first search calls build_index,
 * which walks the table, reads the key fields through a small key record and stores each key with
 * its record number in a list or a tree. Later searches reuse that index and end in goto_record,
 * so a following get reads the record found. Selections leave state behind that get_next consults
 * and goto_BOF clears. The walk that fills the index bypasses that clearing, so a selection may
 * itself trigger the build.
 */
#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"

#include <cstdlib>

namespace ORVEX {

// ---- Key records ----------------------------------------------------------------

Index_int32_data_record::Index_int32_data_record(std::string key_field_name_)
    : Data_record("-"), key_field_name(std::move(key_field_name_)) {}

bool Index_int32_data_record::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  // Ties the field to the member, so a get on this record puts the key of the current table record
  // into key_field_value.
  expect_int32(key_field_name, key_field_value);
  set_has_structure(true);
  return true;
}

Index_int32_int32_data_record::Index_int32_int32_data_record(std::string key_field_name_,
                                                             std::string second_key_field_name_)
    : Data_record("-"),
      key_field_name(std::move(key_field_name_)),
      second_key_field_name(std::move(second_key_field_name_)) {}

bool Index_int32_int32_data_record::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  // Both fields are declared on one record, so a single get fills the pair from the same table
  // record.
  expect_int32(key_field_name, key_field_value);
  expect_int32(second_key_field_name, second_key_field_value);
  set_has_structure(true);
  return true;
}

Index_string_int32_data_record::Index_string_int32_data_record(std::string key_field_name_,
                                                               std::string second_key_field_name_)
    : Data_record("-"),
      key_field_name(std::move(key_field_name_)),
      second_key_field_name(std::move(second_key_field_name_)) {}

bool Index_string_int32_data_record::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_string(key_field_name, key_field_value, 255);
  expect_int32(second_key_field_name, second_key_field_value);
  set_has_structure(true);
  return true;
}

Index_string_data_record::Index_string_data_record(std::string key_field_name_)
    : Data_record("-"), key_field_name(std::move(key_field_name_)) {}

bool Index_string_data_record::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_string(key_field_name, key_field_value, 255);
  set_has_structure(true);
  return true;
}

// ---- Common part ----------------------------------------------------------------

namespace {

// Compares instead of subtracting, since a difference can overflow: for -2147483648 and 1 the
// result is -1, while the subtraction would leave the int32 range.
int32_t compare_numbers(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The stored item equal to the search item, or none. A balanced tree keeps
// equal items on either side of each other, so the descent stops at the first
// equal item it meets.
const Item *find_equal(const Binary_tree &tree, const Item &search) {
  // The item that comes back is compared once more, so one that is merely near the search item
  // counts as not found.
  const auto iterator = tree.iterator();
  const Item *found = iterator->find_matching(&search, true);
  return found && found->compare(search) == 0 ? found : nullptr;
}

}  // namespace

Dynamic_indexed_dBase_data_source::Dynamic_indexed_dBase_data_source(const std::string &file_name,
                                                                     std::string index_field_name_, int32_t open_mode)
    : Data_source_dBase(file_name, open_mode), index_field_name(std::move(index_field_name_)) {}

// The selection is dropped before the move, so it has ended even when the move fails.
bool Dynamic_indexed_dBase_data_source::goto_BOF() {
  where_mode = false;
  return Data_source_dBase::goto_BOF();
}

// Passes the record numbers to visit in table order while the record in question is current, so
// the visitor can call get directly. A table on which record 1 cannot be reached gets no visit at
// all. The body stands in this source file, so the build_index methods that use it have to be here
// too.
template <typename Visit>
void Dynamic_indexed_dBase_data_source::for_each_record(Visit &&visit) {
  // Not this source's goto_BOF: building an index within a selection keeps it.
  if (!Data_source_dBase::goto_BOF()) return;
  // Record 1 is already current here, so it is visited before the first step forward.
  do visit(static_cast<uint32_t>(get_current_record()));
  while (goto_next(1));
}

// ---- One int32 key ---------------------------------------------------------------

Dynamic_int32_indexed_dBase_data_source::Dynamic_int32_indexed_dBase_data_source(const std::string &file_name,
                                                                                 std::string index_field_name_,
                                                                                 int32_t open_mode)
    : Dynamic_indexed_dBase_data_source(file_name, std::move(index_field_name_), open_mode) {}

void Dynamic_int32_indexed_dBase_data_source::build_index() {
  Index_int32_data_record keys(index_field_name);
  for_each_record([&](uint32_t record_number) {
    // Cleared for each record, so that a read which leaves the value alone cannot pass on the key
    // of the previous record; such a record is entered under key 0.
    keys.key_field_value = 0;
    get(keys);
    // Appending during the walk keeps the list in record order, which find_record relies on to
    // return the earliest match and to resume.
    index.append(new Index_item(keys.key_field_value, record_number));
  });
  // Set even when no record was visited, so an empty table is not walked again at the next search.
  index_built = true;
}

// Walks the list item by item, so the time grows with the number of records. With the keys 1, 7,
// 3, 4, 7 a search for 7 from the start finds record 2, continuing finds record 5, and continuing
// again returns false.
bool Dynamic_int32_indexed_dBase_data_source::find_record(int32_t key, bool from_first_record) {
  if (!index_built) build_index();
  const auto iterator = index.iterator();
  Item *item = iterator->first();
  // With no earlier success there is nothing to resume after, and the search starts at the first
  // item even if from_first_record is false.
  if (!from_first_record && last_found) {
    // Resume after the item of the last search that succeeded.
    while (item && item != last_found) item = iterator->next();
    // Steps past the last hit itself; otherwise a continued search for the same key would return
    // the same record for ever.
    if (item) item = iterator->next();
  }
  for (; item; item = iterator->next()) {
    const auto *candidate = static_cast<const Index_item *>(item);
    if (candidate->rec_key_value == key) {
      // A record that cannot be reached ends the search before last_found changes, so the resume
      // point still belongs to the last success.
      if (!goto_record(static_cast<int32_t>(candidate->rec_num))) return false;
      // Points into the list, so the items must stay in place for as long as searches may
      // continue.
      last_found = candidate;
      return true;
    }
  }
  return false;
}

void Dynamic_int32_indexed_dBase_data_source::where_long(const std::string &field_name, int32_t value) {
  last_where_value = value;
  // Lasts only for the index field: the scan used for another field begins with goto_BOF, which
  // clears it again, and get_next then goes record by record.
  where_mode = true;
  if (field_name == index_field_name)
    find_record(value, true);
  else
    where2_long(field_name, value, field_name, value);
}

// Reads the text with strtol, so "7 samples" selects 7 and a text without a leading number selects
// 0. A null pointer is replaced first because strtol must not be given one. For another field
// nothing happens, and an earlier selection stays in force.
void Dynamic_int32_indexed_dBase_data_source::where_cstr(const std::string &field_name, const char *value_text) {
  if (field_name == index_field_name)
    where_long(field_name, static_cast<int32_t>(std::strtol(value_text ? value_text : "", nullptr, 10)));
}

void Dynamic_int32_indexed_dBase_data_source::where2_long(const std::string &field_name, int32_t value,
                                                          const std::string &second_field_name, int32_t second_value) {
  // Starts at record 1 and also ends a selection on the index field. If there is no record 1, the
  // scan does not run.
  if (!goto_BOF()) return;
  Hack_datarec fields;
  int32_t first = 0, second = 0;
  // The local variables are the targets of the reads, so each get below refreshes them.
  fields.expect_int32(field_name, first);
  // One field named twice is read once: it must hold both values.
  const bool same_field = second_field_name == field_name;
  // With one field given twice, second stays unused and first is tested against both values: 20
  // and 20 can match, 20 and 30 cannot.
  if (!same_field) fields.expect_int32(second_field_name, second);
  // Marked by hand, because the fields were declared from outside and not by an expect_structure
  // of the record's own.
  fields.set_has_structure(true);
  do {
    first = second = 0;
    get(fields);
    // Returns with the matching record current. Without a match the loop runs off the end of the
    // table and leaves no record current.
    if (first == value && (same_field ? first : second) == second_value) return;
  } while (goto_next(1));
}

// A selection resumes after last_found, not after the current record. Moving to another record
// between two calls therefore does not disturb it, but a successful find_record in between shifts
// the point from which it goes on.
bool Dynamic_int32_indexed_dBase_data_source::get_next(Data_record &record) {
  const bool moved = where_mode ? find_record(last_where_value, false) : goto_next(1);
  return moved && get(record);
}

// ---- Two int32 keys --------------------------------------------------------------

int32_t Dynamic_int32_int32_indexed_dBase_data_source::Index_item::compare(const Item &other) const {
  // The cast is to a reference, so an item of another kind raises std::bad_cast instead of being
  // compared.
  const auto &o = dynamic_cast<const Index_item &>(other);
  // The second key counts only when the first ones are equal: (10, 2) sorts before (10, 4), and
  // both before (11, 1). Record numbers are left out, so two records with one pair are equal
  // items.
  const int32_t first = compare_numbers(rec_key_value, o.rec_key_value);
  return first != 0 ? first : compare_numbers(second_rec_key_value, o.second_rec_key_value);
}

Dynamic_int32_int32_indexed_dBase_data_source::Dynamic_int32_int32_indexed_dBase_data_source(
    const std::string &file_name, std::string index_field_name_, std::string second_index_field_name_,
    int32_t open_mode)
    : Dynamic_int32_indexed_dBase_data_source(file_name, std::move(index_field_name_), open_mode),
      second_index_field_name(std::move(second_index_field_name_)) {}

void Dynamic_int32_int32_indexed_dBase_data_source::build_index() {
  Index_int32_int32_data_record keys(index_field_name, second_index_field_name);
  for_each_record([&](uint32_t record_number) {
    keys.key_field_value = keys.second_key_field_value = 0;
    get(keys);
    // Added without looking for an equal pair, so which of several records with the same pair a
    // search finds depends on the shape of the tree.
    tree_index.add(new Index_item(keys.key_field_value, keys.second_key_field_value, record_number));
  });
  index_built = true;
}

bool Dynamic_int32_int32_indexed_dBase_data_source::find_record(int32_t key, int32_t second_key, bool) {
  if (!index_built) build_index();
  // The search item carries record number 0 as a filler, which compare ignores; the number that
  // counts comes from the stored item.
  const auto *found = static_cast<const Index_item *>(find_equal(tree_index, Index_item(key, second_key, 0)));
  return found && goto_record(static_cast<int32_t>(found->rec_num));
}

// ---- Text and int32 keys ---------------------------------------------------------

int32_t Dynamic_string_int32_indexed_dBase_data_source::Index_item::compare(const Item &other) const {
  const auto &o = dynamic_cast<const Index_item &>(other);
  // std::string compares its bytes as unsigned characters.
  const int text = rec_key_value.compare(o.rec_key_value);
  // Reduces the result to -1 or 1, as std::string promises only its sign. The numbers are compared
  // only for identical texts.
  if (text != 0) return text < 0 ? -1 : 1;
  return compare_numbers(second_rec_key_value, o.second_rec_key_value);
}

Dynamic_string_int32_indexed_dBase_data_source::Dynamic_string_int32_indexed_dBase_data_source(
    const std::string &file_name, std::string index_field_name_, std::string second_index_field_name_,
    int32_t open_mode)
    : Dynamic_indexed_dBase_data_source(file_name, std::move(index_field_name_), open_mode),
      second_index_field_name(std::move(second_index_field_name_)) {}

void Dynamic_string_int32_indexed_dBase_data_source::build_index() {
  Index_string_int32_data_record keys(index_field_name, second_index_field_name);
  for_each_record([&](uint32_t record_number) {
    // Both parts are reset before the read, for the same reason as in the int32 index: no key may
    // carry over from the record before.
    keys.key_field_value.clear();
    keys.second_key_field_value = 0;
    get(keys);
    tree_index.add(new Index_item(keys.key_field_value, keys.second_key_field_value, record_number));
  });
  index_built = true;
}

bool Dynamic_string_int32_indexed_dBase_data_source::find_record(const std::string &key, int32_t second_key, bool) {
  if (!index_built) build_index();
  const auto *found = static_cast<const Index_item *>(find_equal(tree_index, Index_item(key, second_key, 0)));
  return found && goto_record(static_cast<int32_t>(found->rec_num));
}

// ---- One text key ----------------------------------------------------------------

int32_t Dynamic_string_indexed_dBase_data_source::Index_item::compare(const Item &other) const {
  const int text = rec_key_value.compare(dynamic_cast<const Index_item &>(other).rec_key_value);
  return text < 0 ? -1 : (text > 0 ? 1 : 0);
}

Dynamic_string_indexed_dBase_data_source::Dynamic_string_indexed_dBase_data_source(const std::string &file_name,
                                                                                   std::string index_field_name_,
                                                                                   int32_t open_mode)
    : Dynamic_indexed_dBase_data_source(file_name, std::move(index_field_name_), open_mode) {}

void Dynamic_string_indexed_dBase_data_source::build_index() {
  Index_string_data_record keys(index_field_name);
  for_each_record([&](uint32_t record_number) {
    keys.key_field_value.clear();
    get(keys);
    // Only the first record of a repeated key is kept, so that it is the one found.
    Index_item item(keys.key_field_value, record_number);
    // Looks the key up before adding it, and because records arrive in ascending order the item
    // already there has the lowest number. This makes the search by key alone independent of the
    // tree's shape.
    if (!find_equal(tree_index, item)) tree_index.add(new Index_item(item.rec_key_value, record_number));
    // Repeated keys are kept here, since the search that continues from record to record needs
    // each of them.
    keys_in_record_order.emplace_back(keys.key_field_value, record_number);
  });
  index_built = true;
}

// Scans the vector instead of the tree. A hit at position 1 stores 2, so the next continued search
// begins at position 2, just after it. The resume point is shared by all keys: continuing with
// another key skips the records before the last hit.
bool Dynamic_string_indexed_dBase_data_source::find_record(const std::string &key, bool from_first_record) {
  if (!index_built) build_index();
  for (std::size_t at = from_first_record ? 0 : last_found_in_record_order; at < keys_in_record_order.size(); ++at) {
    if (keys_in_record_order[at].first != key) continue;
    // A failed move returns before the resume point is advanced, and a search without a match
    // leaves it alone too.
    if (!goto_record(static_cast<int32_t>(keys_in_record_order[at].second))) return false;
    last_found_in_record_order = at + 1;
    return true;
  }
  return false;
}

// Uses the tree and leaves the resume point of the other overload untouched, so the two kinds of
// search can be mixed.
uint32_t Dynamic_string_indexed_dBase_data_source::find_record(const std::string &key) {
  if (!index_built) build_index();
  const auto *found = static_cast<const Index_item *>(find_equal(tree_index, Index_item(key, 0)));
  return found && goto_record(static_cast<int32_t>(found->rec_num)) ? found->rec_num : 0;
}

bool Dynamic_string_indexed_dBase_data_source::where_cstr(const std::string &field_name, const char *value_text) {
  // The state is set before the field is checked, so a refused selection also replaces the earlier
  // one and get_next then reads nothing.
  positioned_by_key = true;
  key_found = false;
  last_where_key.clear();
  if (field_name != index_field_name) return false;
  last_where_key = value_text ? value_text : "";
  key_found = find_record(last_where_key) != 0;
  return key_found;
}

// Compares as text: 12 becomes "12" and does not match a key stored as "012".
bool Dynamic_string_indexed_dBase_data_source::where_long(const std::string &field_name, int32_t value) {
  return where_cstr(field_name, std::to_string(value).c_str());
}

bool Dynamic_string_indexed_dBase_data_source::get_next(Data_record &record) {
  if (!positioned_by_key) return goto_next(1) && get(record);
  // The selected record is read once: a reading loop ends after it.
  if (!key_found) return false;
  // Cleared before the read, so the selection is used up even if the read fails.
  key_found = false;
  // Searches again instead of trusting the position, as the caller may have moved to another
  // record since the selection.
  return find_record(last_where_key) != 0 && get(record);
}

// Clears this class's own selection flags as well; without that, get_next would go on refusing to
// step through the table.
bool Dynamic_string_indexed_dBase_data_source::goto_BOF() {
  positioned_by_key = key_found = false;
  return Dynamic_indexed_dBase_data_source::goto_BOF();
}

}  // namespace ORVEX
