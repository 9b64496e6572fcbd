// The import wizard: imports station files of many outside formats into ZEB
// databases through the convertors of the suite's ZEB folder.
//
//   Vollicrane [target output folder or database.ZEB] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/user_settings.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/application/zeb_tools_directory.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Vollicrane/forms/vollicrane_form.h"

namespace {

// A settings file that is there but does not read: said, and the defaults kept.
void say_when_damaged(const std::string &file, bool quiet) {
  if (!platform::os::exists(file)) return;
  const std::optional<std::string> text = platform::os::read_file(file);
  if (text && text->find('[') != std::string::npos) return;
  const std::string message = "The settings file " + file + " cannot be read; the defaults are used.";
  std::cerr << "Vollicrane: " << message << "\n";
  if (!quiet) platform::forms::message_box(message, "ZEB import utility");
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (const auto answered = platform::forms::answer_editor_command_line(
          line, "Vollicrane [target output folder or database.ZEB] [--screenshot <file.png>]"))
    return *answered;
  platform::forms::ensure_application(argc, argv);
  try {
    const std::string program = platform::os::started_path();
    const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
    ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
    auto *suite = VD::suite_of(located);
    ORVEX::OS_FS::program_directory = located.program.get();
    ORVEX::OS_FS::suite_directory = located.suite.get();
    const bool quiet = !line.screenshot.empty();

    Nimbrel_Settings settings;
    const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name,
                                                                   ORVEX::OS_FS::Settings_folder::program_folder_name);
    say_when_damaged(settings_folder.settings_file().c_str(), quiet);
    ORVEX::OS_FS::load_settings(settings_folder, settings, "position");
    setup_simulation_paths(4, 6, 8, "VD_suite");
    if (simulation_paths) say_when_damaged(simulation_paths->application_ini_filename.c_str(), quiet);

    const std::string ZEB_folder = suite ? suite->ZEB().c_str() : std::string();
    const std::string convert_folder = suite ? suite->ZEB().convert_directory().c_str() : std::string();
    Vollicrane::TZEB_Vollicrane_form form(ZEB_folder, convert_folder, settings);
    form.program_directory = located.program.get();
    form.save_settings = [&] {
      // The database and location names are kept absolute ("<...>" names as they are).
      for (std::string *name : {&settings.database, &settings.location})
        if (!name->empty() && name->front() != '<') *name = std::filesystem::absolute(*name).string();
      if (!ORVEX::OS_FS::save_settings(settings_folder, settings, "position"))
        std::cerr << "Vollicrane: could not write the settings file " << settings_folder.settings_file().c_str()
                  << "\n";
    };
    if (!line.document.empty()) form.apply_argument(line.document);
    form.show();
    if (!line.screenshot.empty()) form.quit_after_screenshot(line.screenshot, "Vollicrane", 2500, true);
    const int status = platform::forms::run_application();
    setdown_simulation_paths(std::cerr);
    if (line.screenshot.empty()) form.save_settings();
    return status;
  } catch (const std::exception &error) {
    std::cerr << "Vollicrane: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "ZEB import utility");
    return 1;
  }
}
