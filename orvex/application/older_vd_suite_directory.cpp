/*
 * Composes the names of a suite's folders and of the model's program from the current path on
 * first use, and keeps them in mutable pointers. The suite's constructor starts the search for the
 * installation, and is_valid tells whether a folder is one. A reset destroys the kept names, so
 * references handed out before it must not be used afterwards.
 */
#include "orvex/application/older_vd_suite_directory.h"

namespace legacy::VD {

namespace {

// The subfolder or file name in the folder.
template <class Name>
std::unique_ptr<Name> named_in(const Directory_entry_name &folder, const char *name) {
  auto made = std::make_unique<Name>(std::string());
  folder.compose_into(name, *made);
  return made;
}

// "X.exe" itself, or the executable "X" that stands for it on this platform.
bool program_installed(const Smart_file_name &program) {
  if (program.exists()) return true;
  // The extension is dropped from a copy: verdano_5.exe counts as installed when just verdano_5
  // exists, yet the caller's name keeps its ".exe".
  Smart_file_name executable(program);
  executable.set_extension("");
  return executable.exists();
}

}  // namespace

// ---- Application_directory -----------------------------------------------------------

Application_directory::Application_directory(const Directory_entry_name &path)
    : ::legacy::ORVEX::Application_directory(path, "Documentation", "Manual", "Icons") {}

Application_directory::~Application_directory() = default;

const Smart_directory_name &Application_directory::get_documentation_directory() const {
  if (!documentation) documentation = named_in<Smart_directory_name>(*this, "Documentation");
  return *documentation;
}

Directory_entry_name &Application_directory::set_path(const Directory_entry_name &folder) {
  // The call is virtual, so on a Verdano_Directory it drops the chosen model program too, and no
  // name made from the old path outlives the move.
  reset();
  return ::legacy::ORVEX::Application_directory::set_path(folder);
}

Directory_entry_name &Application_directory::set(const std::string &text) {
  reset();
  return ::legacy::ORVEX::Application_directory::set(text);
}

void Application_directory::reset() {
  documentation.reset();
  ::legacy::ORVEX::Application_directory::reset();
}

// ---- Verdano_Directory ---------------------------------------------------------------

const Smart_file_name &Verdano_Directory::model_program() const {
  if (!model) {
    model = named_in<Smart_file_name>(*this, "verdano_5.exe");
    if (!program_installed(*model)) model = named_in<Smart_file_name>(*this, "verdano_4.exe");
  }
  return *model;
}

void Verdano_Directory::reset() {
  model.reset();
  Application_directory::reset();
}

// ---- Suite_Directory -----------------------------------------------------------------

Suite_Directory::Suite_Directory(const File_name &program_file)
    : ::legacy::ORVEX::Suite_directory("Documentation", "Manual", "Icons") {
  // Called in the body, where virtual calls reach this class's is_valid; during the base's
  // construction they would not.
  located = locate(program_file);
}

Suite_Directory::~Suite_Directory() = default;

// When Nimbrel exists, the model's folder object is not even made.
bool Suite_Directory::is_valid() const { return Nimbrel().exists() || Verdano().exists(); }

Verdano_Directory &Suite_Directory::Verdano() const {
  if (!verdano_directory)
    verdano_directory = std::make_unique<Verdano_Directory>(*named_in<File_name>(*this, "Verdano"));
  return *verdano_directory;
}

const Smart_directory_name &Suite_Directory::Nimbrel() const {
  if (!nimbrel_directory) nimbrel_directory = named_in<Smart_directory_name>(*this, "Nimbrel");
  return *nimbrel_directory;
}

void Suite_Directory::reset() {
  // The chosen model program goes with its folder object, so the next request chooses anew.
  verdano_directory.reset();
  nimbrel_directory.reset();
  ::legacy::ORVEX::Suite_directory::reset();
}

}  // namespace legacy::VD
