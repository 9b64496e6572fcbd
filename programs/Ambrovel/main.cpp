// The scenario editor: edits one scenario file of the model in the suite's
// parameter-file window and runs the model on it.
//
//   Ambrovel [scenario file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the scenario).

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/scenario.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Ambrovel/forms/ambrovel_form.h"

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Ambrovel [scenario file] [--screenshot <file.png>]"))
    return *answered;
  const std::string &document = line.document;
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  try {
    const std::string program = platform::os::started_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
    auto *suite = VD::suite_of(located);
    platform::forms::set_application_title("Verdano scenario");

    VD_suite::Tparameter_file_form host(arguments);
    Ambrovel::TForm_Verdano_Ambrovel editor;
    Verdano::Scenario scenario;
    const std::vector<VD_suite::File_type_description> file_types{
        {"Verdano_scenario", "Verdano scenario", "*.Verdano_scenario"}};
    const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name);
    // The screenshot is taken also while a message shown during loading
    // waits for an answer: then of the whole screen, and the program ends.
    bool screenshot_taken = false;
    int screenshot_status = 0;
    if (!screenshot.empty()) {
      std::error_code error;
      const auto folder = std::filesystem::path(screenshot).parent_path();
      if (!folder.empty()) std::filesystem::create_directories(folder, error);
      platform::forms::run_after(2500, [&] {
        const bool saved =
            host.visible() ? host.save_screen_png(screenshot) : platform::forms::save_screen_png(screenshot);
        if (!saved) std::cerr << "Ambrovel: cannot save the screenshot " << screenshot << "\n";
        screenshot_taken = true;
        screenshot_status = saved ? 0 : 1;
        platform::forms::quit_application(screenshot_status);
      });
    }
    host.set_program_directory(located.program.get());
    host.set_suite_directory(suite);
    // The host form's message names the file and the cause; the log too.
    if (!document.empty() && platform::os::exists(document) && !platform::os::read_file(document))
      std::cerr << "Ambrovel: cannot read the scenario file " << document << ": " << platform::os::last_failure().text
                << "\n";
    host.bind_to(editor, scenario, document, &file_types, &editor.page_control(), !document.empty(), &settings_folder,
                 "en");
    if (suite) host.set_explorer_program(suite->VD_explorer_executable().c_str());
    host.restore_active_control();
    editor.bind(scenario, host, suite);
    if (screenshot_taken) return screenshot_status;
    host.show();
    return platform::forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Ambrovel: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Verdano scenario");
    return 1;
  } catch (...) {
    std::cerr << "Ambrovel: an unexpected failure\n";
    platform::forms::message_box("", "Verdano scenario");
    return 1;
  }
}
