/*
 * Builds the interpolation window for one session and runs it until it closes. The start record at
 * the end names edit as its run function; edit takes the document and screenshot names from the
 * session, then sets up the record, the host form and the interpolation form. The host binds the
 * response file first, and only when that succeeds does the editor bind, because its bind reads
 * the host's file name.
 */
#include "programs/Tarvessin/forms/entry.h"

#include <filesystem>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "orvex/application/adjunct_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Tarvessin/forms/tarvessin_form.h"

namespace Tarvessin {

namespace {

const char *const usage = "Tarvessin [response file] [--screenshot <file.png>]";

int edit(VD_suite::Editor_session &session) {
  const std::string &document = session.line.document;
  const std::string &screenshot = session.line.screenshot;
  platform::forms::set_application_title("ZEB spatial interpolation");
  // The program's folder documents itself in the folder's kinds.
  ORVEX::OS_FS::Program_directory program_directory(session.program_file_name, false);
  program_directory.set_documentation_kinds(ORVEX::OS_FS::folder_documentation_kinds);
  // The record outlives the forms bound to it.
  ZEB_database_interpolate_data_record record;
  VD_suite::Tparameter_file_form host(session.arguments);
  // Declared after the record and the host, so it is destroyed before them; the form keeps
  // pointers to both.
  TTarvessin_form editor;
  const std::vector<VD_suite::File_type_description> file_types{
      {"ZEB_response", ZEB_database_interpolate_data_record::file_type_caption(), "*.rsp"}};
  session.set_host_folders(host);
  host.set_program_directory(&program_directory);
  // Shown only when neither a document nor a screenshot was named, so a screenshot run is not held
  // up by a message box.
  if (document.empty() && screenshot.empty())
    platform::forms::message_box(
        "The next window will prompt for the name of a ZEB interpolator response file.\nIt will be used to store "
        "interpolation options and selections.\n\nTypically this is a new file to be created now unless you want "
        "to load options from a previous session.\nYou can put this temporary file in any folder but you may find "
        "it convenient to create this file in the folder where you store your ZEB files.\nTo select a folder press "
        "the [Select] button, go to the desired folder, enter new name for the response file to create and press "
        "[open] button.",
        "Response file explaination", platform::forms::Message_buttons::ok_cancel);
  // The host form's message names the file and the cause; the log too.
  session.check_document(document, "response file");
  // Without a document the host gets "no_name" and false for the flag that one was given. When
  // binding fails the program ends with status 0 and the editor is never bound.
  if (!host.bind_to(editor, record, document.empty() ? "no_name" : document, &file_types, &editor.page_control(),
                    !document.empty(), &session.settings_folder, "en"))
    return 0;
  // The engine is looked for beside this program: /opt/zeb/Tarvessin gives /opt/zeb/Tarquillan.
  const std::string engine = (std::filesystem::path(session.program_path).parent_path() / "Tarquillan").string();
  editor.bind(record, host, engine);
  session.take_screenshot(host);
  host.show();
  return session.run(host);
}

}  // namespace

const VD_suite::Editor_start start{.program = "Tarvessin",
                                   .caption = "ZEB spatial interpolation",
                                   .usage = usage,
                                   .run = edit,
                                   .from_executable = true};

}  // namespace Tarvessin
