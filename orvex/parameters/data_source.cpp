/*
 * Supplies the default steps around reading and storing a record, leaving the actual writing to
 * write_record of a derived class. Structure is declared lazily, for reading or for writing, and
 * only if the record has none yet.
 */
#include "orvex/parameters/data_source.h"

#include <string>

#include "orvex/container/container.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace ORVEX {

bool Data_source::get(Data_record &) { return true; }

// False means there is no further record, though the record still leaves with its structure
// declared.
bool Data_source::get_next(Data_record &record) {
  if (!record.has_structure()) record.expect_structure(false);
  return false;
}

bool Data_source_abstract::create(Data_record &) {
  modified = true;
  return true;
}

bool Data_source_abstract::get(Data_record &record) {
  record.get_start();
  if (!record.has_structure()) record.expect_structure(false);
  return false;
}

uint32_t Data_source_abstract::delete_records() {
  modified = true;
  return 0;
}

bool Data_source_abstract::set(Data_record &record, bool append) {
  // Set before the write, so is_modified is true afterwards even if write_record returns false.
  modified = true;
  record.set_start();
  if (!record.has_structure()) record.expect_structure(true);
  const bool written = write_record(record, append);
  record.set_end();
  // Runs after set_end, whatever write_record returned.
  forward_entries(record);
  return written;
}

void Data_source_abstract::forward_entries(const Data_record &record) {
  if (change_recorder) {
    change_recorder->record_position(record.get_position());
    std::string value, key;
    for_each_item(record.get_sections(), [&](Item *item) {
      // The cast is unchecked: the sections list must hold only VV_Section items.
      const auto *section = static_cast<const VV_Section *>(item);
      for_each_item(section->get_entries(), [&](Item *entry_item) {
        const auto *entry = static_cast<const VV_abstract_entry *>(entry_item);
        // Both strings are reused between entries, and append_to_string adds to its buffer, so old
        // text must go first.
        value.clear();
        key.clear();
        entry->append_to_string(value);
        entry->get_key(key);
        change_recorder->record_entry(value, key, section->get_name());
      });
    });
    change_recorder->end_record();
  }
}

}  // namespace ORVEX
