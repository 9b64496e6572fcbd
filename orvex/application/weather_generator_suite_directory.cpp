/*
 * Forms the folder names of a suite for the converter, building each folder object on the first
 * request and keeping it until reset. Each accessor returns a reference into its slot, so a
 * reference taken before a reset must not be used after it. Application_directory and
 * Suite_Directory also run their own reset on destruction.
 */
#include "orvex/application/weather_generator_suite_directory.h"

#include "orvex/OS/directory_entry_name_logical.h"
#include "orvex/OS/file_system_engine_weather_generator.h"

namespace weather_generator {
namespace {

using ORVEX::OS::File_system_logical;

// Once slot is filled, parent and name are not looked at again, so a slot must be used with one
// folder name only.
File_system_logical::Directory &sub_folder(std::unique_ptr<File_system_logical::Directory> &slot,
                                           const ORVEX::OS::Directory_entry_name &parent, const std::wstring &name) {
  if (!slot)
    slot = std::make_unique<File_system_logical::Directory>(
        ORVEX::OS::logical_entry_in(parent, name, ORVEX::OS::entry_type_directory), false);
  return *slot;
}

}  // namespace

// ---- Application_directory ------------------------------------------------

Application_directory::Application_directory(ORVEX::OS_FS::Suite_directory &suite_, const std::wstring &folder_name,
                                             const std::wstring &, const std::wstring &manual_name_,
                                             const std::wstring &icons_name_)
    : ORVEX::OS_FS::Application_directory(suite_, folder_name), manual_name(manual_name_), icons_name(icons_name_) {}

// The call is qualified because a virtual call in a destructor goes no further down than this
// class: the derived part is already destroyed.
Application_directory::~Application_directory() { Application_directory::reset(); }

File_system_logical::Directory &Application_directory::manual() const {
  return sub_folder(manual_directory, *this, manual_name);
}

File_system_logical::Directory &Application_directory::icons() const {
  return sub_folder(icons_directory, *this, icons_name);
}

bool Application_directory::file_exists(const std::wstring &name) const {
  return ORVEX::OS::file_exists_in(*this, name);
}

void Application_directory::reset() {
  manual_directory.reset();
  icons_directory.reset();
  ORVEX::OS_FS::Application_directory::reset();
}

// ---- ZEB_tools_directory --------------------------------------------------

ZEB_tools_directory::ZEB_tools_directory(ORVEX::OS_FS::Suite_directory &suite_, const std::wstring &folder_name)
    : Application_directory(suite_, folder_name, L"Documentation", L"Manual", L"Icons") {}

ZEB_tools_directory::~ZEB_tools_directory() = default;

// ---- Suite_Directory ------------------------------------------------------

Suite_Directory::Suite_Directory(const ORVEX::OS::Directory_entry_name &root) : VD::Suite_Directory(root) {}

Suite_Directory::~Suite_Directory() { Suite_Directory::reset(); }

// The return type is unrelated to the base accessor's, so this hides that accessor and does not
// override it. A call through a VD::Suite_Directory reference reaches the base's folder, which is
// cached separately.
ZEB_tools_directory &Suite_Directory::ZEB() {
  if (!zeb_tools) zeb_tools = std::make_unique<ZEB_tools_directory>(*this, L"ZEB");
  return *zeb_tools;
}

VD::Nimbrel_Directory &Suite_Directory::Nimbrel() const {
  if (!nimbrel)
    nimbrel = std::make_unique<VD::Nimbrel_Directory>(
        ORVEX::OS::logical_entry_in(*this, L"Nimbrel", ORVEX::OS::entry_type_file));
  return *nimbrel;
}

bool Suite_Directory::file_exists(const std::wstring &name) const { return ORVEX::OS::file_exists_in(*this, name); }

void Suite_Directory::reset() {
  // The tools folder was built with a reference to this suite, so it goes before the base part is
  // reset.
  zeb_tools.reset();
  nimbrel.reset();
  VD::Suite_Directory::reset();
}

}  // namespace weather_generator
