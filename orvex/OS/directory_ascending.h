#pragma once
// The nearest enclosing folder of a name: the upward folder search of the
// project wizard's logical directories. (Its file search is the logical
// directory's find_file_upward.)

#include <string>

#include "orvex/OS/file_system_logical.h"

namespace ORVEX::OS {

// The directory itself when its own name (without extension) is name,
// compared exactly; else, with search_here, a direct sub-folder matching
// name; else, with ascend and below a root, the same asked of the parent
// (without search_here). None when nothing answers; nothing is created.
Entry_name_owned find_directory_ascending(const File_system_logical::Directory &directory, const std::wstring &name,
                                          bool ascend, bool search_here);

}  // namespace ORVEX::OS
