#include "VD_suite/forms/older_parameter_file_form.h"

#include <filesystem>

#include "orvex/application/common_parameters_directory.h"
#include "platform/forms/recent_documents.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace VD_suite {

namespace {

bool exists(const std::string &path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

Older_parameter_file_form::Older_parameter_file_form(const std::vector<std::string> &program_arguments)
    : Tparameter_file_form(program_arguments) {
  start_program = [](const std::string &program, const std::vector<std::string> &arguments) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return platform::os::start_process(argv);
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
  button_edit_details_text.on_click = [this] { edit_details_text(); };
  details_panel.add(details_label);
  details_panel.add(BitBtn1);
  details_panel.add(button_edit_details_HTML);
  details_panel.add(button_edit_details_text);
  Documentation.add(documentation_label);
  Documentation.add(edit_details_URL, 1);
  Documentation.add(details_panel);
  panel_description.add(Documentation, 1);
  // The caption beside the description, clear of the Documentation panel.
  panel_description.set_caption_alignment(forms::Alignment::left);
  // The notes button of this build stands beside the description.
  button_notes_obsolete.set_caption("Notes");
  button_notes_obsolete.set_visible(true);
  button_notes_obsolete.on_click = [this] { edit_notes(); };
  tabsheet_inherit.set_tab_visible(false);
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
      button->on_click = [this, subject, on_web] { open_documentation(subject, on_web); };
  set_documentation_program(platform::os::executable_path());
}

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
  constexpr int other_item = 10;
  if (translation_loaded() && radiogroup_translation_target_language.item_index() == other_item)
    translate_into(edit_translation_other.text());
  else
    Tparameter_file_form::select_target_language();
}

void Older_parameter_file_form::set_documentation_program(const std::string &executable) {
  program_folder_ = std::make_unique<legacy::ORVEX::Program_directory>(executable.c_str(), false);
  setup_older_documentation();
}

void Older_parameter_file_form::set_web_documentation(const char *web_root, const char *suite_path) {
  web_folder_.reset();
  if (web_root && *web_root) {
    web_folder_ = std::make_unique<legacy::ORVEX::Documentation_directory>(program_folder_->get_executable());
    web_folder_->relocate(web_root, suite_path ? suite_path : "");
  }
  setup_older_documentation();
}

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
  const bool connected = web_folder_ && connected_to_internet();
  documentation_web_label.set_visible(connected);
  for (const auto &[button, subject] : documentation_buttons(true)) {
    button->set_visible(connected);
    button->set_hint(web_folder_ ? web_folder_->find_document(subject).text() : std::string());
  }
}

bool Older_parameter_file_form::open_documentation(legacy::ORVEX::Documentation_directory::Subject subject, bool web) {
  if (web) return web_folder_ && open_document(web_folder_->find_document(subject).text());
  const std::string document = program_folder_->get_documentation().find_document(subject).text();
  return exists(document) && open_document(document);
}

bool Older_parameter_file_form::bind_older(forms::Form &editor, Common_parameters_data_record &record,
                                           std::string *details_URL, const std::string &type_label,
                                           const std::string &file_name, forms::Page_control *editor_pages,
                                           bool file_name_given,
                                           const ORVEX::OS_FS::Application_data_directory *settings_folder,
                                           const char *native_language) {
  record_type_label = type_label;
  save_dialog.filter = "*.*";
  if (!bind_to(editor, record, file_name, nullptr, editor_pages, file_name_given, settings_folder, native_language))
    return false;
  // Entries of a newer build survive a save (the save re-reads them).
  record.set_preserve_unexpected_entries(true);
  if (details_URL) edit_details_URL.bind_to(details_URL);
  setup_older_documentation();
  editor.Update();  // the editor's lists show the document read
  tabsheet_inherit.set_tab_visible(false);
  const std::string folder = associated_folder();
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    const std::string document = get_document_file_name();
    if (exists(document)) {
      const std::string backup = folder + "/backup" + std::filesystem::path(document).extension().string();
      legacy::ORVEX::copy_file(document.c_str(), backup.c_str());  // skipped silently when it fails
    }
    if (const auto status = platform::os::read_file(folder + "/status.txt")) status_memo.set_text(*status);
  }
  Update();
  page_control_parameters_etc.set_active_page_index(0);
  return true;
}

std::string Older_parameter_file_form::associated_folder() const {
  return std::filesystem::path(file_name()).replace_extension().string();
}

void Older_parameter_file_form::Update() {
  Tparameter_file_form::Update();
  const std::string folder = associated_folder();
  tabsheet_status.set_tab_visible(exists(folder + "/status.txt"));
  const std::string explanation = folder + "/explaination.html";
  const bool explained = exists(explanation);
  tabsheet_explaination.set_tab_visible(explained);
  if (explained) CppWebBrowser_explaination.navigate(explanation);
  tabsheet_inherit.set_tab_visible(false);
}

void Older_parameter_file_form::explore() {
  const std::string folder = associated_folder();
  if (!explorer.empty() && start_program(explorer, {folder})) {
    command_history_memo.add_line("\"" + explorer + "\" \"" + folder + "\"");
    return;
  }
  open_document(folder);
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
    if (line >= 0) choose_recent(recent_shelllistview.item(line));
  };
  add(selected_fileeditbar);
  if (list_recent_files) {
    add(recent_shelllistview, 1);
    refill_recent_files();
  } else {
    recent_shelllistview.set_visible(false);
    add_stretch();
  }
  add(bottom_panel);
}

void Trecent_file_selector_form::refill_recent_files() {
  recent_shelllistview.clear();
  for (const std::string &path : forms::recent_documents())
    if (exists(path)) recent_shelllistview.add_item(path);
}

void Trecent_file_selector_form::Update() { selected_fileeditbar.Update(); }

void Trecent_file_selector_form::choose_recent(const std::string &path) {
  file_name_.set(path);
  selected_fileeditbar.Update();
  set_modal_result(forms::Modal_result::ok);
  close();
}

}  // namespace VD_suite
