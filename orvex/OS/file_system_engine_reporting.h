#pragma once
// The file-system engine of the database adjustor: creating a folder reports
// a failure on the error stream before it answers.

#include <iosfwd>

#include "orvex/OS/file_system_engine.h"

namespace ORVEX::OS {

class File_system_engine_reporting : public File_system_engine_POSIX {
public:
  // Diagnostics go to `errors`.
  explicit File_system_engine_reporting(std::ostream &errors);
  // On failure writes the name's full text and "already exists", each on its
  // own line, or "Cannot create the folder <name>: <the system's text>".
  bool create_directory(const Directory_entry_name &name) override;

private:
  std::ostream &errors;
};

}  // namespace ORVEX::OS
