#pragma once
// The file-system engine of the weather-generator converter: shortcut files
// are the desktop shell's "lnk" files, and a directory counts as an existing
// file.

#include <string>

#include "orvex/OS/file_system_engine.h"

namespace ORVEX::OS {

class File_system_engine_weather_generator : public File_system_engine_POSIX {
public:
  // The target of an "lnk" shortcut file, read through the shell's link
  // object. That object is only reachable where the program has set up the
  // shell's component services, which this converter never does, so no
  // target is ever found: always null, without reading the file.
  Entry_name_owned resolve_shortcut(const Directory_entry_name &name) override;
};

// True when directory holds an entry of that name (no extension added), a
// file or a folder alike: the test is only for the name's existence.
bool file_exists_in(const Directory_entry_name &directory, const std::wstring &name);

}  // namespace ORVEX::OS
