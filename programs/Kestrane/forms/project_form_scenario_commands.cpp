// The project form's scenario commands beyond its lists: opening another
// scenario, importing version 3 simulation control files, comparing the
// active scenario with another one, and the database popup.

#include <filesystem>

#include "Verdano/source/older_scenario_directory.h"
#include "orvex/application/simulation_paths.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"
#include "programs/Kestrane/engine/scenario_comparison.h"
#include "programs/Kestrane/engine/scenario_files.h"
#include "programs/Kestrane/forms/project_form.h"

namespace Kestrane {

namespace fs = std::filesystem;

// Wires the controls of these commands to their handlers. Each handler captures this, so it may
// run only while the form lives. Both file dialogs are set up once here; the handlers later change
// only the starting folder of VDN_filedialog.
void TVerdano_project_form::build_scenario_commands() {
  scenario_open_other.set_name("scenario_open_other");
  scenario_open_other.set_visible(false);
  scenario_open_other.on_click = [this] { scenario_open_other_onclick(); };
  scenario_open_V3_SIM.set_name("scenario_open_V3_SIM");
  scenario_open_V3_SIM.on_click = [this] { scenario_open_SIM_onclick(); };
  format_groupbox.set_name("format_groupbox");
  // The order of the items matters: one_format_for_all_runs() tests for index 1, so it stays false
  // with the initial index 0 and turns true when the second item is chosen.
  format_groupbox.set_items({"specified in each scenario", "specified below for all runs"});
  format_groupbox.set_item_index(0);
  report_format_filebar.set_name("report_format_filebar");
  button_compare_other_scenario.on_click = [this] { button_compare_other_scenarioClick(); };
  parameter_database.set_name("parameter_database");
  parameter_database.on_click = [this] { parameter_database_onclick(); };
  database_popup.add_item("Master database", [this] { open_master_database(); });
  database_popup.add_item("Project database", [this] { open_project_database(); });
  VDN_filedialog.title = "Simulation scenario";
  // Both scenario forms: a "<name>.vdn" file, or a folder's scenario file.
  VDN_filedialog.filter =
      "Verdano scenario (*.vdn, .Verdano_scenario)|*.vdn;.Verdano_scenario|Verdano scenario file (*.vdn)|*.vdn|"
      "Verdano scenario folder (.Verdano_scenario)|.Verdano_scenario";
  VDN_filedialog.default_extension = "vdn";
  SIM_dialog.title = "Select version 3 simulation control file to import to this project.";
  SIM_dialog.filter = "Verdano version 3 simulation control file (*.sim)|*.sim";
  // Several files can be chosen at once, so the import takes the whole list and gathers its
  // failures into one message.
  SIM_dialog.multi_select = true;
  SIM_dialog.must_exist = true;
}

void TVerdano_project_form::scenario_open_other_onclick() {
  if (!parameters) return;
  VDN_filedialog.initial_folder = platform::os::native_path(provide_project_directory().Scenarios(false).text());
  if (const auto chosen = forms::open_file_dialog(VDN_filedialog); chosen && !chosen->empty()) {
    // The choice goes into the project parameter first; the bar is then updated so that it shows
    // the new value.
    parameters->active_scenario.set_cstr(chosen->front().c_str());
    active_scenario_editbar.Update();
  }
  scenario_open_active_button_onclick();
}

void TVerdano_project_form::scenario_open_SIM_onclick() {
  if (!parameters) return;
  const auto chosen = forms::open_file_dialog(SIM_dialog);
  if (!chosen || chosen->empty()) return;
  const std::string folder = platform::os::native_path(provide_project_directory().Scenarios(true).text());
  // An existing scenario of an imported name is replaced only when the user
  // says so, asked as Save as asks.
  const Import_outcome outcome = import_version_3_simulations(*chosen, folder, [this](const std::string &existing) {
    // Without a confirm handler the answer is no, so an existing scenario is kept.
    return confirm && confirm("Replace the existing file with this name:" + existing, "File already exists");
  });
  // Relisted before any failure is reported: an import can succeed for some files and fail for
  // others, and those that succeeded should show in the list.
  relist_scenarios_button_onclick();
  if (!outcome.failures.empty()) {
    std::string text = "These files were not imported:";
    for (const std::string &failure : outcome.failures) text += "\n" + failure;
    report(text, "Import version 3 simulation files");
  }
}

// Returns whether the comparison was made, while outputs tells separately whether the active
// scenario has outputs. False with outputs set therefore means that the comparison itself did not
// come about. The form must be bound first, since host is used without a check.
bool TVerdano_project_form::compare_scenario_outputs(const std::string &other_scenario, bool &outputs) {
  const std::string active = active_scenario_file();
  outputs = has_outputs(active);
  if (!outputs && confirm &&
      confirm("The active scenario does not appear to have been run. Run the active scenario now?",
              "Active scenario has no outputs to compare")) {
    run_scenario(active, false);
    outputs = has_outputs(active);
  }
  // Reached with no outputs when the user declines the run, when no confirm handler is set, or
  // when the run has left none.
  if (!outputs) {
    report("It is not possible to perform the comparison because there is no output folder for the active scenario.",
           "Active scenario has no outputs to compare");
    return false;
  }
  const std::string root = platform::os::native_path(provide_project_directory().scenario_comparison(true).text());
  // The Kestrane:: qualifier is needed: inside this method the plain name finds the member
  // function, which hides the engine's function of the same name.
  const Comparison_outcome outcome = Kestrane::compare_scenario_outputs(
      active, other_scenario, root, programs.compare,
      [this](const std::string &program, const std::vector<std::string> &arguments, bool wait) {
        // Calls the host directly, so a program that cannot start is reported once, from
        // outcome.failures below, and not also by the form's run_program. The engine must pass at
        // least three arguments: two files, then one option word. The wait flag goes last here,
        // whereas the form's run_program takes it before the options.
        return host->run_program(program, arguments[0], arguments[1], std::vector<std::string>{arguments[2]}, true,
                                 wait);
      });
  for (const std::string &failure : outcome.failures)
    report("The program " + failure + " could not be started.", "Program not started");
  if (outcome.compared) list_comparisons();
  return outcome.compared;
}

void TVerdano_project_form::button_compare_other_scenarioClick() {
  if (!parameters) return;
  std::error_code error;
  // The error_code overload does not throw, so a missing or unreadable path gives false and leads
  // to the message; a folder fails the test too.
  if (!fs::is_regular_file(active_scenario_file(), error)) {
    report("The active scenario has not been selected or does not exist", "Active scenario not found");
    return;
  }
  VDN_filedialog.initial_folder = platform::os::native_path(provide_project_directory().Scenarios(false).text());
  const auto chosen = forms::open_file_dialog(VDN_filedialog);
  if (!chosen || chosen->empty()) return;
  // Only receives the by-reference result; the list and page below are refreshed whether or not
  // the comparison was made.
  bool outputs = true;
  compare_scenario_outputs(chosen->front(), outputs);
  list_comparisons();
  // The page is chosen by position, so inserting or moving a page ahead of it changes what opens
  // here.
  project_pagecontrol.set_active_page_index(5);
}

void TVerdano_project_form::parameter_database_onclick() {
  const forms::Screen_point at = forms::cursor_position();
  // Placed above the cursor, as screen y grows downwards: a click at (300, 400) asks for the popup
  // at (300, 350).
  database_popup.popup(at.x, at.y - 50);
}

void TVerdano_project_form::open_master_database() {
  // Created at first use and then kept, so a later change of the simulation folder is not picked
  // up by this form. While simulation_paths is null nothing is kept, and the next click tries
  // again.
  if (!master_database && simulation_paths)
    master_database = std::make_unique<legacy::Verdano::Database_directory>(simulation_paths->get_simulation_dir());
  if (!master_database) {
    report("The master simulation folder is not known.", "Master database");
    return;
  }
  run_program(programs.VD_explorer, platform::os::native_path(master_database->text()));
}

void TVerdano_project_form::open_project_database() {
  if (!parameters) return;
  // The folder is asked for at each click, not kept in the form as the master database is, so it
  // follows the current project directory.
  run_program(programs.VD_explorer, platform::os::native_path(provide_project_directory().Database(true).text()));
}

}  // namespace Kestrane
