#include "programs/Brambolet/forms/entry.h"

#include <memory>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/os/file_system.h"
#include "programs/Brambolet/forms/brambolet_form.h"

namespace Brambolet {

namespace {

const char *const usage = "Brambolet [destination folder] [--screenshot <file.png>]";

int convert(VD_suite::Editor_session &session) {
  std::unique_ptr<TBrambolet_form> form;
  {
    // Making the window may ask first (the default STATSGO folder is not
    // there): a screenshot taken while that message waits is of the whole
    // screen, and the program ends.
    platform::forms::Form making;
    session.take_screenshot(making);
    form = std::make_unique<TBrambolet_form>(platform::os::executable_path(), session.out, session.errors);
    if (const auto status = making.screenshot_status()) return *status;
  }
  if (!session.line.document.empty()) form->set_destination_folder(session.line.document);
  session.take_screenshot(*form);
  form->show();
  return session.run(*form);
}

}  // namespace

const VD_suite::Editor_start start{
    .program = "Brambolet", .caption = "Verdano soil conversion utility", .usage = usage, .run = convert};

}  // namespace Brambolet
