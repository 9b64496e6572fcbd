#include "orvex/application/application_directory.h"

namespace ORVEX::OS_FS {
namespace {

ORVEX::OS::Directory_entry_name_concrete application_folder(const Suite_directory *suite,
                                                            const std::wstring &folder_name) {
  if (suite) return ORVEX::OS::Directory_entry_name_concrete(*suite, folder_name, ORVEX::OS::entry_type_directory);
  return ORVEX::OS::Directory_entry_name_concrete(folder_name, ORVEX::OS::entry_type_directory);
}

}  // namespace

Application_directory::Application_directory(Suite_directory *suite_, const std::wstring &folder_name)
    : ORVEX::OS::File_system_logical::Directory(application_folder(suite_, folder_name), false), suite(suite_) {}

Application_directory::Application_directory(Suite_directory &suite_, const std::wstring &folder_name)
    : Application_directory(&suite_, folder_name) {}

Application_directory::~Application_directory() { Application_directory::reset(); }

void Application_directory::reset() {
  if (owns_suite) {
    delete suite;
    suite = nullptr;
    owns_suite = false;
  }
  ORVEX::OS::File_system_logical::Directory::reset();
}

}  // namespace ORVEX::OS_FS
