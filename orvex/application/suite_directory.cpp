/*
 * Finds the suite a running program belongs to, and programs inside a suite. start_up searches
 * once and keeps the result; locate_program_and_suite does the work in stages: the path as given,
 * then the target if that path is a symbolic link, then the installed suite. At each stage the
 * caller's Suite_maker turns a folder into a Suite_directory, and is_valid decides whether it is
 * taken. find_program goes the other way, from a suite to a program file, and falls back on the
 * same installation folder.
 */
#include "orvex/application/suite_directory.h"

#include <algorithm>
#include <optional>

#include "orvex/OS/file_system_engine.h"
#include "platform/os/file_system.h"

namespace ORVEX::OS_FS {
namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

// The installation folder set; empty for the default.
std::wstring &set_fallback_folder() {
  static std::wstring folder;
  return folder;
}

// The program in the named folders of root: "<name>.exe", else "<name>".
ORVEX::OS::Entry_name_owned find_in_program_folders(const Directory_entry_name &root,
                                                    const std::vector<std::wstring> &folders,
                                                    const std::wstring &program_name) {
  // Folder order outranks the extension: with folders a and b, a file a/tool is returned before
  // b/tool.exe is looked at. An empty folder name stands for root itself.
  for (const std::wstring &folder : folders) {
    Directory_entry_name_concrete directory =
        folder.empty() ? Directory_entry_name_concrete(root, ORVEX::OS::Components(255))
                       : Directory_entry_name_concrete(root, folder, ORVEX::OS::entry_type_directory);
    for (const std::wstring &file : {program_name + L".exe", program_name}) {
      auto candidate =
          std::make_unique<Directory_entry_name_concrete>(directory, file, ORVEX::OS::entry_type_undetermined);
      // The type is asked for, so a folder that happens to bear the program's name does not count.
      if (ORVEX::OS::file_system_engine->identify_type(*candidate) == ORVEX::OS::entry_type_file) return candidate;
    }
  }
  return nullptr;
}

}  // namespace

Suite_directory::Suite_directory(const Directory_entry_name &root, const std::wstring &documentation_folder_name_,
                                 const std::wstring &manual_folder_name_, const std::wstring &icons_folder_name_)
    : ORVEX::OS::File_system_logical::Directory(root, false),
      documentation_folder_name(documentation_folder_name_),
      manual_folder_name(manual_folder_name_),
      icons_folder_name(icons_folder_name_) {}

Suite_directory::~Suite_directory() = default;

// Built on first use and kept, as in icons and Panterre_executable. The reference is good until
// reset or the end of this object.
const Directory_entry_name &Suite_directory::common() const {
  if (!common_directory)
    common_directory = std::make_unique<Directory_entry_name_concrete>(*this, std::wstring(L"common"),
                                                                       ORVEX::OS::entry_type_directory);
  return *common_directory;
}

const Directory_entry_name &Suite_directory::icons() const {
  if (!icons_directory)
    icons_directory =
        std::make_unique<Directory_entry_name_concrete>(*this, icons_folder_name, ORVEX::OS::entry_type_directory);
  return *icons_directory;
}

const Directory_entry_name &Suite_directory::Panterre_executable() const {
  if (!Panterre) {
    const Directory_entry_name_concrete installation(*this, std::wstring(L"installation"),
                                                     ORVEX::OS::entry_type_directory);
    Panterre = std::make_unique<Directory_entry_name_concrete>(installation, std::wstring(L"Panterre"),
                                                               std::wstring(L"exe"), ORVEX::OS::entry_type_file);
  }
  return *Panterre;
}

// A plain Suite_directory accepts any folder, so a near search that makes one ends at the
// program's own folder.
bool Suite_directory::is_valid() const { return true; }

std::vector<std::string> Suite_directory::build_tree_markers() const {
  std::vector<std::string> markers;
  for (const wchar_t *marker : {L"CMakeCache.txt", L"CMakeLists.txt"})
    markers.emplace_back(
        Directory_entry_name_concrete(*this, std::wstring(marker), ORVEX::OS::entry_type_file).c_str());
  return markers;
}

bool Suite_directory::is_build_tree() const {
  const std::vector<bool> found = platform::os::exist_all(build_tree_markers());
  return std::find(found.begin(), found.end(), true) != found.end();
}

// The kept names were built from this folder's path. Dropping them makes the next call build them
// anew, and references handed out earlier end here.
void Suite_directory::reset() {
  common_directory.reset();
  icons_directory.reset();
  Panterre.reset();
  ORVEX::OS::File_system_logical::Directory::reset();
}

std::vector<std::wstring> Suite_directory::program_folder_names() const { return {L""}; }

ORVEX::OS::Entry_name_owned Suite_directory::find_program(const std::wstring &program_name) const {
  // A name with a separator could lead out of the program folders, so it finds nothing, like an
  // empty one.
  if (program_name.empty() || program_name.find_first_of(L"/\\") != std::wstring::npos) return nullptr;
  const std::vector<std::wstring> folders = program_folder_names();
  if (auto found = find_in_program_folders(*this, folders, program_name)) return found;
  const Directory_entry_name_concrete fallback(get_fallback_installation_folder(), ORVEX::OS::entry_type_directory);
  return find_in_program_folders(fallback, folders, program_name);
}

// A folder that was set wins; setting an empty one brings back the default. The default is
// returned in a per-thread string that the next such call on that thread overwrites, so copy the
// text to keep it.
const std::wstring &Suite_directory::get_fallback_installation_folder() {
  if (!set_fallback_folder().empty()) return set_fallback_folder();
  // The one installation folder of this platform, where scripts/install and
  // the installer put the suite; its user data folder as it is now.
  thread_local std::wstring folder;
  folder =
      Directory_entry_name_concrete(platform::os::data_home() + "/VD_suite_4", ORVEX::OS::entry_type_directory).w_str();
  return folder;
}

void Suite_directory::set_fallback_installation_folder(const std::wstring &folder) { set_fallback_folder() = folder; }

bool program_file_exists(const Directory_entry_name &program_file) {
  if (ORVEX::OS::file_system_engine->exists(program_file)) return true;
  // Here the program may be installed without its extension: tool.exe also counts when a plain
  // tool stands in the same folder.
  if (program_file.get_extension() != L"exe") return false;
  const Directory_entry_name *parent = program_file.get_parent_directory();
  if (!parent) return false;
  return ORVEX::OS::file_system_engine->exists(
      Directory_entry_name_concrete(*parent, program_file.get_name(), std::wstring(), ORVEX::OS::entry_type_file));
}

namespace {
// The suite root of whose program folders (see program_folder_names) the
// program's folder is one, deeper than the grandparent: a valid suite, else
// none.
std::unique_ptr<Suite_directory> root_of_program_folder(const Directory_entry_name &program_folder,
                                                        const Suite_directory &layout, const Suite_maker &make_suite) {
  const std::string folder = program_folder.c_str();
  for (const std::wstring &name : layout.program_folder_names()) {
    const std::string relative = Directory_entry_name_concrete(name, ORVEX::OS::entry_type_directory).c_str();
    // Two slashes mean three levels, as in a/b/c, whose root lies above the grandparent.
    if (std::count(relative.begin(), relative.end(), '/') < 2) continue;  // the near candidates tried it
    // The leading slash ties the match to a whole folder name: /opt/s/a/b/c ends in /a/b/c and
    // gives the root /opt/s, while /opt/xa/b/c does not match.
    const std::string tail = "/" + relative;
    if (folder.size() <= tail.size() || folder.compare(folder.size() - tail.size(), tail.size(), tail) != 0) continue;
    std::unique_ptr<Suite_directory> root = make_suite(
        Directory_entry_name_concrete(folder.substr(0, folder.size() - tail.size()), ORVEX::OS::entry_type_directory));
    if (root->is_valid()) return root;
  }
  return nullptr;
}

// The search from one path of the program; valid tells whether the suite
// taken was found valid (nothing when it was not tried).
Program_and_suite search_from(const Directory_entry_name &executable, const Suite_maker &make_suite,
                              Suite_search search, std::optional<bool> &valid) {
  Program_and_suite result;
  const Directory_entry_name *folder = executable.get_parent_directory();
  const Directory_entry_name_concrete program_folder =
      folder ? Directory_entry_name_concrete(*folder, ORVEX::OS::Components(255))
             : Directory_entry_name_concrete(executable, ORVEX::OS::Components(255));
  result.program = std::make_unique<Program_directory>(program_folder, true);
  if (search != Suite_search::near) return climb_to_suite_root(std::move(result.program), make_suite, search, &valid);
  result.suite = make_suite(*result.program);
  valid = result.suite->is_valid();
  if (*valid) return result;
  const Directory_entry_name *parent = result.program->get_parent_directory();
  // With no parent to try, the suite of the program's own folder is returned with valid set to
  // false, and the caller looks elsewhere.
  if (!parent || !ORVEX::OS::file_system_engine->exists(*parent)) return result;
  result.suite = make_suite(*parent);
  valid = result.suite->is_valid();
  if (*valid) return result;
  const Directory_entry_name *grandparent = parent->get_parent_directory();
  if (!grandparent || !ORVEX::OS::file_system_engine->exists(*grandparent)) return result;
  // Kept apart from result.suite until its fate is known; even when not valid it supplies the
  // program folder names for the deeper try.
  std::unique_ptr<Suite_directory> last = make_suite(*grandparent);
  if (last->is_valid()) {
    result.suite = std::move(last);
    valid = true;
    return result;
  }
  if (auto placed = root_of_program_folder(*result.program, *last, make_suite)) {
    result.suite = std::move(placed);
    valid = true;
    return result;
  }
  result.suite = std::move(last);
  valid = false;
  return result;
}
}  // namespace

Program_and_suite locate_program_and_suite(const Directory_entry_name &executable, const Suite_maker &make_suite,
                                           Suite_search search) {
  std::optional<bool> valid;
  Program_and_suite result = search_from(executable, make_suite, search, valid);
  // An empty valid means the search did not ask, so the suite is asked here.
  if (valid ? *valid : result.suite->is_valid()) return result;
  // A symbolic link placed outside a suite: the suite of its target.
  const std::string path = executable.c_str();
  if (platform::os::is_symbolic_link(path)) {
    if (const auto target = platform::os::real_path(path)) {
      Program_and_suite from_target =
          search_from(Directory_entry_name_concrete(*target, ORVEX::OS::entry_type_file), make_suite, search, valid);
      // A target that leads to no valid suite is dropped, and result still describes the link's
      // own path.
      if (valid ? *valid : from_target.suite->is_valid()) return from_target;
    }
  }
  // A program outside any suite (the build's) uses the installed suite.
  std::unique_ptr<Suite_directory> installed = make_suite(Directory_entry_name_concrete(
      Suite_directory::get_fallback_installation_folder(), ORVEX::OS::entry_type_directory));
  // Only the suite is exchanged; result.program stays the folder found first. If the installed
  // suite is not valid either, the caller receives the suite that failed, so a returned suite is
  // no proof of validity.
  if (installed->is_valid()) result.suite = std::move(installed);
  return result;
}

// Once a suite has been located, later calls return the same one whatever their arguments. The
// static owns both objects, so program_directory and suite_directory are borrowed pointers that
// must not be deleted.
Suite_directory *start_up(const Directory_entry_name &executable, const Suite_maker &make_suite, Suite_search search) {
  static Program_and_suite located;
  if (!located.suite) {
    located = locate_program_and_suite(executable, make_suite, search);
    program_directory = located.program.get();
    suite_directory = located.suite.get();
  }
  return suite_directory;
}

}  // namespace ORVEX::OS_FS
