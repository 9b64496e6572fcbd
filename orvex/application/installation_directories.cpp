#include "orvex/application/installation_directories.h"

#include "orvex/container/bidirectional_list.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace legacy::ORVEX {

namespace {

std::string without_extension(const Directory_entry_name &name) {
  File_name copy(name);
  copy.set_extension("");
  return copy.text();
}

// The folder that holds the entry.
std::string containing_folder(const Directory_entry_name &name) { return name.get_path(true); }

const char *const subject_names[Documentation_directory::subject_count] = {"tutorial", "help",    "manual",
                                                                           "FAQ",      "history", "explaination"};

}  // namespace

// ---- Adjunct_directory ---------------------------------------------------------------

Adjunct_directory::Adjunct_directory(const File_name &executable_name)
    : Smart_directory_name(without_extension(executable_name)), executable(executable_name.text()) {}

Adjunct_directory::Adjunct_directory(const Directory_name &folder)
    : Smart_directory_name(folder.text()), executable(folder.text() + ".exe") {}

bool Adjunct_directory::find_file_named(const char *name, File_name &result) const {
  if (!result.empty() && result.exists() && platform::os::entry_type(platform::os::native_path(result.text())) == 8)
    return true;
  const std::string wanted = name ? name : "";
  ::ORVEX::Bidirectional_list files(false, true);
  list_entries(files, false, true, true, true, true, 8, nullptr, nullptr);
  bool matched = false;
  const auto it = files.iterator();
  for (::ORVEX::Item *item = it->first(); item; item = it->next()) {
    const auto *file = dynamic_cast<const File_name *>(item);
    std::string own;
    if (file && file->get_name(own) == wanted) {
      result.set(file->text());
      matched = true;
    }
  }
  return matched;
}

// ---- Documentation_directory ---------------------------------------------------------

Documentation_directory::Documentation_directory(const File_name &executable_name)
    : Adjunct_directory(executable_name) {}

Documentation_directory::Documentation_directory(const Program_directory &program)
    : Adjunct_directory(program.get_documentation().get_executable()) {
  Directory_entry_name::set(program.get_documentation().text());
}

const Smart_directory_name &Documentation_directory::subject_directory(Subject subject) const {
  auto &slot = subjects[subject];
  if (!slot) {
    slot = std::make_unique<Smart_directory_name>(std::string());
    compose_into(subject_names[subject], *slot);
  }
  return *slot;
}

const Smart_file_name &Documentation_directory::find_document(Subject subject) const {
  auto &slot = documents[subject];
  if (slot) return *slot;
  File_name found;
  if (find_file_named(subject_names[subject], found)) {
    slot = std::make_unique<Smart_file_name>(found.text());
    return *slot;
  }
  slot = std::make_unique<Smart_file_name>(std::string());
  subject_directory(subject).compose_into("index.html", *slot);
  if (slot->exists()) return *slot;
  slot->set_extension("htm");
  if (slot->exists()) return *slot;
  compose_into(std::string(subject_names[subject]) + ".htm", *slot);
  return *slot;
}

File_name &Documentation_directory::manual_filename(const char *name, File_name &result) const {
  manual_directory().compose_into(name ? name : "", result);
  return result;
}

void Documentation_directory::relocate(const char *web_root, const char *local_prefix) {
  const std::string prefix = local_prefix ? local_prefix : "";
  const std::string &path = text();
  if (path.size() >= prefix.size() &&
      ::ORVEX::ascii::to_lower(path.substr(0, prefix.size())) == ::ORVEX::ascii::to_lower(prefix)) {
    std::string rest = path.substr(prefix.size());
    for (char &c : rest)
      if (c == '\\') c = '/';
    std::string root = web_root ? web_root : "";
    while (!root.empty() && root.back() == '/' && !rest.empty() && rest.front() == '/') root.pop_back();
    if (!root.empty() && root.back() != '/' && !rest.empty() && rest.front() != '/') root += '/';
    set(root + rest);
  }
  // Every subject folder and document, made against this folder when not yet
  // made, then placed in it.
  for (std::uint8_t s = 0; s < subject_count; ++s) {
    const Subject subject = static_cast<Subject>(s);
    const_cast<Smart_directory_name &>(subject_directory(subject)).set_path(*this);
  }
  for (const Subject subject : {tutorial, help, manual, FAQ, history})
    const_cast<Smart_file_name &>(find_document(subject)).set_path(*this);
}

void Documentation_directory::reset() {
  for (auto &slot : subjects) slot.reset();
  for (auto &slot : documents) slot.reset();
}

Directory_entry_name &Documentation_directory::set(const std::string &new_text) {
  reset();
  return Adjunct_directory::set(new_text);
}

// ---- Application_directory and Suite_directory ---------------------------------------

Application_directory::Application_directory(const Directory_entry_name &path, const char *, const char *manual_name_,
                                             const char *icons_name_)
    : Smart_directory_name(path.text()),
      manual_name(manual_name_ ? manual_name_ : ""),
      icons_name(icons_name_ ? icons_name_ : "") {}

Application_directory::~Application_directory() = default;

const Smart_directory_name &Application_directory::get_icons_directory() const {
  if (!icons) {
    icons = std::make_unique<Smart_directory_name>(std::string());
    compose_into(icons_name, *icons);
  }
  return *icons;
}

File_name &Application_directory::icon_filename(const char *name, File_name &result) const {
  get_icons_directory().compose_into(name ? name : "", result);
  return result;
}

Suite_directory &Application_directory::get_suite_directory() const {
  if (!suite)
    suite =
        std::make_unique<Suite_directory>(Directory_name(containing_folder(*this)), "Documentation", "Manual", "Icons");
  return *suite;
}

void Application_directory::reset() {
  icons.reset();
  suite.reset();
}

Suite_directory::Suite_directory(const char *documentation, const char *manual, const char *icons_)
    : Smart_directory_name(std::string()),
      documentation_name(documentation ? documentation : ""),
      manual_name(manual ? manual : ""),
      icons_name(icons_ ? icons_ : "") {}

Suite_directory::Suite_directory(const Directory_entry_name &root, const char *documentation, const char *manual,
                                 const char *icons_)
    : Suite_directory(documentation, manual, icons_) {
  Directory_entry_name::set(root.text());
}

void Suite_directory::reset() {
  icons.reset();
  common.reset();
}

const Smart_directory_name &Suite_directory::get_icons_directory() const {
  if (!icons) {
    icons = std::make_unique<Smart_directory_name>(std::string());
    compose_into(icons_name, *icons);
  }
  return *icons;
}

const Smart_directory_name &Suite_directory::get_common_directory() const {
  if (!common) {
    common = std::make_unique<Smart_directory_name>(std::string());
    compose_into("common", *common);
  }
  return *common;
}

File_name &Suite_directory::icon_filename(const char *name, File_name &result) const {
  get_icons_directory().compose_into(name ? name : "", result);
  return result;
}

bool Suite_directory::locate_root(Suite_directory &suite, const Directory_entry_name &start) {
  suite.located_from.set(start.text());
  std::string from = start.text();
  for (;;) {
    if (suite.is_root()) return false;
    const std::string folder = containing_folder(Directory_entry_name(from));
    if (folder.empty() || !Directory_name(folder).exists()) return false;
    if (folder != suite.text()) {
      suite.set(folder);
      suite.reset();
    }
    if (suite.is_valid()) return true;
    if (folder == from) return false;
    from = folder;
  }
}

// ---- Program_directory ---------------------------------------------------------------

Program_directory::Program_directory(const File_name &executable_name, bool find)
    : Adjunct_directory(executable_name), documentation(executable_name) {
  finish(find);
}

Program_directory::Program_directory(const char *executable_name, bool find)
    : Program_directory(File_name(std::string(executable_name ? executable_name : "")), find) {}

Program_directory::Program_directory(const Directory_name &adjunct, bool find)
    : Adjunct_directory(adjunct), documentation(File_name(adjunct.text() + ".exe")) {
  finish(find);
}

Program_directory::~Program_directory() = default;

void Program_directory::finish(bool find) {
  documentation.set(without_extension(executable));
  if (!documentation.exists()) documentation.set(containing_folder(executable));
  compose_into("default.ini", default_ini);
  if (find) find_default_ini();
}

bool Program_directory::find_default_ini() { return find_file_named("default.ini", default_ini); }

Application_directory &Program_directory::get_application_directory() const {
  if (!application)
    application = std::make_unique<Application_directory>(Directory_name(containing_folder(executable)), nullptr,
                                                          "Manual", "Icons");
  return *application;
}

Suite_directory &Program_directory::get_suite_directory() const {
  if (!suite)
    suite = std::make_unique<Suite_directory>(Directory_name(containing_folder(executable)), "Documentation", "Manual",
                                              "Icons");
  return *suite;
}

}  // namespace legacy::ORVEX
