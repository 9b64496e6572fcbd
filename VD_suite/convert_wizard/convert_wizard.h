#pragma once
// What the import and the export wizard share: their manual. (The command
// line of a convertor run they show is platform::os::shown_command_line.)

#include <optional>
#include <string>

namespace ORVEX::OS_FS {
class Program_directory;
}

namespace VD_suite {

// The wizards' manual: the page the program's documentation folder gives for
// the kind "manual", when that file exists.
std::optional<std::string> find_manual(ORVEX::OS_FS::Program_directory &program);

}  // namespace VD_suite
