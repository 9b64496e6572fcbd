#include "orvex/OS/directory_entry_name_console.h"

#include <cstring>

#include "orvex/OS/path_component_list.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX::OS {

namespace {

Entry_type type_for_parent(const char *parent_path, Entry_type type) {
  if (type != entry_type_undetermined || !parent_path) return type;
  const std::size_t length = std::strlen(parent_path);
  if (length == 0 || is_separator(static_cast<unsigned char>(parent_path[length - 1]))) return entry_type_directory;
  return type;
}

}  // namespace

Directory_entry_name_console::Directory_entry_name_console(const char *parent_path, const std::wstring &name_,
                                                           Entry_type type_)
    : Directory_entry_name_concrete(name_, type_) {
  type = type_for_parent(parent_path, type_);
  place_in(parent_path);
}

Directory_entry_name_console::Directory_entry_name_console(const char *parent_path, const char *name_, Entry_type type_)
    : Directory_entry_name_concrete(widened(name_ ? name_ : ""), type_) {
  type = type_;
  place_in(parent_path);
}

void Directory_entry_name_console::place_in(const char *parent_path) {
  if (!parent_path || !*parent_path) return;
  parent_directory_name = std::make_unique<Directory_entry_name_concrete>(widened(parent_path), entry_type_directory);
  compose();
}

}  // namespace ORVEX::OS
