/*
 * Connects the viewer's form to the start-up code shared by the editors. A command line is first
 * checked for a document, and one without it ends with the usage text. The view then opens the
 * database, binds the form to it, reports what could not be charted, and runs the session until
 * the form is done. Problems go to the session's error stream, and those that leave the charts
 * empty also to a message box.
 */
#include "programs/Skellimar/forms/entry.h"

#include <exception>
#include <ostream>
#include <stdexcept>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Skellimar/forms/skellimar_form.h"

namespace Skellimar {

namespace {

const char *const usage = "Skellimar <daily output database.ZEB> [--screenshot <file.png>]";

int view(VD_suite::Editor_session &session) {
  const std::string &path = session.line.document;
  platform::forms::set_application_title("Skellimar");
  // The cause is fetched right after the failed check, before the message and the box make further
  // calls.
  if (!platform::os::is_regular_file(path)) {
    // The message names the cause, not a guess at it.
    const std::string cause = platform::os::last_failure().text;
    const std::string text = "Unable to display graphics.\r\r" + path + ": " + cause +
                             "\r\rTry rerunning the simulation.\r\rMake sure that Skellimar check box is enabled.";
    session.errors << "Skellimar: " << path << ": " << cause << "\n";
    platform::forms::message_box(text, path);
    return 1;
  }
  try {
    TSkellimar_form form;
    // The form keeps a pointer to this database and reads from it at each change of year, so it
    // has to live until the session has run.
    ZEB::Database_file_indexed database(path.c_str(), ORVEX::binary_mode_read, false);
    // A damaged database shows what reads of it.
    if (!database.initialize()) session.errors << "Skellimar: " << path << ": the database reads only in part\n";
    // Binding loads the first year, so the counts of plotted series and charted values mean
    // something only after it.
    form.bind_to_database(database);
    // Empty charts are no view of the run: said, and the status tells.
    const bool nothing_charted = form.charted_values() == 0;
    // Two causes are told apart: no plotted series means no definitions were found, otherwise the
    // series exist but hold no valid value in the shown year. The form opens in both cases.
    if (nothing_charted) {
      const std::string text =
          form.plotted_series() == 0
              ? path +
                    ": the database holds no definition of the variables the viewer charts (variable definition "
                    "records), so it charts none of its series"
              : path + ": none of the daily series the viewer charts holds a value in " +
                    std::to_string(form.shown_year()) + " (it reads float32 series stamped with a year, record 0x20)";
      session.errors << "Skellimar: " << text << "\n";
      platform::forms::message_box("Unable to display graphics.\r\r" + text, path);
    }
    session.take_screenshot(form);
    form.show();
    const int status = session.run(form);
    database.finish();
    // Empty charts give status 1 whatever status the session returned.
    return nothing_charted ? 1 : status;
  } catch (const std::exception &failure) {
    // Said with the database it concerns.
    throw std::runtime_error(path + ": " + failure.what());
  }
}

// Without a database there is nothing to show.
std::optional<int> answer_more(const std::vector<std::string> &arguments, std::ostream &, std::ostream &errors) {
  // Gives status 1 when no document is named, and no value when there is nothing to answer here.
  const platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments);
  if (line.document.empty()) {
    errors << "usage: " << usage << "\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace

const VD_suite::Editor_start start{.program = "Skellimar", .usage = usage, .run = view, .answer = answer_more};

}  // namespace Skellimar
