// Shows the form of every bound control. With --screenshot <file.png> it
// saves what the display shows of the window once it is up, and ends.

#include <iostream>
#include <string>
#include <vector>

#include "Plexadane/controls_form.h"
#include "platform/forms/application.h"
#include "platform/os/run_inputs.h"

int main(int argc, char **argv) {
  const platform::forms::Editor_command_line line =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc), 0);
  if (const auto answered = platform::forms::answer_editor_command_line(
          line, "Plexadane_controls [--screenshot <file.png>]", std::cout, std::cerr))
    return *answered;
  platform::forms::ensure_application(argc, argv);
  platform::forms::set_program_messages("Plexadane_controls", std::cerr);
  Plexadane::Controls_form form;
  form.show();
  form.quit_after_screenshot(line.screenshot, platform::os::Run_inputs::none("the form shows controls, no file"));
  return platform::forms::run_application();
}
