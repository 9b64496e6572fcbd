/*
 * Composes the names of the suite's folders and files as plain text, starting from the running
 * program's path. The constructor finds the suite folder and then fills one vector of folder names
 * from a table, each entry built on its parent's; file lookups join a name from a second table to
 * one of those folders. Help references go through the same joining and are then turned into URLs
 * held in a member. The database folders are a separate set built from a parent folder. One global
 * object shares the suite paths, and the two functions at the end replace or clear it.
 */
#include "programs/Tollimer/engine/vd_suite_paths.h"

#include <utility>

#include "platform/os/file_system.h"

namespace Tollimer {

namespace {

using Folder = VD_suite_paths::Folder;

// Each folder by its parent and its name, parents first.
struct Folder_row {
  // The entry of the folders vector that this row fills.
  Folder folder;
  // Must be filled before this row is reached: either suite, which the constructor sets first, or
  // a folder with a row further up.
  Folder parent;
  const char *name;
};
// The constructor reads the table in a single pass, so the order matters: with the weather row
// above the common row, the parent would still be empty and the result would be "/weather". Each
// folder except suite has exactly one row here; a new enumerator without a row would keep an empty
// name.
constexpr Folder_row folder_rows[] = {
    {Folder::suite_manual, Folder::suite, "manual"},
    {Folder::common, Folder::suite, "common"},
    {Folder::common_weather, Folder::common, "weather"},
    {Folder::common_manual, Folder::common, "manual"},
    {Folder::common_parameter_pages, Folder::common_manual, "parameters"},
    {Folder::event_pages, Folder::common_parameter_pages, "event"},
    {Folder::common_whatnow_pages, Folder::common_manual, "whatnow"},
    {Folder::TDF_pages, Folder::common_manual, "TDF"},
    {Folder::model, Folder::suite, "Verdano"},
    {Folder::templates, Folder::model, "template"},
    {Folder::model_manual, Folder::model, "manual"},
    {Folder::model_whatnow_pages, Folder::model_manual, "whatnow"},
    {Folder::editor_pages, Folder::model_manual, "editors"},
    {Folder::parameter_pages, Folder::model_manual, "parameters"},
    {Folder::crop_parameter_pages, Folder::parameter_pages, "crop"},
    {Folder::project_pages, Folder::model_manual, "project"},
    {Folder::calibrator, Folder::model, "Tollimer"},
    {Folder::database_editor_pages, Folder::model, "Carnwell"},
    {Folder::GIS, Folder::suite, "GIS"},
    {Folder::GIS_manual, Folder::GIS, "manual"},
    {Folder::suite_icons, Folder::suite, "icons"},
    {Folder::model_icons, Folder::model, "icons"},
    {Folder::operation_icons, Folder::model_icons, "operation"},
    {Folder::small_operation_icons, Folder::operation_icons, "48x24"},
    {Folder::weather_generator, Folder::suite, "nimbrel"},
    {Folder::weather_generator_manual, Folder::weather_generator, "manual"},
    {Folder::weather_generator_validation_pages, Folder::weather_generator_manual, "validation"},
    {Folder::weather_generator_instructions, Folder::weather_generator, "instructions"},
    {Folder::weather_generator_whatnow_pages, Folder::weather_generator_manual, "whatnow"},
    {Folder::watershed, Folder::suite, "watershed"},
    {Folder::watershed_manual, Folder::watershed, "manual"},
    {Folder::watershed_whatnow_pages, Folder::watershed_manual, "whatnow"},
    {Folder::database_tools, Folder::suite, "ZEB"},
    {Folder::convertors, Folder::database_tools, "convert"},
    {Folder::convertor_formats, Folder::convertors, "formats"},
};

// Each file of the suite by its folder.
struct File_row {
  Folder folder;
  // Compared whole and with its case by file(); it may carry a sub-path of its own, as
  // "spatial/interpolation/Tarvessin.exe" does.
  const char *name;
};
// Searched from the top with the first match winning, so a name repeated for a second folder would
// never be found there. That is why manual.htm is not listed: two folders have a page of that
// name, and the header reaches each through in() with the folder stated.
constexpr File_row file_rows[] = {
    {Folder::suite, "VD_suite.exe"},
    {Folder::suite, "VD_explorer.exe"},
    {Folder::suite, "instructions.htm"},
    {Folder::suite, "Yambrothel.exe"},
    {Folder::suite, "about.htm"},
    {Folder::suite_manual, "edit_project.htm"},
    {Folder::suite_manual, "projects.htm"},
    {Folder::suite_manual, "utilities.htm"},
    {Folder::event_pages, "repetition.htm"},
    {Folder::event_pages, "period.htm"},
    {Folder::event_pages, "schedule.htm"},
    {Folder::TDF_pages, "TDF_editor.htm"},
    {Folder::common_weather, "Glimmerholt.exe"},
    {Folder::model, "verdano_4.exe"},
    {Folder::model, "Quorvane.exe"},
    {Folder::model, "Tollimer.exe"},
    {Folder::model, "Brunnick.exe"},
    {Folder::model, "Wimbrestal.exe"},
    {Folder::model, "Vellamour.exe"},
    {Folder::model, "Malquarrie.exe"},
    {Folder::model, "Cadrillon.exe"},
    {Folder::model, "Kestrane.exe"},
    {Folder::model, "Ambrovel.exe"},
    {Folder::model, "Sorrivane.exe"},
    {Folder::model, "Carnwell.exe"},
    {Folder::model, "Kelbrisand.exe"},
    {Folder::model, "Ostravine.exe"},
    {Folder::model, "Skellimar.exe"},
    {Folder::model, "Zindrellow.exe"},
    {Folder::model, "Tessivar.exe"},
    {Folder::model, "Brambolet.exe"},
    {Folder::model, "Pellakine.exe"},
    {Folder::model, "Corbellane.exe"},
    {Folder::model, "Spadderly.exe"},
    {Folder::model, "pesticide.txt"},
    {Folder::model, "phrasesc.lng"},
    {Folder::editor_pages, "project.htm"},
    {Folder::editor_pages, "scenario.htm"},
    {Folder::editor_pages, "management.htm"},
    {Folder::project_pages, "crop_production_function.htm"},
    {Folder::suite_icons, "VD_project.ico"},
    {Folder::suite_icons, "VD_project_folder.ico"},
    {Folder::suite_icons, "VDGIS_project.ico"},
    {Folder::suite_icons, "VDGIS_project_folder.ico"},
    {Folder::suite_icons, "VD_WS_project.ico"},
    {Folder::suite_icons, "VD_WS_project_folder.ico"},
    {Folder::weather_generator, "nimbrel.exe"},
    {Folder::watershed, "Ferrowdine.exe"},
    {Folder::database_tools, "Vollicrane.exe"},
    {Folder::database_tools, "Hestramont.exe"},
    {Folder::database_tools, "compare.exe"},
    {Folder::database_tools, "Pruxendal.exe"},
    {Folder::database_tools, "spatial/interpolation/Tarvessin.exe"},
    {Folder::convertors, "Nordavell.exe"},
    {Folder::convertors, "verdano.exe"},
    {Folder::convertors, "Brisquane"},
    {Folder::convertors, "layout.exe"},
    {Folder::convertors, "export.exe"},
    {Folder::convertors, "Wendrassil.exe"},
    {Folder::convertors, "Orrenvale.exe"},
    {Folder::convertors, "Lavinstock.exe"},
    {Folder::convertors, "Dremmick.exe"},
    {Folder::convertors, "Tobbenhurst.exe"},
    {Folder::convertors, "Bellowtan.exe"},
    {Folder::convertors, "Querrasol.exe"},
    {Folder::convertors, "Gravossin.exe"},
    {Folder::convertors, "Hevrillon.exe"},
    {Folder::convertors, "Galvorran.exe"},
    {Folder::convertors, "Pendlewick.exe"},
    {Folder::convertors, "Haskerby.exe"},
    {Folder::convertors, "Corvinade.exe"},
    {Folder::convertors, "Trevanick(text).exe"},
    {Folder::convertors, "Perrindal.exe"},
    {Folder::convertors, "Ilvandra.exe"},
    {Folder::convertors, "Mirrowdale.exe"},
    {Folder::convertors, "Mondreval.exe"},
    {Folder::convertors, "Falvenor.exe"},
};

// Both characters count on every platform, so a path written with backslashes is split in the same
// way wherever the program runs.
bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// A slash is added only where the folder does not already end in a separator: "/srv/sim/" and
// "Database" give "/srv/sim/Database". The empty test has to come first, because back() on an
// empty string is undefined.
std::string join_path(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (joined.empty() || !is_separator(joined.back())) joined += '/';
  return joined += name;
}

std::string VD_suite_paths::find_suite_folder(const std::string &program_path) {
  std::size_t found = std::string::npos;
  // Spelling outranks position: the whole path is searched for one word before the next is tried.
  // In "/x/suite/Suite9/Tollimer" the later "Suite9" therefore wins over the earlier "suite".
  for (const char *word : {"Suite", "SUITE", "suite"}) {
    found = program_path.find(word);
    if (found != std::string::npos) break;
  }
  // The scan starts at the word and runs to the end of its component, so "MySuiteX" is kept whole.
  // Without a word it starts at 0: "/opt/Apps/Tollimer" stops at once on its leading slash and
  // gives "", "C:\Apps\Tollimer.exe" gives "C:", and a path with no separator is returned
  // unchanged.
  std::size_t end = found == std::string::npos ? 0 : found;
  while (end < program_path.size() && !is_separator(program_path[end])) ++end;
  return program_path.substr(0, end);
}

// The vector gets one empty string per enumerator, which lets folder() index it directly without a
// check; count must therefore stay the last enumerator.
VD_suite_paths::VD_suite_paths(const std::string &program_path) : folders(static_cast<std::size_t>(Folder::count)) {
  // Set before the loop, since every chain of parents in the table ends at suite.
  folders[static_cast<std::size_t>(Folder::suite)] = find_suite_folder(program_path);
  // For "/opt/VD_Suite_4" the rows build up "/opt/VD_Suite_4/Verdano", then ".../icons",
  // ".../operation" and ".../48x24", each from the string stored by an earlier pass.
  for (const Folder_row &row : folder_rows)
    folders[static_cast<std::size_t>(row.folder)] = join_path(folder(row.parent), row.name);
}

// Does not consult the file table, so it also serves pages that are not listed there.
std::string VD_suite_paths::in(Folder which, std::string_view name) const { return join_path(folder(which), name); }

std::string VD_suite_paths::file(std::string_view name) const {
  for (const File_row &row : file_rows)
    if (name == row.name) return in(row.folder, row.name);
  // An unlisted name is reported only by this empty string; a caller that passes its own name has
  // to test for it.
  return {};
}

// The result refers to the help_reference member, which the next call overwrites. The page must
// not be a view into that same text, because the member is assigned before the anchor is read from
// the page.
const std::string &VD_suite_paths::parameter_help_reference(std::string_view page) {
  // The anchor is split off so that only the file path goes through file_url(). Without a '#',
  // hash is npos and substr(0, npos) takes the whole page.
  const std::size_t hash = page.find('#');
  std::string path = in(Folder::parameter_pages, page.substr(0, hash));
  // A suite folder given relative to the working folder becomes absolute.
  if (path.empty() || path.front() != '/') path = join_path(platform::os::current_directory().value_or("/"), path);
  help_reference = platform::os::file_url(path);
  // The substring starts at the '#' itself, so the anchor is appended with its mark and unchanged.
  if (hash != std::string_view::npos) help_reference += page.substr(hash);
  return help_reference;
}

// Assigns every member, so a repeated call leaves nothing of the former parent behind.
void Database_directory_paths::place(const std::string &parent_folder) {
  database = join_path(parent_folder, "Database");
  // Runs parallel to the names below: position i here receives position i there. A new folder
  // needs an entry at the same place in both arrays, as the loop is bounded by the names alone.
  std::string *const subfolders[] = {&crop,     &output, &soil,          &weather,     &management,    &biomatter,
                                     &rotation, &format, &recalibration, &water_table, &initialization};
  const char *const names[] = {"Crop",     "Output", "Soil",          "Weather",     "Management",    "Biomatter",
                               "Rotation", "Format", "recalibration", "water_table", "initialization"};
  for (std::size_t i = 0; i < std::size(names); ++i) *subfolders[i] = join_path(database, names[i]);
  // These four build on initialization, which the loop has just filled, and so must come after it.
  initialization_H2O = join_path(initialization, "H2O");
  initialization_NO3 = join_path(initialization, "NO3");
  initialization_NH4 = join_path(initialization, "NH4");
  initialization_OM = join_path(initialization, "OM");
  STATSGO_data = join_path(database, "STATSGO/DOS/arc/data");
}

// Destroys any earlier object first, so references and pointers obtained from it are no longer
// valid. The first call needs no test, since deleting null does nothing.
VD_suite_paths &create_suite_paths(const std::string &program_path) {
  delete suite_paths;
  suite_paths = new VD_suite_paths(program_path);
  return *suite_paths;
}

void delete_suite_paths() {
  delete suite_paths;
  // The reset makes a second call harmless and lets create_suite_paths() be called again
  // afterwards.
  suite_paths = nullptr;
}

}  // namespace Tollimer
