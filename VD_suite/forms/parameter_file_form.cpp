/*
 * Hosts the editor of one parameter document: it builds the surrounding pages and buttons, binds a
 * record and an editor to them, and loads, saves, runs and explains the document. The constructor
 * builds the controls, and bind_to then attaches the record, loads the file and shows the form.
 * Saving goes through save() and write_document(), and program runs save first, so that a program
 * reads what the window shows. Two names carry the state: save_dialog.file_name is where the next
 * save goes, file_name_ is the document the form works on. They differ during save_as, which is
 * how a rename is recognised.
 */
#include "VD_suite/forms/parameter_file_form.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Plexadane/translator_windows.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/document_folder.h"
#include "orvex/application/outside_programs.h"
#include "orvex/container/text_list.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/parameter_document.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "platform/forms/application.h"
#include "platform/forms/program_wait.h"
#include "platform/forms/recent_documents.h"
#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/network.h"
#include "platform/os/process.h"

namespace VD_suite {

namespace {

// An empty name counts as no file, so callers can pass a name that has not been chosen yet.
bool file_exists(const std::string &path) { return !path.empty() && platform::os::exists(path); }

// Accepts both kinds of separator, since names in documents may use either: "a\b.FMT" gives "a". A
// bare file name gives an empty text, not ".".
std::string parent_folder(const std::string &path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string name_with_extension(const std::string &path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Looks for the dot in the last part of the path only, so a folder "v1.2" with a file "plots" in
// it gives no extension instead of "2/plots".
std::string extension_of(const std::string &path) {
  const std::string name = name_with_extension(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Puts the current folder in front and does nothing else: dots and links stay, so in /w the name
// "./a.tst" becomes "/w/./a.tst". Names compared as text must both have gone through here; where
// two spellings of one file matter, save_as asks for the real path as well.
std::string absolute(const std::string &path) {
  if (path.empty() || path[0] == '/') return path;
  const auto here = platform::os::current_directory();
  return here ? *here + "/" + path : path;
}

// "Verdano scenario file": what a document of the kind is called as a file.
std::string kind_of_file(const std::string &document_kind) {
  // A caption that already ends in " file" is kept, so that messages do not say "file file".
  return document_kind.ends_with(" file") ? document_kind : document_kind + " file";
}

// The build date of the program as the date text "YYYY-MM-DD".
std::string build_date_text() {
  const std::int32_t code = Common_parameters::date_code_of_compiler_date(program_build_date_text());
  // A build date that cannot be read shows the pattern itself in place of a date.
  if (code <= 0) return "YYYY-MM-DD";
  const ORVEX::Date_clad_32 date(code);
  // The usual text has ten characters and a closing null, which fit in 16; snprintf would cut a
  // longer one rather than write past the end.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(date.get_year()), int(date.get_month()), int(date.get_DOM()));
  return text;
}

}  // namespace

// The first pattern decides: "*.FMT;*.TXT" is cut at the semicolon to "*.FMT", which gives "FMT".
// Without a semicolon find returns npos and the whole filter is used.
std::string File_type_description::extension() const {
  return extension_of(dialog_filter.substr(0, dialog_filter.find(';')));
}

// Builds the caption and pattern pair of a file dialog: the caption "Plot file" with "*.FMT" gives
// "Plot file (*.FMT)|*.FMT|".
std::string File_type_description::filter_text() const {
  return caption + " (" + dialog_filter + ")|" + dialog_filter + "|";
}

Tparameter_file_form::Tparameter_file_form(const std::vector<std::string> &program_arguments) {
  build();
  // The default way to open a file, folder or address. It is a replaceable member, and the methods
  // below open things through it, so one assignment redirects them together.
  open_document = [this](const std::string &path) { return start_opener(forms::shell::open_command(path), path); };
  // Called when an opener that did start ends with a failure. That happens after start_opener has
  // returned true, so the memo is the place left to report it.
  opener_.on_failure = [this](const std::string &text) { status_memo.add_line(text); };
  // The first line of the history: the program's own command line.
  const std::string line = platform::os::shown_command_line(program_arguments, platform::os::Shown_quoting::every_word);
  if (!line.empty()) command_history_memo.add_line(line);
  if (const auto here = platform::os::current_directory()) {
    save_dialog.initial_folder = *here;
    dialog_inherit_select.initial_folder = *here;
  }
  save_dialog.filter = "test|*.tst";
  label_version.set_caption(build_date_text());
}

// True means that the program was started, not that it did its work. A later failure arrives
// through opener_.on_failure.
bool Tparameter_file_form::start_watched(const std::vector<std::string> &argv) { return opener_.start(argv); }

bool Tparameter_file_form::start_opener(const std::vector<std::string> &argv, const std::string &path) {
  if (start_watched(argv)) return true;
  opener_not_started(argv, path);
  return false;
}

void Tparameter_file_form::opener_not_started(const std::vector<std::string> &argv, const std::string &path) {
  // Read before anything else is done, because a further system call could replace the stored
  // cause.
  const std::string cause = platform::os::last_failure().text;
  const std::string text = forms::opened_target_text(path) + " was not opened: the program " + argv.front() +
                           " could not be started" + (cause.empty() ? std::string() : " (" + cause + ")");
  // The memo keeps the text after the box is closed. If the system gave no cause, the parenthesis
  // is left out altogether.
  status_memo.add_line(text);
  forms::message_box(text + ".", "Unable to open");
}

Tparameter_file_form::~Tparameter_file_form() {
  // Pages are removed while the form goes: no handler runs then.
  page_control_parameters_etc.on_change.handler = nullptr;
}

// Runs once from the constructor. The names set here are more than labels: find_named and the
// remembered focus look controls up by them, so renaming one breaks settings saved with the old
// name.
void Tparameter_file_form::build() {
  set_name("parameter_file_form");
  set_client_size(888, 624);
  set_position(Position::screen_center);
  // The Enter and F1 handlers set further down belong to the form, so it has to see keys before
  // the focused control does.
  set_key_preview(true);

  panel_description.set_name("panel_description");
  edit_description.set_name("edit_description");
  edit_description.help_keyword = "description";
  button_notes_obsolete.set_name("button_notes_obsolete");
  button_notes_obsolete.set_visible(false);
  panel_description.add(edit_description, 1);
  panel_description.add(button_notes_obsolete);
  add(panel_description);

  page_control_parameters_etc.set_name("page_control_parameters_etc");
  page_control_parameters_etc.help_keyword = "parameters";
  page_control_parameters_etc.set_tab_position(forms::Page_control::Tab_position::bottom);

  tabsheet_parameters.set_name("tabsheet_parameters");
  parameters_panel.set_name("parameters_panel");
  parameters_scroll.set_name("parameters_scroll");
  parameters_scroll.add(parameters_panel, 1);
  tabsheet_parameters.add(parameters_scroll, 1);

  tabsheet_inherit.set_name("tabsheet_inherit");
  listbox_inherit.set_name("listbox_inherit");
  listbox_inherit.set_multi_select(true);
  memo_inherit_instructions.set_name("memo_inherit_instructions");
  memo_inherit_instructions.set_read_only(true);
  memo_inherit_instructions.set_color(forms::clInfoBk);
  for (const char *line :
       {"[Insert] or single click or to add file.", "[Delete] to remove selection.",
        "[Up] or [Down] to change order of selected item.", "[Home] or [End] to move item to first or last of list.",
        "Double click to change existing file selection.", ""})
    memo_inherit_instructions.add_line(line);
  tabsheet_inherit.add(listbox_inherit, 3);
  tabsheet_inherit.add(memo_inherit_instructions, 1);
  listbox_inherit.on_dbl_click = [this] { add_inherited_files(); };
  // An empty list has no item to double-click, so a plain click opens the file dialog there. Once
  // there are items a single click just selects.
  listbox_inherit.on_mouse_down = [this](int, int, forms::Shift_state) {
    if (listbox_inherit.count() == 0) add_inherited_files();
  };
  listbox_inherit.on_key_down = [this](int &key, forms::Shift_state) { inherit_key(key); };
  // The list box is the working copy of the inherited files. Additions and moves reach the record
  // when the focus leaves the list, or when save_as writes it explicitly.
  listbox_inherit.on_exit = [this] { write_inherit_list(); };

  tabsheet_help.set_name("tabsheet_help");
  documentation_label_installed.set_name("documentation_label_installed");
  documentation_web_label.set_name("documentation_web_label");
  tabsheet_help.arrange(Arrangement::grid);
  tabsheet_help.add(documentation_label_installed, 0, 0);
  tabsheet_help.add(documentation_web_label, 0, 1);
  forms::Button *installed[] = {&documentation_button_help, &documentation_button_FAQ, &documentation_button_manual,
                                &documentation_button_tutorial};
  forms::Button *web[] = {&documentation_button_help_web, &documentation_button_FAQ_web,
                          &documentation_button_manual_web, &documentation_button_tutorial_web};
  const char *names[] = {"help", "FAQ", "manual", "tutorial"};
  // The three arrays and documentation_kinds share one order, help, FAQ, manual, tutorial, and
  // must be changed together. For i = 0 the buttons become documentation_button_help and
  // documentation_button_help_web, on row 1 below the headings, and both open the kind
  // document_help. The kind is copied into the handlers because it ends with the loop pass.
  for (int i = 0; i < 4; ++i) {
    installed[i]->set_name(std::string("documentation_button_") + names[i]);
    web[i]->set_name(std::string("documentation_button_") + names[i] + "_web");
    tabsheet_help.add(*installed[i], i + 1, 0);
    tabsheet_help.add(*web[i], i + 1, 1);
    const std::uint8_t kind = documentation_kinds[i];
    installed[i]->on_click = [this, kind] { open_installed_document(kind); };
    web[i]->on_click = [this, kind] { open_web_document(kind); };
  }
  documentation_note.set_caption(
      "This program may include documentation installed with the program and/or published on the Web.  (Note that "
      "the Web versions may not be available even though all buttons may enabled).");
  documentation_note.set_word_wrap(true);
  // Row 5 is the first one below the headings and the four button rows; the note spans both
  // columns.
  tabsheet_help.add(documentation_note, 5, 0, 1, 2);

  tabsheet_commands.set_name("tabsheet_commands");
  command_history_memo.set_name("command_history_memo");
  command_history_memo.set_read_only(true);
  command_history_memo.set_word_wrap(false);
  tabsheet_commands.add(commands_note);
  tabsheet_commands.add(command_history_memo, 1);

  tabsheet_status.set_name("tabsheet_status");
  status_memo.set_name("status_memo");
  tabsheet_status.add(status_memo, 1);

  tabsheet_explaination.set_name("tabsheet_explaination");
  CppWebBrowser_explaination.set_name("CppWebBrowser_explaination");
  tabsheet_explaination.add(CppWebBrowser_explaination, 1);

  tabsheet_translation.set_name("tabsheet_translation");
  radiogroup_translation_target_language.set_name("radiogroup_translation_target_language");
  radiogroup_translation_target_language.set_items(
      {"(native)", "English", "French", "Spanish", "Italian", "Catalan", "German", "Russian", "(Other)"});
  radiogroup_translation_target_language.set_item_index(0);
  radiogroup_translation_target_language.on_click = [this] { select_target_language(); };
  edit_translation_other.set_name("edit_translation_other");
  edit_translation_other.set_hint(
      "Normally enter the two character ISO 639-1 language code (or the code used in the translation files)");
  edit_translation_other.set_text("en");
  timer_translation.set_interval(300);
  // Stays off until there are phrases to translate with: bind_to turns it on when it has loaded
  // some, and translate_into when a language is chosen.
  timer_translation.set_enabled(false);
  timer_translation.on_timer = [this] { translate_windows(); };
  tabsheet_translation.add(radiogroup_translation_target_language);
  tabsheet_translation.add(edit_translation_other);
  tabsheet_translation.add(translation_note);
  tabsheet_translation.add_stretch();

  // The order of this list fixes the page numbers, counted from 0. The handler below tests for 4
  // (status) and 5 (explaination), so a sheet inserted ahead of those would make it load the wrong
  // page.
  for (forms::Tab_sheet *sheet : {&tabsheet_parameters, &tabsheet_inherit, &tabsheet_help, &tabsheet_commands,
                                  &tabsheet_status, &tabsheet_explaination, &tabsheet_translation})
    page_control_parameters_etc.add_page(*sheet);
  page_control_parameters_etc.on_changing = [](bool &allow) { allow = true; };
  // Loads the two file pages each time they come to the front, so a file rewritten by a program
  // run is shown in its new state.
  page_control_parameters_etc.on_change = [this] {
    const int page = page_control_parameters_etc.active_page_index();
    if (page == 4) show_status();
    if (page == 5) show_explanation();
  };
  add(page_control_parameters_etc, 1);

  panel_buttons.set_name("panel_buttons");
  button_save_close.set_name("button_save_close");
  button_cancel.set_name("button_cancel");
  button_save_as.set_name("button_save_as");
  button_run.set_name("button_run");
  button_run.set_visible(false);
  label_version.set_name("label_version");
  label_version.set_hint("Version date (program)");
  button_windows_explore.set_name("button_windows_explore");
  button_app_explore.set_name("button_app_explore");
  button_app_explore.set_hint(VD::outside_program_note("VD_explorer") +
                              " Without it the folder opens in the file manager.");
  checkbox_advanced_mode.set_name("checkbox_advanced_mode");
  checkbox_advanced_mode.set_caption("Advanced");
  // The buttons close the form themselves, only once the document is safe.
  button_save_close.set_modal_result(forms::Modal_result::none);
  button_cancel.set_modal_result(forms::Modal_result::none);
  panel_buttons.add(button_save_close);
  panel_buttons.add(button_cancel);
  panel_buttons.add(button_save_as);
  panel_buttons.add(button_run, 1);
  panel_buttons.add_stretch();
  panel_buttons.add(checkbox_advanced_mode);
  panel_buttons.add(button_app_explore);
  panel_buttons.add(button_windows_explore);
  panel_buttons.add(label_version);
  add(panel_buttons);

  button_save_close.on_click = [this] { save_and_close(); };
  button_cancel.on_click = [this] { cancel(); };
  button_save_as.on_click = [this] { save_as(); };
  // The program name is read at the click, not now, so set_run_button may be called later and more
  // than once. The last argument lets the window go on while the program runs.
  button_run.on_click = [this] { run_with_document(run_program_name, {}, "", false); };
  button_windows_explore.on_click = [this] { explore_folder(); };
  button_app_explore.on_click = [this] { explore_with_suite_explorer(); };
  button_notes_obsolete.on_click = [this] { edit_notes(); };
  // There is no editor before bind_to, hence the check. The editor's Update lets it follow the
  // changed mode.
  checkbox_advanced_mode.on_click.after = [this] {
    if (editor_form) editor_form->Update();
  };
  // Enter moves on to the next control, as Tab does.
  on_key_press = [](char &key) {
    if (key == '\r') key = 0;
  };
  // F1: the help page of the focused control.
  on_key_down = [this](int &key, forms::Shift_state) {
    // Other keys pass untouched. Clearing the key marks it as used, so the focused control does
    // not act on it too.
    if (key != 0x70) return;
    key = 0;
    form_help(focused_control_);
  };
  // Remembers the focus twice: the pointer for F1, the name for the settings. The three buttons
  // are compared by address, so they are left out whatever they are called; otherwise pressing
  // Save would make the Save button the remembered place. A control without a name could not be
  // found again and is skipped as well.
  on_control_focused = [this](forms::Control &control) {
    focused_control_ = &control;
    if (&control != &button_save_close && &control != &button_save_as && &control != &button_cancel &&
        !control.name().empty())
      settings.active_control = control.name();
  };
  // Whatever is dragged over the form is accepted; no message box.
  set_accept_files(true);
  on_drop_files = [](const std::vector<std::string> &) {};
  // The form has no document yet; bind_to shows it.
  hide();
}

// ---- Binding

bool Tparameter_file_form::bind_to(forms::Form &editor, Common_parameters_data_record &record,
                                   const std::string &file_name, const std::vector<File_type_description> *file_types,
                                   forms::Page_control *editor_pages, bool file_name_given_,
                                   const ORVEX::OS_FS::Application_data_directory *settings_folder,
                                   const char *native_language) {
  // The record and the editor are kept by pointer and are not owned, so both must outlive their
  // use by the form. The same holds for the settings folder and the editor's page control.
  parameters = &record;
  // Sections and keys no editor declares (another program's, a person's)
  // are kept when the document is saved: dropping them loses their data.
  record.set_preserve_unexpected_entries(true);
  file_name_given = file_name_given_;
  settings_directory = settings_folder;
  // Without a name the current folder stands in for the document, so that relative names still
  // have a folder to start from. save_dialog.file_name stays empty in that case, and that is what
  // makes later steps ask for a name.
  file_name_ = file_name.empty() ? platform::os::current_directory().value_or(".") : absolute(file_name);
  editor_form = &editor;
  editor_page_control = editor_pages;
  save_dialog.file_name = file_name.empty() ? std::string() : file_name_;
  // Used in messages. With file types it is the caption of the first one; otherwise a record of
  // section "test" is called "test parameter", to which the messages add "file".
  document_kind_ = file_types && !file_types->empty() ? file_types->front().caption
                                                      : record.get_primary_section_name() + " parameter";
  if (file_types && !file_types->empty()) {
    const File_type_description &first = file_types->front();
    save_dialog.default_extension = first.extension();
    save_dialog.filter = first.filter_text();
  } else if (file_types) {
    // A list that is given but empty means that the type is taken from the document: "plots.FMT"
    // leads to "Parameter file (*.FMT)|*.FMT|". With no list at all the filter set by the
    // constructor remains.
    const std::string ext = extension_of(file_name_);
    save_dialog.default_extension = ext;
    save_dialog.filter = "Parameter file (*." + ext + ")|*." + ext + "|";
  }
  dialog_inherit_select.title = "Select parameter file to inherit";
  dialog_inherit_select.default_extension = extension_of(file_name_);
  dialog_inherit_select.filter = save_dialog.filter;
  dialog_inherit_select.multi_select = true;
  dialog_inherit_select.must_exist = true;
  // Goes round at most once, since the last step sets the flag. Refusing returns false before
  // anything is loaded or embedded, so the caller must not go on with the form. If the dialog is
  // cancelled, load() asks again for as long as the name is empty.
  while (!file_name_given) {
    const std::string kind = record_type_label.empty() ? record.get_primary_section_name() : record_type_label;
    if (forms::message_box(kind + " file type has an associated directory.\nIn order for this editor to work correctly "
                                  "you must give a file name now.",
                           "File name required now", forms::Message_buttons::ok_cancel) != forms::Modal_result::ok)
      return false;
    if (const auto chosen = forms::save_file_dialog(save_dialog)) save_dialog.file_name = *chosen;
    if (!save_dialog.file_name.empty()) set_document_name(save_dialog.file_name);
    file_name_given = true;
  }
  // Comes before the controls are bound, so that they start with the values read from the document
  // and not with the defaults.
  load();
  checkbox_advanced_mode.bind_to(&settings.advanced);
  // The field works directly on the record's member: an edit is in the record at once and needs no
  // step of its own when saving.
  edit_description.bind_to(&record.description);
  button_save_close.set_hint(name_with_extension(file_name_));
  editor.embed_in(parameters_panel);
  editor.show();
  forms::set_application_title(record.get_primary_section_name() + ": " + file_name_);
  // As large as the editor asks, as far as the screen has room (it scrolls beyond).
  grow_to_contents();
  show();
  setup_documentation();
  // The page first and the control second: finding the control may bring another page to the
  // front, and that one should stay there.
  if (editor_page_control) editor_page_control->set_active_page_index(settings.active_page_index);
  restore_active_control();
  edit_translation_other.bind_to(&settings.language);
  // The Translation page only when the program's folder holds phrases for
  // the native language.
  bool translating = false;
  // phrases is kept only when it holds something, so the other methods can take a null pointer to
  // mean that there is no translation. The program folder must have been set before this call.
  if (native_language && *native_language) {
    native_language_ = native_language;
    phrases = std::make_unique<ORVEX::Translations_phrases>();
    translating = program_directory && phrases->load(native_language, program_directory, nullptr, nullptr) > 0;
    if (!translating) phrases.reset();
  }
  timer_translation.set_enabled(translating);
  tabsheet_translation.set_tab_visible(translating);
  // Decides which of the file pages exist for this document, before the first page is brought to
  // the front.
  Update();
  page_control_parameters_etc.set_active_page_index(0);
  // Fills the list box from the record just loaded. From here on the box is what the user changes,
  // and write_inherit_list brings it back.
  listbox_inherit.clear();
  ORVEX::for_each_item(record.get_inherit_list(), [&](ORVEX::Item *item) {
    std::string text;
    item->append_to_string(text);
    listbox_inherit.add_item(text);
  });
  return true;
}

// Asks only while there is no name, and remembers the answer, so repeated calls in one save do not
// ask again. After a cancelled dialog the result is empty, which write_document refuses.
std::string Tparameter_file_form::get_document_file_name() {
  if (save_dialog.file_name.empty())
    if (const auto chosen = forms::save_file_dialog(save_dialog)) save_dialog.file_name = *chosen;
  return save_dialog.file_name;
}

// ---- Document operations

void Tparameter_file_form::load() {
  const std::string name = get_document_file_name();
  set_caption(name);
  // foreign_file_ names a file that may not be replaced without a question; replaced_foreign_file_
  // names one whose replacement was agreed to. Both belong to the file loaded before and would
  // otherwise apply to the new one.
  foreign_file_.clear();
  replaced_foreign_file_.clear();
  // A file that does not exist is no error: the record keeps its defaults and the first save
  // creates the file.
  if (parameters && file_exists(name)) {
    // A file that is no document of this kind (empty, prose, binary, another
    // editor's file) or cannot be read is not read, and saving replaces it
    // only when the user confirms.
    std::optional<std::string> reason = ORVEX::foreign_document_reason(name, parameters->get_primary_section_name());
    // Two ways to fail: the content is recognised as something else before reading, or the reading
    // itself fails. Both end in the same protection, because a save would put default values over
    // a file that was not understood.
    if (!reason) {
      ORVEX::VV_File file(name.c_str());
      if (!file.get(*parameters)) reason = "it could not be read as a parameter file";
    }
    if (reason) {
      // Stored as an absolute name, since confirm_replacing and write_document compare it as text
      // with other absolute names.
      foreign_file_ = absolute(name);
      foreign_reason_ = *reason;
      forms::message_box("The file " + name + " is not a " + kind_of_file(document_kind_) + ": " + *reason +
                             ".\nThe editor shows the default values; the file is replaced only when you save and "
                             "confirm.",
                         "Unable to load");
    }
  }
  // On the first bind_to the phrases are not loaded yet when this runs, and bind_to turns the
  // timer on itself afterwards. The line matters when a document is loaded again later.
  if (!settings.language.empty() && phrases) timer_translation.set_enabled(true);
  // A 0 in any of the four means that no place is stored, and the form stays centred at its own
  // size. A stored place must also switch off the centring, or the bounds would be overridden.
  if (settings.top && settings.left && settings.width && settings.height) {
    set_bounds(settings.left, settings.top, settings.width, settings.height);
    set_position(Position::designed);
    checkbox_advanced_mode.Update();
  }
}

// Makes one attempt and shows no message about it. The outcome is left in document_held_,
// document_changed_ and document_failure_, from which save() chooses its question.
bool Tparameter_file_form::write_document(const std::string &name) {
  if (name.empty() || !parameters) return false;
  const std::string folder = parent_folder(name);
  // A new document may be given a name in a folder that does not exist yet. It is made here,
  // because the writers below only create the file.
  if (!folder.empty() && !platform::os::exists(folder)) {
    ORVEX::OS::Directory_entry_name_concrete folder_name(folder, ORVEX::OS::entry_type_directory);
    ORVEX::OS::file_system_engine->provide_directory(folder_name);
  }
  // Saved under a new name, the document keeps what no editor declares of
  // the file it was read from, not of the file it replaces.
  const bool renamed = absolute(name) != file_name_;
  // A foreign file was never taken into the record, so nothing in it belongs to this document and
  // nothing is carried over to the new name.
  const bool read_from_file = renamed && file_name_ != foreign_file_ && platform::os::entry_type(file_name_) == 8;
  // The names are those of the document as written into name's folder.
  platform::os::Run_inputs inputs = document_inputs(parent_folder(absolute(name)), renamed);
  // A program may bring its own writer. It is given names only, so the check against the files the
  // document reads is made here; on the other path Document_save receives the list and checks for
  // itself.
  if (document_writer) {
    if (const std::optional<std::string> refused = inputs.refusal(name)) {
      // A refusal is neither a busy nor a changed file. Old flags left standing would make save()
      // ask the wrong question.
      document_held_ = document_changed_ = false;
      document_failure_ = "cannot be written: " + *refused;
      return false;
    }
    // The file whose undeclared lines the writer is to keep. Saving plots.FMT in place gives
    // plots.FMT; saving it as other.FMT gives plots.FMT as long as that was really read, else
    // nothing. A foreign file whose replacement was agreed to gives nothing either, so none of its
    // text survives.
    std::string lines_of = name;
    if (renamed) lines_of = read_from_file ? file_name_ : std::string();
    if (absolute(name) == replaced_foreign_file_) lines_of.clear();
    const Document_written written = document_writer(name, lines_of);
    document_held_ = written == Document_written::held;
    document_changed_ = written == Document_written::changed;
    // The program's writer tells its own failures. An empty text here, together with a writer, is
    // what save() takes as "already told".
    document_failure_.clear();
    // Forgotten only after a successful write, so a retry still knows that nothing of the old file
    // is to be kept.
    if (written == Document_written::written) replaced_foreign_file_.clear();
    return written == Document_written::written;
  }
  ORVEX::VV_File file(name.c_str());
  if (read_from_file) file.keep_unexpected_entries_of(file_name_);
  file.set_replace_changed_file(replace_changed_file_);
  // The window never waits for another program's lock.
  ORVEX::Document_save door(std::move(inputs), ORVEX::Document_save::Waiting::never);
  const bool written = door.save(file, *parameters);
  // Copied out after the attempt because door ends with this function, while save() needs the
  // answers afterwards.
  document_held_ = door.held_by_another_program();
  document_changed_ = door.changed_since_read();
  document_failure_ = door.failure();
  return written;
}

// Lists the files the document depends on, with relative names taken from the given folder: the
// inherited files and those named in its entries. A save onto one of them would destroy what the
// document reads.
platform::os::Run_inputs Tparameter_file_form::document_inputs(const std::string &folder, bool with_document) {
  std::vector<std::string> files;
  if (with_document) files.push_back(file_name_);
  if (parameters) {
    ORVEX::for_each_item(parameters->get_inherit_list(), [&](ORVEX::Item *item) {
      std::string name;
      item->append_to_string(name);
      if (!name.empty()) files.push_back(ORVEX::full_name(name, folder));
    });
    for (std::string &named : ORVEX::named_files(*parameters, folder)) files.push_back(std::move(named));
  }
  // When the document is saved in place it is removed from the list even under another spelling.
  // Otherwise a document that names itself could not be saved at all.
  if (!with_document)
    std::erase_if(files, [&](const std::string &file) { return platform::os::same_file(file, file_name_); });
  return platform::os::Run_inputs(std::move(files));
}

std::optional<std::string> Tparameter_file_form::save_as_refusal(const std::string &target) {
  // The document's own name and a name not yet in use need no check.
  if (target == file_name_ || !file_exists(target)) return std::nullopt;
  // The Inherit page as it stands is what the document inherits.
  if (parameters) write_inherit_list();
  // The document itself counts as an input here, because under a new name it is still the file
  // being read from. Other inputs are taken from its present folder, where the names in the record
  // still apply.
  if (std::optional<std::string> refused = document_inputs(parent_folder(file_name_), true).refusal(target))
    return refused;
  if (!parameters) return std::nullopt;
  // A file of another kind is refused outright in Save as. The same file opened directly is
  // handled by confirm_replacing instead, which lets the user agree.
  if (const std::optional<std::string> reason =
          ORVEX::foreign_document_reason(target, parameters->get_primary_section_name()))
    return "it is not a " + kind_of_file(document_kind_) + ": " + *reason;
  return std::nullopt;
}

// Stores the window's place, settles whether the file may be replaced, then tries to write until
// it works or the user gives up. A false result means that the file was not written and the edits
// are still in the window, so callers must not close or start a program on it.
bool Tparameter_file_form::save() {
  settings.top = std::int16_t(top());
  settings.left = std::int16_t(left());
  settings.width = std::int16_t(width());
  settings.height = std::int16_t(height());
  if (editor_page_control) settings.active_page_index = std::int16_t(editor_page_control->active_page_index());
  // Asked once before the loop, so that retries do not repeat the question. This is also where a
  // document without a name gets one.
  if (!confirm_replacing(get_document_file_name())) return false;
  bool saved = false;
  // Another program's or window's change is replaced only when the user says so.
  replace_changed_file_ = false;
  // Each pass makes one attempt and asks about its outcome in a fixed order: file in use, file
  // changed, other failure. Breaking out leaves saved false.
  while (!saved) {
    saved = write_document(get_document_file_name());
    if (saved) break;
    if (document_held_) {
      // Cancel keeps the edit in the window and the file as it is.
      if (forms::message_box("The file " + get_document_file_name() +
                                 " is in use by another program (it is reading or saving it), so it is not saved.\n\n"
                                 "Retry once the other program is done, or Cancel to go on editing.",
                             "File in use", forms::Message_buttons::retry_cancel) != forms::Modal_result::retry)
        break;
      continue;
    }
    if (document_changed_) {
      // Cancel keeps the edit in the window and the other change in the file.
      if (forms::message_box("The file " + get_document_file_name() +
                                 " was changed since it was opened (by another program or window). Replace it with "
                                 "this window's document?",
                             "File changed", forms::Message_buttons::replace_cancel) != forms::Modal_result::yes)
        break;
      // The agreement is passed on through this member: the next write_document hands it to the
      // file, which then accepts the changed content.
      replace_changed_file_ = true;
      continue;
    }
    // A program's own writer has said why it failed (the host does not
    // know): no second message.
    if (document_writer && document_failure_.empty()) break;
    const std::string text =
        document_failure_.empty()
            ? "Unable to save to parameter file (check that the file is not marked as read only)"
            : "Unable to save to parameter file " + get_document_file_name() + ": " + document_failure_ + ".";
    const forms::Modal_result answer =
        forms::message_box(text, "Unable to save", forms::Message_buttons::abort_retry_ignore);
    // Abort and Ignore both end the loop without saving; they are not told apart.
    if (answer != forms::Modal_result::retry) break;
  }
  // The agreement holds for this one save. Left standing, it would let the next save replace
  // someone else's newer change without a question.
  replace_changed_file_ = false;
  set_caption(save_dialog.file_name);
  if (saved) {
    const std::string program = platform::os::executable_path();
    // Takes the part after the last slash as the program's name. Without a slash find_last_of
    // gives npos, and npos + 1 wraps to 0, which takes the whole text.
    forms::add_recent_document(absolute(save_dialog.file_name), program.substr(program.find_last_of('/') + 1),
                               "text/plain");
  }
  // The settings follow a successful save and are stored under the document's name. Their own
  // result is not looked at, so a failure there does not make the document count as unsaved.
  if (saved && settings_directory)
    ORVEX::OS_FS::save_settings(*settings_directory, settings, absolute(save_dialog.file_name),
                                ORVEX::Document_save::Waiting::never);
  return saved;
}

bool Tparameter_file_form::confirm_replacing(const std::string &name) {
  // Free to go on unless this very file was found to be foreign when loaded and still exists. A
  // foreign file deleted in the meantime has nothing left to protect.
  if (foreign_file_.empty() || name.empty() || absolute(name) != foreign_file_ || !file_exists(name)) return true;
  if (forms::message_box("The file " + name + " is not a " + document_kind_ + " file: " + foreign_reason_ +
                             ".\nSaving replaces what it holds with this " + document_kind_ + ".\n\nReplace it?",
                         "Replace the file?", forms::Message_buttons::yes_no) != forms::Modal_result::yes)
    return false;
  // Moves the name from the unconfirmed to the confirmed member. Later saves are no longer asked
  // about, and write_document knows that no lines of the old file are kept.
  replaced_foreign_file_ = foreign_file_;
  foreign_file_.clear();
  return true;
}

// Changes the names in the record to fit the new folder and returns what it replaced, as pairs of
// place and earlier text. save_as gives these to restore_names if the save fails.
std::vector<std::pair<std::string, std::string>> Tparameter_file_form::rebase_names(const std::string &from_folder,
                                                                                    const std::string &to_folder,
                                                                                    const ORVEX::Folder_copy &copied) {
  return ORVEX::rebase_file_names(*parameters, from_folder, to_folder, copied);
}

void Tparameter_file_form::restore_names(const std::vector<std::pair<std::string, std::string>> &names) {
  if (names.empty()) return;
  // Sections and entries can be looked up only while the record has its structure. If it had none,
  // it is made for the search and removed again at the end; one that was there before is left
  // alone.
  const bool declared = parameters->has_structure();
  if (!declared) parameters->expect_structure(true);
  for (const auto &[place, text] : names) {
    // A place is the section and the entry with a line break between them: "Soil\nfile" is split
    // at position 4 into the section "Soil" and the entry "file". Places that are not found are
    // passed over.
    const std::size_t split = place.find('\n');
    if (ORVEX::VV_Section *section = parameters->find_section(place.substr(0, split)))
      if (ORVEX::VV_abstract_entry *entry = section->find_entry(place.substr(split + 1))) entry->set_str(text.c_str());
  }
  if (!declared) parameters->delete_structure();
}

// Goes from harmless to lasting steps: choose, refuse, ask, copy the folder, adapt the names,
// save. Until the copy nothing on disk or in the record's names needs undoing, and a failed save
// after it is rolled back. The form moves to the new document only at the very end.
bool Tparameter_file_form::save_as() {
  const std::string remembered = save_dialog.file_name;
  // The dialog works on a copy, so cancelling it or refusing the name leaves the current
  // document's name untouched.
  forms::File_dialog_options options = save_dialog;
  const auto chosen = forms::save_file_dialog(options);
  if (!chosen || chosen->empty()) return false;
  // The document's own file under another name (a link to it or to its
  // folder, dots in the name): the document is saved where it is, after the
  // question its own name gets. A hard link is a name of its own, which a
  // save in place would leave holding the old document: it is refused below.
  const std::optional<std::string> chosen_file = platform::os::real_path(absolute(*chosen));
  // The texts differ but the real paths are equal. A chosen file that does not exist has no real
  // path and goes on as an ordinary new name.
  if (absolute(*chosen) != file_name_ && chosen_file && chosen_file == platform::os::real_path(file_name_)) {
    save_dialog.file_name = remembered;
    return forms::message_box("Replace the existing file with this name:" + *chosen, "File already exists",
                              forms::Message_buttons::yes_no) == forms::Modal_result::yes &&
           save();
  }
  // Never over a file the document reads, nor over one of another kind:
  // refused by name, before the question and the folder copy.
  if (const std::optional<std::string> refused = save_as_refusal(absolute(*chosen))) {
    forms::message_box("The document is not saved as " + *chosen + ": " + *refused + ".", "Unable to save");
    return false;
  }
  if (file_exists(*chosen) &&
      forms::message_box("Replace the existing file with this name:" + *chosen, "File already exists",
                         forms::Message_buttons::yes_no) != forms::Modal_result::yes) {
    save_dialog.file_name = remembered;
    return false;
  }
  const std::string new_name = absolute(*chosen);
  // The document's own folder goes along to the new name's own folder, and
  // nothing else does: never into a folder that holds files without asking.
  const std::int32_t kind = parameters ? parameters->get_associated_directory_kind() : 0;
  // Describes the copy without making it; that happens in copy(). The two document names are
  // passed along so that they can be treated apart from the rest of the folder.
  ORVEX::OS_FS::Document_folder_copy folder_copy(ORVEX::OS_FS::document_own_folder(file_name_, kind),
                                                 ORVEX::OS_FS::document_own_folder(new_name, kind),
                                                 {file_name_, new_name});
  if (!folder_copy.refusal().empty()) {
    forms::message_box("The document is not saved as " + *chosen + ": " + folder_copy.refusal() + ".",
                       "Unable to save");
    return false;
  }
  // Asked only if there is something to copy and the target is not empty. Answering No ends the
  // whole Save as, because a document without its folder would be incomplete.
  if (!folder_copy.empty() && folder_copy.target_holds_entries() &&
      forms::message_box("The folder " + folder_copy.target() +
                             " already holds files.\n\nCopy this document's folder " + folder_copy.copied().from +
                             " into it? The files already there are kept as they are; No saves nothing.",
                         "Folder holds files", forms::Message_buttons::yes_no) != forms::Modal_result::yes)
    return false;
  // The copy comes before the document is written, so the names saved in it can already refer to
  // the copied files. The price is that a failed save has to call undo().
  if (!folder_copy.copy()) {
    forms::message_box(
        "The document is not saved as " + *chosen + ": its folder was not copied: " + folder_copy.failure() + ".",
        "Unable to save");
    return false;
  }
  // From here the two names differ: the save goes to the new one while file_name_ still holds the
  // old one. write_document relies on that to see a rename and to keep the undeclared entries of
  // the file that was read.
  save_dialog.file_name = *chosen;
  // The inherited files' relative names go on naming the same files from
  // the new document's folder.
  std::vector<std::string> inherited_before;
  if (parameters) {
    write_inherit_list();
    // Keeps the names as they were before they are adapted, so that a failed save can put them
    // back.
    ORVEX::for_each_item(parameters->get_inherit_list(), [&](ORVEX::Item *item) {
      std::string name;
      item->append_to_string(name);
      inherited_before.push_back(name);
    });
    show_inherit_list(inherited_before, parent_folder(file_name_), parent_folder(new_name), folder_copy.copied());
  }
  // So do the names of the files the document uses (a sowing's crop, a
  // scenario's soil, a project's model): a name of a file the folder copy
  // took along reaches the copy, any other the file it reached.
  const std::vector<std::pair<std::string, std::string>> names_before =
      parameters ? rebase_names(parent_folder(file_name_), parent_folder(new_name), folder_copy.copied())
                 : std::vector<std::pair<std::string, std::string>>();
  // Everything changed since the copy is taken back here: the copied folder, the name for the next
  // save, the caption, the inherited files and the names in the record. A further change made
  // above needs its counterpart in this block.
  if (!save()) {
    folder_copy.undo();
    save_dialog.file_name = remembered;
    set_caption(remembered);
    if (parameters) {
      show_inherit_list(inherited_before, "", "");
      restore_names(names_before);
    }
    return false;
  }
  set_caption(*chosen);
  // From now on the editor works on the new document: its folder, its runs
  // and the names relative to it.
  set_document_name(*chosen);
  return true;
}

void Tparameter_file_form::set_document_name(const std::string &name) {
  file_name_ = absolute(name);
  // The folder object was made for the old name and is kept between calls. Without this reset the
  // notes, details and status pages would go on coming from the old document's folder.
  document_folder.reset();
  button_save_close.set_hint(name_with_extension(file_name_));
}

void Tparameter_file_form::save_and_close() {
  // Without a name there is no place to save to, so the first save becomes a Save as. A program's
  // after_save_close is called only after a successful save and can keep the form open by
  // returning false.
  const bool saved = save_dialog.file_name.empty() ? save_as() : save();
  // Edits are never lost: without a saved document the form stays open.
  if (saved && (!after_save_close || after_save_close())) set_modal_result(forms::Modal_result::ok), close();
}

void Tparameter_file_form::cancel() {
  // Nothing is written. Bound controls have already changed the record and this does not change it
  // back, so the caller has to go by the modal result.
  set_modal_result(forms::Modal_result::cancel);
  close();
}

// ---- Program runs

namespace {

using platform::os::Shown_quoting;

// The option words as the Commands page shows them: each as ' "word"'.
std::string shown_options(const std::vector<std::string> &words) {
  // The words come back with a space after the last one. That space is dropped and one is put in
  // front instead, so two words give ' "-a" "-b"', ready to append to a command. No words give no
  // text and no stray space.
  std::string text = platform::os::shown_arguments(words, Shown_quoting::every_word);
  if (text.empty()) return text;
  text.pop_back();
  return " " + text;
}

}  // namespace

// Options given as one text are split into words for the start but shown just as they were
// written.
bool Tparameter_file_form::run_program(const std::string &program, const std::string &file,
                                       const std::string &second_file, const std::string &options,
                                       bool options_after_files, bool wait, const std::string &working_folder) {
  return run_shown(program, file, second_file, platform::os::split_arguments(options), options, options_after_files,
                   wait, working_folder);
}

// Options already split are passed on word by word, so a word with a space in it stays one
// argument; the shown text is made from the words.
bool Tparameter_file_form::run_program(const std::string &program, const std::string &file,
                                       const std::string &second_file, const std::vector<std::string> &option_words,
                                       bool options_after_files, bool wait, const std::string &working_folder) {
  return run_shown(program, file, second_file, option_words, shown_options(option_words), options_after_files, wait,
                   working_folder);
}

bool Tparameter_file_form::run_shown(const std::string &program, const std::string &file,
                                     const std::string &second_file, const std::vector<std::string> &option_words,
                                     const std::string &options, bool options_after_files, bool wait,
                                     const std::string &working_folder) {
  // Saves first, since the program reads the document from disk. A failed save does not end the
  // call: the command is still shown, but it is not started.
  const bool saved = save();
  std::vector<std::string> files{file};
  if (!second_file.empty()) files.push_back(second_file);
  std::string command = platform::os::shown_command_line({program}, Shown_quoting::every_word);
  if (!options_after_files) command += options;
  // Both parts may bring a space of their own, which is why two appear between the program and the
  // first file in the history. Tests compare this spacing.
  command += " " + platform::os::shown_arguments(files, Shown_quoting::every_word);
  if (options_after_files) command += options;
  last_command = command;
  command_history_memo.add_line(command);
  bool started = false;
  // An empty program name starts nothing and gives false without a message of its own.
  if (saved && !program.empty()) {
    std::vector<std::string> argv{program};
    if (!options_after_files) argv.insert(argv.end(), option_words.begin(), option_words.end());
    argv.insert(argv.end(), files.begin(), files.end());
    if (options_after_files) argv.insert(argv.end(), option_words.begin(), option_words.end());
    // Waiting gives a value once the program has run, whatever its result was, so true means
    // "started" in both cases. The working folder matters only when one is given.
    if (wait)
      started = forms::run_program_waiting(argv, working_folder).has_value();
    else
      started = working_folder.empty() ? platform::os::start_process(argv)
                                       : platform::os::start_process_in(argv, working_folder);
  } else if (!saved) {
    status_memo.add_line("Not started: the document is not saved.");
  }
  // Done after each run, started or not, to bring commands noted by other programs into the
  // history.
  append_commands_file();
  return started;
}

bool Tparameter_file_form::run_with_document(const std::string &program, const std::string &second_file,
                                             const std::string &options, bool wait, const std::string &working_folder) {
  // The document is the first file on the command line and the options follow the files. The name
  // is fetched first, so a document without one is asked for before the command is put together.
  return run_program(program, get_document_file_name(), second_file, options, true, wait, working_folder);
}

bool Tparameter_file_form::run_with_document(const std::string &program, const std::string &second_file,
                                             const std::vector<std::string> &option_words, bool wait,
                                             const std::string &working_folder) {
  return run_program(program, get_document_file_name(), second_file, option_words, true, wait, working_folder);
}

void Tparameter_file_form::set_run_button(const std::string &caption, const std::string &program) {
  button_run.set_caption(caption);
  run_program_name = program;
  // No program means no button, so an empty name is the way to take it away again.
  button_run.set_visible(!program.empty());
}

void Tparameter_file_form::append_commands_file() {
  // A relative name, so the file is looked for in the current folder of the process and not beside
  // the document. Without it the history stays as it is.
  const auto text = platform::os::read_file("commands.txt");
  if (!text) return;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines ended in the Windows way keep their carriage return after getline; it is removed so
    // that it does not show in the memo.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    command_history_memo.add_line(line);
  }
}

// ---- Suite and documents

void Tparameter_file_form::derive_suite_version(const std::string &program_path) {
  // A version of 0 means not known yet. Once set it is not changed, so the first path that
  // contains a number decides.
  if (version) return;
  const std::string path = ORVEX::ascii::to_lower(program_path);
  // Searched in lower case: "/opt/Suite_4/bin" contains "uite_4" and gives 4. A path with both
  // numbers gives 4, because that one is tried first.
  for (const std::uint16_t number : {std::uint16_t{4}, std::uint16_t{5}})
    if (path.find("uite_" + std::to_string(number)) != std::string::npos) {
      version = number;
      return;
    }
}

std::uint16_t Tparameter_file_form::suite_version() {
  // The default is stored and not merely returned, so a call to derive_suite_version after this
  // one has no effect.
  if (!version) version = 5;
  return version;
}

const ORVEX::OS_FS::Parameters_directory &Tparameter_file_form::provide_parameters_directory() {
  // Made at first use and kept until set_document_name drops it. The reference returned is valid
  // only until then and should not be stored.
  if (!document_folder) {
    const ORVEX::OS::Directory_entry_name_concrete name(file_name_);
    document_folder = std::make_unique<ORVEX::OS_FS::Parameters_directory>(name, false);
  }
  return *document_folder;
}

// The status and explaination pages are offered only while their files exist in the document's
// folder. Call it again when a run may have made or removed them.
void Tparameter_file_form::Update() {
  forms::Form::Update();
  const auto &folder = provide_parameters_directory();
  tabsheet_status.set_tab_visible(file_exists(folder.status_html().c_str()));
  tabsheet_explaination.set_tab_visible(file_exists(folder.explaination_html().c_str()));
}

void Tparameter_file_form::show_status() {
  const std::string path = provide_parameters_directory().status_html().c_str();
  // A file that cannot be read leaves the memo with the text it has.
  if (const auto text = platform::os::read_file(path)) status_memo.set_text(*text);
}

bool Tparameter_file_form::show_explanation() {
  const std::string path = provide_parameters_directory().explaination_html().c_str();
  if (!file_exists(path)) return false;
  CppWebBrowser_explaination.navigate(path);
  return true;
}

void Tparameter_file_form::explore_folder() { open_document(provide_parameters_directory().c_str()); }

void Tparameter_file_form::explore_with_suite_explorer() {
  // Starting the explorer through run_program saves the document first. If the save or the start
  // fails, the folder is opened in the file manager instead, so the button leads to the folder in
  // either case.
  if (!explorer_program.empty() &&
      run_program(explorer_program, provide_parameters_directory().c_str(), {}, "", true, false))
    return;
  explore_folder();
}

void Tparameter_file_form::edit_notes() {
  run_program("notepad.exe", provide_parameters_directory().notes_txt().c_str(), {}, "", true, false);
}

void Tparameter_file_form::edit_details_text() {
  const std::string path = provide_parameters_directory().details_html().c_str();
  // Gives the editor a page to open when there is none. An existing page is not touched, so its
  // text cannot be lost here.
  if (!file_exists(path)) platform::os::write_file(path, "<HTML>\n</HTML>\n");
  run_program("notepad.exe", path, {}, "", true, false);
}

// ---- Inherited files

void Tparameter_file_form::add_inherited_files() {
  const auto chosen = forms::open_file_dialog(dialog_inherit_select);
  if (!chosen) return;
  // Names are added in full, which keeps them valid whatever folder the dialog was in. They go to
  // the end of the list and are not in the record until the list is written.
  for (const std::string &file : *chosen) listbox_inherit.add_item(absolute(file));
}

void Tparameter_file_form::inherit_key(int key) {
  enum { vk_end = 0x23, vk_home = 0x24, vk_up = 0x26, vk_down = 0x28, vk_insert = 0x2D, vk_delete = 0x2E };
  // Insert is handled before the selection is looked at, so it works in an empty list. The other
  // keys need a selected item.
  if (key == vk_insert) return add_inherited_files();
  const int current = listbox_inherit.item_index();
  const int count = listbox_inherit.count();
  if (current < 0 || current >= count) return;
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(listbox_inherit.item(i));
  int moved_to = current;
  const std::string line = lines[std::size_t(current)];
  // The place counts in the list after the removal. With A, B, C and A selected, End passes place
  // 2: removing A leaves B, C, and inserting at 2 gives B, C, A.
  auto move_to = [&](int place) {
    lines.erase(lines.begin() + current);
    lines.insert(lines.begin() + place, line);
    moved_to = place;
  };
  if (key == vk_delete) {
    lines.erase(lines.begin() + current);
    // The item after the deleted one is selected next. Deleting the last of three gives min(2, 1)
    // = 1, the new last one; deleting the only item gives -1, which means no selection.
    moved_to = std::min(current, int(lines.size()) - 1);
  } else if (key == vk_home) {
    move_to(0);
  } else if (key == vk_end) {
    move_to(count - 1);
  } else if (key == vk_up && current > 0) {
    move_to(current - 1);
  } else if (key == vk_down && current < count - 1) {
    move_to(current + 1);
  } else {
    // Up on the first item, Down on the last and other keys change nothing, so the list is not
    // rebuilt for them.
    return;
  }
  listbox_inherit.set_items(lines);
  // Set after the items, because the position belongs to the new order.
  listbox_inherit.set_item_index(moved_to);
}

// Shows the names adapted to the new folder and writes them to the record at once, so that box and
// record agree before the save that follows. save_as also uses it to bring the earlier names back.
void Tparameter_file_form::show_inherit_list(const std::vector<std::string> &names, const std::string &from_folder,
                                             const std::string &to_folder, const ORVEX::Folder_copy &copied) {
  listbox_inherit.clear();
  for (const std::string &name : names)
    listbox_inherit.add_item(ORVEX::rebased_name(name, from_folder, to_folder, copied));
  write_inherit_list();
}

void Tparameter_file_form::write_inherit_list() {
  if (!parameters) return;
  ORVEX::Text_list &list = parameters->ref_inherit_list();
  // The record's list is rebuilt from the box, which carries over removals and a new order as well
  // as additions.
  list.delete_all_items();
  for (int i = 0; i < listbox_inherit.count(); ++i) list.add_string(listbox_inherit.item(i));
}

// ---- Translation

void Tparameter_file_form::select_target_language() {
  if (!phrases) return;
  static const char *const codes[] = {"", "en", "fr", "es", "it", "ca", "de", "ru", "uz", "ar"};
  const int index = radiogroup_translation_target_language.item_index();
  target_language.clear();
  // The native language is stored as an empty setting, so a document does not fix one language for
  // each program that opens it. The windows still need a real code to translate back, and that
  // comes from native_language_.
  if (index == 0) {
    target_language = native_language_;
    settings.language.clear();
  } else if (index > 0 && index < 10) {
    // The position in the list selects the code: item 2, French, gives "fr". A new language has to
    // be added at the same position in both lists.
    target_language = codes[index];
  }
  translate_into(target_language);
}

void Tparameter_file_form::translate_into(const std::string &language) {
  target_language = language;
  {
    // The field is bound to settings.language. Without the guard, showing the code would count as
    // typing and store "en" where the native choice has just cleared the setting.
    forms::Event_guard guard(edit_translation_other);
    edit_translation_other.set_text(target_language);
  }
  timer_translation.set_enabled(true);
}

void Tparameter_file_form::translate_windows() {
  // One function changes a single caption per call and spreads the work over the timer's ticks;
  // the other does all of them at once. Both get the current target, so a language chosen in
  // between takes effect at the next tick.
  const auto translate =
      translate_every_caption ? ORVEX::translate_all_child_window_captions : ORVEX::translate_child_window_captions;
  translate(*this, target_language.c_str(), phrases.get());
  // The editor is a form of its own and gets its own call, so in the gradual mode each of the two
  // advances by one caption per tick.
  if (editor_form) translate(*editor_form, target_language.c_str(), phrases.get());
}

// ---- Help

const std::uint8_t Tparameter_file_form::documentation_kinds[4] = {
    ORVEX::OS_FS::document_help, ORVEX::OS_FS::document_FAQ, ORVEX::OS_FS::document_manual,
    ORVEX::OS_FS::document_tutorial};

ORVEX::OS_FS::Documentation_directory *Tparameter_file_form::installed_documentation() const {
  // Null stands for no program folder, a folder missing on disk, or one without documentation. The
  // result belongs to the program folder object and must not be deleted. The cast is needed
  // because documentation() is not const while the member pointer is.
  if (!program_directory || !platform::os::exists(program_directory->c_str())) return nullptr;
  auto &documentation = const_cast<ORVEX::OS_FS::Program_directory *>(program_directory)->documentation();
  return platform::os::exists(documentation.c_str()) ? &documentation : nullptr;
}

void Tparameter_file_form::setup_documentation() {
  ORVEX::OS_FS::Documentation_directory *documentation = installed_documentation();
  forms::Button *installed[] = {&documentation_button_help, &documentation_button_FAQ, &documentation_button_manual,
                                &documentation_button_tutorial};
  for (int i = 0; i < 4; ++i) {
    const ORVEX::OS::Directory_entry_name *location =
        documentation ? documentation->get_document(documentation_kinds[i]) : nullptr;
    // A place is known for a document whether or not it was installed, so the button shows only if
    // the file is really there.
    installed[i]->set_visible(location && platform::os::exists(location->c_str()));
    if (location) installed[i]->set_hint(location->c_str());
  }
  if (!documentation) documentation_label_installed.set_caption("No documentation found");
  // Asked once, so that the label and the four buttons agree even if the connection changes
  // meanwhile.
  const bool connected = connected_to_internet();
  documentation_web_label.set_visible(connected && web_documentation);
  forms::Button *web[] = {&documentation_button_help_web, &documentation_button_FAQ_web,
                          &documentation_button_manual_web, &documentation_button_tutorial_web};
  for (int i = 0; i < 4; ++i) {
    // Both conditions are needed. They are evaluated only here, so a change of either takes effect
    // when this method is called again.
    web[i]->set_visible(connected && web_documentation);
    if (!connected) {
      web[i]->set_hint("No Internet connection");
    } else if (web_documentation) {
      const ORVEX::OS::Directory_entry_name *location = web_documentation->get_document(documentation_kinds[i]);
      web[i]->set_hint(location ? location->c_str() : "");
    }
  }
}

bool Tparameter_file_form::open_web_document(std::uint8_t kind) {
  if (!web_documentation) return false;
  // A kind without a web page gives null and the result is false, just as when opening fails.
  const ORVEX::OS::Directory_entry_name *page = web_documentation->get_page(kind);
  return page && open_document(page->c_str());
}

bool Tparameter_file_form::open_installed_document(std::uint8_t kind) {
  // Looked up again at the click instead of being kept from setup_documentation, so documents
  // removed since then are noticed.
  ORVEX::OS_FS::Documentation_directory *documentation = installed_documentation();
  if (!documentation) return false;
  const ORVEX::OS::Directory_entry_name *page = documentation->get_page(kind);
  return page && open_document(page->c_str());
}

bool Tparameter_file_form::form_help(const forms::Control *active) {
  // The control's own keyword goes before the form's. A '#' separates the page from the place in
  // it: "manual.htm#save" gives the page "manual.htm", and without a '#' the whole keyword is the
  // page.
  std::string keyword = active && !active->help_keyword.empty() ? active->help_keyword : help_keyword;
  const std::size_t hash = keyword.find('#');
  const std::string page = keyword.substr(0, hash);
  const std::string folder = program_directory ? std::string(program_directory->c_str()) : std::string();
  const std::string page_file = folder + "/" + page;
  // The result is reversed here and below: true means that help could not be opened, while
  // open_document gives true for success.
  if (!page.empty() && file_exists(page_file)) return !open_document(page_file);
  if (hash == std::string::npos) {
    ORVEX::OS_FS::Documentation_directory *documentation = installed_documentation();
    bool failed = false;
    // Installed help, web help, installed manual, web manual: those that exist.
    for (std::uint8_t kind : {ORVEX::OS_FS::document_help, ORVEX::OS_FS::document_manual})
      for (ORVEX::OS_FS::Documentation_directory *source : {documentation, web_documentation}) {
        const ORVEX::OS::Directory_entry_name *document = source ? source->get_page(kind) : nullptr;
        // An installed document must exist on disk to count. A web page cannot be checked that way
        // and is tried as it is.
        if (!document || (source == documentation && !file_exists(document->c_str()))) continue;
        failed = !open_document(document->c_str());
        // Goes on to the next document after a success and stops at the first failure, so several
        // may be opened. If none exists the result is false, which here means that nothing failed.
        if (failed) return failed;
      }
    return failed;
  }
  // A keyword with a '#' names a certain page, so the general documents are no substitute. The
  // missing page is still passed on, and the opener then has the chance to name it.
  return !open_document(page_file);
}

// ---- Focus memory

void Tparameter_file_form::restore_active_control() { reveal_named_control(editor_form, settings.active_control); }

forms::Control *Tparameter_file_form::reveal_named_control(forms::Container_control *container,
                                                           const std::string &name) {
  // Before an editor is bound, or with no remembered name, there is nothing to look for.
  if (!container || name.empty()) return nullptr;
  return container->reveal_named_control(name);
}

}  // namespace VD_suite
