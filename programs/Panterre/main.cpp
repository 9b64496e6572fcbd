// The suite's installer and updater.
//
//   Panterre                   the window
//   Panterre reg_file_types    registers the installed suite's file types and ends
//   Panterre --screenshot <file.png>   saves the window once it is up, and ends

#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "programs/Panterre/engine/freedesktop.h"
#include "programs/Panterre/engine/update.h"
#include "programs/Panterre/forms/install_update_form.h"

namespace {

// Registration without a window: the installed release of either folder.
int register_installed_file_types() {
  const panterre::Settings settings = panterre::load_settings(std::cerr);
  for (const auto &base : {settings.program_files_folder, settings.home_folder}) {
    panterre::Layout layout;
    layout.base_folder = base;
    if (panterre::current_release(layout).empty()) continue;
    for (const std::string &control : panterre::control_file_names()) {
      if (!std::filesystem::exists(layout.installation_folder() / control)) continue;
      const auto result = panterre::register_file_types(panterre::installed_paths(layout, control), layout.version,
                                                        panterre::Desktop_folders::current_user());
      for (const std::string &skipped : result.skipped) std::cout << "Skipped: " << skipped << "\n";
      if (!result.error.empty()) {
        std::cerr << "Panterre: " << result.error << "\n";
        return 1;
      }
      std::cout << "File type registration complete\n";
      return 0;
    }
  }
  std::cout << "File type registration complete (no installed suite was found; nothing was registered)\n";
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const platform::forms::Editor_command_line line =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc));
  const char *const usage = "Panterre [reg_file_types] [--screenshot <file.png>]";
  if (const auto answered = platform::forms::answer_editor_command_line(line, usage)) return *answered;
  if (line.document == "reg_file_types") return register_installed_file_types();
  if (!line.document.empty()) {
    std::cerr << "error: a word too many: " << line.document << "\nusage: " << usage << std::endl;
    return 1;
  }
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  platform::forms::set_application_title("VD Suite install and/or update");
  panterre::Tform_install_update form(panterre::load_settings(std::cerr));
  form.show();
  if (!screenshot.empty()) form.quit_after_screenshot(screenshot, "Panterre", 1000, false);
  return platform::forms::run_application();
}
