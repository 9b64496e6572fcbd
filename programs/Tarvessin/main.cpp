// The spatial interpolation front end: prepares an interpolation response
// file in the suite's parameter-file window and runs the engine Tarquillan
// (beside this program) once per target database.
//
//   Tarvessin [response file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the response file).

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VD_suite/forms/parameter_file_form.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/user_settings.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Tarvessin/forms/tarvessin_form.h"

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Tarvessin [response file] [--screenshot <file.png>]"))
    return *answered;
  const std::string &document = line.document;
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  try {
    const std::string program = platform::os::executable_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_directory program_directory(program_file_name, false);
    program_directory.set_documentation_kinds(ORVEX::OS_FS::folder_documentation_kinds);
    platform::forms::set_application_title("ZEB spatial interpolation");

    // The record outlives the forms bound to it.
    ZEB_database_interpolate_data_record record;
    VD_suite::Tparameter_file_form host(arguments);
    Tarvessin::TTarvessin_form editor;
    const std::vector<VD_suite::File_type_description> file_types{
        {"ZEB_response", ZEB_database_interpolate_data_record::file_type_caption(), "*.rsp"}};
    const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name);
    host.set_program_directory(&program_directory);
    if (document.empty() && screenshot.empty())
      platform::forms::message_box(
          "The next window will prompt for the name of a ZEB interpolator response file.\nIt will be used to store "
          "interpolation options and selections.\n\nTypically this is a new file to be created now unless you want "
          "to load options from a previous session.\nYou can put this temporary file in any folder but you may find "
          "it convenient to create this file in the folder where you store your ZEB files.\nTo select a folder press "
          "the [Select] button, go to the desired folder, enter new name for the response file to create and press "
          "[open] button.",
          "Response file explaination", platform::forms::Message_buttons::ok_cancel);
    // The host form's message names the file and the cause; the log too.
    if (!document.empty() && platform::os::exists(document) && !platform::os::read_file(document))
      std::cerr << "Tarvessin: cannot read the response file " << document << ": " << platform::os::last_failure().text
                << "\n";
    if (!host.bind_to(editor, record, document.empty() ? "no_name" : document, &file_types, &editor.page_control(),
                      !document.empty(), &settings_folder, "en"))
      return 0;
    const std::string engine = (std::filesystem::path(program).parent_path() / "Tarquillan").string();
    editor.bind(record, host, engine);
    host.show();
    if (!screenshot.empty()) host.quit_after_screenshot(screenshot, "Tarvessin", 2500, true);
    return platform::forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Tarvessin: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "ZEB spatial interpolation");
    return 1;
  }
}
