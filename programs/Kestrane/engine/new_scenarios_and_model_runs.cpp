#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "Verdano/source/scenario.h"
#include "Verdano/source/scenario_forms.h"
#include "Verdano/source/verdano_scenario.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Kestrane/engine/scenario_files.h"

namespace Kestrane {

namespace fs = std::filesystem;

namespace {

// The places ("section\nkey") of the file and folder names that the
// model's own scenario record declares and this record does not
// ("weather_database"): a scenario the scenario editor wrote holds them,
// and this record keeps them as undeclared keys.
const std::set<std::string> &names_only_the_model_declares() {
  static const std::set<std::string> places = [] {
    Verdano::Scenario model;
    model.expect_structure(false);
    Verdano_scenario own;
    own.expect_structure(false);
    std::set<std::string> only = ORVEX::file_name_entry_places(model);
    for (const std::string &place : ORVEX::file_name_entry_places(own)) only.erase(place);
    return only;
  }();
  return places;
}

// Declares in the record (its structure declared for writing) those names
// of the scenario file, each with the file's text re-based from from_folder
// to to_folder and bound to one of names: the save writes them in place of
// the file's lines.
void declare_names_only_the_model_declares(Verdano_scenario &record, const std::string &file,
                                           const std::string &from_folder, const std::string &to_folder,
                                           std::deque<ORVEX::OS::Directory_entry_name_concrete> &names) {
  Verdano_scenario read;
  if (!read_scenario(file, read)) return;
  ORVEX::for_each_item(read.get_sections(), [&](ORVEX::Item *section_item) {
    const auto *section = static_cast<const ORVEX::VV_Section *>(section_item);
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *item) {
      const auto *entry = static_cast<const ORVEX::VV_abstract_entry *>(item);
      std::string key, text;
      entry->get_key(key);
      if (entry->get_type() != ORVEX::VV_type::unexpected ||
          !names_only_the_model_declares().contains(section->get_name() + '\n' + key) ||
          !record.set_current_section(section->get_name()))
        return;
      entry->append_to_string(text);
      text = ORVEX::rebased_name(text, from_folder, to_folder, {}, '\\');
      record.expect_directory_entry_name(key, names.emplace_back(text, ORVEX::OS::entry_type_file), UINT16_MAX);
    });
  });
}

}  // namespace

Import_outcome import_version_3_simulations(const std::vector<std::string> &simulation_files,
                                            const std::string &scenarios_folder) {
  Import_outcome outcome;
  if (simulation_files.empty()) return outcome;
  if (!platform::os::make_directories(scenarios_folder)) {
    outcome.failures.push_back(scenarios_folder +
                               ": the scenarios folder cannot be made: " + platform::os::last_failure().text);
    return outcome;
  }
  const Private_working_folder working;
  if (!working.path) {
    outcome.failures.push_back("no private temporary folder can be made");
    return outcome;
  }
  for (const std::string &file : simulation_files) {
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
    const std::string text = render_scenario(scenario, *working.path);
    const std::string target = (fs::path(scenarios_folder) / (stem_of(file) + ".vdn")).string();
    if (text.empty() || !platform::os::replace_file(target, text)) {
      outcome.failures.push_back(target + ": cannot be written" +
                                 (text.empty() ? std::string() : ": " + platform::os::last_failure().text));
      continue;
    }
    outcome.written.push_back(target);
  }
  return outcome;
}

New_scenario new_vdn_scenario(const std::string &scenarios_folder, const std::string &name,
                              const std::string &copied_scenario) {
  New_scenario outcome;
  if (name.empty()) {
    outcome.refusal = "To create a new scenario, first enter the new scenario name";
    return outcome;
  }
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
    outcome.refusal = "A scenario name cannot hold a folder: " + name;
    return outcome;
  }
  std::string file_name = name;
  if (fs::path(file_name).extension() != ".vdn") file_name += ".vdn";
  const std::string file = (fs::path(scenarios_folder) / file_name).string();
  if (!platform::os::exists(file)) {
    // Its folder would be that of a folder scenario of the same name.
    const std::string stem = fs::path(file_name).stem().string();
    const fs::path holder = Verdano::scenario_holding_name(scenarios_folder, stem, Verdano::Scenario_form::vdn_file);
    if (!holder.empty()) {
      outcome.refusal = Verdano::name_held_refusal(holder, stem);
      return outcome;
    }
    Verdano_scenario scenario;
    std::deque<ORVEX::OS::Directory_entry_name_concrete> model_names;  // bound to the scenario's entries
    ORVEX::VV_File writer(file.c_str());
    if (!copied_scenario.empty() && parameter_file_fault(copied_scenario).empty()) {
      scenario.set_preserve_unexpected_entries(true);
      if (ORVEX::VV_File(copied_scenario.c_str()).get(scenario)) {
        // A copy: its relative names reach from the scenarios folder what
        // they reach from the copied scenario's, and it keeps that
        // scenario's other lines and line ends.
        std::error_code error;
        const std::string from = fs::absolute(copied_scenario, error).lexically_normal().parent_path().string();
        const std::string to = fs::absolute(scenarios_folder, error).lexically_normal().string();
        ORVEX::rebase_file_names(scenario, from, to);
        scenario.expect_structure(true);
        declare_names_only_the_model_declares(scenario, copied_scenario, from, to, model_names);
        writer.keep_unexpected_entries_of(copied_scenario);
      }
    }
    // A new file: a link at its name is replaced, not written through.
    writer.set_new_output(true);
    writer.set_lock_without_waiting(true);
    if (!writer.set(scenario, false)) {
      const std::string why = writer.held_by_another_program() ? "is in use by another program"
                              : !writer.failure().empty()      ? writer.failure()
                                                          : "cannot be written: " + platform::os::last_failure().text;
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
