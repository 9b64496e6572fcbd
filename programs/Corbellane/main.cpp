// The carbon sequestration viewer: Corbellane [<project file>]. It shows the
// grazing and carbon results of the project's scenarios and only reads them;
// a missing or unreadable project shows empty grids. With
// --screenshot <file.png> first it saves what the display shows of the
// window once it is up, and ends.

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Verdano/source/project_directory.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/os/file_system.h"
#include "programs/Corbellane/forms/corbellane_form.h"

int main(int argc, char **argv) {
  if (const auto answered = platform::forms::answer_editor_command_line(
          platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc)),
          "Corbellane [project file] [--screenshot <file.png>]"))
    return *answered;
  std::string screenshot;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
      screenshot = argv[++i];
    else
      arguments.emplace_back(argv[i]);
  }
  const std::string project_file = arguments.empty() ? std::string() : arguments.front();
  namespace forms = platform::forms;
  forms::ensure_application(argc, argv);
  forms::set_application_title("Corbellane");
  try {
    Corbellane::Tcorbellane_form form;
    // The scenario editor beside the suite's model.
    const ORVEX::OS::Directory_entry_name_concrete program(platform::os::started_path(), ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program);
    if (auto *suite = VD::suite_of(located)) form.scenario_editor = suite->Verdano().Ambrovel_executable().c_str();
    Verdano_Kestrane_parameters parameters;
    // Without a project there is no folder to list.
    std::unique_ptr<legacy::Verdano_project_directory> directory;
    if (!project_file.empty()) directory = std::make_unique<legacy::Verdano_project_directory>(project_file, 0);
    if (!project_file.empty() && platform::os::is_regular_file(project_file))
      ORVEX::VV_File(project_file.c_str()).get(parameters);
    else if (!project_file.empty())
      std::cerr << "Corbellane: " << project_file << ": " << platform::os::last_failure().text
                << "; no results to show\n";
    form.bind_project(parameters, directory.get());
    form.show();
    if (!screenshot.empty()) form.quit_after_screenshot(screenshot, "Corbellane", 1500, false);
    return forms::run_application();
  } catch (const std::exception &failure) {
    std::cerr << "Corbellane: " << project_file << ": " << failure.what() << "\n";
    return 1;
  }
}
