#pragma once
// The root folder of an installed program suite, with its shared folder
// "common"; the program-wide pointers to the running program's directory and
// suite root, and the start-up search that sets them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_logical.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/library_build_layout.h"

namespace ORVEX::OS_FS {

class Suite_directory : public ORVEX::OS::File_system_logical::Directory {
public:
  // The root, and the names of its documentation, manual and icons folders.
  Suite_directory(const ORVEX::OS::Directory_entry_name &root, const std::wstring &documentation_folder_name,
                  const std::wstring &manual_folder_name, const std::wstring &icons_folder_name);
  ~Suite_directory() override;

  // The folder "common" in the root, built on first request and kept.
  virtual const ORVEX::OS::Directory_entry_name &common() const;
  // The icons folder (the icons folder name in the root) and the suite's
  // installer and updater, "installation/Panterre.exe": each made on the
  // first request and kept until reset; nothing is read from disk.
  const ORVEX::OS::Directory_entry_name &icons() const;
  const ORVEX::OS::Directory_entry_name &Panterre_executable() const;
  bool is_valid() const override;
  // A build or source folder of the suite (it holds CMakeCache.txt or
  // CMakeLists.txt): never an installed suite.
  bool is_build_tree() const;
  // The paths of the files that mark a build or source folder.
  std::vector<std::string> build_tree_markers() const;
  void reset() override;

  const std::wstring &get_documentation_folder_name() const { return documentation_folder_name; }
  const std::wstring &get_manual_folder_name() const { return manual_folder_name; }
  const std::wstring &get_icons_folder_name() const { return icons_folder_name; }

  // The folders, relative to a suite root ("" is the root itself), that hold
  // the suite's programs. Only these are searched for a program by name.
  virtual std::vector<std::wstring> program_folder_names() const;
  // The program "<name>.exe" (or, on this platform, the executable "<name>")
  // in one of the program folders of this root, else of the fallback
  // installation folder; none when it is in neither. The caller owns it.
  ORVEX::OS::Entry_name_owned find_program(const std::wstring &program_name) const;

  // The installation folder searched when a program is not found under the
  // suite root, and the suite of a program outside any suite. A setting;
  // "$XDG_DATA_HOME/VD_suite_4" (where scripts/install puts the suite) until
  // set, and again once set to "".
  static const std::wstring &get_fallback_installation_folder();
  static void set_fallback_installation_folder(const std::wstring &folder);

protected:
  std::wstring documentation_folder_name;
  std::wstring manual_folder_name;
  std::wstring icons_folder_name;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> common_directory;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> icons_directory;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> Panterre;
};

// Whether a program file exists: "X.exe" itself, or the executable "X" that
// stands for it on this platform.
bool program_file_exists(const ORVEX::OS::Directory_entry_name &program_file);

// The running program's directory and suite root; null until the start-up
// search has run. Set once, then kept for the whole run.
inline Program_directory *program_directory = nullptr;
inline Suite_directory *suite_directory = nullptr;

// Makes a candidate suite root on a folder (the suite's own root class).
using Suite_maker = std::function<std::unique_ptr<Suite_directory>(const ORVEX::OS::Directory_entry_name &)>;

struct Program_and_suite {
  std::unique_ptr<Program_directory> program;
  std::unique_ptr<Suite_directory> suite;
};

// The program directory of the executable's folder and the suite root: the
// executable's folder, else its parent, else its grandparent, the first whose
// is_valid holds, else the root of whose deeper program folders (see
// program_folder_names) the executable's folder is one (the older searches
// climb instead, see Suite_search). When
// none holds and the executable is a symbolic link, the same search from the
// link's target; then the fallback installation folder when it is a valid
// suite; else the last candidate built from the executable's own folder.
Program_and_suite locate_program_and_suite(const ORVEX::OS::Directory_entry_name &executable,
                                           const Suite_maker &make_suite, Suite_search search = Suite_search::near);
// The climbing searches from the program's folder: each ancestor in turn
// (the program's folder first when the search says so) until one is valid,
// an ancestor does not exist or the root is reached; the suite root is the
// last folder taken. When valid is given, it holds whether that folder was
// found valid, or nothing when it was not tried.
Program_and_suite climb_to_suite_root(std::unique_ptr<Program_directory> program, const Suite_maker &make_suite,
                                      Suite_search search, std::optional<bool> *valid = nullptr);
// Runs the search once for the process and sets the two pointers; later
// calls change nothing. Answers the suite root.
Suite_directory *start_up(const ORVEX::OS::Directory_entry_name &executable, const Suite_maker &make_suite,
                          Suite_search search = Suite_search::near);

}  // namespace ORVEX::OS_FS

namespace ORVEX {
using Suite_directory = OS_FS::Suite_directory;
}
