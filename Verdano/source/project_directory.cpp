/*
 * Composes the names of a project's folders and files, and makes folders on disk when a caller
 * asks. Two families do this. The first, on wide names, builds its Scenarios and Database objects
 * at the first call and keeps them. The second, in namespace legacy, settles the project folder in
 * its base constructor and then joins each further name to that text, so the base has to be
 * complete before any member is composed.
 */
#include "Verdano/source/project_directory.h"

#include "orvex/application/suite_directory.h"
#include "platform/os/file_system.h"

namespace VD {

// An empty path answers false before the platform layer is called.
bool make_folders(const std::filesystem::path &folder) {
  return !folder.empty() && platform::os::make_directories(folder.string());
}

}  // namespace VD

namespace ORVEX::OS_FS {

Project_directory::Project_directory(const ORVEX::OS::Directory_entry_name &folder, bool create)
    : Parameters_directory(folder, ORVEX::OS::entry_type_directory, create) {}

}  // namespace ORVEX::OS_FS

Common_simulation_project_directory::~Common_simulation_project_directory() = default;

const ORVEX::OS::Directory_entry_name &Common_simulation_project_directory::Scenarios() const {
  // The name is made once and not replaced, so the returned reference stays valid as long as this
  // object lives.
  if (!scenarios)
    scenarios = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(*this, std::wstring(L"Scenarios"),
                                                                           ORVEX::OS::entry_type_directory);
  return *scenarios;
}

namespace Verdano {

Project_directory::~Project_directory() = default;

const VD::Database_directory &Project_directory::Database(bool create) const {
  // Remembered before the pointer is filled, because afterwards a first call could not be told
  // from a later one. Database(false) on a new object therefore still makes the folder, while a
  // second Database(false) leaves the disk alone.
  const bool first = !database;
  if (first) database = std::make_unique<VD::Database_directory>(path() / "Database");
  if (first || create) VD::make_folders(database->get_directory());
  return *database;
}

}  // namespace Verdano

namespace legacy {
namespace {

using ::legacy::ORVEX::Directory_entry_name;
using ::legacy::ORVEX::File_name;
using ::legacy::ORVEX::Smart_directory_name;
using ::legacy::ORVEX::Smart_file_name;

// The document made absolute against the current folder, without its
// extension and trailing dots: the project folder it names.
std::string project_folder_of(const std::string &document) {
  // The order matters to the result: the path is made absolute first and loses its extension next,
  // so "Other.vdp" with the current folder /a becomes "/a/Other".
  File_name folder(document);
  folder.qualify();
  folder.set_extension("");
  // Dots can remain once the extension is gone: "Dots.." ends up as "Dots". The loop tests for
  // empty text first, since back() on an empty string is undefined.
  std::string text = folder.text();
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The text, a separator unless it is empty or ends in one, and the name.
std::string in_folder(const Directory_entry_name &folder, const std::string &name) {
  // "P" and "GIS" give "P/GIS", and so do "P/" and "GIS". An empty folder adds no separator, which
  // leaves "GIS" as a relative name instead of one at the root.
  std::string composed = folder.text();
  if (!composed.empty() && composed.back() != '/' && composed.back() != '\\') composed += '/';
  return composed + name;
}

}  // namespace

// ---- Common_project_directory ---------------------------------------------------

}  // namespace legacy

namespace legacy::ORVEX {

Common_project_directory::Common_project_directory(const std::string &document)
    : Common_parameters_directory(new Smart_file_name(document), true, 2, false) {
  // The base leaves a document that does not exist at no folder.
  if (empty()) set(legacy::project_folder_of(document));
  // Has to come after the folder is settled, because the parent is taken from this object's own
  // path: ".../Projects/New" gives ".../Projects".
  parent_directory.set(get_path(true));
}

Common_project_directory::~Common_project_directory() = default;

bool Common_project_directory::has_project_file() const {
  // The disk is asked at every call, so a file that appears later is noticed.
  return Smart_file_name(legacy::in_folder(*this, "project")).exists();
}

// The method is const because this object stays as it is, but relative paths in the whole process
// start from the parent folder afterwards.
bool Common_project_directory::enter_parent_directory() const { return parent_directory.make_current(); }

}  // namespace legacy::ORVEX

namespace legacy {

// ---- Common_simulation_project_directory ------------------------------------------

Common_simulation_project_directory::Common_simulation_project_directory(const std::string &document)
    : Common_project_directory(document),
      operations(in_folder(*this, "Operations")),
      enterprises(in_folder(*this, "Enterprises")),
      scenarios(in_folder(*this, "Scenarios")),
      generated_scenarios(in_folder(*this, "Generated_scenarios")) {}

Common_simulation_project_directory::~Common_simulation_project_directory() = default;

const Smart_directory_name &Common_simulation_project_directory::Scenarios(bool create) {
  if (create) scenarios.create();
  return scenarios;
}

const Smart_directory_name &Common_simulation_project_directory::Generated_scenarios(bool create) {
  if (create) generated_scenarios.create();
  return generated_scenarios;
}

std::string Common_simulation_project_directory::provide_operation_directory(const std::string &name,
                                                                             Directory_entry_name &folder) {
  // The caller's object is overwritten with the composed name, and the returned text is that same
  // name. The temporary below exists just to make the folder.
  folder.set(in_folder(operations, name));
  Smart_directory_name(folder.text()).create();
  return folder.text();
}

// ---- Verdano_project_directory ------------------------------------------------------

Verdano_project_directory::Verdano_project_directory(const std::string &document, std::uint8_t type)
    : Common_simulation_project_directory(document),
      project_type(type),
      GIS_folder(in_folder(*this, "GIS")),
      aggregation_folder(in_folder(GIS_folder, "aggregation")),
      selected_scenarios_file(in_folder(*this, "selected_scenarios.dat")),
      carbon_sequestration_folder(in_folder(*this, "Carbon_sequestration_optimization")),
      scenario_comparison_folder(in_folder(*this, "scenario_comparison")) {}

Verdano_project_directory::~Verdano_project_directory() = default;

Verdano::Database_directory &Verdano_project_directory::Database(bool create) {
  // Unlike Database in the other family, a first call without create composes names and leaves the
  // disk untouched.
  if (!database) database = std::make_unique<Verdano::Database_directory>(*this);
  if (create) database->create();
  return *database;
}

namespace {
// Hands back the very member it was given, so callers receive a reference to the stored name and
// not to a temporary.
const Smart_directory_name &created_when_asked(Smart_directory_name &folder, bool create) {
  if (create) folder.create();
  return folder;
}
}  // namespace

const Smart_directory_name &Verdano_project_directory::GIS(bool create) {
  return created_when_asked(GIS_folder, create);
}
// This folder lies inside GIS, so creating it makes GIS as well. Its name is composed from
// GIS_folder, which must stay declared before it in the class, since members are initialized in
// order of declaration.
const Smart_directory_name &Verdano_project_directory::aggregation(bool create) {
  return created_when_asked(aggregation_folder, create);
}
const Smart_directory_name &Verdano_project_directory::Carbon_sequestration_optimization(bool create) {
  return created_when_asked(carbon_sequestration_folder, create);
}
const Smart_directory_name &Verdano_project_directory::scenario_comparison(bool create) {
  return created_when_asked(scenario_comparison_folder, create);
}

bool Verdano_project_directory::get_project_filename(File_name &file_name) const {
  // The file inside the folder wins when both exist. The argument is written in every case: after
  // a false result it holds the ".vdp" path that was looked for last.
  file_name.set(in_folder(*this, ".VD_project"));
  if (Smart_file_name(file_name.text()).exists()) return true;
  file_name.set(text());
  file_name.set_extension("vdp");
  return Smart_file_name(file_name.text()).exists();
}

File_name &Verdano_project_directory::get_folder_icon_filename(File_name &icon, std::int32_t &index) const {
  index = 0;
  const char *name = project_type == 1   ? "VDGIS_project_folder.ico"
                     : project_type == 2 ? "wmp.ico"
                                         : "folder_project.ico";
  // The suite is a global pointer that may be null. The icon is then a bare file name without a
  // folder.
  if (const ::ORVEX::OS_FS::Suite_directory *suite = ::ORVEX::OS_FS::suite_directory) {
    icon.set(in_folder(Directory_entry_name(suite->icons().c_str()), name));
  } else {
    icon.set(name);
  }
  return icon;
}

}  // namespace legacy
