#pragma once
// The weather-generator converter's suite folders: application folders that
// keep their manual and icons sub-folder names, the suite's ZEB tools folder
// with those, and the weather generator's folder named as a file.

#include <memory>
#include <string>

#include "orvex/OS/file_system_logical.h"
#include "orvex/application/application_directory.h"
#include "orvex/application/vd_suite_directory.h"

namespace weather_generator {

class Application_directory : public ORVEX::OS_FS::Application_directory {
public:
  // The folder folder_name in the suite, which is not owned. The
  // documentation folder's name is accepted and not kept.
  Application_directory(ORVEX::OS_FS::Suite_directory &suite, const std::wstring &folder_name,
                        const std::wstring &documentation_name, const std::wstring &manual_name,
                        const std::wstring &icons_name);
  ~Application_directory() override;

  const std::wstring &get_manual_name() const { return manual_name; }
  const std::wstring &get_icons_name() const { return icons_name; }
  // The manual and icons sub-folders, each made on the first call and kept
  // until reset; owned by this directory. Nothing is made on disk.
  ORVEX::OS::File_system_logical::Directory &manual() const;
  ORVEX::OS::File_system_logical::Directory &icons() const;
  // An entry of that name in this folder exists (a folder counts as a file).
  bool file_exists(const std::wstring &name) const;
  // Releases the two sub-folders, then the suite when it is owned.
  void reset() override;

private:
  std::wstring manual_name;
  std::wstring icons_name;
  mutable std::unique_ptr<ORVEX::OS::File_system_logical::Directory> manual_directory;
  mutable std::unique_ptr<ORVEX::OS::File_system_logical::Directory> icons_directory;
};

// The suite's ZEB tools folder, with the sub-folders "Documentation",
// "Manual" and "Icons".
class ZEB_tools_directory : public Application_directory {
public:
  ZEB_tools_directory(ORVEX::OS_FS::Suite_directory &suite, const std::wstring &folder_name);
  ~ZEB_tools_directory() override;
};

class Suite_Directory : public VD::Suite_Directory {
public:
  explicit Suite_Directory(const ORVEX::OS::Directory_entry_name &root);
  ~Suite_Directory() override;

  // These replace the suite's own accessors of the same names. Each folder is
  // made on the first call and kept until reset; owned by the suite.
  // "ZEB" in the root.
  ZEB_tools_directory &ZEB();
  // "Nimbrel" in the root, its name made as a file's name.
  VD::Nimbrel_Directory &Nimbrel() const;
  bool file_exists(const std::wstring &name) const;
  void reset() override;

private:
  std::unique_ptr<ZEB_tools_directory> zeb_tools;
  mutable std::unique_ptr<VD::Nimbrel_Directory> nimbrel;
};

}  // namespace weather_generator
