#include "orvex/application/suite_directory.h"

#include "orvex/OS/file_system_engine.h"

namespace ORVEX::OS_FS {
namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

std::wstring &fallback_installation_folder() {
  static std::wstring folder = L"C:\\VD_Suite_4";
  return folder;
}

// The program in the named folders of root: "<name>.exe", else "<name>".
ORVEX::OS::Entry_name_owned find_in_program_folders(const Directory_entry_name &root,
                                                    const std::vector<std::wstring> &folders,
                                                    const std::wstring &program_name) {
  for (const std::wstring &folder : folders) {
    Directory_entry_name_concrete directory =
        folder.empty() ? Directory_entry_name_concrete(root, ORVEX::OS::Components(255))
                       : Directory_entry_name_concrete(root, folder, ORVEX::OS::entry_type_directory);
    for (const std::wstring &file : {program_name + L".exe", program_name}) {
      auto candidate =
          std::make_unique<Directory_entry_name_concrete>(directory, file, ORVEX::OS::entry_type_undetermined);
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

bool Suite_directory::is_valid() const { return true; }

void Suite_directory::reset() {
  common_directory.reset();
  icons_directory.reset();
  Panterre.reset();
  ORVEX::OS::File_system_logical::Directory::reset();
}

std::vector<std::wstring> Suite_directory::program_folder_names() const { return {L""}; }

ORVEX::OS::Entry_name_owned Suite_directory::find_program(const std::wstring &program_name) const {
  if (program_name.empty() || program_name.find_first_of(L"/\\") != std::wstring::npos) return nullptr;
  const std::vector<std::wstring> folders = program_folder_names();
  if (auto found = find_in_program_folders(*this, folders, program_name)) return found;
  const Directory_entry_name_concrete fallback(get_fallback_installation_folder(), ORVEX::OS::entry_type_directory);
  return find_in_program_folders(fallback, folders, program_name);
}

const std::wstring &Suite_directory::get_fallback_installation_folder() { return fallback_installation_folder(); }

void Suite_directory::set_fallback_installation_folder(const std::wstring &folder) {
  fallback_installation_folder() = folder;
}

bool program_file_exists(const Directory_entry_name &program_file) {
  if (ORVEX::OS::file_system_engine->exists(program_file)) return true;
  if (program_file.get_extension() != L"exe") return false;
  const Directory_entry_name *parent = program_file.get_parent_directory();
  if (!parent) return false;
  return ORVEX::OS::file_system_engine->exists(
      Directory_entry_name_concrete(*parent, program_file.get_name(), std::wstring(), ORVEX::OS::entry_type_file));
}

Program_and_suite locate_program_and_suite(const Directory_entry_name &executable, const Suite_maker &make_suite,
                                           Suite_search search) {
  Program_and_suite result;
  const Directory_entry_name *folder = executable.get_parent_directory();
  const Directory_entry_name_concrete program_folder =
      folder ? Directory_entry_name_concrete(*folder, ORVEX::OS::Components(255))
             : Directory_entry_name_concrete(executable, ORVEX::OS::Components(255));
  result.program = std::make_unique<Program_directory>(program_folder, true);
  if (search != Suite_search::near) return climb_to_suite_root(std::move(result.program), make_suite, search);
  result.suite = make_suite(*result.program);
  if (result.suite->is_valid()) return result;
  const Directory_entry_name *parent = result.program->get_parent_directory();
  if (!parent || !ORVEX::OS::file_system_engine->exists(*parent)) return result;
  result.suite = make_suite(*parent);
  if (result.suite->is_valid()) return result;
  const Directory_entry_name *grandparent = parent->get_parent_directory();
  if (!grandparent || !ORVEX::OS::file_system_engine->exists(*grandparent)) return result;
  result.suite = make_suite(*grandparent);
  return result;
}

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
