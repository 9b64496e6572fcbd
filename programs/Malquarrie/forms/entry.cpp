/*
 * Supplies the start record through which the suite runs this editor, with edit as its run
 * function. The session passed to edit brings the parsed command line, folders, screenshot path
 * and error stream, so edit only builds the forms and the record, binds them and lets the session
 * show the host.
 */
#include "programs/Malquarrie/forms/entry.h"

#include <cstdlib>
#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/biomass_decomposition_parameters.h"
#include "platform/forms/application.h"
#include "programs/Malquarrie/forms/organic_matter_editor_form.h"

namespace Malquarrie {

namespace {

const char *const usage = "Malquarrie [biomatter file] [--screenshot <file.png>]";

// The host, editor and record are locals, so they last only until show_older_host returns.
int edit(VD_suite::Editor_session &session) {
  const platform::forms::Editor_command_line &line = session.line;
  VD_suite::Older_parameter_file_form host(session.arguments);
  host.set_features(VD_suite::biomatter_editor_host_features);
  Tform_organic_matter_editor editor;
  Verdano::Biomass_decomposition_parameters record(Verdano::startup_preset);
  Biomass_decomposition_parameters_filename file_name(line.document);
  editor.bind_to(record, host);
  file_name.qualify();
  const bool document_given = !line.document.empty();
  // The web documentation's address is a setting (none by default).
  host.set_web_documentation(std::getenv("MALQUARRIE_WEB_DOCUMENTATION"), session.suite ? session.suite->c_str() : "");
  // The session hands over the folders before bind_older, which also receives the session's
  // settings folder.
  session.set_host_folders(host);
  host.set_recent_file_kind(file_name.get_type_filter(),
                            Verdano::Biomass_decomposition_parameters::has_associated_directory());
  if (!line.screenshot.empty()) host.set_screenshot(session.screenshot_path, "Malquarrie", session.errors);
  if (!host.bind_older(editor, record, &record.details_URL, Verdano::Biomass_decomposition_parameters::get_type_label(),
                       file_name.text(), nullptr, document_given, &session.settings_folder, "en"))
    return host.screenshot_status().value_or(1);  // no document chosen: nothing read or written
  return session.show_older_host(host);
}

}  // namespace

// A const object at namespace scope is normally private to its source file; the extern declaration
// in entry.h is what lets other files link to this one.
const VD_suite::Editor_start start{.program = "Malquarrie", .usage = usage, .run = edit};

}  // namespace Malquarrie
