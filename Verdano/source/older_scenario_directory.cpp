/*
 * Builds the paths of a scenario's folder tree from the scenario file's name, and empties or
 * deletes such folders. For "/data/s.vdn" the tree is rooted at "/data/s", with results under
 * "/data/s/Output". The Verdano_scenario_directory constructor turns each row of file_rows into a
 * full file name and stores it in files in table order. Clearing the output removes files but
 * leaves the folders standing, then creates the output folder again in case it was absent.
 * Database_directory owns the subfolder names it hands out and remembers some of them in slots.
 */
#include "Verdano/source/older_scenario_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/os/file_system.h"

namespace legacy::Verdano {

namespace fs = std::filesystem;

namespace {

// Selects the folder a file is joined to: Output itself, or Soil or watershed below it.
enum Place : std::uint8_t { in_output, in_soil, in_watershed };

// A null caption makes the constructor build a plain Smart_file_name, any other a
// Filtered_file_name. A row with a caption needs a name with an extension, since the constructor
// drops the leading dot with substr(1), which throws on an empty string.
struct File_row {
  const char *name;
  Place place;
  // Of a filtered file name: its caption (the extension is the name's).
  const char *caption;
};

// A row's position here becomes its position in files, so inserting or moving a row shifts the
// entries after it.
const File_row file_rows[] = {{"totals.txt", in_output, "Verdano output totals raw"},
                              {"schedule.txt", in_output, nullptr},
                              {"daily.xls", in_output, nullptr},
                              {"season.xls", in_output, nullptr},
                              {"annual.xls", in_output, nullptr},
                              {"harvest.xls", in_output, nullptr},
                              {"daily_N_balance.xls", in_output, nullptr},
                              {"season_N_balance.xls", in_output, nullptr},
                              {"annual_N_balance.xls", in_output, nullptr},
                              {"fallow_N_balance.xls", in_output, nullptr},
                              {"FD_status.txt", in_output, nullptr},
                              {"hydraulic_properties.xls", in_soil, nullptr},
                              {"water_content.xls", in_soil, nullptr},
                              {"water_potential.xls", in_soil, nullptr},
                              {"Root_fraction.xls", in_soil, nullptr},
                              {"temperature.xls", in_soil, nullptr},
                              {"plant_residue.xls", in_soil, nullptr},
                              {"manure_residue.xls", in_soil, nullptr},
                              {"organic_matter.xls", in_soil, nullptr},
                              {"nitrate.xls", in_soil, nullptr},
                              {"ammonium.xls", in_soil, nullptr},
                              {"NH4_mineralization.xls", in_soil, nullptr},
                              {"nitrification.xls", in_soil, nullptr},
                              {"denitrification.xls", in_soil, nullptr},
                              {"salinity.xls", in_soil, nullptr},
                              {"in.zeb", in_watershed, nullptr},
                              {"out.zeb", in_watershed, nullptr},
                              {"detail.txt", in_output, "Verdano output details"},
                              {"crop_N_fate.txt", in_output, "Verdano crop N fate details"},
                              {"harvest.htm", in_output, "Verdano harvest"},
                              {"recorded.zeb", in_output, nullptr},
                              {"daily.zeb", in_output, nullptr},
                              {"season.zeb", in_output, nullptr},
                              {"annual.zeb", in_output, nullptr},
                              {"harvest.zeb", in_output, nullptr},
                              {"grazing_regimen.dat", in_output, nullptr},
                              {"organic_matter_percents.dat", in_output, nullptr}};
// Catches a row added or dropped without a change to file_count; two swapped rows would still
// pass.
static_assert(std::size(file_rows) == Verdano_scenario_directory::file_count);

// An absolute name would replace the parent instead of being appended to it, so callers pass
// relative ones.
std::string joined(const Directory_entry_name &parent, std::string_view name) {
  return (fs::path(parent.text()) / fs::path(std::string(name))).string();
}

// The scenario file's name without its extension.
std::string without_extension(const std::string &scenario_file) {
  // Removes the last extension only: "/data/s.v2.vdn" becomes "/data/s.v2".
  fs::path path(scenario_file);
  return path.replace_extension().string();
}

}  // namespace

Smart_directory_name subfolder(const Directory_entry_name &parent, std::string_view name) {
  return Smart_directory_name(joined(parent, name));
}

// Deletes files and links at every depth and, unless keep is set, the emptied folders too. The
// result is false only when permission was denied for a file or link; each such name is appended
// to failures in quotes, followed by a comma and a space. Whatever failures already holds is kept,
// which lets the recursive calls share one string.
bool delete_contents(const Directory_entry_name &folder, std::string &failures, bool keep) {
  std::error_code error;
  const fs::path path(folder.text());
  // The status is that of the path itself, so a link to a folder is not entered. An absent folder
  // counts as already emptied.
  if (!fs::is_directory(fs::symlink_status(path, error))) return true;
  bool all = true;
  std::vector<fs::path> entries;
  // The names are gathered before anything is deleted, because it is unspecified whether a running
  // directory iterator notices entries being removed.
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path());
  for (const fs::path &entry : entries) {
    const fs::file_status status = fs::symlink_status(entry, error);
    if (fs::is_directory(status)) {
      // A folder whose name begins with a dot is left with all it holds; a file named that way is
      // still deleted.
      if (entry.filename().string().starts_with('.')) continue;
      // The recursive call stands left of && so that it runs even after an earlier failure has
      // made all false.
      all = delete_contents(Smart_directory_name(entry.string()), failures, keep) && all;
      continue;
    }
    // Files and links (the link itself, never its target).
    if (!fs::remove(entry, error) && error) {
      // Getting here takes an actual error: remove also returns false, with no error set, when the
      // entry has already gone.
      if (error == std::errc::permission_denied) {
        all = false;
        failures += "\"" + entry.filename().string() + "\", ";
      }
    }
  }
  // This removes only an empty folder. If a dot folder or an undeletable file remains inside, the
  // folder stays and the result is not changed by that.
  if (!keep) fs::remove(path, error);
  return all;
}

// Unlike delete_contents, it returns false when there is nothing at the path. A link whose target
// is gone still counts as present.
bool delete_through_shell(const Directory_entry_name &folder, bool permanent) {
  std::error_code error;
  const fs::path path(folder.text());
  if (!fs::exists(fs::symlink_status(path, error))) return false;
  // remove_all reports failure by returning the largest uintmax_t, which is what the cast of -1
  // yields.
  if (permanent) return fs::remove_all(path, error) != static_cast<std::uintmax_t>(-1) && !error;
  return platform::os::move_to_trash(path.string());
}

// ---- Database_directory ------------------------------------------------------

Database_directory::Database_directory(const Directory_entry_name &containing_folder)
    : Smart_directory_name(joined(containing_folder, "Database")) {}

const Smart_directory_name &Database_directory::subdirectory(std::string_view name, bool create) {
  return make_subdirectory(name, create);
}

// Each call adds a new entry, even for a name used before. The entries are held by pointer, so
// references given out earlier stay valid when the vector grows.
Smart_directory_name &Database_directory::make_subdirectory(std::string_view name, bool create) {
  subfolders.push_back(std::make_unique<Smart_directory_name>(joined(*this, name)));
  if (create) subfolders.back()->create();
  return *subfolders.back();
}

const Smart_directory_name &Database_directory::management(bool create) {
  return kept(management_folder, "Management", create);
}

// The slot points to an object that subfolders owns, so it must not be deleted through the slot.
// name and create are used only on the call that fills the slot.
const Smart_directory_name &Database_directory::kept(Kept_folder which, std::string_view name, bool create) {
  Smart_directory_name *&slot = kept_folders[which];
  if (!slot) slot = &make_subdirectory(name, create);
  return *slot;
}

const Smart_directory_name &Database_directory::STATSGO(bool create) {
  Smart_directory_name *&slot = kept_folders[STATSGO_folder];
  // Passes false because the next line does the creating, which also serves a later call that
  // finds the slot filled.
  if (!slot) slot = &make_subdirectory("STATSGO/DOS/arc/data", false);
  if (create) slot->create();
  return *slot;
}

// ---- Common_scenario_directory -----------------------------------------------

Common_scenario_directory::Common_scenario_directory(const std::string &scenario_file)
    : Common_parameters_directory(Smart_directory_name(without_extension(scenario_file)), 1, false),
      containing_folder(fs::path(without_extension(scenario_file)).parent_path().string()),
      output(joined(*this, "Output")) {
  // Constructing the object therefore already changes the disk, even if the caller only wants the
  // names.
  output.create();
}

bool Common_scenario_directory::clear_output(std::string *failures) {
  std::string ignored;
  // With keep set, subfolders such as Soil survive and just their files go. A caller that passes
  // null still gets the result, but not the names.
  const bool all = delete_contents(output, failures ? *failures : ignored, true);
  output.create();
  return all;
}

// ---- Verdano_scenario_directory ----------------------------------------------

Verdano_scenario_directory::Verdano_scenario_directory(const std::string &scenario_file)
    : Common_scenario_directory(scenario_file),
      CPF(joined(*this, "CPF")),
      CPF_water(joined(CPF, "water")),
      soil_output(joined(output, "Soil")),
      watershed(joined(output, "watershed")),
      channel(joined(watershed, "channel")) {
  for (const File_row &row : file_rows) {
    const Smart_directory_name &folder = row.place == in_soil        ? soil_output
                                         : row.place == in_watershed ? watershed
                                                                     : output;
    const std::string path = joined(folder, row.name);
    if (row.caption) {
      // extension() includes the dot: "totals.txt" gives ".txt", then "txt", and the filter
      // becomes "*.txt".
      const std::string extension = fs::path(row.name).extension().string().substr(1);
      const std::string filter = "*." + extension;
      files.push_back(std::make_unique<::legacy::ORVEX::Filtered_file_name>(path.c_str(), extension.c_str(),
                                                                            row.caption, filter.c_str()));
    } else {
      files.push_back(std::make_unique<Smart_file_name>(path));
    }
  }
  database_folder = std::make_unique<Database_directory>(*this);
}

bool Verdano_scenario_directory::clear_output(std::string *failures) {
  std::error_code error;
  // An error here is dropped; the result comes from the base class's pass over the output folder.
  fs::remove(fs::path(file(recorded_zeb).text()), error);
  return Common_scenario_directory::clear_output(failures);
}

Database_directory &Verdano_scenario_directory::database(bool create) {
  // The constructor has already filled this pointer, so a new object is made only if it has been
  // emptied since.
  if (!database_folder) database_folder = std::make_unique<Database_directory>(*this);
  if (create) database_folder->create();
  return *database_folder;
}

}  // namespace legacy::Verdano
