#include "orvex/application/zeb_tools_directory.h"

namespace ZEB {

Application_directory::Application_directory(ORVEX::OS_FS::Suite_directory &suite_, const std::wstring &folder_name)
    : ORVEX::OS_FS::Application_directory(suite_, folder_name) {}

Application_directory::~Application_directory() { reset(); }

const ORVEX::OS::Directory_entry_name &Application_directory::condense_executable() const {
  if (!condense)
    condense = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(*this, std::wstring(L"condense.exe"),
                                                                          ORVEX::OS::entry_type_file);
  return *condense;
}

void Application_directory::reset() {
  condense.reset();
  ORVEX::OS_FS::Application_directory::reset();
}

}  // namespace ZEB
