// The rotation editor: edits one rotation file (".rot"), the sowings of a
// cropping system and their repetition over the years, in the suite's
// parameter-file window.
//
//   Cadrillon [rotation file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the rotation).

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/rotation_parameters.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/user_settings.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Cadrillon/forms/cadrillon_form.h"

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Cadrillon [rotation file] [--screenshot <file.png>]"))
    return *answered;
  const std::string &document = line.document;
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  try {
    const std::string program = platform::os::started_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
    auto *suite = VD::suite_of(located);
    platform::forms::set_application_title("Verdano rotation");

    // The record outlives the forms bound to it.
    Verdano::Rotation_parameters record;
    VD_suite::Tparameter_file_form host(arguments);
    host.derive_suite_version(program);
    Cadrillon::TCadrillon_form editor;
    editor.launcher.suite = suite;
    const std::vector<VD_suite::File_type_description> file_types{
        {"rot", Verdano::Rotation_parameters::type_label(), Cadrillon::rotation_file_patterns}};
    // The host form's message names the file and the cause; the log too.
    if (!document.empty() && platform::os::exists(document) && !platform::os::read_file(document))
      std::cerr << "Cadrillon: cannot read the rotation file " << document << ": " << platform::os::last_failure().text
                << "\n";
    const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name);
    host.set_program_directory(located.program.get());
    host.set_suite_directory(suite);
    if (!host.bind_to(editor, record, document.empty() ? "noname.rot" : document, &file_types, nullptr,
                      !document.empty(), &settings_folder, "en"))
      return 0;  // no file name given: nothing to edit
    if (suite) host.set_explorer_program(suite->VD_explorer_executable().c_str());
    editor.bind_to(record, host);
    host.show();
    if (!screenshot.empty()) host.quit_after_screenshot(screenshot, "Cadrillon", 2500, true);
    return platform::forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Cadrillon: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Verdano rotation");
    return 1;
  }
}
