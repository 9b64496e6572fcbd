/*
 * Extends the parameter file window with companion files, documentation buttons, a Details and a
 * Notes page and a selector of recent files. The companions (details.htm, notes.txt, status.txt
 * and others) live in a folder named after the document without its extension, and that path is
 * worked out anew at each use. The host's feature set decides which parts are shown; a host that
 * wants the selector or its screenshot sets the file kind and the screenshot before bind_older,
 * which reads them. bind_older chooses and binds the document, makes a backup and fills the pages.
 * Later edits go to disk through write_companion when a page is left or the window is saved.
 */
#include "VD_suite/forms/older_parameter_file_form.h"

#include <filesystem>
#include <iostream>

#include "orvex/string/ascii.h"
#include "platform/forms/application.h"

#include "orvex/application/common_parameters_directory.h"
#include "platform/forms/recent_documents.h"
#include "platform/forms/screenshot_file.h"
#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/os/run_inputs.h"

namespace VD_suite {

namespace {

// True for a regular file only: a folder, a missing path or a path that cannot be examined gives
// false, and nothing is thrown.
bool exists(const std::string &path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The details page a details editor starts from.
constexpr const char *blank_details_page = "<HTML>\n</HTML>\n";

}  // namespace

Older_parameter_file_form::Older_parameter_file_form(const std::vector<std::string> &program_arguments)
    : Older_parameter_file_form(program_arguments, report_format_editor_host_features) {}

// Builds the controls that do not depend on the document. The features are applied at the very
// end, because set_features replaces the run handler, changes visibility set here and may build
// further pages.
Older_parameter_file_form::Older_parameter_file_form(const std::vector<std::string> &program_arguments,
                                                     const Older_host_features &features)
    : Tparameter_file_form(program_arguments) {
  // Taken before the rest of the features, since the layout below needs it to decide where the
  // details address edit goes.
  features_.project_editor_details = features.project_editor_details;
  // The opener is watched without blocking the window (a desktop opener may
  // stay running while its program is open); an opener that ends with a
  // status other than 0 opened nothing, which the form then says.
  start_program = [this](const std::string &program, const std::vector<std::string> &arguments) {
    // The program itself is the first word of the command, followed by its arguments.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return start_watched(argv);
  };
  Documentation.set_name("Documentation");
  edit_details_URL.set_name("edit_details_URL");
  edit_details_URL.set_minimum_width(200);
  edit_details_URL.set_hint("Enter a URL show details text from an other web page.");
  details_panel.set_name("details_panel");
  BitBtn1.set_name("BitBtn1");
  BitBtn1.set_hint("View details/documentation associated with this file.");
  button_edit_details_HTML.set_name("button_edit_details_HTML");
  button_edit_details_HTML.set_hint(
      "Edit details with HTML editor (In order for this button to work, the HTM file type association must with an "
      "HTML editor. If you have MS Office,  the default editor is MS-WORD)");
  button_edit_details_text.set_name("button_edit_details_text");
  button_edit_details_text.set_hint(
      "Edit details with text editor (In order for this button to work, the HTM file type association must with an "
      "text editor. If you have MS Office,  the default editor is MS-WORD)");
  // Both open the details page the Details page shows.
  button_edit_details_HTML.on_click = [this] { open_companion("details.htm", blank_details_page); };
  button_edit_details_text.on_click = [this] { open_companion("details.htm", blank_details_page); };
  details_panel.add(details_label);
  details_panel.add(BitBtn1);
  details_panel.add(button_edit_details_HTML);
  details_panel.add(button_edit_details_text);
  Documentation.add(documentation_label);
  // A control can stand in one place: for the project editor build_details_and_notes puts this
  // edit on the external editor page instead.
  if (!features_.project_editor_details) Documentation.add(edit_details_URL, 1);
  Documentation.add(details_panel);
  // The description edit takes the row's width beyond the panel's own, and
  // shows the start of its text however narrow the window.
  panel_description.add(Documentation);
  edit_description.set_minimum_width(200);
  Documentation.set_visible(!features_.project_editor_details);
  // The project editor's host has no advanced mode.
  if (features_.project_editor_details) checkbox_advanced_mode.set_visible(false);
  // The caption beside the description, clear of the Documentation panel.
  panel_description.set_caption_alignment(forms::Alignment::left);
  // The notes button of this build stands beside the description.
  button_notes_obsolete.set_caption("Notes");
  button_notes_obsolete.set_visible(true);
  // Missing notes are created as an empty file before they are opened.
  button_notes_obsolete.on_click = [this] { open_companion("notes.txt", {}); };
  // bind_older and Update hide this tab again, after the base class has done its own work.
  tabsheet_inherit.set_tab_visible(false);
  // This build has the advanced-mode box hidden and no version label.
  checkbox_advanced_mode.set_visible(false);
  label_version.set_visible(false);
  button_app_explore.on_click = [this] { explore(); };
  button_windows_explore.on_click = [this] { open_document(associated_folder()); };
  // This build's names of the buttons (focus memory and translation find
  // controls by name).
  button_save_close.set_name("ok_button");
  button_cancel.set_name("cancel_button");
  button_save_as.set_name("save_as_button");
  button_run.set_name("run_button");
  // The target languages of this build.
  radiogroup_translation_target_language.set_items({"(native)", "English", "French", "Spanish", "Italian", "Catalan",
                                                    "German", "Russian", "Uzbek", "Arabic", "(Other)"});
  radiogroup_translation_target_language.set_item_index(0);
  translation_charset_note.set_name("translation_charset_note");
  translation_charset_note.set_word_wrap(true);
  tabsheet_translation.add(translation_charset_note);
  // The documentation buttons open this build's documentation folders.
  for (const bool on_web : {false, true})
    for (const auto &[button, subject] : documentation_buttons(on_web))
      button->on_click = [this, subject = subject, on_web] { open_documentation(subject, on_web); };
  // Creates program_folder_, which set_web_documentation, open_documentation and the selector's
  // help use without testing it, so it has to be set before the constructor ends.
  set_documentation_program(platform::os::executable_path());
  set_features(features);
}

Older_parameter_file_form::~Older_parameter_file_form() {
  // The pages go before the controls they show: no handler runs meanwhile.
  details_pages.on_change.handler = nullptr;
  details_pages.on_changing.handler = nullptr;
  page_control_parameters_etc.on_changing.after = nullptr;
}

// The one table that ties the buttons to their subjects. The constructor uses it for the click
// handlers and setup_older_documentation for hints and visibility, so a new button is added here,
// in both lists, and in the array size.
std::array<std::pair<forms::Button *, legacy::ORVEX::Documentation_directory::Subject>, 4>
Older_parameter_file_form::documentation_buttons(bool web) {
  using Subject = legacy::ORVEX::Documentation_directory::Subject;
  if (web)
    return {{{&documentation_button_help_web, Subject::help},
             {&documentation_button_FAQ_web, Subject::FAQ},
             {&documentation_button_manual_web, Subject::manual},
             {&documentation_button_tutorial_web, Subject::tutorial}}};
  return {{{&documentation_button_help, Subject::help},
           {&documentation_button_FAQ, Subject::FAQ},
           {&documentation_button_manual, Subject::manual},
           {&documentation_button_tutorial, Subject::tutorial}}};
}

void Older_parameter_file_form::select_target_language() {
  // Position of "(Other)" in the eleven entries set by the constructor, counted from 0; it has to
  // move along when the list of languages changes.
  constexpr int other_item = 10;
  // For "(Other)" the language comes from the edit beside the list. The other entries, and any
  // choice made before a translation is loaded, go to the base class.
  if (translation_loaded() && radiogroup_translation_target_language.item_index() == other_item)
    translate_into(edit_translation_other.text());
  else
    Tparameter_file_form::select_target_language();
}

// Replaces the folder from which the local documents are found, then sets hints and visibility of
// the buttons again, as those depend on it.
void Older_parameter_file_form::set_documentation_program(const std::string &executable) {
  program_folder_ = std::make_unique<legacy::ORVEX::Program_directory>(executable.c_str(), false);
  setup_older_documentation();
}

// A null or empty root removes the web documentation, which hides its buttons; a null suite path
// counts as an empty one. The buttons are set again in either case.
void Older_parameter_file_form::set_web_documentation(const char *web_root, const char *suite_path) {
  web_folder_.reset();
  if (web_root && *web_root) {
    web_folder_ = std::make_unique<legacy::ORVEX::Documentation_directory>(program_folder_->get_executable());
    web_folder_->relocate(web_root, suite_path ? suite_path : "");
  }
  setup_older_documentation();
}

// Each local button shows only if its own document exists, whereas the web buttons show or hide
// together. It runs again whenever a documentation folder changes and when a document is bound.
void Older_parameter_file_form::setup_older_documentation() {
  const legacy::ORVEX::Documentation_directory &local = program_folder_->get_documentation();
  bool any = false;
  for (const auto &[button, subject] : documentation_buttons(false)) {
    const std::string document = local.find_document(subject).text();
    button->set_hint(document);
    button->set_visible(exists(document));
    any = any || exists(document);
  }
  documentation_label_installed.set_caption(any ? "Installed documentation" : "No documentation found");
  // The connection is asked about only when there is a web folder, so a host without one never
  // pays for that test.
  const bool connected = web_folder_ && connected_to_internet();
  documentation_web_label.set_visible(connected);
  for (const auto &[button, subject] : documentation_buttons(true)) {
    button->set_visible(connected);
    button->set_hint(web_folder_ ? web_folder_->find_document(subject).text() : std::string());
  }
}

// A local document is tested first, so a missing one gives false without starting an opener. For
// the web, false can also mean that no web folder is set.
bool Older_parameter_file_form::open_documentation(legacy::ORVEX::Documentation_directory::Subject subject, bool web) {
  if (web) return web_folder_ && open_document(web_folder_->find_document(subject).text());
  const std::string document = program_folder_->get_documentation().find_document(subject).text();
  return exists(document) && open_document(document);
}

// Returns false when no document was bound: the selector was cancelled, gave no name, served a
// screenshot run, or bind_to failed. After a true result the details address, if given, is bound
// to the edit and the pages show the document's companions.
bool Older_parameter_file_form::bind_older(forms::Form &editor, Common_parameters_data_record &record,
                                           std::string *details_URL, const std::string &type_label,
                                           const std::string &file_name, forms::Page_control *editor_pages,
                                           bool file_name_given,
                                           const ORVEX::OS_FS::Application_data_directory *settings_folder,
                                           const char *native_language) {
  record_type_label = type_label;
  save_dialog.filter = "*.*";
  std::string document = file_name;
  if (features_.recent_file_selector && !file_name_given) {
    // The document is asked for among the recent files of its kind.
    selected_name_ = std::make_unique<ORVEX::Smart_file_name>("");
    selector_ = std::make_unique<Trecent_file_selector_form>(*selected_name_, true);
    const std::string help = documentation_program().get_documentation().text();
    selector_->setup(recent_pattern_, recent_required_, help.c_str());
    if (!screenshot_.empty()) {
      // A screenshot run chooses nothing: it ends once the selector is saved.
      screenshot_status_ =
          selector_->show_for_screenshot(screenshot_, screenshot_program_, 2500, *screenshot_errors_) ? 0 : 1;
      return false;
    }
    // Leaving here is still harmless to the record, as nothing has been bound yet.
    if (selector_->show_modal() != forms::Modal_result::ok) return false;
    selector_->selected_fileeditbar.filename_edit.update_value();  // a name typed, the field not left
    document = selected_name_->text();
    // OK without a name (or on the placeholder) gives no document either.
    if (document.empty() || document.starts_with('<')) return false;
    // The text is read again afterwards, because the document to bind is the qualified name, not
    // the one typed.
    selected_name_->qualify();
    document = selected_name_->text();
    // From here on a chosen file is treated like one named by the caller, and bind_to is told so.
    file_name_given = true;
  }
  if (!bind_to(editor, record, document, nullptr, editor_pages, file_name_given, settings_folder, native_language))
    return false;
  if (features_.title_with_bare_name)
    forms::set_application_title(record.get_primary_section_name() + ": " +
                                 std::filesystem::path(this->file_name()).stem().string());
  // Entries of a newer build survive a save (the save re-reads them).
  record.set_preserve_unexpected_entries(true);
  // Kept as well as bound, since the local page button clears the caller's string directly. This
  // has to come before load_details, which reads the address from the edit.
  details_URL_ = details_URL;
  if (details_URL) edit_details_URL.bind_to(details_URL);
  // A record without a details address shows no edit for one.
  edit_details_URL.set_visible(details_URL != nullptr);
  setup_older_documentation();
  editor.Update();                // the editor's lists show the document read
  edit_description.set_caret(0);  // the description from its start
  tabsheet_inherit.set_tab_visible(false);
  const std::string folder = associated_folder();
  std::error_code error;
  // The backup and the status need an existing folder; opening a document does not create one.
  if (std::filesystem::is_directory(folder, error)) {
    const std::string document = get_document_file_name();
    if (exists(document)) {
      // For /data/site.prm the folder is /data/site and the copy is /data/site/backup.prm. It is
      // taken while binding, so it holds the document from before this window's edits are saved.
      const std::string backup = folder + "/backup" + std::filesystem::path(document).extension().string();
      legacy::ORVEX::copy_file(document.c_str(), backup.c_str());  // skipped silently when it fails
    }
    if (const auto status = platform::os::read_file(folder + "/status.txt")) status_memo.set_text(*status);
  }
  if (features_.details_and_notes_pages) {
    if (const auto notes = platform::os::read_file(folder + "/notes.txt")) notes_memo.set_text(*notes);
    // Text loaded from disk is not an edit. With the mark left on, save_notes would write the file
    // back unchanged.
    notes_memo.set_modified(false);
    if (const auto details = platform::os::read_file(folder + "/details.htm")) details_edit_memo.set_text(*details);
    // Cleared for the same reason: leaving the page saves a memo that is marked as modified.
    details_edit_memo.set_modified(false);
    load_details();
  }
  if (features_.project_editor_details) details_pages.set_active_page_index(2);  // "External editor"
  Update();
  page_control_parameters_etc.set_active_page_index(0);
  return true;
}

// Strips the last extension only: /data/site.prm gives /data/site, and /data/site.v2.prm gives
// /data/site.v2. It follows the current file name, so after a save under another name the
// companions are looked for beside the new document.
std::string Older_parameter_file_form::associated_folder() const {
  return std::filesystem::path(file_name()).replace_extension().string();
}

// Companion tabs follow the files on disk at the moment of the call. The base class runs first, so
// that the tab settings made here are the last ones.
void Older_parameter_file_form::Update() {
  Tparameter_file_form::Update();
  const std::string folder = associated_folder();
  tabsheet_status.set_tab_visible(features_.companion_pages_always || exists(folder + "/status.txt"));
  // The spelling is the name looked for on disk; correcting it here would stop existing files from
  // being found.
  const std::string explanation = folder + "/explaination.html";
  const bool explained = exists(explanation);
  tabsheet_explaination.set_tab_visible(features_.explanation_page && (features_.companion_pages_always || explained));
  if (explained) CppWebBrowser_explaination.navigate(explanation);
  tabsheet_inherit.set_tab_visible(false);
}

void Older_parameter_file_form::explore() {
  // The explorer shows the folder of the document as saved.
  if (!save()) return;
  const std::string folder = associated_folder();
  // The configured explorer comes first, and a successful start is noted in the history. Without
  // one, or if it does not start, the desktop's opener gets the folder.
  if (!explorer.empty() && start_program(explorer, {folder})) {
    command_history_memo.add_line("\"" + explorer + "\" \"" + folder + "\"");
    return;
  }
  open_document(folder);
}

// ---- Features of the build

void Older_parameter_file_form::set_features(const Older_host_features &features) {
  // Where the details address edit stands is settled at construction.
  const bool details_at_construction = features_.project_editor_details;
  features_ = features;
  // The constructor has already placed the address edit by this flag, so a later call cannot
  // change it; the pages and the Documentation panel would otherwise disagree about where the edit
  // is.
  features_.project_editor_details = details_at_construction;
  translate_every_caption = features_.translate_all_captions;
  // Only ever installs the reporting handler: a later call with this feature off does not bring
  // the former one back.
  if (features_.run_button_reports_failure)
    button_run.on_click = [this] {
      if (!run_with_document(run_button_program(), {}, "", false))
        forms::message_box("The program " + run_button_program() + " was not started.", "Program not started");
    };
  Documentation.set_visible(features_.documentation_panel && !features_.project_editor_details);
  button_notes_obsolete.set_visible(features_.documentation_panel);
  // Safe to reach repeatedly, as the pages are built on the first call and kept.
  if (features_.details_and_notes_pages) build_details_and_notes();
}

// A path that is not empty turns the selector of bind_older into a screenshot run. The stream is
// kept by address, so it has to live until bind_older has returned.
void Older_parameter_file_form::set_screenshot(const std::string &path, const std::string &program,
                                               std::ostream &errors) {
  screenshot_ = path;
  screenshot_program_ = program;
  screenshot_errors_ = &errors;
}

// Takes effect at the next bind_older that shows the selector. An empty pattern means every file,
// and required takes the selector's Cancel button away.
void Older_parameter_file_form::set_recent_file_kind(const std::string &pattern, bool required) {
  recent_pattern_ = pattern.empty() ? "*" : pattern;
  recent_required_ = required;
}

void Older_parameter_file_form::build_details_and_notes() {
  // A second pass would add the same controls and pages again.
  if (details_built_) return;
  details_built_ = true;
  tabsheet_details.set_name("tabsheet_details");
  details_pages.set_name("details_pages");
  details_pages.set_tab_position(forms::Page_control::Tab_position::right);
  details_html_viewer.set_name("details_html_viewer");
  details_URL_link.set_name("details_URL_link");
  details_URL_link.set_word_wrap(true);
  button_open_details_URL.set_name("button_open_details_URL");
  button_open_details_URL.set_hint("Open the external documentation address of this file in the web browser.");
  button_open_details_URL.on_click = [this] { open_details_URL(); };
  details_URL_panel.add(details_URL_link, 1);
  details_URL_panel.add(button_open_details_URL);
  tabsheet_details_view.add(details_URL_panel);
  tabsheet_details_view.add(details_html_viewer, 1);
  details_edit_memo.set_name("details_edit_memo");
  tabsheet_details_edit.add(details_edit_memo, 1);
  button_details_HTML_editor.set_name("button_details_HTML_editor");
  button_details_text_editor.set_name("button_details_text_editor");
  button_details_reload.set_name("button_details_reload");
  button_details_local.set_name("button_details_local");
  button_details_HTML_editor.on_click = [this] {
    // The memo is written first so that the outside editor opens the text as it stands here; if
    // that fails, nothing is opened.
    if (save_details()) open_document(associated_folder() + "/details.htm");
  };
  button_details_text_editor.on_click = [this] {
    if (save_details()) open_document(associated_folder() + "/details.htm");
  };
  button_details_reload.on_click = [this] {
    // Replaces the memo even if it holds unsaved edits. If the file cannot be read, the memo and
    // its mark stay as they are.
    if (const auto details = platform::os::read_file(associated_folder() + "/details.htm")) {
      details_edit_memo.set_text(*details);
      details_edit_memo.set_modified(false);
    }
    load_details();
  };
  button_details_local.on_click = [this] {
    if (features_.project_editor_details) {
      // The local page instead of the address: the address is cleared.
      if (details_URL_) details_URL_->clear();
      // The edit is emptied along with the string, because load_details takes the address from the
      // edit; the link then disappears and the local page is shown.
      edit_details_URL.set_text("");
      load_details();
      details_pages.set_active_page_index(0);
      return;
    }
    load_details();
  };
  for (forms::Button *button :
       {&button_details_HTML_editor, &button_details_text_editor, &button_details_reload, &button_details_local})
    tabsheet_details_external.add(*button);
  // Without the Documentation panel the details address is edited here.
  if (features_.project_editor_details || !features_.documentation_panel) {
    details_URL_label.set_name("details_URL_label");
    tabsheet_details_external.add(details_URL_label);
    tabsheet_details_external.add(edit_details_URL);
  }
  tabsheet_details_external.add_stretch();
  for (forms::Tab_sheet *sheet : {&tabsheet_details_view, &tabsheet_details_edit, &tabsheet_details_external})
    details_pages.add_page(*sheet);
  // Leaving the memo's page writes the edited details, then shows them.
  details_pages.on_changing = [this](bool &allow) {
    // A failed write does not hold the user on the page. save_details has shown a message by then,
    // and the memo stays marked, so the next change of page tries again.
    allow = true;
    // The project editor's build writes the memo only when it holds a line.
    if (details_edit_memo.modified() && !(features_.project_editor_details && details_edit_memo.text().empty()))
      save_details();
  };
  details_pages.on_change = [this] {
    // The project editor reads the file again into the memo when the edit page is entered; the
    // other builds only refresh the view.
    if (features_.project_editor_details)
      details_page_entered();
    else
      load_details();
  };
  tabsheet_details.add(details_pages, 1);
  notes_memo.set_name("notes_memo");
  tabsheet_notes.add(notes_memo, 1);
  page_control_parameters_etc.add_page(tabsheet_details);
  page_control_parameters_etc.add_page(tabsheet_notes);
  // Leaving the Details page with edited details writes them.
  page_control_parameters_etc.on_changing.after = [this](bool &allow) {
    allow = true;
    if (details_edit_memo.modified()) save_details();
  };
  // Save/Close writes the notes once the document is saved.
  button_save_close.on_click = [this] {
    // A document without a name yet has to get one first, since the folder for the notes is
    // derived from it. If saving fails or is given up, the window stays open and the notes are not
    // written.
    const bool saved = save_dialog.file_name.empty() ? save_as() : save();
    if (!saved) return;
    save_notes();
    set_modal_result(forms::Modal_result::ok);
    close();
  };
}

// Page 0 shows the details, page 1 holds the memo and page 2 the outside editors, in the order
// build_details_and_notes adds them. Nothing has to be loaded for page 2.
void Older_parameter_file_form::details_page_entered() {
  if (details_pages.active_page_index() == 1) {
    // The file as it is now (an outside editor may have changed it), unless
    // the memo holds edits not yet written.
    if (details_edit_memo.modified()) return;
    if (const auto details = platform::os::read_file(associated_folder() + "/details.htm")) {
      details_edit_memo.set_text(*details);
      details_edit_memo.set_modified(false);
    }
  } else if (details_pages.active_page_index() == 0) {
    load_details();
  }
}

// Makes the folder if needed, then replaces the whole file. On failure it has already told the
// user why, so callers just stop and pass false on.
bool Older_parameter_file_form::write_companion(const std::string &name, const std::string &text) {
  const std::string folder = associated_folder();
  const std::string path = folder + "/" + name;
  std::string failed;
  const bool made = platform::os::make_directories(folder, &failed);
  if (made && platform::os::replace_file(path, text)) return true;
  // The system's reason is taken before the message box opens, as later calls could change it. If
  // the folder fails, the text reads "cannot make the folder /data/site: " followed by that
  // reason.
  const std::string cause =
      (made ? std::string() : "cannot make the folder " + failed + ": ") + platform::os::last_failure().text;
  forms::message_box("The file " + path + " could not be written: " + cause + ".", "Unable to save");
  return false;
}

bool Older_parameter_file_form::save_details() {
  if (!write_companion("details.htm", details_edit_memo.text())) return false;
  // Cleared only after a successful write, so that text which did not reach the disk still counts
  // as edited.
  details_edit_memo.set_modified(false);
  load_details();
  return true;
}

// True means that nothing is left to report: an unmodified or empty memo succeeds without touching
// the disk. False comes only from a failed write.
bool Older_parameter_file_form::save_notes() {
  if (!notes_memo.modified() || notes_memo.text().empty()) return true;
  if (!write_companion("notes.txt", notes_memo.text())) return false;
  notes_memo.set_modified(false);
  // The folder may be new: the explore buttons show it.
  std::error_code error;
  const bool folder_exists = std::filesystem::is_directory(associated_folder(), error);
  button_app_explore.set_visible(folder_exists);
  button_windows_explore.set_visible(folder_exists);
  return true;
}

namespace {

// The scheme is compared in lower case, so capitals are accepted; a bare host name or a file path
// is not a web address.
bool is_web_address(const std::string &address) {
  const std::string lower = ::ORVEX::ascii::to_lower(address);
  return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

// Brings the viewer, the link and the explore buttons in line with the disk and the address edit.
// The result tells whether there is anything to show, either a local page or an address.
bool Older_parameter_file_form::load_details() {
  const std::string folder = associated_folder();
  const std::string details = folder + "/details.htm";
  const bool local = exists(details);
  if (local) details_html_viewer.navigate(details);
  // The address is a link, opened only on request: never loaded here.
  details_address_ = edit_details_URL.text();
  // Any text counts as an address and is shown, but the button to open it is enabled only for a
  // web address.
  const bool address = !details_address_.empty();
  details_URL_link.set_caption(address ? "External documentation URL: " + details_address_ : std::string());
  details_URL_panel.set_visible(address);
  button_open_details_URL.set_enabled(is_web_address(details_address_));
  std::error_code error;
  const bool folder_exists = std::filesystem::is_directory(folder, error);
  button_app_explore.set_visible(folder_exists);
  button_windows_explore.set_visible(folder_exists);
  // Hidden when details.htm is missing, so that a page loaded earlier does not remain in view.
  details_html_viewer.set_visible(local);
  return local || address;
}

// Opens the address last shown by load_details, not one typed since. The scheme is tested here
// too, so other text gives false whatever the state of the button.
bool Older_parameter_file_form::open_details_URL() {
  if (!is_web_address(details_address_)) return false;
  if (start_program("xdg-open", {details_address_})) return true;
  forms::message_box("The address " + details_address_ + " could not be opened: xdg-open did not start.",
                     "External documentation");
  return false;
}

bool Older_parameter_file_form::open_companion(const std::string &name, const std::string &new_content) {
  const std::string path = associated_folder() + "/" + name;
  // An existing companion is opened as it is; the starting content is written only when there is
  // no file yet.
  if (!exists(path) && !write_companion(name, new_content)) return false;
  // The first word is the program and the others are its arguments, so the command must hold at
  // least one word.
  const std::vector<std::string> command = forms::shell::open_command(path);
  const std::vector<std::string> arguments(command.begin() + 1, command.end());
  if (start_program(command.front(), arguments)) {
    command_history_memo.add_line(platform::os::shown_command_line(command, platform::os::Shown_quoting::every_word));
    return true;
  }
  opener_not_started(command, path);
  return false;
}

// ---- Recent-file selector

Trecent_file_selector_form::Trecent_file_selector_form(ORVEX::Smart_file_name &file_name, bool list_recent_files)
    : file_name_(file_name) {
  set_name("recent_file_selector_form");
  set_caption("Enter or select file to edit");
  set_hint("You can select a recently edited file");
  set_client_size(540, 380);
  set_position(Position::screen_center);
  selected_fileeditbar.set_name("selected_fileeditbar");
  // A first binding with a plain label; setup binds the bar again once the host's profile and help
  // folder are known. The name is held by reference and belongs to the caller.
  selected_fileeditbar.bind_to(&file_name_, "File", nullptr, nullptr, nullptr);
  ok_button.set_name("ok_button");
  cancel_button.set_name("cancel_button");
  cancel_button.on_click = [this] {
    set_modal_result(forms::Modal_result::cancel);
    close();
  };
  buttons_panel.add(ok_button);
  buttons_panel.add(cancel_button);
  buttons_panel.add_stretch();
  bottom_panel.add(label_existing);
  bottom_panel.add(label_new);
  bottom_panel.add(buttons_panel);
  recent_shelllistview.set_name("recent_shelllistview");
  recent_shelllistview.on_dbl_click = [this] {
    const int line = recent_shelllistview.item_index();
    // Without a selected line the index is negative and the double click does nothing.
    if (line >= 0) choose_recent(recent_shelllistview.item(line));
  };
  add(selected_fileeditbar);
  if (list_recent_files) {
    add(recent_shelllistview, 1);
    // Lists by the initial pattern; setup fills the list again for the host's kind of file.
    refill_recent_files();
  } else {
    recent_shelllistview.set_visible(false);
    // Takes the room the list would have had, which keeps the lower panel at the bottom.
    add_stretch();
  }
  add(bottom_panel);
}

// Fills the list from the desktop's recent documents, leaving out those that no longer exist. It
// empties the list first, so it can be called repeatedly without doubling entries.
void Trecent_file_selector_form::refill_recent_files() {
  recent_shelllistview.clear();
  // Only a pattern that starts with "*." filters by extension; another one, such as site*, lists
  // every recent file.
  const bool any = pattern_ == "*" || !pattern_.starts_with("*.");
  // Dropping the star turns *.PRM into .prm, which matches /data/Site.Prm because both sides are
  // put in lower case.
  const std::string extension = any ? std::string() : ::ORVEX::ascii::to_lower(pattern_.substr(1));
  for (const std::string &path : forms::recent_documents()) {
    if (!exists(path)) continue;
    if (!any && ::ORVEX::ascii::to_lower(std::filesystem::path(path).extension().string()) != extension) continue;
    recent_shelllistview.add_item(path);
  }
}

// Has to be called before the selector is shown, for it sets the pattern, the bar's profile and
// the buttons. With required set, Cancel is hidden and the label about existing files appears.
void Trecent_file_selector_form::setup(const std::string &pattern, bool required, const char *help_folder) {
  pattern_ = pattern.empty() ? "*" : pattern;
  selected_fileeditbar.set_profile(Plexadane::biomatter_editor_bar_profile);
  selected_fileeditbar.set_Label("label");  // the design caption, kept by binding
  selected_fileeditbar.bind_to(&file_name_, nullptr, nullptr, nullptr, help_folder);
  cancel_button.set_visible(!required);
  label_existing.set_visible(required);
  refill_recent_files();
}

// Shows the selector, takes its picture after the delay and closes it as cancelled, so no file is
// chosen. False means that no picture was saved, and the reason has gone to the error stream.
bool Trecent_file_selector_form::show_for_screenshot(const std::string &path, const std::string &program, int delay_ms,
                                                     std::ostream &errors) {
  // Refused before the selector shows: it reads no file, so only the name's own entry can refuse the shot.
  if (const std::optional<std::string> refusal =
          forms::ready_for_screenshot(path, platform::os::Run_inputs::none("the selector reads no file"))) {
    errors << program << ": cannot save the screenshot " << path << ": " << *refusal << "\n";
    return false;
  }
  // Shared with the timed call, which may run after this function has returned; local variables
  // would be gone by then. The cause starts as the early-close message and is passed to the save,
  // which can replace it.
  struct Shot {
    bool shown = true;
    bool saved = false;
    std::string cause = "the selector was closed before its picture was taken";
  };
  const auto shot = std::make_shared<Shot>();
  // Scheduled before show_modal, which does not return until the selector is closed.
  forms::run_after(delay_ms, [this, path, shot] {
    if (!shot->shown) return;  // closed before: the form may be gone
    shot->saved = save_screen_png(path, shot->cause);
    set_modal_result(forms::Modal_result::cancel);
  });
  show_modal();
  // Tells a call that is still pending to leave the form alone.
  shot->shown = false;
  if (!shot->saved) errors << program << ": cannot save the screenshot " << path << ": " << shot->cause << "\n";
  return shot->saved;
}

// Refreshes the name bar only; the list changes through refill_recent_files.
void Trecent_file_selector_form::Update() { selected_fileeditbar.Update(); }

void Trecent_file_selector_form::choose_recent(const std::string &path) {
  file_name_.set(path);
  // The bar must show the new name before the dialog ends, because bind_older then takes the bar's
  // text as the name and would otherwise put the old one back.
  selected_fileeditbar.Update();
  set_modal_result(forms::Modal_result::ok);
  close();
}

}  // namespace VD_suite
