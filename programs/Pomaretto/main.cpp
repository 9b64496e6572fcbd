// Pomaretto: the management schedule generator.
//
//   Pomaretto [management folder] [--screenshot <file.png>]
//
// Without a folder it works in the working folder. With --screenshot it
// saves what the display shows of the window once it is up, and ends.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Pomaretto/forms/management_generation_form.h"

int main(int argc, char **argv) {
  const platform::forms::Editor_command_line command =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc));
  if (const auto answered = platform::forms::answer_editor_command_line(
          command, "Pomaretto [management folder] [--screenshot <file.png>]"))
    return *answered;
  platform::forms::ensure_application(argc, argv);
  try {
    Pomaretto::Tmanagement_generation_form form(platform::os::executable_path());
    if (!command.document.empty()) form.set_management_directory(command.document);
    form.show();
    if (platform::os::entry_type(form.get_management_directory()) != 4)
      platform::forms::message_box(Pomaretto::management_folder_missing(form.get_management_directory()),
                                   "Management folder missing");
    if (!command.screenshot.empty()) form.quit_after_screenshot(command.screenshot, "Pomaretto", 2500, true);
    return platform::forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Pomaretto: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Combinatorial management file generation");
    return 1;
  }
}
