#pragma once
// What the import and the export wizard share: the command line of a
// convertor run as they show it, and their manual.

#include <optional>
#include <string>
#include <vector>

namespace ORVEX::OS_FS {
class Program_directory;
}

namespace VD_suite {

// The command line as the wizards show it: each argument holding a blank
// or a quote in double quotes (its quotes doubled).
std::string shown_command_line(const std::vector<std::string> &arguments);

// The wizards' manual: the page the program's documentation folder gives for
// the kind "manual", when that file exists.
std::optional<std::string> find_manual(ORVEX::OS_FS::Program_directory &program);

}  // namespace VD_suite
