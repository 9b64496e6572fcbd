#include "orvex/parameters/file_name_entries.h"

#include <algorithm>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "platform/os/file_system.h"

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

std::string rebased_name(const std::string &name, const std::string &from_folder, const std::string &to_folder,
                         const Folder_copy &copied) {
  if (name.empty() || from_folder == to_folder) return name;
  const OS::Directory_entry_name_concrete written(name.c_str(), OS::entry_type_file);
  if (written.is_qualified(true) || written.is_designated()) return name;
  const OS::Directory_entry_name_concrete from(from_folder.c_str(), OS::entry_type_directory);
  const OS::Directory_entry_name_concrete to(to_folder.c_str(), OS::entry_type_directory);
  const OS::Entry_name_owned resolved = OS::file_system_engine->render_qualified_name(written, from);
  if (!resolved) return name;
  std::string target = platform::os::native_path(resolved->c_str());
  if (!platform::os::exists(target)) return name;
  if (!copied.from.empty() && !copied.to.empty()) {
    const std::string folder = platform::os::native_path(copied.from);
    if (target.size() > folder.size() && target.compare(0, folder.size(), folder) == 0 && target[folder.size()] == '/')
      target = copied.to + target.substr(folder.size());
  }
  const OS::Directory_entry_name_concrete reached(target.c_str(), OS::entry_type_file);
  const OS::Entry_name_owned relative = OS::file_system_engine->compose_relative_path(reached, to);
  if (!relative) return name;
  std::string text = relative->c_str();
  if (name.find('\\') != std::string::npos && name.find('/') == std::string::npos)
    std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::vector<std::pair<std::string, std::string>> rebase_file_names(Data_record &record, const std::string &from_folder,
                                                                   const std::string &to_folder,
                                                                   const Folder_copy &copied) {
  std::vector<std::pair<std::string, std::string>> changed;
  // The elements of numbered families (a rotation's sowings) are declared
  // as a save declares them.
  for_each_item(record.get_enumerated_sections(),
                [&](Item *item) { static_cast<VV_enumerated_section *>(item)->setup_structure(record, true); });
  std::string key, text;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    auto *section = static_cast<VV_Section *>(section_item);
    for_each_item(section->get_entries(), [&](Item *item) {
      auto *entry = static_cast<VV_abstract_entry *>(item);
      if (!names_a_file(*entry)) return;
      text.clear();
      entry->append_to_string(text);
      const std::string rebased = rebased_name(text, from_folder, to_folder, copied);
      if (rebased == text) return;
      key.clear();
      entry->get_key(key);
      changed.emplace_back(section->get_name() + '\n' + key, text);
      entry->set_str(rebased.c_str());
    });
  });
  return changed;
}

}  // namespace ORVEX
