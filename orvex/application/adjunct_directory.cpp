#include "orvex/application/adjunct_directory.h"

#include "orvex/OS/file_system_engine.h"
#include "orvex/application/application_directory.h"
#include "orvex/application/suite_directory.h"

namespace ORVEX::OS_FS {
namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

// The folder that an adjunct directory names for the entry.
Directory_entry_name_concrete adjunct_folder_of(const Directory_entry_name &entry) {
  if (!entry.is_file()) return Directory_entry_name_concrete(entry, ORVEX::OS::Components(255));
  std::wstring full = entry.w_str();
  const std::wstring &extension = entry.get_extension();
  if (!extension.empty() && full.size() > extension.size() &&
      full.compare(full.size() - extension.size() - 1, std::wstring::npos, L"." + extension) == 0)
    full.resize(full.size() - extension.size() - 1);
  return Directory_entry_name_concrete(full, ORVEX::OS::entry_type_directory);
}

// The first file of folder (and below it, with recurse) matching the
// pattern; a bare name without extension also matches that name with any
// extension.
ORVEX::OS::Entry_name_owned find_named(const ORVEX::OS::File_system_logical::Directory &folder,
                                       const std::wstring &pattern, bool recurse) {
  const std::uint8_t flags = recurse ? ORVEX::OS::list_recurse_down : 0;
  ORVEX::OS::Entry_name_owned found = folder.find_file(pattern, flags, 255);
  if (!found && pattern.find_first_of(L".*?") == std::wstring::npos)
    found = folder.find_file(pattern + L".*", flags, 255);
  return found;
}

}  // namespace

Adjunct_directory::Adjunct_directory(const Directory_entry_name &entry, bool create_now)
    : ORVEX::OS::File_system_logical::Directory(adjunct_folder_of(entry), create_now && entry.is_directory()) {
  if (entry.is_file())
    program_file = std::make_unique<Directory_entry_name_concrete>(entry, ORVEX::OS::Components(255));
  else
    program_file = std::make_unique<Directory_entry_name_concrete>(*this, get_name(), std::wstring(L"EXE"),
                                                                   ORVEX::OS::entry_type_file);
}

Adjunct_directory::~Adjunct_directory() = default;

Program_directory::Program_directory(const Directory_entry_name &entry, bool kept_)
    : Adjunct_directory(entry, false), kept(kept_) {}

Program_directory::~Program_directory() = default;

Documentation_directory &Program_directory::documentation() {
  const Documentation_kinds &kinds = documentation_kinds ? *documentation_kinds : standard_documentation_kinds;
  if (!documentation_directory) documentation_directory = std::make_unique<Documentation_directory>(*this, kinds);
  // Only a folder: the program file itself may be named like the program's
  // folder (a program file without extension).
  if (ORVEX::OS::file_system_engine->identify_type(*documentation_directory) != ORVEX::OS::entry_type_directory) {
    if (const Directory_entry_name *parent = program_file->get_parent_directory())
      documentation_directory = std::make_unique<Documentation_directory>(
          Directory_entry_name_concrete(*parent, ORVEX::OS::Components(255)), kinds);
  }
  return *documentation_directory;
}

const wchar_t *document_kind_text(std::uint8_t kind) {
  static const wchar_t *const texts[document_kind_count] = {L"info", L"manual",       L"help",   L"tutorial",
                                                            L"FAQ",  L"explaination", L"history"};
  return kind < document_kind_count ? texts[kind] : L"";
}

Application_directory *Program_directory::get_application_directory() {
  if (!application) {
    const Directory_entry_name *parent = get_parent_directory();
    if (!parent) return nullptr;
    application = std::make_unique<Application_directory>(nullptr, parent->w_str());
  }
  return application.get();
}

Suite_directory *Program_directory::get_suite() {
  if (suite) return suite.get();
  if (const Directory_entry_name *parent = get_parent_directory()) {
    suite = std::make_unique<Suite_directory>(Directory_entry_name_concrete(*parent, ORVEX::OS::Components(255)),
                                              L"Documentation", L"Manual", L"Icons");
    if (suite->is_valid()) return suite.get();
    suite.reset();
  }
  Application_directory *owner = get_application_directory();
  return owner ? owner->get_suite() : nullptr;
}

void Program_directory::set_documentation_kinds(const Documentation_kinds &kinds) {
  documentation_kinds = &kinds;
  documentation_directory.reset();
}

const Documentation_kinds standard_documentation_kinds{
    (1u << document_kind_count) - 1, false, {L"htm", L"HTML"}, false};
const Documentation_kinds folder_documentation_kinds{
    (1u << document_help) | (1u << document_FAQ) | (1u << document_manual) | (1u << document_tutorial),
    true,
    {L"HTML", nullptr},
    true};

Documentation_directory::Documentation_directory(const Directory_entry_name &owner, const Documentation_kinds &kinds)
    : Adjunct_directory(owner, false), kinds(kinds) {}

Documentation_directory::~Documentation_directory() = default;

ORVEX::OS::Entry_name_owned Documentation_directory::find_document(const std::wstring &name) const {
  const bool recurse = !kinds.own_files_only;
  ORVEX::OS::Entry_name_owned found = find_named(*this, name, recurse);
  if (found) return found;
  ORVEX::OS::File_system_logical::Directory subfolder(
      Directory_entry_name_concrete(*this, name, ORVEX::OS::entry_type_directory), false);
  if (!subfolder.exists()) return nullptr;
  return find_named(subfolder, L"index", recurse);
}

ORVEX::OS::Entry_name_owned Documentation_directory::find_document(const std::string &name) const {
  return find_document(std::wstring(name.begin(), name.end()));
}

const Directory_entry_name *Documentation_directory::get_document(std::uint8_t kind) const {
  if (!knows(kind)) return nullptr;
  if (!documents[kind])
    documents[kind] =
        kinds.documents_are_folders
            ? std::make_unique<Directory_entry_name_concrete>(*this, std::wstring(document_kind_text(kind)),
                                                              ORVEX::OS::entry_type_directory)
            : std::make_unique<Directory_entry_name_concrete>(*this, std::wstring(document_kind_text(kind)),
                                                              std::wstring(), ORVEX::OS::entry_type_file);
  return documents[kind].get();
}

const Directory_entry_name *Documentation_directory::get_page(std::uint8_t kind) const {
  if (!knows(kind)) return nullptr;
  if (pages[kind]) return pages[kind].get();
  const std::wstring text = document_kind_text(kind);
  pages[kind] = find_document(text);
  const auto &extensions = kinds.page_extensions;
  for (std::size_t i = 0; !pages[kind] && i < extensions.size() && extensions[i]; ++i) {
    pages[kind] = std::make_unique<Directory_entry_name_concrete>(*this, text, std::wstring(extensions[i]),
                                                                  ORVEX::OS::entry_type_file);
    const bool last = i + 1 == extensions.size() || !extensions[i + 1];
    if (!last && !ORVEX::OS::file_system_engine->exists(*pages[kind])) pages[kind].reset();
  }
  return pages[kind].get();
}

}  // namespace ORVEX::OS_FS
