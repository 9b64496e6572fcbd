#pragma once
// Where the older library build that the station importers carry finds the
// suite root and keeps the per-user settings file: options of the newest
// start-up search and application-data folder.

#include <cstdint>

namespace ORVEX::OS_FS {

// Which folders the start-up search tests for the suite root.
enum class Suite_search : std::uint8_t {
  // The program's folder, its parent and its grandparent (the newest build).
  near,
  // Every ancestor of the program's folder, from its parent up to the
  // drive's root (the ICASA importer's build): the program's folder itself
  // is never tested.
  climb_from_parent,
  // The program's folder and every ancestor up to the root (the NCDC
  // importer's build).
  climb_from_program_folder,
};

// The folder of the settings file below the user's application data.
enum class Settings_folder : std::uint8_t {
  // Named after the program (the newest build and the ICASA importer's).
  program_name,
  // Named after the folder that holds the program, shared by the programs
  // of that folder (the NCDC importer's build).
  program_folder_name,
};

struct Library_build_layout {
  Suite_search search = Suite_search::near;
  Settings_folder settings = Settings_folder::program_name;
};

inline constexpr Library_build_layout newest_layout{};
inline constexpr Library_build_layout ICASA_importer_layout{Suite_search::climb_from_parent,
                                                            Settings_folder::program_name};
inline constexpr Library_build_layout NCDC_importer_layout{Suite_search::climb_from_program_folder,
                                                           Settings_folder::program_folder_name};

}  // namespace ORVEX::OS_FS
