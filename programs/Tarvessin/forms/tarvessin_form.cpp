/*
 * Shows an interpolation record in a window, writes it to the response file and starts the engine
 * on it. The constructor lays out the controls; bind then ties them to the record, installs the
 * handlers and keeps a snapshot of the file as read, which write_document later compares with the
 * disk to notice foreign changes. Edits go straight into the record, and Update carries the record
 * back into the controls. A run goes through a Front_end made for the occasion, whose services
 * lead back to this form and its host for saving, messages, progress and the engine call.
 */
#include "programs/Tarvessin/forms/tarvessin_form.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/os/run_inputs.h"

namespace Tarvessin {

namespace {

constexpr const char *target_instructions =
    "Complete existing ZEB files: values missing in the databases of the target folder are filled from the "
    "source stations.\nCreate ZEB files for specific points: a new database is made for each point.";
constexpr const char *copy_instructions =
    "The source databases are copied into the target folder (a database already there is kept) and then "
    "completed.";
constexpr const char *update_instructions =
    "The databases of the target folder are completed from the source stations; databases not selected in the "
    "list are left alone.";
constexpr const char *point_instructions =
    "Enter the position of the point, or give two station databases whose midpoint is the point.";
constexpr const char *multiple_instructions =
    "Type one point per row (identifier, latitude, longitude, elevation, description), or name a dBase table of "
    "points and its columns.";

// The response file's text as it is now, read through the response-file
// door; none when it cannot be read.
std::optional<std::string> text_now(const std::string &native) {
  // A fresh object is loaded on each call, so the answer is what is on the disk now and not what
  // as_read holds. The stream takes the load's remarks, which are dropped here.
  ORVEX::Response_file file(native, ZEB_database_interpolate_data_record::response_file_rules());
  std::ostringstream unread;
  if (!file.load(unread)) return std::nullopt;
  return file.text_as_read();
}

}  // namespace

// Only the layout is made here; no handler is installed and no value shown until bind is called
// with a record.
TTarvessin_form::TTarvessin_form() : forms::Form("TTarvessin_form") {
  set_name("TTarvessin_form");
  set_caption("ZEB spatial interpolation");
  build();
}

// The pages change as the controls are taken down: the handlers do nothing then.
TTarvessin_form::~TTarvessin_form() { record = nullptr; }

// Names the controls and puts them into their pages. The order of the add_page calls matters
// beyond the looks: bind stores the active page's index in the record's mode fields and Update
// selects pages by those numbers, so moving a page changes the meaning of response files already
// saved.
void TTarvessin_form::build() {
  const auto name = [](forms::Control &control, const char *text) { control.set_name(text); };
  name(pagecontrol_main, "pagecontrol_main");
  add(pagecontrol_main, 1);
  pagecontrol_main.add_page(tabsheet_sources);
  pagecontrol_main.add_page(tabsheet_targets);
  pagecontrol_main.add_page(tabsheet_options);

  // Sources
  name(radiogroup_source_mode, "radiogroup_source_mode");
  radiogroup_source_mode.set_caption("Source");
  // The order gives source_mode its values: 0 for the directory, 1 for the selected files.
  // radiogroup_source_modeClick tests for these numbers.
  radiogroup_source_mode.set_items({"all files in a directory", "selected files"});
  name(edit_source_directory, "edit_source_directory");
  name(groupbox_source_files, "groupbox_source_files");
  name(source_ZEB_files_listbox, "source_ZEB_files_listbox");
  name(select_ZEB_button, "select_ZEB_button");
  name(clear_ZEB_button, "clear_ZEB_button");
  tabsheet_sources.add(radiogroup_source_mode);
  tabsheet_sources.add(label_source_directory);
  tabsheet_sources.add(edit_source_directory);
  tabsheet_sources.add(groupbox_source_files, 1);
  // Takes the room the hidden source list leaves, and none beside it.
  tabsheet_sources.add_stretch(0);
  groupbox_source_files.add(source_ZEB_files_listbox, 1);
  groupbox_source_files.add(panel_source_buttons);
  panel_source_buttons.add(select_ZEB_button);
  panel_source_buttons.add(clear_ZEB_button);

  // Targets
  name(edit_target_directory, "edit_target_directory");
  tabsheet_targets.add(label_target_directory);
  tabsheet_targets.add(edit_target_directory);
  name(pagecontrol_target_ZEB, "pagecontrol_target_ZEB");
  tabsheet_targets.add(pagecontrol_target_ZEB, 1);
  // These positions become target_mode: 0 completes existing databases, 1 creates new ones.
  // start_interpolation_button_onclick relies on 0 being the completing page.
  pagecontrol_target_ZEB.add_page(tabsheet_complete);
  pagecontrol_target_ZEB.add_page(tabsheet_create);
  pagecontrol_target_ZEB.add_page(tabsheet_target_instructions);
  memo_target_instructions.set_text(target_instructions);
  memo_target_instructions.set_read_only(true);
  tabsheet_target_instructions.add(memo_target_instructions, 1);

  name(pagecontrol_target_copy_or_update, "pagecontrol_target_copy_or_update");
  tabsheet_complete.add(pagecontrol_target_copy_or_update);
  // Stored as copy_or_update_mode, with copy as 0 and update as 1.
  pagecontrol_target_copy_or_update.add_page(tabsheet_copy);
  pagecontrol_target_copy_or_update.add_page(tabsheet_update);
  pagecontrol_target_copy_or_update.add_page(tabsheet_copy_instructions);
  memo_copy_instructions.set_text(copy_instructions);
  memo_update_instructions.set_text(update_instructions);
  memo_copy_or_update_instructions.set_text(std::string(copy_instructions) + "\n" + update_instructions);
  for (forms::Memo *memo : {&memo_copy_instructions, &memo_update_instructions, &memo_copy_or_update_instructions})
    memo->set_read_only(true);
  tabsheet_copy.add(memo_copy_instructions);
  tabsheet_update.add(memo_update_instructions);
  tabsheet_copy_instructions.add(memo_copy_or_update_instructions);
  name(target_ZEB_files_check_listbox, "target_ZEB_files_check_listbox");
  target_ZEB_files_check_listbox.set_mask("*.ZEB");
  target_ZEB_files_check_listbox.set_multi_select(true);
  tabsheet_complete.add(target_ZEB_files_check_listbox, 1);
  tabsheet_complete.add(panel_target_buttons);
  name(button_include_all_targets, "button_include_all_targets");
  name(button_exclude_all_target, "button_exclude_all_target");
  panel_target_buttons.add(button_include_all_targets);
  panel_target_buttons.add(button_exclude_all_target);

  name(pagecontrol_target_generate_single_or_multiple, "pagecontrol_target_generate_single_or_multiple");
  tabsheet_create.add(pagecontrol_target_generate_single_or_multiple, 1);
  // Stored as generate_points_mode: 0 for a single point, 1 for several.
  pagecontrol_target_generate_single_or_multiple.add_page(tabsheet_single);
  pagecontrol_target_generate_single_or_multiple.add_page(tabsheet_multiple);
  pagecontrol_target_generate_single_or_multiple.add_page(tabsheet_generate_instructions);
  memo_generate_instructions.set_text(std::string(point_instructions) + "\n" + multiple_instructions);
  memo_generate_instructions.set_read_only(true);
  tabsheet_generate_instructions.add(memo_generate_instructions, 1);
  name(edit_target_ZEB_filename_prefix, "edit_target_ZEB_filename_prefix");
  tabsheet_create.add(label_prefix);
  tabsheet_create.add(edit_target_ZEB_filename_prefix);

  name(pagecontrol_target_point_creation_mode, "pagecontrol_target_point_creation_mode");
  tabsheet_single.add(pagecontrol_target_point_creation_mode, 1);
  // Stored as single_point_mode: 0 for a typed coordinate, 1 for the midpoint of two stations.
  pagecontrol_target_point_creation_mode.add_page(tabsheet_at_coordinate);
  pagecontrol_target_point_creation_mode.add_page(tabsheet_at_center);
  pagecontrol_target_point_creation_mode.add_page(tabsheet_point_instructions);
  geolocation_form.embed_in(tabsheet_at_coordinate);
  name(edit_between_1, "edit_between_1");
  name(edit_between_2, "edit_between_2");
  name(edit_single_target_name, "edit_single_target_name");
  edit_between_1.dialog.filter = "ZEB database|*.ZEB;*.zeb|";
  edit_between_2.dialog.filter = "ZEB database|*.ZEB;*.zeb|";
  tabsheet_at_center.add(edit_between_1);
  tabsheet_at_center.add(edit_between_2);
  tabsheet_at_center.add(label_single_target_name);
  tabsheet_at_center.add(edit_single_target_name);
  memo_point_instructions.set_text(point_instructions);
  memo_point_instructions.set_read_only(true);
  tabsheet_point_instructions.add(memo_point_instructions, 1);

  name(pagecontrol_target_multiple_location, "pagecontrol_target_multiple_location");
  tabsheet_multiple.add(pagecontrol_target_multiple_location, 1);
  // Stored as multiple_points_mode: 0 for the points typed in the grid, 1 for the dBase table.
  pagecontrol_target_multiple_location.add_page(tabsheet_specific_points);
  pagecontrol_target_multiple_location.add_page(tabsheet_dBase_points);
  pagecontrol_target_multiple_location.add_page(tabsheet_multiple_instructions);
  name(generate_points_grid, "generate_points_grid");
  generate_points_grid.set_column_count(5);
  // One header row and 20 rows for points.
  generate_points_grid.set_row_count(21);
  const char *headers[] = {"ID", "Latitude", "Longitude", "Elevation(m)", "Description"};
  // The headers are ordinary cells of row 0, so a reader of the grid meets them as its first row.
  // The count of 5 must agree with the column count above and with the loop in
  // start_interpolation_button_onclick.
  for (int column = 0; column < 5; ++column) generate_points_grid.set_cell(column, 0, headers[column]);
  // Every data cell, the identifier too, is typed or pasted; a paste of more
  // rows than shown adds rows.
  generate_points_grid.set_fixed_columns(0);
  generate_points_grid.set_editable(true);
  generate_points_grid.set_paste_adds_rows(true);
  generate_points_grid.fit_to_row(0);
  generate_points_grid.set_stretch_column(4);
  tabsheet_specific_points.add(generate_points_grid, 1);
  name(filenameedit_points_table, "filenameedit_points_table");
  filenameedit_points_table.dialog.filter = "dBase table|*.dbf;*.DBF|";
  tabsheet_dBase_points.add(filenameedit_points_table);
  name(combobox_point_ID_field, "combobox_point_ID_field");
  name(combobox_latitude_field, "combobox_latitude_field");
  name(combobox_longitude_field, "combobox_longitude_field");
  name(combobox_elevation_field, "combobox_elevation_field");
  tabsheet_dBase_points.add(label_point_ID_field);
  tabsheet_dBase_points.add(combobox_point_ID_field);
  tabsheet_dBase_points.add(label_latitude_field);
  tabsheet_dBase_points.add(combobox_latitude_field);
  tabsheet_dBase_points.add(label_longitude_field);
  tabsheet_dBase_points.add(combobox_longitude_field);
  tabsheet_dBase_points.add(label_elevation_field);
  tabsheet_dBase_points.add(combobox_elevation_field);
  memo_multiple_instructions.set_text(multiple_instructions);
  memo_multiple_instructions.set_read_only(true);
  tabsheet_multiple_instructions.add(memo_multiple_instructions, 1);

  // Options
  name(interpolation_mode_radiogroup, "interpolation_mode_radiogroup");
  interpolation_mode_radiogroup.set_caption("Interpolation");
  {
    // The captions come from the mode type's own descriptions, asked for value 0 and then 1, so
    // that an item's position equals the value it stands for.
    Interpolation_mode_labeled mode;
    std::vector<std::string> items;
    for (const int value : {0, 1}) {
      mode.set(value);
      std::string text;
      mode.append_description_to(text);
      items.push_back(text);
    }
    interpolation_mode_radiogroup.set_items(items);
  }
  tabsheet_options.add(interpolation_mode_radiogroup);
  name(edit_within_radius, "edit_within_radius");
  name(begin_year_edit, "begin_year_edit");
  name(end_year_edit, "end_year_edit");
  tabsheet_options.add(label_within_radius);
  tabsheet_options.add(edit_within_radius);
  tabsheet_options.add(label_kilometers);
  tabsheet_options.add(label_years);
  tabsheet_options.add(begin_year_edit);
  tabsheet_options.add(end_year_edit);
  name(checkbox_lapse_rate_adjustement, "checkbox_lapse_rate_adjustement");
  checkbox_lapse_rate_adjustement.set_caption(
      "Use lapse rate to adjust air temperature values from near by locations relative to target point elevation");
  tabsheet_options.add(checkbox_lapse_rate_adjustement);
  name(checklistbox_selected_elements, "checklistbox_selected_elements");
  tabsheet_options.add(groupbox_elements, 1);
  groupbox_elements.add(checklistbox_selected_elements, 1);
  groupbox_elements.add(panel_check);
  name(label_check_none, "label_check_none");
  name(label_check_all, "label_check_all");
  panel_check.add(label_check_none);
  panel_check.add(label_check_all);
  // Gathers the captions in the order of interpolation_elements. bind hands over only the pointer
  // to the first one, without a count, so the null entry pushed after the loop has to stay last.
  // The list is appended to, which is why build must run only once for a form.
  for (const Interpolation_element &element : interpolation_elements) element_captions.push_back(element.caption);
  element_captions.push_back(nullptr);

  name(show_interpolation_checkbox, "show_interpolation_checkbox");
  name(start_interpolation_button, "start_interpolation_button");
  name(progress_bar, "progress_bar");
  show_interpolation_checkbox.set_checked(true);
  add(panel_start);
  panel_start.add(show_interpolation_checkbox);
  panel_start.add(start_interpolation_button);
  panel_start.add(progress_bar, 1);
  // Hidden until a run over a table of points; start_interpolation_button_onclick shows it and
  // hides it again.
  progress_bar.set_visible(false);
}

// Ties the form to a record and a host, which must both outlive it since only their addresses are
// kept. The host must already have its file name, for names are resolved against that file's
// folder and the snapshot is read from it. Handlers and bindings come first, then Update shows the
// values, and the snapshot is taken last.
void TTarvessin_form::bind(ZEB_database_interpolate_data_record &record_, VD_suite::Tparameter_file_form &host_,
                           std::string engine_) {
  record = &record_;
  host = &host_;
  engine = std::move(engine_);
  // The names the loaded response file holds are names in its folder.
  record->resolve_names_from_folder_of(host->file_name());
  // Saved as the console programs write a response file back: the user's
  // lines stay as written, and a save into the file read writes only the
  // values the user changed since.
  host->document_writer = [this](const std::string &name, const std::string &lines_of) {
    return write_document(name, lines_of);
  };
  // A runner set before bind is kept; otherwise the platform's waiting run is used. This lets a
  // caller put its own function in place of starting a real program.
  if (!run_waiting)
    run_waiting = [](const std::vector<std::string> &argv) { return platform::forms::run_program_waiting_told(argv); };
  radiogroup_source_mode.bind_to(&record->source_mode, false, nullptr);
  radiogroup_source_mode.on_click.after = [this] {
    if (record) radiogroup_source_modeClick();
  };
  edit_source_directory.on_change = [this] {
    if (record) record->source_directory = edit_source_directory.text();
  };
  // Another folder brings another list of databases, so the selection has to be worked out again
  // from the excluded names: files not among them appear selected.
  edit_target_directory.on_change = [this] {
    if (!record) return;
    record->target_directory = edit_target_directory.text();
    target_ZEB_files_check_listbox.set_directory(record->target_directory);
    show_target_selection();
  };
  target_ZEB_files_check_listbox.on_click = [this] {
    if (record) take_target_selection();
  };
  // The page index is the stored mode; it is narrowed to the record's one-byte field, which the
  // few pages here fit easily. The four page handlers below work the same way.
  pagecontrol_target_ZEB.on_change = [this] {
    if (!record) return;
    record->target_mode = std::int8_t(pagecontrol_target_ZEB.active_page_index());
  };
  pagecontrol_target_copy_or_update.on_change = [this] {
    if (!record) return;
    record->copy_or_update_mode = std::int8_t(pagecontrol_target_copy_or_update.active_page_index());
  };
  pagecontrol_target_generate_single_or_multiple.on_change = [this] {
    if (!record) return;
    record->generate_points_mode = std::int8_t(pagecontrol_target_generate_single_or_multiple.active_page_index());
  };
  pagecontrol_target_point_creation_mode.on_change = [this] {
    if (!record) return;
    record->single_point_mode = std::int8_t(pagecontrol_target_point_creation_mode.active_page_index());
  };
  pagecontrol_target_multiple_location.on_change = [this] {
    if (!record) return;
    record->multiple_points_mode = std::int8_t(pagecontrol_target_multiple_location.active_page_index());
  };
  select_ZEB_button.on_click = [this] { select_source_ZEB_button_onclick(); };
  clear_ZEB_button.on_click = [this] { clear_source_ZEB_button_onclick(); };
  start_interpolation_button.on_click = [this] { start_interpolation_button_onclick(); };
  label_check_none.on_click = [this] { label_check_noneClick(); };
  label_check_all.on_click = [this] { label_check_allClick(); };
  filenameedit_points_table.on_change = [this] {
    if (record) filenameedit_points_tableChange();
  };
  edit_between_1.on_change = [this] {
    if (record) between_location_update();
  };
  edit_between_2.on_change = [this] {
    if (record) between_location_update();
  };
  edit_between_1.edit().set_accept_files(true);
  edit_between_2.edit().set_accept_files(true);
  interpolation_mode_radiogroup.bind_to(&record->interpolation_mode);
  edit_within_radius.bind_to(&record->within_radius);
  begin_year_edit.bind_to(&record->begin_year);
  end_year_edit.bind_to(&record->end_year);
  checkbox_lapse_rate_adjustement.bind_to(&record->estimate_environmental_lapse_rate_adjustment);
  // The caption array belongs to the form and ends at its null entry.
  checklistbox_selected_elements.bind_to(&record->selected_elements, element_captions.data(), nullptr);
  edit_target_ZEB_filename_prefix.bind_to(&record->target_ZEB_filename_prefix);
  geolocation_form.bind_to(&record->geolocation, &description);
  filenameedit_points_table.set_text(record->points_dbf_filename);
  rebind_columns();
  Update();
  // The values as the window shows the file read, before the user changes any.
  as_read.reset();
  const std::string read = platform::os::native_path(host->file_name());
  if (!host->file_name().empty() && platform::os::is_regular_file(read)) {
    auto file =
        std::make_unique<ORVEX::Response_file>(read, ZEB_database_interpolate_data_record::response_file_rules());
    std::ostringstream unread;
    if (file->load(unread)) {
      // The values are remembered from the record after the controls were bound and updated, so a
      // later write_back has these to compare with. The file object moves into as_read only after
      // a successful load.
      record->remember_values(*file);
      text_as_read = file->text_as_read();
      as_read = std::move(file);
    }
  }
}

// Saves the record for the host, which calls it through document_writer. name is the file to write
// and lines_of the document whose lines are to be kept. A save into the file that was read goes
// through write_back; any other makes a new Response_file, which takes the place of as_read once
// written. The answer tells the host whether the file was written, was changed by someone else, is
// held by another program, or failed.
VD_suite::Tparameter_file_form::Document_written TTarvessin_form::write_document(const std::string &name,
                                                                                 const std::string &lines_of) {
  using Written = VD_suite::Tparameter_file_form::Document_written;
  const std::string native = platform::os::native_path(name);
  bool written = false;
  std::unique_ptr<ORVEX::Response_file> made;
  // The databases and the points table the interpolation reads are never
  // replaced by the response file; the window never waits for another
  // program's lock.
  platform::os::Run_inputs inputs(record->source_ZEB_filenames);
  inputs.add(record->target_ZEB_filename);
  inputs.add(record->points_dbf_filename);
  ORVEX::Document_save door(std::move(inputs), ORVEX::Document_save::Waiting::never);
  // The snapshot serves only when the target is the very file it was read from. The path is
  // compared in native form, as that is what as_read was made with.
  if (as_read && lines_of == name && as_read->path() == native) {
    // A change another program or window made since is replaced only when
    // the user says so; then the window's changes go into that file.
    if (!host->replacing_changed_file() && text_now(native) != text_as_read) return Written::changed;
    written = record->write_back(door, *as_read);
  } else {
    // Another file, a new one or one of another kind replaced: the record
    // is written into it (with the lines of the document read, for a save
    // under another name), and a later save writes back into that one.
    made = std::make_unique<ORVEX::Response_file>(native, ZEB_database_interpolate_data_record::response_file_rules());
    // Saved under another name, the document as read goes with the
    // window's changes only: every other line and value as written.
    std::optional<bool> saved_as;
    // For example, a.rsp was read and is saved as b.rsp: lines_of is a.rsp, name is b.rsp, and
    // as_read still stands for a.rsp.
    if (as_read && !lines_of.empty() && lines_of != name && as_read->path() == platform::os::native_path(lines_of)) {
      // Asked before write_as, so a value that could not be read back stops the save while the
      // target is still untouched. The user is told here and the host only gets the failure.
      if (const std::optional<std::string> refused = record->unreadable_value()) {
        forms::message_box("The response file " + name + " is not saved: " + *refused + ".", "Unable to save");
        return Written::failed;
      }
      saved_as = record->write_as(door, *as_read, native);
      if (saved_as && *saved_as) {
        // The new file is read back because made becomes as_read below; the values remembered for
        // the next save must belong to b.rsp and no longer to a.rsp.
        std::ostringstream unread;
        if (made->load(unread)) record->remember_values(*made);
      }
    }
    if (!saved_as) {
      // With no document to take lines from, an empty name is passed. When both names are the same
      // the call is left out.
      if (lines_of != name) made->keep_lines_of(lines_of.empty() ? std::string() : platform::os::native_path(lines_of));
      written = record->write(door, *made);
    } else {
      written = *saved_as;
    }
  }
  if (written) {
    // After a write_back made is empty and as_read stays as it is. The text is read again in both
    // cases: if the old text were kept, the next save would take this one for a change by another
    // program.
    if (made) as_read = std::move(made);
    text_as_read = text_now(native);
    return Written::written;
  }
  // Tested before any message is shown, since a held file has its own answer and is not reported
  // here.
  if (door.held_by_another_program()) return Written::held;
  // The host adds nothing to a failure its writer answers: the cause (a
  // value that would not read back, by its name; why the file could not be
  // written) is said here, once.
  const std::string why =
      !door.failure().empty() ? door.failure() : "cannot be written: " + platform::os::last_failure().text;
  forms::message_box("The response file " + name + " is not saved: " + why + ".", "Unable to save");
  return Written::failed;
}

// The four boxes share one list of column names but each writes its own field of the record.
// Called from bind and again whenever another table has filled the list anew.
void TTarvessin_form::rebind_columns() {
  combobox_point_ID_field.bind_to(&record->ID_field, &points_table_fields, nullptr);
  combobox_latitude_field.bind_to(&record->latitude_field, &points_table_fields, nullptr);
  combobox_longitude_field.bind_to(&record->longitude_field, &points_table_fields, nullptr);
  combobox_elevation_field.bind_to(&record->elevation_field, &points_table_fields, nullptr);
}

void TTarvessin_form::refill_sources() { source_ZEB_files_listbox.set_items(record->source_ZEB_filenames); }

// Carries the whole record into the controls and does nothing before bind or during destruction.
// The target list gets its directory near the start and its selection at the end, as the selection
// can only be set on lines already listed.
void TTarvessin_form::Update() {
  if (!record) return;
  refill_sources();
  target_ZEB_files_check_listbox.set_directory(record->target_directory);
  interpolation_mode_radiogroup.Update();
  edit_within_radius.Update();
  checkbox_lapse_rate_adjustement.Update();
  begin_year_edit.Update();
  end_year_edit.Update();
  geolocation_form.Update();
  checklistbox_selected_elements.Update();
  pagecontrol_target_ZEB.set_active_page_index(record->target_mode);
  pagecontrol_target_copy_or_update.set_active_page_index(record->copy_or_update_mode);
  pagecontrol_target_generate_single_or_multiple.set_active_page_index(record->generate_points_mode);
  pagecontrol_target_point_creation_mode.set_active_page_index(record->single_point_mode);
  pagecontrol_target_multiple_location.set_active_page_index(record->multiple_points_mode);
  radiogroup_source_mode.Update();
  {
    // The guards hold back the two edits' change handlers while the record's own values are put
    // in, and end with this block, so later typing is handled again.
    forms::Event_guard target_guard(edit_target_directory), source_guard(edit_source_directory);
    edit_target_directory.set_text(record->target_directory);
    edit_source_directory.set_text(record->source_directory);
  }
  // Called directly so that the visible source controls fit the mode just loaded, without waiting
  // for a click.
  radiogroup_source_modeClick();
  edit_target_ZEB_filename_prefix.Update();
  combobox_point_ID_field.Update();
  combobox_latitude_field.Update();
  combobox_longitude_field.Update();
  combobox_elevation_field.Update();
  show_target_selection();
}

// Compares whole names exactly, so "A.ZEB" and "a.zeb" are different files here. The names must be
// in the form the target list gives them.
bool TTarvessin_form::is_excluded(const std::string &file) const {
  const std::vector<std::string> &excluded = record->excluded_target_ZEB_filenames;
  return std::find(excluded.begin(), excluded.end(), file) != excluded.end();
}

void TTarvessin_form::show_target_selection() {
  // The targets not excluded are shown selected.
  for (int i = 0; i < target_ZEB_files_check_listbox.count(); ++i)
    target_ZEB_files_check_listbox.set_selected(i, !is_excluded(target_ZEB_files_check_listbox.item(i)));
}

// Rebuilds the excluded names from the list, the reverse of show_target_selection. With x and b
// excluded, a, b and c listed and only a selected, x is kept because it is not listed, then b and
// c are added: x, b, c. Were b selected too, the result would be x, c.
void TTarvessin_form::take_target_selection() {
  // The lines not selected are excluded; excluded names not listed stay so.
  std::vector<std::string> excluded;
  // Names from the old list that are on show are dropped here, since their present selection
  // decides in the second loop; keeping them would exclude them twice or for good.
  for (const std::string &file : record->excluded_target_ZEB_filenames) {
    bool listed = false;
    for (int i = 0; i < target_ZEB_files_check_listbox.count() && !listed; ++i)
      listed = target_ZEB_files_check_listbox.item(i) == file;
    if (!listed) excluded.push_back(file);
  }
  for (int i = 0; i < target_ZEB_files_check_listbox.count(); ++i)
    if (!target_ZEB_files_check_listbox.selected(i)) excluded.push_back(target_ZEB_files_check_listbox.item(i));
  record->excluded_target_ZEB_filenames = std::move(excluded);
}

// Shows the directory edit for mode 0 and the file list for mode 1; with any other value both stay
// hidden.
void TTarvessin_form::radiogroup_source_modeClick() {
  label_source_directory.set_visible(record->source_mode == 0);
  edit_source_directory.set_visible(record->source_mode == 0);
  groupbox_source_files.set_visible(record->source_mode == 1);
}

// Adds the chosen files to those already in the record, so several folders can be gathered in
// turn. A file chosen twice is listed twice, and a cancelled dialog changes nothing.
void TTarvessin_form::select_source_ZEB_button_onclick() {
  forms::File_dialog_options options;
  options.title = "ZEB files to include in the interpolation";
  options.filter = "ZEB database|*.ZEB;*.zeb|";
  options.default_extension = "ZEB";
  options.multi_select = true;
  options.must_exist = true;
  if (const auto files = forms::open_file_dialog(options))
    for (const std::string &file : *files) record->source_ZEB_filenames.push_back(file);
  refill_sources();
}

void TTarvessin_form::clear_source_ZEB_button_onclick() {
  record->source_ZEB_filenames.clear();
  refill_sources();
}

void TTarvessin_form::label_check_noneClick() {
  record->selected_elements = 0;
  checklistbox_selected_elements.Update();
}

void TTarvessin_form::label_check_allClick() {
  // Sets all 32 bits whatever the number of captions, so the value need not follow the length of
  // interpolation_elements.
  record->selected_elements = 0xFFFFFFFF;
  checklistbox_selected_elements.Update();
}

// The name is stored even when no columns can be read from it, as while it is still being typed.
// In that case the column list and its bindings stay as they were; only a readable table replaces
// them.
void TTarvessin_form::filenameedit_points_tableChange() {
  record->points_dbf_filename = filenameedit_points_table.text();
  if (const auto names = dBase_column_names(record->points_dbf_filename)) {
    points_table_fields.delete_all_items();
    for (const std::string &column : *names) points_table_fields.add_string(column);
    rebind_columns();
  }
}

// Runs on a change of either station name. The call may alter target_name, and only when it
// answers true are the name and the position shown anew; otherwise what the user typed is left in
// place.
void TTarvessin_form::between_location_update() {
  first_station = edit_between_1.text();
  second_station = edit_between_2.text();
  Front_end front_end = make_front_end();
  std::string target_name = edit_single_target_name.text();
  if (front_end.between_location_update(first_station, second_station, target_name)) {
    edit_single_target_name.set_text(target_name);
    geolocation_form.Update();
  }
}

// Adds one engine run to the host's status, if the user asked to see it. An empty status means the
// engine gave no exit status. The log's name is the target's with an ending added: A.ZEB gives
// A.ZEB.stations_log; without a readable log only the first two lines appear.
void TTarvessin_form::show_run(const std::string &target, const std::optional<int> &status) {
  if (!show_interpolation_checkbox.checked()) return;
  host->status_memo.add_line("Target: " + target);
  host->status_memo.add_line(status ? "Exit status: " + std::to_string(*status) : "The engine did not run to its end");
  if (const auto log = platform::os::read_file(target + ".stations_log")) {
    std::size_t start = 0;
    while (start < log->size()) {
      // Splits the log at line feeds. "a\nb\n" gives a and b with no empty line at the end,
      // because start then equals the size and the loop stops; "a\nb" gives the same through the
      // break. Empty lines in between are kept.
      const std::size_t end = log->find('\n', start);
      host->status_memo.add_line(log->substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  host->show_status();
}

// Makes a new Front_end for each use, with the services it needs to reach the window. Most of them
// capture this form, so the returned object must not outlive it. bind must have run, as the record
// and the host are used at once.
Front_end TTarvessin_form::make_front_end() {
  Front_end::Services services;
  services.inform = [](const std::string &text, const std::string &caption) { forms::message_box(text, caption); };
  services.ask = [](const std::string &text, const std::string &caption) {
    return forms::message_box(text, caption, forms::Message_buttons::yes_no) == forms::Modal_result::yes;
  };
  services.save_response = [this] { return host->save(); };
  services.run_waiting = [this](const std::vector<std::string> &argv) {
    // Recorded before the run, so the command can be read in the history even when the engine
    // fails to start.
    host->command_history_memo.add_line(
        platform::os::shown_command_line(argv, platform::os::Shown_quoting::every_word));
    const platform::os::Ended_program ended = run_waiting(argv);
    // The target's name is taken from the record after the run, and names both the status line and
    // the log to read.
    show_run(record->target_ZEB_filename, ended.status);
    return ended;
  };
  services.process_events = [] { platform::forms::process_messages(); };
  services.note = [this](const std::string &line) {
    host->status_memo.add_line(line);
    host->show_status();
  };
  services.progress = [this](std::size_t done, std::size_t count) {
    // A call with done at 0 sets the range, so a count has to begin with it: 0 of 40 sets 0 to 40,
    // and 10 of 40 then moves the bar a quarter of the way. Messages are processed each time so
    // that the bar is drawn while the work goes on.
    if (done == 0) progress_bar.set_range(0, static_cast<int>(count));
    progress_bar.set_position(static_cast<int>(done));
    platform::forms::process_messages();
  };
  Front_end front_end(*record, engine, services);
  front_end.response_file = host->file_name();
  return front_end;
}

// Collects what lives only in controls, the midpoint's name and the grid, and hands it to a new
// Front_end; everything else is already in the record. After the run the target list is read again
// and the successful targets are marked.
void TTarvessin_form::start_interpolation_button_onclick() {
  Front_end front_end = make_front_end();
  front_end.midpoint_target_name = edit_single_target_name.text();
  // Row 0, the headers, goes along, so an index into grid_rows is the same as the row number in
  // the grid. Rows left empty are passed on as well.
  for (int row = 0; row < generate_points_grid.row_count(); ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < 5; ++column) cells.push_back(generate_points_grid.cell(column, row));
    front_end.grid_rows.push_back(std::move(cells));
  }
  // The selection is taken once more just before the run, so that the excluded names agree with
  // what the list shows.
  if (record->target_mode == 0) {
    pagecontrol_target_ZEB.set_active_page_index(0);
    take_target_selection();
  }
  // True when points come from the dBase table: modes 1, 1 and 1 show the bar, while 1, 1 and 0,
  // the typed grid, do not.
  const bool from_table =
      record->target_mode != 0 && record->generate_points_mode != 0 && record->multiple_points_mode != 0;
  if (from_table) progress_bar.set_visible(true);
  front_end.start_interpolation();
  progress_bar.set_visible(false);
  // The targets whose run succeeded are checked.
  target_ZEB_files_check_listbox.refresh();
  // The list was just refreshed to take in databases the run may have made, so the selection is
  // set again from the excluded names before the check marks are put on.
  show_target_selection();
  for (int i = 0; i < target_ZEB_files_check_listbox.count(); ++i) {
    const std::string item = target_ZEB_files_check_listbox.item(i);
    // Each line is set either way, which clears marks left by an earlier run. A name counts as
    // succeeded only if it equals the listed one exactly.
    target_ZEB_files_check_listbox.set_checked(
        i, std::find(front_end.succeeded.begin(), front_end.succeeded.end(), item) != front_end.succeeded.end());
  }
}

}  // namespace Tarvessin
