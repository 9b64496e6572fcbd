#include "programs/Ambrovel/forms/entry.h"

#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/scenario.h"
#include "platform/forms/application.h"
#include "programs/Ambrovel/forms/ambrovel_form.h"

namespace Ambrovel {

namespace {

const char *const usage = "Ambrovel [scenario file] [--screenshot <file.png>]";

int edit(VD_suite::Editor_session &session) {
  const std::string &document = session.line.document;
  platform::forms::set_application_title("Verdano scenario");
  VD_suite::Tparameter_file_form host(session.arguments);
  TForm_Verdano_Ambrovel editor;
  Verdano::Scenario scenario;
  const std::vector<VD_suite::File_type_description> file_types{
      {"Verdano_scenario", "Verdano scenario", "*.Verdano_scenario"}};
  // Taken also while a message shown during loading waits for an answer:
  // then of the whole screen, and the program ends.
  session.take_screenshot(host);
  session.set_host_folders(host);
  // The host form's message names the file and the cause; the log too.
  session.check_document(document, "scenario file");
  host.bind_to(editor, scenario, document, &file_types, &editor.page_control(), !document.empty(),
               &session.settings_folder, "en");
  if (session.suite) host.set_explorer_program(session.suite->VD_explorer_executable().c_str());
  host.restore_active_control();
  editor.bind(scenario, host, session.suite);
  host.show();
  return session.run(host);
}

}  // namespace

const VD_suite::Editor_start start{.program = "Ambrovel", .caption = "Verdano scenario", .usage = usage, .run = edit};

}  // namespace Ambrovel
