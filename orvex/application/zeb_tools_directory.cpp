#include "orvex/application/zeb_tools_directory.h"

namespace ZEB {

Application_directory::Application_directory(ORVEX::OS_FS::Suite_directory &suite_, const std::wstring &folder_name)
    : ORVEX::OS_FS::Application_directory(suite_, folder_name) {}

Application_directory::~Application_directory() { reset(); }

namespace {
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

void Application_directory::reset() {
  condense.reset();
  compare.reset();
  ORVEX::OS_FS::Application_directory::reset();
}

}  // namespace ZEB
