/*
 * Implements a file edit bar that sorts files by database level, a drop-down variant of it, and a
 * helper that binds a float bar. bind_to stores the file name and the level folders and offers the
 * levels in a fixed order, so that the chosen item is also the level number. [Edit/Create] then
 * completes the extension, puts a bare name into the chosen level's folder and passes on to the
 * inner file_editbar. The bars keep the pointers they are given, so the file name and folder
 * strings must outlive them.
 */
#include "programs/Kestrane/forms/sim_database_file_edit_bar.h"

#include <vector>

#include "orvex/units/units_package.h"
#include "platform/forms/dialogs.h"

namespace Kestrane {

namespace {

// The position is the level number that the radio group's item index stands for; reordering the
// names would shift the levels.
const char *const level_names[] = {"Arbitrary", "Master", "Project", "Scenario"};

// A null folder counts as missing.
bool folder_exists(const std::string *folder) { return folder && ORVEX::Smart_directory_name(*folder).exists(); }

}  // namespace

TAutoSimDatabaseFileEditBar::TAutoSimDatabaseFileEditBar() : button_panel({}, Arrangement::horizontal) {
  // Held as a replaceable function, so that a host can show or record the messages in its own way.
  show_message = [](const std::string &text, const std::string &caption) { forms::message_box(text, caption); };
  // No marker folder until the binding names one.
  scenario_directory_.clear();
  file_editbar.set_profile({.accepts_dropped_files = true});
  database_radiogroup.set_items({level_names[0], level_names[1], level_names[2], level_names[3]});
  database_radiogroup.set_hint(
      "These database levels help you to organize your parameter files.  If you are not sure where to store your "
      "parameter file, use the Project level database.");
  no_database_note.set_caption(
      "There are currently no files of this type in the specified database. [Edit/Create] will create this "
      "directory and create specified file name in it.");
  no_database_note.set_word_wrap(true);
  any_dir_note.set_caption("To select a file from another directory, press the [Select] button above.  ");
  set_hint("To create a new file, enter a name and press the [Edit/Create] button");
  // The create button in a row below the list and the levels.
  button_panel.set_bevel(forms::Panel::Bevel::none);
  // Added before the button, so the spare width lies in front of it.
  button_panel.add_stretch();
  edit_create_button.set_name("edit_create_button");
  edit_create_button.on_click = [this] { edit_create_button_onclick(); };
  button_panel.add(edit_create_button);
  add(button_panel);
  set_accept_files(true);
  // Files dropped anywhere on the whole bar are handled as if dropped on the inner one.
  on_drop_files.before = [this](const std::vector<std::string> &files) { file_editbar.files_dropped(files); };
}

void TAutoSimDatabaseFileEditBar::bind_to(ORVEX::Smart_file_name *file_name, const char *caption,
                                          ORVEX::Validation_status *status, const char *editor_options,
                                          const char *help_URL, const std::string *scenario, const std::string *project,
                                          const std::string *master, const std::string &scenario_marker) {
  file_name_ = file_name;
  // An empty marker leaves the one from an earlier binding in place.
  if (!scenario_marker.empty()) scenario_directory_ = scenario_marker;
  scenario_ = scenario;
  project_ = project;
  master_ = master;
  editor_options_ = editor_options ? editor_options : "";
  file_editbar.bind_to(file_name, caption, nullptr, status, help_URL);
  // The levels given, in order; the item index stays the level number.
  std::vector<std::string> items{level_names[0]};
  // A level is offered only if all those above it are given: with master and scenario but no
  // project the list ends at Master. Without this rule Scenario would slip to index 2, the number
  // of Project.
  if (master) items.push_back(level_names[1]);
  if (master && project) items.push_back(level_names[2]);
  if (master && project && scenario) items.push_back(level_names[3]);
  database_radiogroup.set_items(items);
  Update();
}

// Null or empty options fall back to those stored by bind_to, so bind first if the fallback is
// wanted.
void TAutoSimDatabaseFileEditBar::set_editor(const char *editor, const char *options) {
  file_editbar.set_editor(editor, options && *options ? options : editor_options_.c_str());
}

// Sets the default extension unless it is empty or "*", then reports whether the file exists under
// the completed name. It uses file_name_ unchecked, so callers test it for null first.
bool TAutoSimDatabaseFileEditBar::give_filter_extension() {
  const std::string extension = file_name_->default_extension();
  if (!extension.empty() && extension != "*") file_name_->set_ext(extension);
  return file_name_->exists();
}

// Returns false and changes nothing if the chosen level has no folder. Otherwise it creates the
// folder if needed, joins the name to it and refreshes the inner bar, which would still show the
// bare name.
bool TAutoSimDatabaseFileEditBar::put_bare_name_into_level_folder() {
  const std::string *folder = selected_database();
  if (!folder) return false;
  ORVEX::Smart_directory_name level(*folder);
  if (!level.exists()) level.create();
  redo_level_click();
  file_name_->join(*folder, file_name_->get_name(true));
  file_editbar.Update();
  return true;
}

// An existing file goes straight to the editor. For a new one, a name that already has a path is
// left where it is; only a bare name is moved into the level's folder.
void TAutoSimDatabaseFileEditBar::edit_create_button_onclick() {
  if (!file_name_) return;
  if (!give_filter_extension()) {
    if (file_name_->get_path().empty() && !put_bare_name_into_level_folder())
      show_message(
          "Use the [Select] button to select a folder and filename for the file to be created, then click "
          "[Edit/Create] again.",
          "Folder must be selected");
    // Only a new file is added, as one that exists needs no new entry.
    database_filelistbox.add_item(file_name_->get_name(true));
  }
  file_editbar.edit_button_clicked();
}

// ---- The drop-down variant

TAutoSimDatabaseDropdownFileEditBar::TAutoSimDatabaseDropdownFileEditBar() {
  set_accept_files(false);
  // Replaces the handler set by the base constructor, so this variant ignores files dropped on it.
  on_drop_files.before = [](const std::vector<std::string> &) {};
  database_filelistbox.set_visible(false);
  no_database_note.set_visible(false);
  any_dir_note.set_caption(
      "Use the [Select] button to select an existing  file from the specified database.  Or enter a new name "
      "above and press [Edit/Create]");
  database_radiogroup.set_item_index(2);
  database_radiogroup.on_click = [this] { database_radiogroup_onclick(); };
  edit_create_button.on_click = [this] { edit_create_button_onclick(); };
}

void TAutoSimDatabaseDropdownFileEditBar::Update() {
  if (!file_name_) return;
  // Declared before the index is set and alive until the end of the method, so the guard covers
  // that change.
  forms::Event_guard guard(database_radiogroup);
  database_radiogroup.set_item_index(database_index());
}

void TAutoSimDatabaseDropdownFileEditBar::redo_level_click() { database_radiogroup_onclick(); }

void TAutoSimDatabaseDropdownFileEditBar::database_radiogroup_onclick() {
  const std::string *folder = selected_database();
  // Item 0 is the Arbitrary level, the only one for which this note is shown.
  any_dir_note.set_visible(database_radiogroup.item_index() == 0);
  if (!folder) return;
  set_hint(folder_exists(folder) ? "[Edit/Create] will create this directory and create specified file name in it."
                                 : "There are currently no files of this type in the specified database. "
                                   "[Edit/Create] will create this directory and create specified file name in it.");
}

// The conditions run from left to right, and a folder is created only for a new file with a bare
// name. The message appears only if that fails for want of a level folder.
void TAutoSimDatabaseDropdownFileEditBar::edit_create_button_onclick() {
  if (!file_name_) return;
  if (!give_filter_extension() && file_name_->get_path().empty() && !put_bare_name_into_level_folder())
    show_message(
        "Select a database. If arbitrary, then use the [Browse] button to select a folder and enter a new filename. "
        "Then click [Edit/Create] again.",
        "Folder must be selected");
  file_editbar.edit_button_clicked();
}

// ---- The float bar

void bind_float_bar(Plexadane::TAutoFloat32EditBar &bar, ORVEX::Valid_float32 *value, const char *help_URL) {
  bar.bind_to(value, help_URL);
  // The null test comes first because the others use the value. A value with its own units label,
  // or with units code 0, gets no hint.
  if (!value || value->get_units_label() || value->ref_units_code().get() == 0) return;
  std::string description, abbreviation;
  package::ORVEX::compose_description(value->ref_units_code().get(), description, abbreviation);
  // Both the panel and the label get the description, so the hint appears over either; the
  // abbreviation is not used.
  bar.panel_units.set_hint(description);
  bar.units_label.set_hint(description);
}

}  // namespace Kestrane
