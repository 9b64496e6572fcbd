#include "programs/Nestrival/forms/entry.h"

#include <cstdint>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/geolocation_form.h"
#include "platform/forms/application.h"
#include "programs/Nestrival/forms/glimmerholt.h"

namespace Nestrival {

namespace {

const char *const usage = "Nestrival [database.ZEB] [--screenshot <file.png>]";

int edit(VD_suite::Editor_session &session) {
  platform::forms::set_application_title("ZEB weather editor");
  // The suite's programs are found from the suite root that every program's search finds.
  Glimmerholt form(Suite_programs{session.located.suite->c_str()}, session.errors);
  // The program's own geolocation form instance; never shown (the editor
  // embeds one of its own).
  Geolocation_form geolocation_form;
  if (session.line.documents.size() == 1 && !form.open(session.line.document)) {
    session.errors << "Nestrival: cannot open " << session.line.document << "\n";
    return 1;
  }
  session.take_screenshot(form);
  form.show();
  return session.run(form);
}

}  // namespace

const VD_suite::Editor_start start{
    .program = "Nestrival", .caption = "ZEB weather editor", .usage = usage, .run = edit, .documents = SIZE_MAX};

}  // namespace Nestrival
