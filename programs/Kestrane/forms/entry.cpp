#include "programs/Kestrane/forms/entry.h"

#include <filesystem>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/scenario_forms.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/command_word.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Kestrane/engine/command_line.h"
#include "programs/Kestrane/engine/scenario_files.h"
#include "programs/Kestrane/forms/project_form.h"

namespace Kestrane {

namespace {

const char *const usage =
    "Kestrane [<project>.vdp, or a project folder: its .VD_project as a template, else <folder>.vdp [project type]] "
    "[--screenshot <file.png>]";

Program_locations locate_programs(VD::Suite_Directory *suite, const std::string &program_folder) {
  Program_locations programs;
  programs.documentation_folder = program_folder + "/Documentation";
  if (!suite) return programs;
  VD::Verdano_Directory &verdano = suite->Verdano();
  programs.model = Verdano::model_program(*suite, Verdano::Model_choice::by_installation_path);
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

// The command line's documents: a project and its project type label.
constexpr std::size_t documents = 2;

// The command line's project and its project type label: its first two
// documents, a type only with both.
struct Project_words {
  std::string project;  // as given; empty without one
  std::optional<std::string> type_label;
};
Project_words project_words(const platform::forms::Editor_command_line &line) {
  Project_words words;
  if (!line.documents.empty()) words.project = line.documents[0];
  if (line.documents.size() == documents) words.type_label = line.documents[1];
  return words;
}

int edit(VD_suite::Editor_session &session) {
  const platform::forms::Editor_command_line &line = session.line;
  const Project_words words = project_words(line);
  std::ostream &errors = session.errors;
  // Without a project a screenshot shows the selector, before anything is read or made.
  if (words.project.empty() && !line.screenshot.empty())
    return show_project_choice_for_screenshot(line.screenshot, errors) ? 0 : 1;
  setup_simulation_paths(4, 14, 4, "VD_suite");

  VD_suite::Older_parameter_file_form host(session.arguments, VD_suite::project_editor_host_features);
  TVerdano_project_form editor;
  editor.programs = locate_programs(session.suite, std::filesystem::path(session.program_path).parent_path().string());
  std::string document = project_document(words.project);
  if (words.project.empty()) {
    document = choose_project_at_start();
    if (document.empty()) return 1;  // cancelled: nothing saved, nothing started
  }
  if (!document.empty() && platform::os::exists(document)) {
    const std::string problem = parameter_file_fault(document);
    // The host form's message names the file and the cause; the log too.
    if (!problem.empty()) {
      errors << "Kestrane: the project file " << document << " " << problem << "; it opens with default values\n";
    } else if (!platform::os::can_access(document, true)) {
      platform::forms::message_box("The project file " + document + " is read-only: changes cannot be saved to it.",
                                   "Kestrane");
    }
  }
  Verdano_Kestrane_parameters parameters;
  const std::uint8_t type = words.type_label ? project_type_from_label(*words.type_label) : 0;
  editor.bind_to(parameters, type, words.type_label.has_value(), host);
  session.set_host_folders(host);
  if (!host.bind_older(editor, parameters, &parameters.details_URL, "Verdano project", document,
                       editor.get_page_control(), true, &session.settings_folder, "en"))
    return 1;  // no project chosen
  const std::string active = editor.active_scenario_file();
  if (!active.empty() && platform::os::exists(active) && !platform::os::is_regular_file(active))
    errors << "Kestrane: the active scenario " << active << " cannot be read: " << platform::os::last_failure().text
           << "\n";
  host.set_older_explorer_program(editor.programs.VD_explorer);
  host.restore_active_control();
  session.take_screenshot(host);
  host.show();
  const int status = session.run(host);
  // The suite launcher is started only when a program is at its place, and a
  // launcher that is absent or cannot be started is not reported.
  if (line.screenshot.empty() && editor.project_type == 0 && platform::os::find_executable(editor.programs.VD_suite))
    platform::os::start_process({editor.programs.VD_suite, ""});
  setdown_simulation_paths(errors);
  return status;
}

// A project type that is no label is refused.
std::optional<int> answer_more(const std::vector<std::string> &arguments, std::ostream &, std::ostream &errors) {
  const Project_words words = project_words(platform::forms::read_editor_command_line(arguments, documents));
  if (words.type_label && !project_type_labeled(*words.type_label)) {
    errors << "error: not a project type (" << project_type_labels()
           << "): " << platform::os::said_word(*words.type_label) << "\nusage: " << usage << std::endl;
    return 1;
  }
  return std::nullopt;
}

}  // namespace

const VD_suite::Editor_start start{
    .program = "Kestrane", .usage = usage, .run = edit, .documents = documents, .answer = answer_more};

}  // namespace Kestrane
