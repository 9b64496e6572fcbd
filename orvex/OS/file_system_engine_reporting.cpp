/*
 * Tries the inherited creation first and writes to the stream only when that fails, so success
 * stays silent and the caller gets a plain true or false.
 */
#include "orvex/OS/file_system_engine_reporting.h"

#include <cerrno>
#include <ostream>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/file_system.h"

namespace ORVEX::OS {

File_system_engine_reporting::File_system_engine_reporting(std::ostream &errors) : errors(errors) {}

bool File_system_engine_reporting::create_directory(const Directory_entry_name &name) {
  if (File_system_engine_POSIX::create_directory(name)) return true;
  // Fetched before any output, because writing to a stream can itself change the system's last
  // error.
  const platform::os::Failure_cause cause = platform::os::last_failure();
  if (cause.code == EEXIST)
    errors << name.c_str() << std::endl << "already exists" << std::endl;
  else
    errors << "Cannot create the folder " << name.c_str() << ": " << cause.text << std::endl;
  return false;
}

}  // namespace ORVEX::OS
