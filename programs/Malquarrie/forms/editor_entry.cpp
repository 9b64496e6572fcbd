/*
 * Starts the biomatter editor from a plain argument list, working out the program and suite
 * folders itself before anything is bound. run_editor is the way in and the catch-all for errors;
 * edit does the work. There the host form, editor form and record are built as locals, tied
 * together by bind_to and bind_older, shown, and kept alive by running the message loop before
 * edit returns.
 */
#include "programs/Malquarrie/forms/editor_entry.h"

#include <cstdlib>
#include <exception>
#include <iostream>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/biomass_decomposition_parameters.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/user_settings.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Malquarrie/forms/organic_matter_editor_form.h"

namespace Malquarrie {

namespace {

int edit(const std::vector<std::string> &arguments) {
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  const std::string program = platform::os::started_path();
  // The program's own path is the starting point both for locating the folders and for the
  // settings folder further down.
  const ORVEX::OS::Directory_entry_name_concrete program_file_name(program, ORVEX::OS::entry_type_file);
  // The program's and the suite's folders live as long as the process.
  static ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(program_file_name);
  // A null suite means none was found, and the editor still runs: the documentation call then gets
  // an empty string and the explorer program is not set.
  auto *suite = VD::suite_of(located);
  // These globals take raw pointers out of located, which is why it has to be static and not a
  // local.
  ORVEX::OS_FS::program_directory = located.program.get();
  ORVEX::OS_FS::suite_directory = located.suite.get();

  VD_suite::Older_parameter_file_form host(arguments);
  host.set_features(VD_suite::biomatter_editor_host_features);
  Tform_organic_matter_editor editor;
  Verdano::Biomass_decomposition_parameters record(Verdano::startup_preset);
  Biomass_decomposition_parameters_filename file_name(line.document);
  // Until this call the editor has no record and its Update returns at once, so it comes before
  // bind_older.
  editor.bind_to(record, host);
  file_name.qualify();
  // Taken from the command line and not from file_name, so nothing qualify does to the name can
  // make a document seem given.
  const bool document_given = !line.document.empty();
  // The web documentation's address is a setting (none by default).
  host.set_web_documentation(std::getenv("MALQUARRIE_WEB_DOCUMENTATION"), suite ? suite->c_str() : "");
  const ORVEX::OS_FS::Application_data_directory settings_folder(program_file_name);
  host.set_program_directory(located.program.get());
  host.set_suite_directory(suite);
  host.set_recent_file_kind(file_name.get_type_filter(),
                            Verdano::Biomass_decomposition_parameters::has_associated_directory());
  // Comes before bind_older because the early return there asks the host for a screenshot status;
  // with none to report, the exit status is 1.
  if (!line.screenshot.empty()) host.set_screenshot(line.screenshot, "Malquarrie", std::cerr);
  if (!host.bind_older(editor, record, &record.details_URL, Verdano::Biomass_decomposition_parameters::get_type_label(),
                       file_name.text(), nullptr, document_given, &settings_folder, "en"))
    return host.screenshot_status().value_or(1);  // no document chosen: nothing read or written
  if (suite) host.set_older_explorer_program(suite->VD_explorer_executable().c_str());
  host.restore_active_control();
  host.show();
  // Requested before run_application, since no line of edit runs again until the loop has ended.
  if (!line.screenshot.empty()) host.quit_after_screenshot(line.screenshot, "Malquarrie", 2500, true);
  return platform::forms::run_application();
}

}  // namespace

// The message loop runs inside edit, so errors thrown out of it arrive here just like those from
// the setup. Both handlers fall through to the final return of 1.
int run_editor(const std::vector<std::string> &arguments) {
  try {
    return edit(arguments);
  } catch (const std::exception &error) {
    std::cerr << "Malquarrie: " << error.what() << "\n";
    platform::forms::message_box(error.what(), "Malquarrie");
  } catch (...) {
    std::cerr << "Malquarrie: an unexpected error ended the program\n";
    platform::forms::message_box("An unexpected error ended the program.", "Malquarrie");
  }
  return 1;
}

}  // namespace Malquarrie
