#include "programs/Cadrillon/forms/entry.h"

#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/rotation_parameters.h"
#include "platform/forms/application.h"
#include "programs/Cadrillon/forms/cadrillon_form.h"

namespace Cadrillon {

namespace {

const char *const usage = "Cadrillon [rotation file] [--screenshot <file.png>]";

int edit(VD_suite::Editor_session &session) {
  const std::string &document = session.line.document;
  platform::forms::set_application_title("Verdano rotation");
  // The record outlives the forms bound to it.
  Verdano::Rotation_parameters record;
  VD_suite::Tparameter_file_form host(session.arguments);
  host.derive_suite_version(session.program_path);
  TCadrillon_form editor;
  editor.launcher.suite = session.suite;
  const std::vector<VD_suite::File_type_description> file_types{
      {"rot", Verdano::Rotation_parameters::type_label(), rotation_file_patterns}};
  // The host form's message names the file and the cause; the log too.
  session.check_document(document, "rotation file");
  session.set_host_folders(host);
  if (!host.bind_to(editor, record, document.empty() ? "noname.rot" : document, &file_types, nullptr, !document.empty(),
                    &session.settings_folder, "en"))
    return 0;  // no file name given: nothing to edit
  if (session.suite) host.set_explorer_program(session.suite->VD_explorer_executable().c_str());
  editor.bind_to(record, host);
  session.take_screenshot(host);
  host.show();
  return session.run(host);
}

}  // namespace

const VD_suite::Editor_start start{.program = "Cadrillon", .caption = "Verdano rotation", .usage = usage, .run = edit};

}  // namespace Cadrillon
