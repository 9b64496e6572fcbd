#pragma once
// The two forms of a scenario: a file "<name>.vdn", whose folder is "<name>/"
// beside it, and a folder holding ".Verdano_scenario". The scenario's results
// are in "Output/" of its folder, and the model runs in that folder.

#include <filesystem>
#include <string>

namespace Verdano {

inline constexpr const char *scenario_file_name = ".Verdano_scenario";

// Whether the name ends in ".vdn", whatever the case of the extension.
bool is_vdn_scenario_name(const std::filesystem::path &name);
// The scenario's folder: "<name>/" beside a "<name>.vdn" file, the folder
// holding any other scenario file.
std::filesystem::path scenario_folder_of(const std::filesystem::path &scenario_file);
// The scenario's name: its folder's name ("base" for "base.vdn" and for
// "base/.Verdano_scenario").
std::string scenario_name_of(const std::filesystem::path &scenario_file);

enum class Scenario_form { vdn_file, folder };
// The scenario of the other form that already holds a new scenario's name in
// the folder, so that both would share one scenario folder: for a new
// "<name>.vdn" the file "<name>/.Verdano_scenario", for a new folder
// scenario "<name>" the file "<name>.vdn" (letter case ignored where the name
// as written does not exist). Empty when the name is free.
std::filesystem::path scenario_holding_name(const std::filesystem::path &folder, const std::string &name,
                                            Scenario_form new_form);

}  // namespace Verdano
