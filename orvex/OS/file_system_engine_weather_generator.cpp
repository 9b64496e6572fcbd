/*
 * Answers resolve_shortcut with null whatever name it is given, and tests a name's existence by
 * asking the shared file_system_engine about a file-type entry.
 */
#include "orvex/OS/file_system_engine_weather_generator.h"

#include "orvex/OS/directory_entry_name_logical.h"

namespace ORVEX::OS {

Entry_name_owned File_system_engine_weather_generator::resolve_shortcut(const Directory_entry_name &) {
  return nullptr;
}

bool file_exists_in(const Directory_entry_name &directory, const std::wstring &name) {
  return file_system_engine->exists(logical_entry_in(directory, name, entry_type_file));
}

}  // namespace ORVEX::OS
