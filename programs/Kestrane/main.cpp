// The project editor: edits a simulation project (its project file and its
// scenarios) in the suite's parameter-file window, and starts the model and
// the suite's tools on it.
//
//   Kestrane [project file or folder [project type]] [--screenshot <file.png>]
//
// Without a project the recent-file selector asks for one; cancelling it
// ends the program with status 1 (with --screenshot the selector is saved,
// and the program ends). A project type that is no label is refused, and so
// is a word beyond it. An active scenario that exists but cannot be read is
// named with its cause. At exit an ordinary project ("Verdano")
// starts the suite launcher, and the simulation paths are saved.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/user_settings.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Kestrane/engine/command_line.h"
#include "programs/Kestrane/engine/scenario_files.h"
#include "programs/Kestrane/forms/project_form.h"

namespace {

Kestrane::Program_locations locate_programs(VD::Suite_Directory *suite, const std::string &program_folder) {
  Kestrane::Program_locations programs;
  programs.documentation_folder = program_folder + "/Documentation";
  if (!suite) return programs;
  VD::Verdano_Directory &verdano = suite->Verdano();
  programs.model = verdano.Verdano_executable().c_str();
  programs.Ambrovel = verdano.Ambrovel_executable().c_str();
  programs.Sorrivane = verdano.Sorrivane_executable().c_str();
  programs.Ostravine = verdano.Ostravine_executable().c_str();
  programs.Pellakine = verdano.Pellakine_executable().c_str();
  programs.Spadderly = verdano.Spadderly_executable().c_str();
  programs.Corbellane = verdano.Corbellane_executable().c_str();
  programs.compare = suite->ZEB().compare_executable().c_str();
  programs.VD_explorer = suite->VD_explorer_executable().c_str();
  programs.VD_suite = suite->VD_suite_executable().c_str();
  return programs;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const std::string usage = "Kestrane [project file or folder [project type]] [--screenshot <file.png>]";
  if (const auto answered =
          platform::forms::answer_editor_command_line(platform::forms::read_editor_command_line(arguments, 2), usage))
    return *answered;
  const Kestrane::Command_line line = Kestrane::read_command_line(arguments);
  if (line.type_given && !Kestrane::project_type_labeled(line.type_label)) {
    std::cerr << "error: not a project type (" << Kestrane::project_type_labels() << "): " << line.type_label
              << "\nusage: " << usage << std::endl;
    return 1;
  }
  platform::forms::ensure_application(argc, argv);
  try {
    // Without a project a screenshot shows the selector, before anything is read or made.
    if (line.project.empty() && !line.screenshot.empty())
      return Kestrane::show_project_choice_for_screenshot(line.screenshot) ? 0 : 1;
    const std::string program = platform::os::started_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
    auto *suite = VD::suite_of(located);
    ORVEX::OS_FS::program_directory = located.program.get();
    ORVEX::OS_FS::suite_directory = located.suite.get();
    setup_simulation_paths(4, 14, 4, "VD_suite");

    VD_suite::Older_parameter_file_form host(arguments, VD_suite::project_editor_host_features);
    Kestrane::TVerdano_project_form editor;
    editor.programs = locate_programs(suite, std::filesystem::path(program).parent_path().string());
    std::string document = Kestrane::project_document(line.project);
    if (line.project.empty()) {
      document = Kestrane::choose_project_at_start();
      if (document.empty()) return 1;  // cancelled: nothing saved, nothing started
    }
    if (!document.empty() && platform::os::exists(document)) {
      const std::string problem = Kestrane::parameter_file_fault(document);
      // The host form's message names the file and the cause; the log too.
      if (!problem.empty()) {
        std::cerr << "Kestrane: the project file " << document << " " << problem << "; it opens with default values\n";
      } else if (!platform::os::can_access(document, true)) {
        platform::forms::message_box("The project file " + document + " is read-only: changes cannot be saved to it.",
                                     "Kestrane");
      }
    }
    Verdano_Kestrane_parameters parameters;
    const std::uint8_t type = line.type_given ? Kestrane::project_type_from_label(line.type_label) : 0;
    editor.bind_to(parameters, type, line.type_given, host);
    const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name);
    host.set_program_directory(located.program.get());
    host.set_suite_directory(suite);
    if (!host.bind_older(editor, parameters, &parameters.details_URL, "Verdano project", document,
                         editor.get_page_control(), true, &settings_folder, "en"))
      return 1;  // no project chosen
    const std::string active = editor.active_scenario_file();
    if (!active.empty() && platform::os::exists(active) && !platform::os::is_regular_file(active))
      std::cerr << "Kestrane: the active scenario " << active
                << " cannot be read: " << platform::os::last_failure().text << "\n";
    host.set_older_explorer_program(editor.programs.VD_explorer);
    host.restore_active_control();
    host.show();
    if (!line.screenshot.empty()) host.quit_after_screenshot(line.screenshot, "Kestrane", 2500, true);
    const int status = platform::forms::run_application();
    if (line.screenshot.empty() && editor.project_type == 0 && !editor.programs.VD_suite.empty() &&
        !platform::os::start_process({editor.programs.VD_suite, ""}))
      std::cerr << "Kestrane: the suite launcher " << editor.programs.VD_suite << " could not be started\n";
    setdown_simulation_paths(std::cerr);
    return status;
  } catch (const std::exception &error) {
    std::cerr << "Kestrane: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Kestrane");
    return 1;
  }
}
