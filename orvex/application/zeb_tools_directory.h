#pragma once
// The suite's folder of ZEB database tools and the names of the tools in it.

#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/application_directory.h"

namespace ZEB {

class Application_directory : public ORVEX::OS_FS::Application_directory {
public:
  // The folder folder_name in the suite root; no name is cached yet.
  Application_directory(ORVEX::OS_FS::Suite_directory &suite, const std::wstring &folder_name);
  ~Application_directory() override;

  // The condense tool, "condense.exe" in this folder; made on the first call
  // and kept until reset. Owned by this directory.
  const ORVEX::OS::Directory_entry_name &condense_executable() const;
  // The database comparison program, "compare.exe" in this folder (as the
  // condense tool).
  const ORVEX::OS::Directory_entry_name &compare_executable() const;
  // Releases the cached names.
  void reset() override;

private:
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> condense;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> compare;
};

}  // namespace ZEB
