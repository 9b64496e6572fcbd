/*
 * Starts the soil editor for one command line: it builds the host form, the soil form and an empty
 * record, joins them, has the host read the document and then hands over to the session to show
 * the window. The three objects live in one function and last until the window closes.
 */
#include "programs/Brunnick/forms/entry.h"

#include <filesystem>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "platform/forms/application.h"
#include "programs/Brunnick/engine/document_name.h"
#include "programs/Brunnick/forms/brunnick_form.h"

namespace Brunnick {

namespace {

const char *const usage = "Brunnick [soil file] [--screenshot <file.png>]";

int edit(VD_suite::Editor_session &session) {
  VD_suite::Older_parameter_file_form host(session.arguments);
  TBrunnick_form editor;
  const std::string full_name = document_file_name(session.line.document);
  Smart_soil_parameters record;
  const std::string program_folder = std::filesystem::path(session.program_path).parent_path().string();
  editor.program_folder = program_folder;
  // The form is bound before bind_older, which reads the file into the record and docks the form's
  // pages.
  editor.bind_to(record, host, program_folder + "/Documentation");
  // The host form's message names the file and the cause; the log too.
  session.check_document(full_name, "soil file");
  session.set_host_folders(host);
  if (!host.bind_older(editor, record, nullptr, record.get_type_label(), full_name, editor.get_page_control(),
                       !session.line.document.empty(), &session.settings_folder, "en"))
    return 0;  // no file name given: nothing to edit
  return session.show_older_host(host);
}

}  // namespace

// A const object at namespace scope is local to its file unless declared extern first, which the
// included header does.
const VD_suite::Editor_start start{.program = "Brunnick", .usage = usage, .run = edit};

}  // namespace Brunnick
