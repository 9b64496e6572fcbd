/*
 * Hands the shared editor start a function that loads the settings, builds the import form,
 * applies the command line's document, and shows and runs the form. The form saves through a
 * callback that refers to locals of that function, so it must not be kept beyond the call. A
 * screenshot run opens no box about damaged settings and skips the save at the end.
 */
#include "programs/Vollicrane/forms/entry.h"

#include <filesystem>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/user_settings.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Vollicrane/forms/vollicrane_form.h"

namespace Vollicrane {

namespace {

const char *const usage = "Vollicrane [target output folder or database.ZEB] [--screenshot <file.png>]";

// A settings file that is there but does not read: said, and the defaults kept.
void say_when_damaged(const std::string &file, bool quiet, std::ostream &errors) {
  // An absent file is no damage, so nothing is said about it.
  if (!platform::os::exists(file)) return;
  const std::optional<std::string> text = platform::os::read_file(file);
  // The test is coarse: one "[" anywhere passes as a section, while an empty file counts as
  // damaged.
  if (text && text->find('[') != std::string::npos) return;
  const std::string message = "The settings file " + file + " cannot be read; the defaults are used.";
  errors << "Vollicrane: " << message << "\n";
  if (!quiet) platform::forms::message_box(message, "ZEB import utility");
}

int import(VD_suite::Editor_session &session) {
  const platform::forms::Editor_command_line &line = session.line;
  std::ostream &errors = session.errors;
  const bool quiet = !line.screenshot.empty();
  const ORVEX::OS_FS::Application_data_directory &settings_folder = session.settings_folder;

  Nimbrel_Settings settings;
  // This only reports; the settings are loaded afterwards in either case.
  say_when_damaged(settings_folder.settings_file().c_str(), quiet, errors);
  ORVEX::OS_FS::load_settings(settings_folder, settings, "position");
  setup_simulation_paths(4, 6, 8, "VD_suite");
  // The paths must be set up first, and the pointer may still be null, in which case this file is
  // not checked.
  if (simulation_paths) say_when_damaged(simulation_paths->application_ini_filename.c_str(), quiet, errors);

  // Without a suite both folder names are empty, and the form is still built.
  const std::string ZEB_folder = session.suite ? session.suite->ZEB().c_str() : std::string();
  const std::string convert_folder = session.suite ? session.suite->ZEB().convert_directory().c_str() : std::string();
  TZEB_Vollicrane_form form(ZEB_folder, convert_folder, settings);
  form.program_directory = session.located.program.get();
  form.save_settings = [&] {
    if (!save_settings(settings_folder, settings))
      errors << "Vollicrane: could not write the settings file " << settings_folder.settings_file().c_str() << "\n";
  };
  if (!line.document.empty()) form.apply_argument(line.document);
  session.take_screenshot(form);
  form.show();
  const int status = session.run(form);
  setdown_simulation_paths(errors);
  // Saved once the window has closed; a screenshot run leaves the stored settings alone here.
  if (line.screenshot.empty()) form.save_settings();
  return status;
}

}  // namespace

bool save_settings(const ORVEX::OS_FS::Application_data_directory &folder, Nimbrel_Settings &settings) {
  // Relative names are made absolute in the caller's settings, so they hold when the next start
  // has another working folder: "a.zeb" in /work becomes "/work/a.zeb". Empty names and those
  // starting with "<" stay as they are.
  for (std::string *name : {&settings.database, &settings.location})
    if (!name->empty() && name->front() != '<') *name = std::filesystem::absolute(*name).string();
  // A window program's settings: never waited for while another program holds them.
  return ORVEX::OS_FS::save_settings(folder, settings, "position", ORVEX::Document_save::Waiting::never);
}

const VD_suite::Editor_start start{.program = "Vollicrane",
                                   .caption = "ZEB import utility",
                                   .usage = usage,
                                   .run = import,
                                   .settings = ORVEX::OS_FS::Settings_folder::program_folder_name};

}  // namespace Vollicrane
