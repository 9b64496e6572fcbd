/*
 * Turns version 3 simulation control files into ".vdn" scenarios and builds the option text for a
 * model run. The import takes each file through check, read, render and replace; a failure at one
 * of these steps is recorded and ends only that file's turn. When the scenarios folder or the
 * private working folder cannot be made, the whole import ends with that one entry in failures.
 */
#include "programs/Kestrane/engine/scenario_commands.h"

#include <filesystem>

#include "Verdano/source/verdano_scenario.h"
#include "platform/os/file_system.h"
#include "programs/Kestrane/engine/scenario_files.h"

namespace Kestrane {

namespace fs = std::filesystem;

Import_outcome import_version_3_simulations(const std::vector<std::string> &simulation_files,
                                            const std::string &scenarios_folder) {
  Import_outcome outcome;
  if (simulation_files.empty()) return outcome;
  std::error_code error;
  fs::create_directories(scenarios_folder, error);
  if (error || !fs::is_directory(scenarios_folder, error)) {
    outcome.failures.push_back(scenarios_folder + ": the scenarios folder cannot be made");
    return outcome;
  }
  const Private_working_folder working;
  if (!working.path) {
    outcome.failures.push_back("no private temporary folder can be made");
    return outcome;
  }
  for (const std::string &file : simulation_files) {
    const std::string problem = parameter_file_problem(file);
    if (!problem.empty()) {
      outcome.failures.push_back(file + ": " + problem);
      continue;
    }
    Verdano_scenario scenario;
    if (!read_scenario(file, scenario)) {
      outcome.failures.push_back(file + ": cannot be read as a simulation control file");
      continue;
    }
    // The whole text is rendered before the target is touched, so a record that cannot be rendered
    // leaves an existing scenario as it was.
    const std::string text = render_scenario(scenario, *working.path);
    // Only the stem is taken over: "/old/Field.SIM" becomes "Field.vdn" in the scenarios folder.
    const std::string target = (fs::path(scenarios_folder) / (stem_of(file) + ".vdn")).string();
    if (text.empty() || !platform::os::replace_file(target, text)) {
      outcome.failures.push_back(target + ": cannot be written");
      continue;
    }
    outcome.written.push_back(target);
  }
  return outcome;
}

std::string model_run_options(bool one_format_for_all_runs, const std::string &report_format) {
  if (!one_format_for_all_runs) return {};
  return " \"" + report_format + "\"";
}

}  // namespace Kestrane
