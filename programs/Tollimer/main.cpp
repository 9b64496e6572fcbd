// The crop calibrator: fits the parameters of one crop parameter file (the
// calibration file) to observed phenology, biomass and yield.
//
//   Tollimer [calibration file] [--screenshot <file.png>]
//
// Without a file, or with more than one, it starts in standalone mode: the
// user picks a default crop to copy or an existing crop file. With
// --screenshot it saves what the display shows of the window once it is up,
// and ends (nothing is saved).

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Tollimer/engine/simulation_paths.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"
#include "programs/Tollimer/forms/calibrator_forms.h"

int main(int argc, char **argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Tollimer [calibration file] [--screenshot <file.png>]"))
    return *answered;
  const std::vector<std::string> &documents = line.documents;
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  try {
    Tollimer::create_suite_paths(platform::os::started_path());
    Tollimer::start_simulation_paths(4, 12, 18, "VD_suite").errors = &std::cerr;
    int status = 0;
    {
      Tollimer::Tcrop_calibration_form form;
      if (documents.size() == 1) form.open_calibration_file(documents.front());
      form.show();
      if (!screenshot.empty()) form.quit_after_screenshot(screenshot, "Tollimer", 1500, true);
      // The standalone flow runs once the window is up.
      platform::forms::run_after(0, [&form] { form.check_default_type(); });
      status = platform::forms::run_application();
    }
    Tollimer::stop_simulation_paths();
    Tollimer::delete_suite_paths();
    return status;
  } catch (const std::exception &error) {
    platform::forms::message_box(error.what(), "Tollimer");
    Tollimer::stop_simulation_paths();
    Tollimer::delete_suite_paths();
    return 0;
  }
}
