/*
 * Starts the export window: takes the database from the command line or asks for one, checks that
 * it is a regular file, and hands it to the form before the session's message loop runs.
 */
#include "programs/Hestramont/forms/entry.h"

#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Hestramont/forms/hestramont_form.h"

namespace Hestramont {

namespace {

const char *const usage = "Hestramont [database.ZEB] [--screenshot <file.png>]";

// Neither a cancelled dialog nor an unreadable database ends the program: the window opens without
// a database, and one can be chosen there.
int export_database(VD_suite::Editor_session &session) {
  TXexport_form form(session.suite ? &session.suite->ZEB() : nullptr);
  form.program_directory = session.located.program.get();
  std::string database = session.line.document;
  // A screenshot run skips the dialog, which would otherwise wait for a user.
  if (database.empty() && session.line.screenshot.empty()) {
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
  // Taken after set_database, so the picture shows the chosen database.
  session.take_screenshot(form);
  form.show();
  return session.run(form);
}

}  // namespace

const VD_suite::Editor_start start{
    .program = "Hestramont", .caption = "ZEB export utility", .usage = usage, .run = export_database};

}  // namespace Hestramont
