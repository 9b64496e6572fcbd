#pragma once
// The two forms of a scenario: a file "<name>.vdn", whose folder is "<name>/"
// beside it, and a folder holding ".Verdano_scenario". The scenario's results
// are in "Output/" of its folder, and the model runs in that folder.

#include <filesystem>

namespace Verdano {

inline constexpr const char *scenario_file_name = ".Verdano_scenario";

// Whether the name ends in ".vdn", whatever the case of the extension.
bool is_vdn_scenario_name(const std::filesystem::path &name);
// The scenario's folder: "<name>/" beside a "<name>.vdn" file, the folder
// holding any other scenario file.
std::filesystem::path scenario_folder_of(const std::filesystem::path &scenario_file);

}  // namespace Verdano
