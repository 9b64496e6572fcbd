#include "programs/Lumbreck/forms/entry.h"

#include <ostream>
#include <stdexcept>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/application.h"
#include "programs/Lumbreck/forms/lumbreck_form.h"

namespace Lumbreck {

namespace {

const char *const usage = "Lumbreck [--screenshot <file.png>]";

int guide(VD_suite::Editor_session &session) {
  // The suite: the program's folder, its parent or its grandparent.
  if (!session.suite)
    throw std::runtime_error("the suite folder of " + std::string(session.program_file_name.c_str()) + " is not known");
  platform::forms::set_application_title("Verdano Wizard");
  TForm_Lumbreck form(*session.suite, *session.located.program, session.errors);
  session.take_screenshot(form);
  form.show();
  const int status = session.run(form);
  // A screenshot run ends with whether its picture was saved; the wizard's own end is always 0.
  return form.screenshot_status() ? status : 0;
}

}  // namespace

const VD_suite::Editor_start start{
    .program = "Lumbreck", .caption = "Verdano Wizard", .usage = usage, .run = guide, .documents = 0};

}  // namespace Lumbreck
