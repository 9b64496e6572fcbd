/*
 * Climbs from a directory towards its root by recursion, one parent per call, and returns the
 * first match.
 */
#include "orvex/OS/directory_ascending.h"

#include <memory>

namespace ORVEX::OS {

Entry_name_owned find_directory_ascending(const File_system_logical::Directory &directory, const std::wstring &name,
                                          bool ascend, bool search_here) {
  if (directory.get_name() == name) return std::make_unique<Directory_entry_name_concrete>(directory, Components(255));
  Entry_name_owned found = search_here ? directory.find_directory(name, false) : nullptr;
  if (found || !ascend || directory.has_root_designation()) return found;
  // The cast gives null for a missing parent or one of another type, and the climb then ends
  // without a result.
  const auto *parent = dynamic_cast<const File_system_logical::Directory *>(directory.provide_parent_directory());
  return parent ? find_directory_ascending(*parent, name, true, false) : nullptr;
}

}  // namespace ORVEX::OS
