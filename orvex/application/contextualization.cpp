#include "orvex/application/contextualization.h"

#include <vector>

#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/OS/seclusion.h"
#include "orvex/application/profile_strings.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

namespace ORVEX {
namespace {

using OS::Directory_entry_name;
using OS::Directory_entry_name_concrete;

bool matches(const std::wstring &text, const std::wstring &pattern) {
  return Seclusion::wildcard_match(OS::narrowed(text).c_str(), OS::narrowed(pattern).c_str(), false);
}

// The components of a path text, root and folders and the entry itself.
std::vector<std::wstring> components_of(const std::wstring &path) {
  std::vector<std::wstring> components;
  std::wstring piece;
  for (wchar_t c : path) {
    if (OS::is_separator(c)) {
      if (!piece.empty()) components.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) components.push_back(piece);
  return components;
}

std::string file_in(const Directory_entry_name &folder, const char *name) {
  return Directory_entry_name_concrete(folder, name, OS::entry_type_file).c_str();
}

}  // namespace

Directory_record::Directory_record() : Data_record("explorer") {}

bool Directory_record::expect_structure(bool for_write) {
  const bool result = Data_record::expect_structure(for_write);
  set_current_section("Explorer");
  expect_string("context", context, 128);
  set_has_structure(true);
  return result;
}

Contextualization::Contextualization() : directory(std::make_unique<Directory_entry_name_concrete>(std::string())) {}

Contextualization::~Contextualization() = default;

Directory_record &Contextualization::provide_directory_record() {
  if (!directory_record) {
    directory_record = std::make_unique<Directory_record>();
    if (!directory->is_empty()) {
      VV_File file(file_in(*directory, "desktop.ini").c_str());
      file.get(*directory_record);
    }
    directory_record->set_modified(false);
  }
  return *directory_record;
}

const Directory_entry_name &Contextualization::folder_or_current(const Directory_entry_name *folder) const {
  return folder ? *folder : *directory;
}

bool Contextualization::is_named(const std::wstring &text, const Directory_entry_name *folder) const {
  return folder_or_current(folder).get_name() == text;
}

bool Contextualization::is_within(const std::wstring &pattern, const Directory_entry_name *folder) const {
  for (const std::wstring &component : components_of(folder_or_current(folder).w_str()))
    if (matches(component, pattern)) return true;
  return false;
}

bool Contextualization::is_below(const std::wstring &text, const Directory_entry_name *folder) const {
  return !is_named(text, folder) && is_within(text, folder);
}

bool Contextualization::has_entry_matching(const std::wstring &pattern, const Directory_entry_name *folder) const {
  const auto entries = platform::os::list_directory(platform::os::native_path(folder_or_current(folder).c_str()), true);
  if (!entries) return false;
  for (const platform::os::Directory_entry &entry : *entries)
    if (entry.is_directory && matches(OS::widened(entry.name.c_str()), pattern)) return true;
  return false;
}

const Directory_entry_name &Contextualization::get_directory() const { return *directory; }

bool Contextualization::save_directory_record() {
  if (!directory_record || !directory_record->get_modified() || directory->is_empty()) return false;
  const bool written =
      OS_FS::write_profile_string(file_in(*directory, ".directory"), "Explorer", "context", directory_record->context);
  if (written) directory_record->set_modified(false);
  return written;
}

bool Contextualization::set_directory(const std::wstring &path) {
  save_directory_record();
  directory = std::make_unique<Directory_entry_name_concrete>(path, OS::entry_type_directory);
  // Each folder has its own record.
  directory_record.reset();
  if (OS::file_system_engine->provide_directory(*directory) != OS::provide_failed)
    OS::file_system_engine->set_current_working_directory(*directory);
  return true;
}

bool Contextualization::set_directory(const Directory_entry_name &path) {
  return set_directory(std::wstring(path.w_str()));
}

bool Contextualization::set_directory(const std::string &path) { return set_directory(OS::widened(path.c_str())); }

}  // namespace ORVEX
