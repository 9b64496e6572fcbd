// Lumbreck: the project wizard (no arguments).
//
//   Lumbreck [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends. The exit status is 0, or 1 when the wizard failed to start.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Lumbreck/forms/lumbreck_form.h"

int main(int argc, char **argv) {
  const platform::forms::Editor_command_line line =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc), 0);
  if (const auto answered = platform::forms::answer_editor_command_line(line, "Lumbreck [--screenshot <file.png>]"))
    return *answered;
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  try {
    // The suite: the program's folder, its parent or its grandparent.
    const ORVEX::OS::Directory_entry_name_concrete program(platform::os::started_path(), ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program);
    auto *suite = VD::suite_of(located);
    if (!suite) throw std::runtime_error("the suite folder of " + std::string(program.c_str()) + " is not known");
    platform::forms::set_application_title("Verdano Wizard");
    Lumbreck::TForm_Lumbreck form(*suite, *located.program);
    form.show();
    if (!screenshot.empty()) form.quit_after_screenshot(screenshot, "Lumbreck", 2500, true);
    platform::forms::run_application();
    return 0;
  } catch (const std::exception &error) {
    std::cerr << "Lumbreck: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Verdano Wizard");
    return 1;
  } catch (...) {
    std::cerr << "Lumbreck: an unexpected failure\n";
    platform::forms::message_box("", "Verdano Wizard");
    return 1;
  }
}
