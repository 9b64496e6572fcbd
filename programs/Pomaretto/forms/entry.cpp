/*
 * Gives the suite a start record whose run function builds the generator's form, shows it and
 * hands it to the session, whose result is returned.
 */
#include "programs/Pomaretto/forms/entry.h"

#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Pomaretto/forms/management_generation_form.h"

namespace Pomaretto {

namespace {

const char *const usage = "Pomaretto [management folder] [--screenshot <file.png>]";

int generate(VD_suite::Editor_session &session) {
  Tmanagement_generation_form form(platform::os::executable_path());
  // Without a document the form keeps the directory its constructor set.
  if (!session.line.document.empty()) form.set_management_directory(session.line.document);
  session.take_screenshot(form);
  form.show();
  // Tested after show, so a missing folder is reported over the visible window and the session
  // still runs.
  if (platform::os::entry_type(form.get_management_directory()) != 4)
    platform::forms::message_box(management_folder_missing(form.get_management_directory()),
                                 "Management folder missing");
  return session.run(form);
}

}  // namespace

const VD_suite::Editor_start start{
    .program = "Pomaretto", .caption = "Combinatorial management file generation", .usage = usage, .run = generate};

}  // namespace Pomaretto
