#pragma once
// The folder of one application inside an installed program suite.

#include <memory>
#include <string>

#include "orvex/OS/file_system_logical.h"
#include "orvex/application/suite_directory.h"

namespace ORVEX::OS_FS {

class Application_directory : public ORVEX::OS::File_system_logical::Directory {
public:
  // The folder folder_name directly in the suite root, or just folder_name
  // without a suite. The suite is not owned. Nothing is created on disk.
  Application_directory(Suite_directory *suite, const std::wstring &folder_name);
  Application_directory(Suite_directory &suite, const std::wstring &folder_name);
  ~Application_directory() override;

  // Releases the cached entries, and the suite when this directory owns it.
  void reset() override;
  Suite_directory *get_suite() const { return suite; }

protected:
  Suite_directory *suite;
  bool owns_suite = false;
  std::wstring name_text;
};

}  // namespace ORVEX::OS_FS
