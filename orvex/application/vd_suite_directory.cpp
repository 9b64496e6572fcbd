/*
 * Works out where the programs and folders of an installed suite lie and builds their names on
 * first use. Suite_Directory is the root: it hands out the folder objects and the executables next
 * to them, and each folder object names its own programs. Names once built are cached until reset,
 * so references handed out earlier must not be used after it. The functions at the end pass a
 * factory for this suite type to the general search and start-up code.
 */
#include "orvex/application/vd_suite_directory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvex/OS/file_system_engine.h"
#include "platform/os/file_system.h"

namespace VD {
namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

// A file of the given name directly in folder.
std::unique_ptr<Directory_entry_name> file_in(const Directory_entry_name &folder, const std::wstring &file_name) {
  return std::make_unique<Directory_entry_name_concrete>(folder, file_name, ORVEX::OS::entry_type_file);
}

ORVEX::OS::Directory_entry_name_concrete child_folder(const Directory_entry_name &parent, const std::wstring &name) {
  return ORVEX::OS::Directory_entry_name_concrete(parent, name, ORVEX::OS::entry_type_directory);
}

}  // namespace

// ---- Application_directory ------------------------------------------------

Application_directory::Application_directory(const Directory_entry_name &parent, const std::wstring &application_name)
    : ORVEX::OS_FS::Application_directory(
          std::make_unique<ORVEX::OS_FS::Suite_directory>(parent, L"Documentation", L"Manual", L"Icons").get(),
          application_name) {
  // The temporary suite lives only while the base constructor runs, so a pointer to it would
  // dangle from here on. Code working with this class has to expect a null suite.
  suite = nullptr;  // the transient suite object is gone
}

Application_directory::~Application_directory() = default;

// ---- Verdano_Directory ----------------------------------------------------

Verdano_Directory::Verdano_Directory(const Suite_Directory &suite_root_, const std::wstring &name)
    : Application_directory(suite_root_, name), suite_root(suite_root_) {}

// Named with its class because a destructor cannot reach an override of a derived class, whose
// part is already gone.
Verdano_Directory::~Verdano_Directory() { Verdano_Directory::reset(); }

std::wstring Verdano_Directory::model_program_file_name() const {
  // The first letter is left out so that "Suite_4" and "suite_4" both match. The whole path is
  // searched, not just its last folder.
  const bool version_4 = std::wstring(w_str()).find(L"uite_4") != std::wstring::npos;
  const std::wstring first = version_4 ? L"Verdano_4.exe" : L"Verdano_5.exe";
  const std::wstring other = version_4 ? L"Verdano_5.exe" : L"Verdano_4.exe";
  // The other version is taken only when the preferred one is missing and the other is there. With
  // neither present the preferred name stays, so the result is still a usable name.
  const std::wstring &chosen = !ORVEX::OS_FS::program_file_exists(*file_in(*this, first)) &&
                                       ORVEX::OS_FS::program_file_exists(*file_in(*this, other))
                                   ? other
                                   : first;
  // Named by the file that exists: "X.exe" itself, else the executable "X"
  // that stands for it here.
  if (ORVEX::OS::file_system_engine->exists(*file_in(*this, chosen))) return chosen;
  // Cuts off ".exe", which both candidates end in. In a folder of version 5 with no program at
  // all, the result is "Verdano_5".
  return chosen.substr(0, chosen.size() - 4);
}

// The table is indexed by the enumerator, so its order has to follow that of Program. The entry
// for Verdano is worked out from the files present, and a value out of range is treated as
// Verdano. The answer is kept, so a program file added later does not change it until reset or
// set_path.
const Directory_entry_name &Verdano_Directory::program(Program which) const {
  static const wchar_t *const file_names[program_count] = {
      nullptr,          L"Quorvane.exe",   L"Tollimer.exe",  L"Brunnick.exe", L"Vellamour.exe", L"Malquarrie.exe",
      L"Cadrillon.exe", L"Ambrovel.exe",   L"Yastrovan.exe", L"Tessivar.exe", L"Skellimar.exe", L"Brambolet.exe",
      L"Pellakine.exe", L"Corbellane.exe", L"Spadderly.exe", L"Lumbreck.exe", L"Ostravine.exe", L"Sorrivane.exe"};
  if (which >= program_count) which = Verdano;
  std::unique_ptr<Directory_entry_name> &slot = programs[which];
  if (!slot) slot = file_in(*this, which == Verdano ? model_program_file_name() : std::wstring(file_names[which]));
  return *slot;
}

void Verdano_Directory::set_path(const Directory_entry_name &folder) {
  // The folder keeps its own last name and gets a new parent: "Verdano" moved to "/x" becomes
  // "/x/Verdano". The name has to be read before the path is overwritten.
  std::wstring own_name;
  append_name_with_extension_to(own_name);
  const Directory_entry_name_concrete moved(folder, own_name, ORVEX::OS::entry_type_directory);
  set_wstr(moved.w_str());
  // The cached names still hold the old path; they are rebuilt on the next call of program.
  for (auto &name : programs) name.reset();
}

void Verdano_Directory::reset() {
  for (auto &name : programs) name.reset();
  Application_directory::reset();
}

// ---- Nimbrel_Directory ----------------------------------------------------

Nimbrel_Directory::Nimbrel_Directory(const Directory_entry_name &folder)
    : ORVEX::OS_FS::Program_directory(folder, false) {}

Nimbrel_Directory::~Nimbrel_Directory() { Nimbrel_Directory::reset(); }

const Directory_entry_name &Nimbrel_Directory::Nimbrel_executable() const {
  if (!nimbrel) nimbrel = file_in(*this, L"nimbrel.exe");
  return *nimbrel;
}

void Nimbrel_Directory::reset() {
  nimbrel.reset();
  ORVEX::OS_FS::Program_directory::reset();
}

// ---- Suite_Directory ------------------------------------------------------

Suite_Directory::Suite_Directory(const Directory_entry_name &root)
    : ORVEX::OS_FS::Suite_directory(root, L"Documentation", L"Manual", L"Icons") {}

Suite_Directory::~Suite_Directory() { Suite_Directory::reset(); }

// Made on the first call and owned by the suite; later calls return the same object until reset.
Verdano_Directory &Suite_Directory::Verdano() const {
  if (!verdano_directory) verdano_directory = std::make_unique<Verdano_Directory>(*this, L"Verdano");
  return *verdano_directory;
}

Nimbrel_Directory &Suite_Directory::Nimbrel() const {
  if (!nimbrel_directory) nimbrel_directory = std::make_unique<Nimbrel_Directory>(child_folder(*this, L"Nimbrel"));
  return *nimbrel_directory;
}

::ZEB::Application_directory &Suite_Directory::ZEB() {
  if (!zeb_directory) zeb_directory = std::make_unique<::ZEB::Application_directory>(*this, L"ZEB");
  return *zeb_directory;
}

const Directory_entry_name &Suite_Directory::VD_explorer_executable() const {
  if (!explorer) explorer = file_in(*this, L"VD_explorer.exe");
  return *explorer;
}

const Directory_entry_name &Suite_Directory::VD_suite_executable() const {
  if (!launcher) launcher = file_in(*this, L"VD_suite.exe");
  return *launcher;
}

ORVEX::OS_FS::Program_directory &Suite_Directory::VD_explorer_program_directory() const {
  if (!explorer_program_directory) {
    // A name without a parent gives null; the suite folder itself then stands in.
    const Directory_entry_name *folder = VD_explorer_executable().get_parent_directory();
    explorer_program_directory = std::make_unique<ORVEX::OS_FS::Program_directory>(
        Directory_entry_name_concrete(folder ? *folder : static_cast<const Directory_entry_name &>(*this),
                                      ORVEX::OS::Components(255)),
        false);
  }
  return *explorer_program_directory;
}

bool Suite_Directory::is_valid() const {
  // Not a build tree, and Nimbrel or Verdano there: one read of the folder answers all.
  std::vector<std::string> names = build_tree_markers();
  // The markers come first in the list, then Nimbrel, then Verdano. With 2 markers, found[2]
  // answers for Nimbrel and found[3] for Verdano, so the order of the two calls below must match
  // the last return.
  const std::size_t markers = names.size();
  names.emplace_back(Nimbrel().c_str());
  names.emplace_back(Verdano().c_str());
  const std::vector<bool> found = platform::os::exist_all(names);
  const auto markers_end = found.begin() + static_cast<std::ptrdiff_t>(markers);
  // A single marker is enough to reject the folder, even when both program folders exist.
  if (std::find(found.begin(), markers_end, true) != markers_end) return false;
  return found[markers] || found[markers + 1];
}

std::vector<std::wstring> Suite_Directory::program_folder_names() const {
  return {L"",
          L"Verdano",
          L"Nimbrel",
          L"ZEB",
          L"ZEB/convert",
          L"ZEB/collate",
          L"ZEB/quality",
          L"ZEB/formats",
          L"ZEB/spatial",
          L"ZEB/spatial/interpolation"};
}

void Suite_Directory::reset() {
  ORVEX::OS_FS::Suite_directory::reset();
  // These calls destroy the folder objects rather than emptying them, so a reference from Verdano,
  // ZEB or Nimbrel is dead afterwards and the next call makes a new object.
  verdano_directory.reset();
  zeb_directory.reset();
  nimbrel_directory.reset();
  explorer_program_directory.reset();
  explorer.reset();
  launcher.reset();
}

namespace {
// Handed to the general code as a function, so that it can make a suite of this type for a folder
// without knowing the type.
std::unique_ptr<ORVEX::OS_FS::Suite_directory> make_suite(const Directory_entry_name &folder) {
  return std::make_unique<Suite_Directory>(folder);
}
}  // namespace

ORVEX::OS_FS::Program_and_suite locate_program_and_suite(const Directory_entry_name &executable,
                                                         ORVEX::OS_FS::Suite_search search) {
  return ORVEX::OS_FS::locate_program_and_suite(executable, make_suite, search);
}

ORVEX::OS_FS::Suite_directory *start_up(const Directory_entry_name &executable, ORVEX::OS_FS::Suite_search search) {
  return ORVEX::OS_FS::start_up(executable, make_suite, search);
}

// Takes the running program's own path as the executable. The name is a temporary that lasts until
// the inner call returns.
ORVEX::OS_FS::Suite_directory *start_up() {
  return start_up(Directory_entry_name_concrete(platform::os::started_path(), ORVEX::OS::entry_type_file));
}

}  // namespace VD
