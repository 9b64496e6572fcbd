/*
 * Forms the names of the ZEB tools and of the convert folder's programs, keeping each in its own
 * slot from the first request until reset. Requests build on each other: a convert program asks
 * for the convert folder, which is placed in this folder, so asking for one program fills two
 * slots.
 */
#include "orvex/application/zeb_tools_directory.h"

namespace ZEB {

Application_directory::Application_directory(ORVEX::OS_FS::Suite_directory &suite_, const std::wstring &folder_name)
    : ORVEX::OS_FS::Application_directory(suite_, folder_name) {}

Application_directory::~Application_directory() { reset(); }

namespace {
// A filled slot is returned whatever folder and file_name say, so two tools must not share a slot:
// the second would get the first one's name.
const ORVEX::OS::Directory_entry_name &tool(const ORVEX::OS::Directory_entry_name &folder,
                                            std::unique_ptr<ORVEX::OS::Directory_entry_name> &slot,
                                            const wchar_t *file_name) {
  if (!slot)
    slot = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(folder, std::wstring(file_name),
                                                                      ORVEX::OS::entry_type_file);
  return *slot;
}
}  // namespace

const ORVEX::OS::Directory_entry_name &Application_directory::condense_executable() const {
  return tool(*this, condense, L"condense.exe");
}

const ORVEX::OS::Directory_entry_name &Application_directory::compare_executable() const {
  return tool(*this, compare, L"compare.exe");
}

const ORVEX::OS::Directory_entry_name &Application_directory::convert_directory() const {
  if (!convert_entries[convert])
    convert_entries[convert] = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(
        *this, std::wstring(L"convert"), ORVEX::OS::entry_type_directory);
  return *convert_entries[convert];
}

// The first call also fills the convert slot. With this folder at /opt/VD_Suite/ZEB the result is
// /opt/VD_Suite/ZEB/convert/formats.
const ORVEX::OS::Directory_entry_name &Application_directory::formats_directory() const {
  if (!convert_entries[formats])
    convert_entries[formats] = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(
        convert_directory(), std::wstring(L"formats"), ORVEX::OS::entry_type_directory);
  return *convert_entries[formats];
}

// The convert folder's programs, named as on this platform (no ".exe").
#define CONVERT_PROGRAM(accessor, slot, file_name)                                 \
  const ORVEX::OS::Directory_entry_name &Application_directory::accessor() const { \
    return tool(convert_directory(), convert_entries[slot], file_name);            \
  }
// The convert folder is an argument of tool, so it is requested on each call, even when the
// program's own name is already cached. For this line the result is convert/Mirrowdale under this
// folder.
CONVERT_PROGRAM(tabular_format_editor_executable, editor, L"Mirrowdale")
CONVERT_PROGRAM(tabular_convertor_executable, tabular, L"Falvenor")
CONVERT_PROGRAM(Verdano_convertor_executable, verdano, L"Verdano")
CONVERT_PROGRAM(Wendrassil_executable, wendrassil, L"Wendrassil")
CONVERT_PROGRAM(Nordavell_executable, nordavell, L"Nordavell")
CONVERT_PROGRAM(DYRESM_exporter_executable, dyresm, L"Lavinstock")
CONVERT_PROGRAM(Dremmick_executable, dremmick, L"Dremmick")
CONVERT_PROGRAM(NOAA_exporter_executable, noaa, L"Orrenvale")
CONVERT_PROGRAM(SWAT_exporter_executable, swat, L"Tobbenhurst")
#undef CONVERT_PROGRAM

void Application_directory::reset() {
  // References handed out earlier are invalid from here on. The loop below relies on convert being
  // the first enumerator and swat the last; an entry added after swat would be left out of both
  // the loop and the array's size.
  condense.reset();
  compare.reset();
  // The programs before the folders they name.
  for (int entry = swat; entry >= convert; --entry) convert_entries[entry].reset();
  ORVEX::OS_FS::Application_directory::reset();
}

}  // namespace ZEB
