// The soil editor: edits one soil parameter file (".sil") in the suite's
// parameter-file window.
//
//   Brunnick [soil file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the soil file).

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/user_settings.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Brunnick/engine/document_name.h"
#include "programs/Brunnick/forms/brunnick_form.h"

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Brunnick [soil file] [--screenshot <file.png>]"))
    return *answered;
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  try {
    const std::string program = platform::os::started_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
    auto *suite = VD::suite_of(located);
    ORVEX::OS_FS::program_directory = located.program.get();
    ORVEX::OS_FS::suite_directory = located.suite.get();

    VD_suite::Older_parameter_file_form host(arguments);
    Brunnick::TBrunnick_form editor;
    const std::string full_name = Brunnick::document_file_name(line.document);
    Smart_soil_parameters record;
    const std::string program_folder = std::filesystem::path(program).parent_path().string();
    editor.program_folder = program_folder;
    editor.bind_to(record, host, program_folder + "/Documentation");
    // The host form's message names the file and the cause; the log too.
    if (!full_name.empty() && platform::os::exists(full_name) && !platform::os::read_file(full_name))
      std::cerr << "Brunnick: cannot read the soil file " << full_name << ": " << platform::os::last_failure().text
                << "\n";
    const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name);
    host.set_program_directory(located.program.get());
    host.set_suite_directory(suite);
    if (!host.bind_older(editor, record, nullptr, record.get_type_label(), full_name, editor.get_page_control(),
                         !line.document.empty(), &settings_folder, "en"))
      return 0;  // no file name given: nothing to edit
    if (suite) host.set_older_explorer_program(suite->VD_explorer_executable().c_str());
    host.restore_active_control();
    host.show();
    if (!screenshot.empty()) host.quit_after_screenshot(screenshot, "Brunnick", 2500, true);
    return platform::forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Brunnick: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Brunnick");
    return 1;
  }
}
