#include "programs/Sorrivane/forms/entry.h"

#include <filesystem>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/report_formats_parameters.h"
#include "orvex/application/profile_strings.h"
#include "platform/forms/application.h"
#include "programs/Sorrivane/forms/report_format_form.h"

namespace Sorrivane {

namespace {

const char *const usage = "Sorrivane [report format file] [--screenshot <file.png>]";

int edit(VD_suite::Editor_session &session) {
  const std::string &document = session.line.document;
  VD_suite::Older_parameter_file_form host(session.arguments);
  Treport_format_form editor;
  Verdano::Report_formats_parameters record;
  Verdano::FMT_filename file_name(document.empty() ? "noname" : document.c_str());
  // Made at start and never shown, as in every older editor that lists no
  // recent files.
  VD_suite::Trecent_file_selector_form recent_file_selector(file_name);
  legacy::ORVEX::Program_directory &program_directory = host.documentation_program();
  editor.bind_to(record, host, program_directory.get_documentation().text());
  // The settings file "default.ini" in the program's own folder, which is
  // its documentation folder (the folder holding the executable when the
  // program has no folder of its own).
  const std::string settings_file = program_directory.get_documentation().text() + "/default.ini";
  const std::optional<std::string> web_root =
      ORVEX::OS_FS::read_profile_string(settings_file, "documentation", "web_root");
  host.set_web_documentation(web_root ? web_root->c_str() : nullptr, session.suite ? session.suite->c_str() : "");
  // Without a document the file-name request starts from "noname.FMT" in
  // the current folder, which stays the name when the dialog is cancelled.
  const std::string full_name = std::filesystem::absolute(document.empty() ? file_name.text() : document).string();
  // The host form's message names the file and the cause; the log too.
  if (!document.empty()) session.check_document(full_name, "report format file");
  session.set_host_folders(host);
  if (!host.bind_older(editor, record, &record.details_URL, Verdano::Report_formats_parameters::type_label(), full_name,
                       editor.get_page_control(), !document.empty(), &session.settings_folder, "en"))
    return 0;  // no file name given: nothing to edit
  return session.show_older_host(host);
}

}  // namespace

const VD_suite::Editor_start start{.program = "Sorrivane", .caption = "Report format", .usage = usage, .run = edit};

}  // namespace Sorrivane
