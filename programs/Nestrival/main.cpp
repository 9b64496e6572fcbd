// The weather database editor: Nestrival <database.ZEB>. Without exactly one
// database it shows an empty grid. With --screenshot <file.png> first it
// saves what the display shows of the window once it is up, and ends.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VD_suite/forms/geolocation_form.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Nestrival/forms/glimmerholt.h"

int main(int argc, char **argv) {
  const platform::forms::Editor_command_line line =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc), SIZE_MAX);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Nestrival [database.ZEB] [--screenshot <file.png>]"))
    return *answered;
  const std::string &screenshot = line.screenshot;
  if (!screenshot.empty()) {
    std::error_code error;
    const auto folder = std::filesystem::path(screenshot).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
  }
  namespace forms = platform::forms;
  forms::ensure_application(argc, argv);
  forms::set_application_title("ZEB weather editor");
  try {
    // The suite's programs are found from the suite root that every program's search finds.
    const ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(
        ORVEX::OS::Directory_entry_name_concrete(platform::os::started_path(), ORVEX::OS::entry_type_file));
    Nestrival::Glimmerholt form(Nestrival::Suite_programs{located.suite->c_str()}, std::cerr);
    // The program's own geolocation form instance; never shown (the editor
    // embeds one of its own).
    Nestrival::Geolocation_form geolocation_form;
    if (line.documents.size() == 1 && !form.open(line.document)) {
      std::cerr << "Nestrival: cannot open " << line.document << "\n";
      return 1;
    }
    form.show();
    if (!screenshot.empty()) form.quit_after_screenshot(screenshot, "Nestrival", 1500, false);
    return forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Nestrival: " << error.what() << "\n";
    forms::message_box(error.what(), "ZEB weather editor");
    return 1;
  }
}
