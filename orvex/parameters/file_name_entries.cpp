/*
 * Finds the entries of a record, or the lines of a document's text, that name files or folders and
 * rewrites their names, either as full names or relative to another folder. Both record rewrites
 * and the plain listing of names run through change_file_names, which takes a callback from old
 * text to new and sets an entry when the two differ. A document's text is instead matched line by
 * line against "section\nkey" places, the form in which file_name_entry_places returns them.
 * Empty, qualified and designated names pass through unchanged.
 */
#include "orvex/parameters/file_name_entries.h"

#include <algorithm>
#include <filesystem>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "platform/os/file_system.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_filename_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/text_line.h"

namespace ORVEX {

bool names_a_file(const VV_abstract_entry &entry) {
  const uint32_t type = entry.get_type();
  return type == VV_type::filename || type == VV_type::directory_entry;
}

namespace {

// Calls visit(place, entry) for every file and folder name entry of the
// record's sections; a place is "section\nkey".
template <typename Visit>
void for_each_file_name_entry(const Data_record &record, Visit visit) {
  std::string key;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    // Both casts are unchecked: the record's sections must be VV_Section items and their entries
    // VV_abstract_entry items, or the calls below are undefined behaviour.
    auto *section = static_cast<VV_Section *>(section_item);
    for_each_item(section->get_entries(), [&](Item *item) {
      auto *entry = static_cast<VV_abstract_entry *>(item);
      if (!names_a_file(*entry)) return;
      key.clear();
      entry->get_key(key);
      visit(section->get_name() + '\n' + key, *entry);
    });
  });
}

}  // namespace

std::set<std::string> file_name_entry_places(const Data_record &record) {
  std::set<std::string> places;
  for_each_file_name_entry(record,
                           [&](std::string place, const VV_abstract_entry &) { places.insert(std::move(place)); });
  return places;
}

char written_separator(std::string_view text, char document_separator) {
  const bool backslash = text.find('\\') != std::string_view::npos;
  const bool slash = text.find('/') != std::string_view::npos;
  // Equal flags cover two cases at once, no separator and both kinds, since neither tells which
  // one the text prefers.
  if (backslash == slash) return document_separator;
  return backslash ? '\\' : '/';
}

std::string with_separator(std::string name, char separator) {
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, separator);
  return name;
}

namespace {

bool stays_as_written(const std::string &name) {
  // An empty value means no file; joined to a folder it would turn into the folder's own name.
  if (name.empty()) return true;
  const OS::Directory_entry_name_concrete written(name.c_str(), OS::entry_type_file);
  return written.is_qualified(true) || written.is_designated();
}

// Calls change(text) for every file and folder name entry of the record;
// sets the entries whose text it changed.
template <typename Change>
std::vector<std::pair<std::string, std::string>> change_file_names(Data_record &record, Change change) {
  std::vector<std::pair<std::string, std::string>> changed;
  // The record's entries, and the elements of its numbered families (a
  // rotation's sowings), declared as a save declares them.
  const bool declared = record.has_structure();
  // Entries exist to be walked only once the structure is declared, so it is declared here for a
  // record without one and deleted again at the end; a structure the caller had declared stays.
  if (!declared) record.expect_structure(true);
  for_each_item(record.get_enumerated_sections(),
                [&](Item *item) { static_cast<VV_enumerated_section *>(item)->setup_structure(record, true); });
  std::string text;
  for_each_file_name_entry(record, [&](std::string place, VV_abstract_entry &entry) {
    text.clear();
    entry.append_to_string(text);
    const std::string changed_text = change(text);
    // Returning the text unchanged makes a callback a pure reader: set_str is not reached and no
    // place is reported.
    if (changed_text == text) return;
    changed.emplace_back(std::move(place), text);
    entry.set_str(changed_text.c_str());
  });
  if (!declared) record.delete_structure();
  return changed;
}

}  // namespace

std::string full_name(const std::string &name, const std::string &from_folder) {
  if (stays_as_written(name)) return name;
  // Separators are made native before the join, so that "..\\Crop\\c.crp" from
  // "/data/project/farm" is seen as three components and normalizes to "/data/project/Crop/c.crp".
  // The normalization is lexical; the file need not exist.
  const std::string native =
      platform::os::native_path((std::filesystem::path(from_folder) / platform::os::native_path(name)).string());
  return std::filesystem::path(native).lexically_normal().string();
}

std::vector<std::string> named_files(Data_record &record, const std::string &from_folder) {
  std::vector<std::string> names;
  change_file_names(record, [&](const std::string &text) {
    if (!text.empty()) names.push_back(full_name(text, from_folder));
    return text;
  });
  return names;
}

std::vector<std::pair<std::string, std::string>> make_file_names_full(Data_record &record,
                                                                      const std::string &from_folder) {
  return change_file_names(record, [&](const std::string &text) { return full_name(text, from_folder); });
}

std::string with_full_names(std::string_view document, const std::set<std::string> &places,
                            const std::string &from_folder) {
  std::string result, section;
  for_each_text_line(document, [&](std::string_view line, std::string_view ending) {
    if (line.starts_with('[')) {
      const std::size_t close = line.find(']');
      // A heading without "]" empties the section name, so the lines after it no longer match
      // places of the section before.
      section = close == std::string_view::npos ? std::string() : std::string(line.substr(1, close - 1));
    } else if (const std::size_t equals = line.find('=');
               equals != std::string_view::npos &&
               places.contains(section + '\n' + std::string(line.substr(0, equals)))) {
      // The key is compared exactly, from the line's start to its first "=", so "# soil=x" does
      // not match a place for "soil". A later "=" belongs to the value.
      result.append(line.substr(0, equals + 1)).append(full_name(std::string(line.substr(equals + 1)), from_folder));
      result.append(ending);
      return;
    }
    result.append(line).append(ending);
  });
  return result;
}

std::string rebased_name(const std::string &name, const std::string &from_folder, const std::string &to_folder,
                         const Folder_copy &copied, char document_separator) {
  // The folders are compared as text; two spellings of one folder go through the full path below.
  if (from_folder == to_folder || stays_as_written(name)) return name;
  const OS::Directory_entry_name_concrete written(name.c_str(), OS::entry_type_file);
  const OS::Directory_entry_name_concrete from(from_folder.c_str(), OS::entry_type_directory);
  const OS::Directory_entry_name_concrete to(to_folder.c_str(), OS::entry_type_directory);
  const OS::Entry_name_owned resolved = OS::file_system_engine->render_qualified_name(written, from);
  if (!resolved) return name;
  std::string target = platform::os::native_path(resolved->c_str());
  // Existence is tested on the original target, before any switch to the copy, so a name that
  // reaches nothing keeps its text.
  if (!platform::os::exists(target)) return name;
  if (!copied.from.empty() && !copied.to.empty()) {
    // The normalized folder loses its trailing "/" because the prefix test and the substr below
    // count on the separator being the first character after it.
    std::string folder = platform::os::native_path(std::filesystem::path(copied.from).lexically_normal().string());
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string normal = std::filesystem::path(target).lexically_normal().string();
    // The character after the prefix must be "/", otherwise "/p/ab/x" would count as inside
    // "/p/a".
    const bool inside = normal == folder ||
                        (normal.size() > folder.size() && normal.starts_with(folder) && normal[folder.size()] == '/');
    // With "/p/a" copied to "/q/a", a copied "/p/a/Out/x" becomes "/q/a" plus "/Out/x"; for the
    // folder itself the substr is empty and the target is copied.to.
    if (inside && copied.copied.contains(normal)) target = copied.to + normal.substr(folder.size());
  }
  const OS::Directory_entry_name_concrete reached(target.c_str(), OS::entry_type_file);
  const OS::Entry_name_owned relative = OS::file_system_engine->compose_relative_path(reached, to);
  if (!relative) return name;
  return with_separator(relative->c_str(), written_separator(name, document_separator));
}

std::vector<std::pair<std::string, std::string>> rebase_file_names(Data_record &record, const std::string &from_folder,
                                                                   const std::string &to_folder,
                                                                   const Folder_copy &copied) {
  // The separator the record's names share: their texts, one after another.
  std::string names;
  // A first pass that only reads: the separator must be known from all the names before the first
  // one is rewritten. "Soil/a.sil" and "b.crp" together give "/", which "b.crp" then takes if its
  // new name has folders.
  change_file_names(record, [&](const std::string &text) {
    names += text;
    return text;
  });
  const char separator = written_separator(names, '\\');
  return change_file_names(
      record, [&](const std::string &text) { return rebased_name(text, from_folder, to_folder, copied, separator); });
}

}  // namespace ORVEX
