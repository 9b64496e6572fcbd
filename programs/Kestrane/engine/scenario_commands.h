#pragma once
// The scenario commands of the project editor that work on files alone:
// importing the simulation control files of the model's version 3 as
// scenarios of a project, and the model's options for a run.

#include <string>
#include <vector>

namespace Kestrane {

struct Import_outcome {
  std::vector<std::string> written;  // full names of the scenario files written
  // "file: why" for each file that was not imported.
  std::vector<std::string> failures;
};

// Reads each version 3 simulation control file (a parameter file) into a
// scenario record and writes it as "<name>.vdn" into the scenarios folder
// (made when missing), in the order given. An existing scenario of that
// name is replaced once the new file is complete; a file that cannot be
// read or is no parameter file is named and skipped.
Import_outcome import_version_3_simulations(const std::vector<std::string> &simulation_files,
                                            const std::string &scenarios_folder);

// The model's options before the project file: none, or with one report
// format for all runs a blank and the quoted format file.
std::string model_run_options(bool one_format_for_all_runs, const std::string &report_format);

}  // namespace Kestrane
