#pragma once
// The root folder of an installed program suite, with its shared folder
// "common", and the program-wide pointer to the running program's suite root.

#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_logical.h"

namespace ORVEX::OS_FS {

class Suite_directory : public ORVEX::OS::File_system_logical::Directory {
 public:
  // The root, and the names of its documentation, manual and icons folders.
  Suite_directory(const ORVEX::OS::Directory_entry_name& root,
                  const std::wstring& documentation_folder_name,
                  const std::wstring& manual_folder_name, const std::wstring& icons_folder_name);
  ~Suite_directory() override;

  // The folder "common" in the root, built on first request and kept.
  virtual const ORVEX::OS::Directory_entry_name& common() const;
  bool is_valid() const override;
  void reset() override;

 protected:
  std::wstring documentation_folder_name;
  std::wstring manual_folder_name;
  std::wstring icons_folder_name;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> common_directory;
};

// The running program's suite root; null when there is none. Set once by the
// program's start-up code.
inline Suite_directory* suite_directory = nullptr;

}  // namespace ORVEX::OS_FS

namespace ORVEX {
using Suite_directory = OS_FS::Suite_directory;
}
