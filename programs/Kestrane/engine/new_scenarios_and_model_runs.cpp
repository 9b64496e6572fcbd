#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "Verdano/source/scenario_forms.h"
#include "Verdano/source/verdano_scenario.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Kestrane/engine/scenario_files.h"

namespace Kestrane {

namespace fs = std::filesystem;

namespace {

// Writes the new scenario file: the scenario read from `source` (a scenario
// or a version 3 simulation control file; none, or one that cannot be
// read: the defaults), its relative names reaching from the file's folder
// what they reach from the source's, with the source's other lines and line
// ends. A link at the file's name is replaced, not written through; the
// window's command never waits for another program's lock, and the source is
// never replaced. Why not, in words that follow the file's name; empty when
// written.
std::string write_scenario_made_from(const std::string &source, const std::string &file) {
  Verdano_scenario scenario;
  std::deque<ORVEX::OS::Directory_entry_name_concrete> model_names;  // bound to the scenario's entries
  ORVEX::VV_File writer(file.c_str());
  if (!source.empty() && parameter_file_fault(source).empty()) {
    scenario.set_preserve_unexpected_entries(true);
    if (ORVEX::VV_File(source.c_str()).get(scenario)) {
      std::error_code error;
      const std::string from = fs::absolute(source, error).lexically_normal().parent_path().string();
      const std::string to = fs::absolute(file, error).lexically_normal().parent_path().string();
      ORVEX::rebase_file_names(scenario, from, to);
      scenario.expect_structure(true);
      declare_names_only_the_model_declares(scenario, source, from, to, model_names);
      writer.keep_unexpected_entries_of(source);
    }
  }
  // A new document, not the source saved back.
  scenario.ref_state_as_read() = {};
  writer.set_new_output(true);
  ORVEX::Document_save door(platform::os::Run_inputs{source}, ORVEX::Document_save::Waiting::never);
  if (door.save(writer, scenario)) return {};
  return door.held_by_another_program() ? "is in use by another program"
         : !door.failure().empty()      ? door.failure()
                                        : "cannot be written: " + platform::os::last_failure().text;
}

// The value the project file's reader takes from the line "active=<value>"
// of its [recent] section, where the project keeps its active scenario: the
// value itself when it reads back as written. No file is read: [inherit] in
// the value would head a section like any other.
std::string project_file_reading_of(const std::string &value) {
  ORVEX::Data_record record("recent");
  record.expect_structure(false);
  std::string read;
  record.expect_string("active", read, UINT16_MAX);
  ORVEX::VV_Data_source::Line_rules rules;
  rules.inheritance = false;
  ORVEX::VV_File reader(nullptr, true);
  reader.set_line_rules(rules);
  std::ostringstream unused;
  reader.set_errors(unused);
  std::istringstream text("[recent]\nactive=" + value + "\n");
  reader.read(text, record, false, false);
  return read;
}

// The scenario file's name for the name typed: ".vdn" added when it lacks it.
std::string vdn_file_name_of(const std::string &name) {
  return fs::path(name).extension() == ".vdn" ? name : name + ".vdn";
}

// Why the scenario file of that name may not be made in the scenarios
// folder: a folder scenario of its stem is there, and both would share one
// scenario folder. Empty when the name is free.
std::string held_name_refusal(const std::string &scenarios_folder, const std::string &file_name) {
  const std::string stem = fs::path(file_name).stem().string();
  const fs::path holder = Verdano::scenario_holding_name(scenarios_folder, stem, Verdano::Scenario_form::vdn_file);
  return holder.empty() ? std::string() : Verdano::name_held_refusal(holder, stem);
}

}  // namespace

Import_outcome import_version_3_simulations(const std::vector<std::string> &simulation_files,
                                            const std::string &scenarios_folder, const Replace_existing &replace) {
  Import_outcome outcome;
  if (simulation_files.empty()) return outcome;
  if (!platform::os::make_directories(scenarios_folder)) {
    outcome.failures.push_back(scenarios_folder +
                               ": the scenarios folder cannot be made: " + platform::os::last_failure().text);
    return outcome;
  }
  for (const std::string &file : simulation_files) {
    const std::string target = imported_scenario_file(file, scenarios_folder);
    // The name the import gives takes what "<- New" takes: one the project
    // file can keep, and not one a folder scenario holds.
    std::string refusal = new_scenario_name_refusal(fs::path(target).filename().string());
    if (refusal.empty() && !platform::os::exists(target))
      refusal = held_name_refusal(scenarios_folder, fs::path(target).filename().string());
    if (!refusal.empty()) {
      outcome.failures.push_back(file + ": " + refusal);
      continue;
    }
    const std::string problem = parameter_file_fault(file);
    if (!problem.empty()) {
      outcome.failures.push_back(file + ": " + problem);
      continue;
    }
    Verdano_scenario scenario;
    if (!read_scenario(file, scenario)) {
      outcome.failures.push_back(file + ": cannot be read as a simulation control file");
      continue;
    }
    // The user's own scenario (or link) of that very name. Another kind of
    // entry is refused by the write below with its cause, without a question.
    const int there = platform::os::own_entry_type(target);
    if ((there == 8 || there == 10) && !(replace && replace(target))) {
      outcome.kept.push_back(target);
      continue;
    }
    if (const std::string why = write_scenario_made_from(file, target); !why.empty()) {
      outcome.failures.push_back(target + ": " + why);
      continue;
    }
    outcome.written.push_back(target);
  }
  return outcome;
}

std::string imported_scenario_file(const std::string &simulation_file, const std::string &scenarios_folder) {
  return (fs::path(scenarios_folder) / (stem_of(simulation_file) + ".vdn")).string();
}

std::string new_scenario_name_refusal(const std::string &name) {
  if (name.empty()) return "To create a new scenario, first enter the new scenario name";
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
    return "A scenario name cannot hold a folder: " + name;
  // The project keeps its active scenario by this file name (after the
  // scenarios folder's); a save of the project refuses a value its reader
  // would take otherwise, so such a name is refused here, before any file
  // is made.
  const std::string file_name = vdn_file_name_of(name);
  const std::string read_back = project_file_reading_of(file_name);
  if (read_back != file_name)
    return "The project file cannot keep the scenario name \"" + name + "\": its reader takes \"" + file_name +
           "\" as \"" + read_back + "\" (\"#\" starts a comment there, and a line ends at a line break)";
  return {};
}

New_scenario new_vdn_scenario(const std::string &scenarios_folder, const std::string &name,
                              const std::string &copied_scenario) {
  New_scenario outcome;
  outcome.refusal = new_scenario_name_refusal(name);
  if (!outcome.refusal.empty()) return outcome;
  const std::string file_name = vdn_file_name_of(name);
  const std::string file = (fs::path(scenarios_folder) / file_name).string();
  if (!platform::os::exists(file)) {
    // Its folder would be that of a folder scenario of the same name.
    outcome.refusal = held_name_refusal(scenarios_folder, file_name);
    if (!outcome.refusal.empty()) return outcome;
    // A copy keeps the copied scenario's other lines and line ends, and
    // its relative names reach what they reached.
    if (const std::string why = write_scenario_made_from(copied_scenario, file); !why.empty()) {
      outcome.refusal = "The scenario " + file + " " + why + ".";
      return outcome;
    }
  }
  outcome.file = file;
  return outcome;
}

std::optional<Model_run> prepare_model_run(const std::string &project_file, const std::string &program,
                                           const std::string &scenario_file, std::vector<std::string> option_words,
                                           std::string &failure) {
  std::optional<Verdano::Model_run> run = Verdano::model_run(program, scenario_file, std::move(option_words), failure);
  if (!run) return std::nullopt;
  std::error_code error;
  return Model_run{std::move(*run), fs::absolute(project_file, error).lexically_normal().string()};
}

std::optional<std::string> project_model_program(const std::string &named, const std::string &project_file,
                                                 const std::string &suite_model, std::string &failure) {
  const std::string name = platform::os::native_path(named);
  if (name.empty() || name == "Verdano_5" || name == "Verdano_5.exe") return suite_model;
  fs::path program(name);
  std::error_code error;
  if (program.is_relative()) program = fs::absolute(project_file, error).parent_path() / program;
  const std::string path = program.lexically_normal().string();
  if (!platform::os::find_executable(path)) {
    failure = "The simulation model program " + path + " that the project names (Model selection) is not on this " +
              "machine, or cannot be run: choose the model program there.";
    return std::nullopt;
  }
  return path;
}

std::vector<std::string> model_run_options(bool one_format_for_all_runs, const std::string &report_format) {
  if (!one_format_for_all_runs) return {};
  return {report_format};
}

}  // namespace Kestrane
