// The irrigation-level run controller: Zindrellow <scenario.vdn>. It runs the
// model on the scenario and on variants of it that apply shares of the base
// run's irrigation, and shows the result files. The last argument whose
// extension is "vdn" or ".Verdano_scenario" is the scenario; other arguments
// are ignored. With --screenshot <file.png> it saves what the display shows
// of the window a while after the runs and ends.

#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Zindrellow/forms/cpf_form.h"

int main(int argc, char **argv) {
  std::string screenshot;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
      screenshot = argv[++i];
    else
      arguments.emplace_back(argv[i]);
  }
  // Help is answered; every other word that is no scenario stays ignored.
  const platform::forms::Editor_command_line line =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc), SIZE_MAX);
  if (line.help)
    return platform::forms::answer_editor_command_line(line, "Zindrellow <scenario.vdn> [--screenshot <file.png>]")
        .value_or(0);
  const std::string scenario = Zindrellow::scenario_argument(arguments);
  if (scenario.empty()) {
    std::cerr << "Zindrellow: no scenario file (.vdn or .Verdano_scenario) was given: nothing is run\n"
                 "usage: Zindrellow <scenario.vdn>\n";
    return 1;
  }
  if (const auto fault = Zindrellow::scenario_fault(scenario)) {
    std::cerr << "Zindrellow: " << scenario << ": " << *fault << ": nothing is run\n";
    return 1;
  }
  namespace forms = platform::forms;
  forms::ensure_application(argc, argv);
  try {
    // The suite: the program's folder or the nearest folder above it that holds the model's folder.
    const ORVEX::OS::Directory_entry_name_concrete executable(platform::os::started_path(), ORVEX::OS::entry_type_file);
    auto *suite = dynamic_cast<VD::Suite_Directory *>(
        VD::start_up(executable, ORVEX::OS_FS::Suite_search::climb_from_program_folder));
    if (!suite) {
      std::cerr << "Zindrellow: the suite's folder cannot be found from the program's\n";
      return 1;
    }
    Zindrellow::TCPF_form form(*suite, std::cerr);
    form.bind_scenario(scenario);
    form.show();
    if (!screenshot.empty()) form.quit_after_screenshot(screenshot, "Zindrellow", 4000, false);
    const int status = forms::run_application();
    return form.failed() ? 1 : status;
  } catch (const std::exception &failure) {
    std::cerr << "Zindrellow: " << scenario << ": " << failure.what() << "\n";
    forms::message_box(failure.what(), "Zindrellow");
    return 1;
  }
}
