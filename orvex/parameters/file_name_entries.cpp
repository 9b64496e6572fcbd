#include "orvex/parameters/file_name_entries.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_filename_entry.h"
#include "orvex/parameters/vv_section.h"

namespace ORVEX {

bool names_a_file(const VV_abstract_entry &entry) {
  const uint32_t type = entry.get_type();
  return type == VV_type::filename || type == VV_type::directory_entry;
}

std::set<std::string> file_name_entry_places(const Data_record &record) {
  std::set<std::string> places;
  std::string key;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    const auto *section = static_cast<const VV_Section *>(section_item);
    for_each_item(section->get_entries(), [&](Item *item) {
      const auto *entry = static_cast<const VV_abstract_entry *>(item);
      if (!names_a_file(*entry)) return;
      key.clear();
      entry->get_key(key);
      places.insert(section->get_name() + '\n' + key);
    });
  });
  return places;
}

}  // namespace ORVEX
