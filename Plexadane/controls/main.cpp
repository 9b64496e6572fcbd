// Shows the form of every bound control. With --screenshot <file.png> it
// saves what the display shows of the window once it is up, and ends.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Plexadane/controls_form.h"
#include "platform/forms/application.h"

int main(int argc, char **argv) {
  const platform::forms::Editor_command_line line =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc), 0);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Plexadane_controls [--screenshot <file.png>]"))
    return *answered;
  const std::string &screenshot = line.screenshot;
  if (!screenshot.empty()) {
    std::error_code error;
    const auto folder = std::filesystem::path(screenshot).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
  }
  platform::forms::ensure_application(argc, argv);
  Plexadane::Controls_form form;
  form.show();
  if (!screenshot.empty()) {
    platform::forms::run_after(1500, [&] {
      const bool saved = form.save_screen_png(screenshot);
      if (!saved) std::cerr << "Plexadane_controls: cannot save the screenshot " << screenshot << "\n";
      platform::forms::quit_application(saved ? 0 : 1);
    });
  }
  return platform::forms::run_application();
}
