#pragma once
// Where the suite is installed and which of its files other steps need.
//
// The suite folder (base/VD_suite_4) is a symbolic link to one release in
// base/VD_suite_4.releases/; an update builds the next release in
// VD_suite_4.releases/staging/ and switches the link in one rename.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "programs/Panterre/engine/control_file.h"

namespace Panterre {

namespace fs = std::filesystem;

struct Layout {
  fs::path base_folder;  // "Program files directory" ($XDG_DATA_HOME) or the home folder
  std::string version = "4";

  std::string suite_name() const { return "VD_suite_" + version; }
  fs::path suite_folder() const { return base_folder / suite_name(); }
  fs::path releases_folder() const { return base_folder / (suite_name() + ".releases"); }
  fs::path staging_folder() const { return releases_folder() / "staging"; }
  fs::path installation_folder() const { return suite_folder() / "installation"; }
};

// The base folders of the two installation-folder choices: the user's data
// folder (its VD_suite_4 is where scripts/install puts the suite) and $HOME.
fs::path program_files_folder();
fs::path home_folder();

// The path of a listed file relative to the suite folder: "{PF}" is the base
// folder (so its rest must begin with the suite folder's name), "{WIN}" the
// suite's "lib" folder. None, with the reason, for any target that would lie
// outside the suite folder: another prefix, an absolute path, "." or ".."
// components, a local name with a separator.
std::optional<fs::path> relative_target(const Listed_file &file, const std::string &suite_name, std::string &why);

// Whether a relative path inside a release passes through a symbolic link
// (and so could lead out of it).
bool passes_through_link(const fs::path &release, const fs::path &relative);

// The 32 known paths of the suite: slots 4 to 31 filled from the local paths
// of listed files whose file names match the slot.
enum Slot : int {
  suite_folder_slot = 0,
  program_files_folder_slot,
  base_folder_slot,
  system_folder_slot,
  VD_explorer_path,
  VD_suite_path,
  Nimbrel_path,
  ZEB_tools_path,
  Kestrane_path,
  project_icon_path,
  Wimbrestal_path,
  location_icon_path,
  Sorrivane_path,
  report_icon_path,
  Ambrovel_path,
  scenario_icon_path,
  Brunnick_path,
  soil_icon_path,
  Cadrillon_path,
  rotation_icon_path,
  Quorvane_path,
  crop_icon_path,
  Vellamour_path,
  management_icon_path,
  Malquarrie_path,
  biomatter_icon_path,
  Tessivar_path,
  schedule_icon_path,
  Glimmerholt_path,
  ZEB_icon_path,
  Gorsequin_path,
  update_path,
  slot_count
};

struct Path_table {
  std::array<std::string, slot_count> slots;
  std::string &operator[](Slot slot) { return slots[slot]; }
  const std::string &operator[](Slot slot) const { return slots[slot]; }
  // Every slot whose file name the local path's file name matches takes it; a
  // later match overwrites an earlier one.
  void match(const fs::path &local_path);
};

// Whether a file name matches a slot's fragment ("Kestrane.exe" matches
// "Kestrane" and "Kestrane.exe", "project.ico" also "project.png" and
// "project.svg", "Nimbrel." any "Nimbrel.*" and "Nimbrel").
bool matches_fragment(const std::string &file_name, const std::string &fragment);
const std::string &slot_fragment(Slot slot);

}  // namespace Panterre
