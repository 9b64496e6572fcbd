// The report format editor: edits one report format file (".FMT") in the
// suite's parameter-file window and makes TDF descriptions from it.
//
//   Sorrivane [report format file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the report format).
//
// The address of the web documentation is the setting "web_root" of the
// section [documentation] in the "default.ini" beside the program; without
// it the Help page offers the installed documentation only.

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/report_formats_parameters.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/profile_strings.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Sorrivane/forms/report_format_form.h"

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Sorrivane [report format file] [--screenshot <file.png>]"))
    return *answered;
  const std::string &document = line.document;
  const std::string &screenshot = line.screenshot;
  platform::forms::ensure_application(argc, argv);
  try {
    const std::string program = platform::os::started_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
    auto *suite = VD::suite_of(located);

    VD_suite::Older_parameter_file_form host(arguments);
    Sorrivane::Treport_format_form editor;
    Verdano::Report_formats_parameters record;
    Verdano::FMT_filename file_name(document.empty() ? "noname" : document.c_str());
    // Made at start and never shown, as in every older editor that lists no
    // recent files.
    VD_suite::Trecent_file_selector_form recent_file_selector(file_name);
    legacy::ORVEX::Program_directory &program_directory = host.documentation_program();
    editor.bind_to(record, host, program_directory.get_documentation().text());
    // The settings file "default.ini" in the program's own folder, which is
    // its documentation folder (the folder holding the executable when the
    // program has no folder of its own).
    const std::string settings_file = program_directory.get_documentation().text() + "/default.ini";
    const std::optional<std::string> web_root =
        ORVEX::OS_FS::read_profile_string(settings_file, "documentation", "web_root");
    host.set_web_documentation(web_root ? web_root->c_str() : nullptr, suite ? suite->c_str() : "");
    // Without a document the file-name request starts from "noname.FMT" in
    // the current folder, which stays the name when the dialog is cancelled.
    const std::string full_name = std::filesystem::absolute(document.empty() ? file_name.text() : document).string();
    // The host form's message names the file and the cause; the log too.
    if (!document.empty() && platform::os::exists(full_name) && !platform::os::read_file(full_name))
      std::cerr << "Sorrivane: cannot read the report format file " << full_name << ": "
                << platform::os::last_failure().text << "\n";
    const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name);
    host.set_program_directory(located.program.get());
    host.set_suite_directory(suite);
    if (!host.bind_older(editor, record, &record.details_URL, Verdano::Report_formats_parameters::type_label(),
                         full_name, editor.get_page_control(), !document.empty(), &settings_folder, "en"))
      return 0;  // no file name given: nothing to edit
    if (suite) host.set_older_explorer_program(suite->VD_explorer_executable().c_str());
    host.restore_active_control();
    host.show();
    if (!screenshot.empty()) host.quit_after_screenshot(screenshot, "Sorrivane", 2500, true);
    return platform::forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Sorrivane: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Report format");
    return 1;
  }
}
