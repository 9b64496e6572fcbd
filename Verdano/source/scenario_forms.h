#pragma once
// The two forms of a scenario: a file "<name>.vdn", whose folder is "<name>/"
// beside it, and a folder holding ".Verdano_scenario". The scenario's results
// are in "Output/" of its folder, and the model runs in that folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VD {
class Suite_Directory;
}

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

// The scenario's results: "Output/" in its folder.
std::filesystem::path scenario_output_folder_of(const std::filesystem::path &scenario_file);

// Whether an entry of a scenarios folder is a scenario: a "<name>.vdn" file
// (or a link to one), or a folder (not a link) holding the scenario file.
bool is_scenario_entry(const std::filesystem::path &entry);
// The scenario file of such an entry: the scenario file of a folder that
// holds one, else the entry itself.
std::filesystem::path scenario_file_of_entry(const std::filesystem::path &entry);
// The scenarios of a folder in both forms by their entry names ("base.vdn",
// "VDSAMPLE19"), sorted; none for a missing folder.
std::vector<std::string> list_scenarios(const std::filesystem::path &folder);

// Where the model runs for a scenario: the scenario file by its full name
// and the scenario's folder, made when missing.
struct Scenario_run_place {
  std::string file;
  std::string folder;
};
// None when the folder cannot be made: failure then says which folder and
// why ("The scenario folder <folder> cannot be made: <cause>").
std::optional<Scenario_run_place> scenario_run_place(const std::filesystem::path &scenario_file, std::string &failure);

// The two rules by which the suite's programs choose the model of the
// suite's model folder. They differ: with both versions installed in
// "VD_suite_4", the first gives version 4 and the second version 5.
enum class Model_choice {
  // "Verdano_4" when the model folder's path holds "uite_4", else
  // "Verdano_5"; the other when that one is not installed but the other is
  // (the scenario and project editors, the explorer). Named without ".exe"
  // unless the ".exe" file itself exists; named even when neither exists.
  by_installation_path,
  // "verdano_5", else "verdano_4", each found as find_executable finds
  // "<folder>/verdano_N.exe" (the run controller). Empty when neither is.
  version_5_first,
};
std::string model_program(const VD::Suite_Directory &suite, Model_choice choice);

// A model run as a program starts it: the program, the scenario file by its
// full name, the caller's argument words as they are (each program places the
// scenario among them in its own way) and the scenario's folder, made when
// missing, where the model runs.
struct Model_run {
  std::string program;
  std::string scenario;
  std::vector<std::string> arguments;
  std::string folder;
};
// None when the folder cannot be made; failure then holds scenario_run_place's
// message, with the cause.
std::optional<Model_run> model_run(const std::string &program, const std::filesystem::path &scenario_file,
                                   std::vector<std::string> arguments, std::string &failure);

enum class Scenario_form { vdn_file, folder };
// The scenario of the other form that already holds a new scenario's name in
// the folder, so that both would share one scenario folder: for a new
// "<name>.vdn" the file "<name>/.Verdano_scenario", for a new folder
// scenario "<name>" the file "<name>.vdn" (letter case ignored where the name
// as written does not exist). Empty when the name is free.
std::filesystem::path scenario_holding_name(const std::filesystem::path &folder, const std::string &name,
                                            Scenario_form new_form);
// Why a new scenario cannot take a name that the scenario holder (the other
// form's file) holds: "The scenario <holder's scenario> already holds the
// name <name>: choose another name.", a folder scenario named by its folder.
std::string name_held_refusal(const std::filesystem::path &holder, const std::string &name);

}  // namespace Verdano
