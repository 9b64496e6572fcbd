#pragma once
// What the import and the export wizard share: their manual and the writing
// of the response file they give a convertor. (The command line of a
// convertor run they show is platform::os::shown_command_line.)

#include <optional>
#include <string>

#include "platform/os/run_inputs.h"

class Convert_response_data_record;

namespace ORVEX::OS_FS {
class Program_directory;
}

namespace VD_suite {

// The wizards' manual: the page the program's documentation folder gives for
// the kind "manual", when that file exists.
std::optional<std::string> find_manual(ORVEX::OS_FS::Program_directory &program);

// Writes the record the wizard filled over the response file (its structure
// declared for writing here), through the response-file door: a value that
// differs from the file's goes into its own line, and every line of an
// existing file that no changed key names stays as written (sections and
// keys the user or another program added, comments, line ends); nothing is
// written when nothing differs. Its section "geolocation", the station a
// convertor wrote back after the last run, describes that run's source and
// is not kept. A value the convertors would read otherwise (a "#" after a
// blank starts a comment for them) is refused, and nothing is written, and
// so is a response file that is one of the inputs of the wizard's run (its
// source files, the database). A wizard is a window: another program's lock
// on the file is never waited for. The cause when the file could not be
// written ("Permission denied", the entry that would not read back and why,
// another program reading or saving it); none when it was.
std::optional<std::string> write_response_record(Convert_response_data_record &record, const std::string &file_name,
                                                 const platform::os::Run_inputs &inputs);

}  // namespace VD_suite
