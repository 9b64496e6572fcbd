#include "orvex/application/suite_directory.h"

namespace ORVEX::OS_FS {

Suite_directory::Suite_directory(const ORVEX::OS::Directory_entry_name& root,
                                 const std::wstring& documentation_folder_name_,
                                 const std::wstring& manual_folder_name_,
                                 const std::wstring& icons_folder_name_)
    : ORVEX::OS::File_system_logical::Directory(root, false),
      documentation_folder_name(documentation_folder_name_),
      manual_folder_name(manual_folder_name_),
      icons_folder_name(icons_folder_name_) {}

Suite_directory::~Suite_directory() = default;

const ORVEX::OS::Directory_entry_name& Suite_directory::common() const {
  if (!common_directory)
    common_directory = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(
        *this, std::wstring(L"common"), ORVEX::OS::entry_type_directory);
  return *common_directory;
}

bool Suite_directory::is_valid() const { return true; }

void Suite_directory::reset() {
  common_directory.reset();
  ORVEX::OS::File_system_logical::Directory::reset();
}

}  // namespace ORVEX::OS_FS
