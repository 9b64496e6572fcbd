#pragma once
// The scenario commands of the project editor that work on files alone:
// importing the simulation control files of the model's version 3 as
// scenarios of a project, and the model's options for a run.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Verdano/source/scenario_forms.h"

namespace Kestrane {

struct Import_outcome {
  std::vector<std::string> written;  // full names of the scenario files written
  // "file: why" for each file that was not imported.
  std::vector<std::string> failures;
  // Full names of the existing scenarios kept because the caller said not to replace them.
  std::vector<std::string> kept;
};

// Whether the existing scenario file (its full name) may be replaced by an import.
using Replace_existing = std::function<bool(const std::string &existing)>;

// Reads each version 3 simulation control file (a parameter file) into a
// scenario record and writes it as "<name>.vdn" into the scenarios folder
// (made when missing), in the order given. A file or link already at that
// name (one written by an earlier file of the same call too) is replaced,
// once the new file is complete, only when `replace` says so, and is
// otherwise left as it is; `replace` is asked only for a file that was
// read. A file that cannot be read or is no parameter file is named and
// skipped, and so is one whose scenario name "<- New" would refuse (one the
// project file could not keep, one a folder scenario of the scenarios
// folder holds), with the cause "<- New" gives.
Import_outcome import_version_3_simulations(const std::vector<std::string> &simulation_files,
                                            const std::string &scenarios_folder, const Replace_existing &replace);
// The scenario file the import of a version 3 file writes.
std::string imported_scenario_file(const std::string &simulation_file, const std::string &scenarios_folder);

// "<- New": the scenario "<name>.vdn" (".vdn" added when the name lacks
// it) in the scenarios folder, written with the values of the scenario file
// to copy (none: the defaults) unless it exists already. A copy keeps that
// file's other lines and line ends, and each of its relative names reaches
// from the scenarios folder the file it reached from the copied scenario's
// (a name that reaches nothing stays as written). A name that holds a
// folder, or that a folder scenario of the scenarios folder holds, is
// refused, and so is one the project file could not keep as its active
// scenario (its reader would take it otherwise).
struct New_scenario {
  std::string file;     // its full name
  std::string refusal;  // why not; empty when the scenario is there
};
New_scenario new_vdn_scenario(const std::string &scenarios_folder, const std::string &name,
                              const std::string &copied_scenario);
// Why new_vdn_scenario refuses the name before it looks at any file (none
// given, a folder in it, one the project file could not keep), the cause
// said; empty when it may be taken.
std::string new_scenario_name_refusal(const std::string &name);

// The model's run of a scenario as the project editor starts it: the
// program with the option words, then the project file and the scenario file
// by full name, in the scenario's folder (made when missing). None when that
// folder cannot be made; failure then names it and the cause.
struct Model_run : Verdano::Model_run {
  std::string project;
};
std::optional<Model_run> prepare_model_run(const std::string &project_file, const std::string &program,
                                           const std::string &scenario_file, std::vector<std::string> option_words,
                                           std::string &failure);

// The model program a project runs: the one its "cropping_system_model"
// names, a relative name taken from the project file's folder; the suite's
// model (suite_model) when the project names none or names the model by its
// bare default name ("Verdano_5", with or without ".exe"). None when the
// named program is not on this machine; failure then names it.
std::optional<std::string> project_model_program(const std::string &named, const std::string &project_file,
                                                 const std::string &suite_model, std::string &failure);

// The model's option words before the project file: none, or with one
// report format for all runs the format file, as it is.
std::vector<std::string> model_run_options(bool one_format_for_all_runs, const std::string &report_format);

}  // namespace Kestrane
