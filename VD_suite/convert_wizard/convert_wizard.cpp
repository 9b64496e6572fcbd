#include "VD_suite/convert_wizard/convert_wizard.h"

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "platform/os/file_system.h"

namespace VD_suite {

std::optional<std::string> find_manual(ORVEX::OS_FS::Program_directory &program) {
  const ORVEX::OS::Directory_entry_name *page = program.documentation().get_page(ORVEX::OS_FS::document_manual);
  if (!page || !platform::os::exists(page->c_str())) return std::nullopt;
  return std::string(page->c_str());
}

}  // namespace VD_suite
