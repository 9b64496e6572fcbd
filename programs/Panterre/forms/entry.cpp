/*
 * Supplies the suite's common start with the installer's names, usage text and two functions.
 * `answer_more` deals with command lines that need no window and returns an exit code; for others
 * it returns no value, which leaves the start to `install`. That one loads the settings, opens the
 * window and runs the session. Both load the settings themselves.
 */
#include "programs/Panterre/forms/entry.h"

#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/application.h"
#include "programs/Panterre/engine/freedesktop.h"
#include "programs/Panterre/engine/settings.h"
#include "programs/Panterre/forms/install_update_form.h"

namespace Panterre {

namespace {

const char *const usage = "Panterre [reg_file_types] [--screenshot <file.png>]";

int install(VD_suite::Editor_session &session) {
  platform::forms::set_application_title("VD Suite install and/or update");
  Tform_install_update form(load_settings(session.errors));
  session.take_screenshot(form);
  form.show();
  return session.run(form);
}

// The registration without a window; any other document is refused.
std::optional<int> answer_more(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &errors) {
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  // The command has no option syntax: it comes in as the document word of the command line, so it
  // must be compared before other words are refused.
  if (line.document == "reg_file_types") return register_installed_file_types(load_settings(errors), out, errors);
  if (!line.document.empty()) {
    errors << "error: a word too many: " << line.document << "\nusage: " << usage << std::endl;
    return 1;
  }
  return std::nullopt;
}

}  // namespace

const VD_suite::Editor_start start{.program = "Panterre",
                                   .caption = "VD Suite install and/or update",
                                   .usage = usage,
                                   .run = install,
                                   .answer = answer_more};

}  // namespace Panterre
