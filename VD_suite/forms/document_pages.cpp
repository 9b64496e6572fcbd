/*
 * Shows and edits three files of a document's folder on pages added to a host form. The
 * constructor builds the pages and wires their events; attach then sets the folder and address,
 * fills the memos and hands the pages to the host, so it has to come before showing or saving.
 * Edits set a changed flag for notes or details, and save_changes writes the flagged files, after
 * which the viewer is loaded again from disk.
 */
#include "VD_suite/forms/document_pages.h"

#include <filesystem>
#include <optional>

#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace VD_suite {

namespace fs = std::filesystem;

namespace {

std::string in(const std::string &folder, const char *name) { return (fs::path(folder) / name).string(); }

bool web_address(const std::string &address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

Document_pages::Document_pages() {
  open_address = [](const std::string &address) { return platform::os::start_process({"xdg-open", address}); };
  details_view_tabsheet.add(details_html_viewer, 1);
  details_edit_tabsheet.add(details_edit_memo, 1);
  details_external_tabsheet.add(details_URL_label);
  details_external_tabsheet.add(button_open_details_URL);
  details_external_tabsheet.add(button_local_details);
  details_external_tabsheet.add_stretch();
  pagecontrol_details.set_tab_position(forms::Page_control::Tab_position::right);
  pagecontrol_details.add_page(details_view_tabsheet);
  pagecontrol_details.add_page(details_edit_tabsheet);
  pagecontrol_details.add_page(details_external_tabsheet);
  // Pages count from 0 in the order added, so the external page is the one shown first.
  pagecontrol_details.set_active_page_index(2);
  tabsheet_details.add(pagecontrol_details, 1);
  tabsheet_notes.add(memo_notes, 1);
  status_memo.set_read_only(true);
  tabsheet_status.add(status_memo, 1);
  // Filling a memo from disk also raises on_change; loading keeps that from counting as an edit,
  // and the || keeps an earlier edit flagged.
  memo_notes.on_change = [this] { notes_changed = notes_changed || !loading; };
  details_edit_memo.on_change = [this] { details_changed = details_changed || !loading; };
  button_open_details_URL.on_click = [this] { open_details_URL(); };
  button_local_details.on_click = [this] {
    show_details();
    pagecontrol_details.set_active_page_index(0);
  };
}

void Document_pages::attach(Tparameter_file_form &host, const std::string &document_folder,
                            const std::string &details_URL) {
  folder = document_folder;
  URL = details_URL;
  loading = true;
  // A file that cannot be read leaves its memo untouched and is no error.
  if (std::optional<std::string> notes = platform::os::read_file(in(folder, "notes.txt"))) memo_notes.set_text(*notes);
  if (std::optional<std::string> status = platform::os::read_file(in(folder, "status.txt")))
    status_memo.set_text(*status);
  if (std::optional<std::string> details = platform::os::read_file(in(folder, "details.htm")))
    details_edit_memo.set_text(*details);
  loading = false;
  details_URL_label.set_caption("External documentation URL: " + (URL.empty() ? std::string("(none)") : URL));
  button_open_details_URL.set_visible(web_address(URL));
  host.page_control_parameters_etc.add_page(tabsheet_details);
  host.page_control_parameters_etc.add_page(tabsheet_notes);
  host.page_control_parameters_etc.add_page(tabsheet_status);
  show_details();
}

bool Document_pages::show_details() {
  const std::string page = in(folder, "details.htm");
  const bool shown = platform::os::is_regular_file(page) && details_html_viewer.navigate(page);
  details_html_viewer.set_visible(shown);
  return shown;
}

bool Document_pages::open_details_URL() { return web_address(URL) && open_address && open_address(URL); }

bool Document_pages::save_changes(std::string &error) {
  if (!notes_changed && !details_changed) return true;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder's presence decides, not the error code of the creation, so one that already existed
  // passes.
  if (!fs::is_directory(folder, ec)) {
    error = "the folder " + folder + " cannot be made";
    return false;
  }
  if (notes_changed && !platform::os::replace_file(in(folder, "notes.txt"), memo_notes.text())) {
    error = in(folder, "notes.txt") + ": " + platform::os::error_text(platform::os::last_error());
    return false;
  }
  // Cleared before the details are tried: if those fail, the next save does not write the notes
  // again unless they were edited since.
  notes_changed = false;
  if (details_changed && !platform::os::replace_file(in(folder, "details.htm"), details_edit_memo.text())) {
    error = in(folder, "details.htm") + ": " + platform::os::error_text(platform::os::last_error());
    return false;
  }
  details_changed = false;
  show_details();
  return true;
}

}  // namespace VD_suite
