#pragma once
// The project editor's pages of the host form: "Details" (the document's
// local "details.htm" shown, editable, and a details address opened in the
// desktop's browser only on request), "Notes" (the document folder's
// "notes.txt", loaded before it can be saved over) and "Status"
// ("status.txt"). Written on Save/Close only when changed.

#include <functional>
#include <string>

#include "VD_suite/forms/parameter_file_form.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"

namespace VD_suite {

namespace forms = platform::forms;

class Document_pages {
public:
  Document_pages();
  // Adds the pages to the host form's page control and loads the files of
  // the document's folder (the folder named like the document without its
  // extension); the details address is the record's (may be empty).
  void attach(Tparameter_file_form &host, const std::string &document_folder, const std::string &details_URL);
  // The local details page in the viewer; whether there is one.
  bool show_details();
  // Opens the details address with the desktop's opener: http(s) only.
  bool open_details_URL();
  // Writes the changed notes and details text into the document's folder
  // (made when missing); false when a write failed (the cause in error).
  bool save_changes(std::string &error);

  // Starts the desktop's opener on an address (tests replace it).
  std::function<bool(const std::string &)> open_address;

  forms::Tab_sheet tabsheet_details{"Details"};
  forms::Page_control pagecontrol_details;
  forms::Tab_sheet details_view_tabsheet{"Details"};
  forms::Html_view details_html_viewer;
  forms::Tab_sheet details_edit_tabsheet{"Edit details"};
  forms::Memo details_edit_memo;
  forms::Tab_sheet details_external_tabsheet{"External editor"};
  forms::Label details_URL_label{"External documentation URL:"};
  forms::Button button_open_details_URL{"Open external documentation URL"};
  forms::Button button_local_details{"View local details associated with this file."};
  forms::Tab_sheet tabsheet_notes{"Notes"};
  forms::Memo memo_notes;
  forms::Tab_sheet tabsheet_status{"Status"};
  forms::Memo status_memo;

private:
  std::string folder;
  std::string URL;
  bool notes_changed = false;
  bool details_changed = false;
  bool loading = false;
};

}  // namespace VD_suite
