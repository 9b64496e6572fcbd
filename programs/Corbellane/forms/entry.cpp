/*
 * Turns a started session into the viewer's window: the form learns where the scenario editor is,
 * the project file is read, the form is bound to both and shown, and the message loop's result
 * becomes the program's. A failure on the way is thrown again with the project's name in front.
 */
#include "programs/Corbellane/forms/entry.h"

#include <exception>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "VD_suite/forms/editor_start.h"
#include "Verdano/source/project_directory.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/os/file_system.h"
#include "programs/Corbellane/forms/corbellane_form.h"

namespace Corbellane {

namespace {

const char *const usage = "Corbellane [project file] [--screenshot <file.png>]";

int view(VD_suite::Editor_session &session) {
  const std::string &project_file = session.line.document;
  platform::forms::set_application_title("Corbellane");
  try {
    Tcorbellane_form form;
    // The scenario editor beside the suite's model.
    if (session.suite) form.scenario_editor = session.suite->Verdano().Ambrovel_executable().c_str();
    Verdano_Kestrane_parameters parameters;
    // Without a project there is no folder to list.
    std::unique_ptr<legacy::Verdano_project_directory> directory;
    if (!project_file.empty()) directory = std::make_unique<legacy::Verdano_project_directory>(project_file, 0);
    // A named file that is missing only costs a message: the parameters keep their defaults and
    // the window still opens. last_failure() is read at once, before another call can replace it.
    if (!project_file.empty() && platform::os::is_regular_file(project_file))
      ORVEX::VV_File(project_file.c_str()).get(parameters);
    else if (!project_file.empty())
      session.errors << "Corbellane: " << project_file << ": " << platform::os::last_failure().text
                     << "; no results to show\n";
    form.bind_project(parameters, directory.get());
    session.take_screenshot(form);
    form.show();
    return session.run(form);
  } catch (const std::exception &failure) {
    // Said with the project it concerns.
    throw std::runtime_error(project_file + ": " + failure.what());
  }
}

}  // namespace

// A const at namespace scope is local to its file by default; the extern declaration in entry.h is
// what lets main link to it.
const VD_suite::Editor_start start{.program = "Corbellane", .usage = usage, .run = view};

}  // namespace Corbellane
