// The export wizard: exports one ZEB database through the convertors of the
// suite's convert folder.
//
//   Hestramont [database.ZEB] [--screenshot <file.png>]
//
// Without a database an open dialog asks for one. With --screenshot it saves
// what the display shows of the window once it is up, and ends.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Hestramont/forms/hestramont_form.h"

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered =
          platform::forms::answer_editor_command_line(line, "Hestramont [database.ZEB] [--screenshot <file.png>]"))
    return *answered;
  platform::forms::ensure_application(argc, argv);
  try {
    const std::string program = platform::os::started_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
    auto *suite = VD::suite_of(located);
    ORVEX::OS_FS::program_directory = located.program.get();
    ORVEX::OS_FS::suite_directory = located.suite.get();

    Hestramont::TXexport_form form(suite ? &suite->ZEB() : nullptr);
    form.program_directory = located.program.get();
    std::string database = line.document;
    if (database.empty() && line.screenshot.empty()) {
      platform::forms::File_dialog_options options;
      options.filter = "ZEB database|*.ZEB";
      options.default_extension = "ZEB";
      options.must_exist = true;
      if (const auto chosen = platform::forms::open_file_dialog(options); chosen && !chosen->empty())
        database = chosen->front();
    }
    // A database that cannot be read is named with the cause; none is then chosen.
    if (!database.empty() && !platform::os::is_regular_file(database)) {
      platform::forms::message_box(
          "The database " + database + " cannot be read: " + platform::os::last_failure().text + ".",
          "ZEB export utility");
      database.clear();
    }
    form.set_database(database);
    form.show();
    if (!line.screenshot.empty()) form.quit_after_screenshot(line.screenshot, "Hestramont", 2500, true);
    return platform::forms::run_application();
  } catch (const std::exception &error) {
    std::cerr << "Hestramont: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "ZEB export utility");
    return 1;
  }
}
