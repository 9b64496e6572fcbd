/*
 * Lays out the sowing dialog and ties its controls to one sowing event. The constructor builds and
 * wires the controls; bind_to_sowing_event then points them at the event's operation. From then on
 * a change in a control is written to the operation at once, and OK only adds the description, so
 * a caller who wants Cancel to undo must bind the dialog to a copy. The crop and management names
 * are stored, shown and converted between relative and full form together, and the edit buttons
 * start an outside program on the resolved file.
 */
#include "programs/Cadrillon/forms/planting_event_form.h"

#include <filesystem>

#include "orvex/application/outside_programs.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"

namespace Cadrillon {

namespace {

// Looks at the first character only: "./plan.mgt" and "../Crop/wheat.crp" count as relative, while
// a bare "wheat.crp" and an empty name do not.
bool begins_relative(const std::string &name) { return name.starts_with("."); }

// The name relative to the folder, beginning with "." or "..".
std::string relative_to(const std::string &name, const std::string &folder) {
  const std::filesystem::path path(platform::os::native_path(name));
  // A name that is not absolute is returned as it is, so "noname.crp" gains no "./". Without a
  // folder there is nothing to relate a name to.
  if (!path.is_absolute() || folder.empty()) return name;
  // Works on the text of the paths alone, so neither file nor folder has to exist and links are
  // not followed. For folder /x/Rotation, /x/Crop/wheat.crp gives ../Crop/wheat.crp.
  const std::filesystem::path relative = path.lexically_relative(platform::os::native_path(folder));
  // The result is empty when no relative path exists, for example between two drives; the full
  // name is then kept.
  if (relative.empty()) return name;
  const std::string text = relative.generic_string();
  // /x/Rotation/plan.mgt gives plan.mgt, which becomes ./plan.mgt. Without the prefix
  // begins_relative would not recognise the name, and unchecking "Relative" would leave it
  // unconverted.
  return begins_relative(text) ? text : "./" + text;
}

}  // namespace

Tplanting_event_form::Tplanting_event_form() : forms::Form("Tplanting_event_form") {
  set_name("planting_event_form");
  set_caption("Sowing/Planting");
  build();
}

void Tplanting_event_form::build() {
  set_client_size(419, 526);
  set_position(Position::screen_center);
  const auto name = [](forms::Control &control, const char *text) { control.set_name(text); };
  for (forms::Panel *panel : {&panel_columns, &panel_left_column}) {
    panel->set_bevel(forms::Panel::Bevel::none);
    panel->arrange(panel == &panel_columns ? Arrangement::horizontal : Arrangement::vertical, 0, 6);
  }
  add(panel_columns, 1);
  panel_columns.add(panel_left_column);
  name(groupbox_planting, "groupbox_planting");
  panel_left_column.add(groupbox_planting);
  groupbox_planting.add(panel_planting_date);
  name(planting_date_button, "planting_date_button");
  planting_date_button.set_caption("planting");
  panel_planting_date.add(planting_date_button);
  name(radiogroup_mode, "radiogroup_mode");
  radiogroup_mode.set_caption("Mode:");
  radiogroup_mode.set_items({"Fixed date", "Conditional date (computed)"});
  radiogroup_mode.set_item_index(0);
  radiogroup_mode.set_hint("To add or change sowing condition click on the \"Conditional sowing date\" option.");
  panel_planting_date.add(radiogroup_mode, 1);
  name(checkbox_relative, "checkbox_relative");
  // Checked from the start, so a full name that is typed or chosen is converted right away.
  checkbox_relative.set_checked(true);
  checkbox_relative.set_hint("Crop and Management filenames set relative to this file.");
  groupbox_planting.add(checkbox_relative);
  name(fileedit_crop, "fileedit_crop");
  fileedit_crop.set_text("filename_crop");
  fileedit_crop.dialog.filter = "Crop (*.crp;*.VD_crop)|*.crp;*.VD_crop|";
  name(button_edit_crop, "button_edit_crop");
  panel_edit_crop.add(fileedit_crop, 1);
  panel_edit_crop.add(button_edit_crop);
  groupbox_planting.add(panel_edit_crop);
  name(fileedit_management, "fileedit_management");
  fileedit_management.set_text("");
  fileedit_management.dialog.filter = "Management (*.mgt;*.VD_management)|*.mgt;*.VD_management|";
  name(button_edit_management, "button_edit_management");
  panel_edit_management.add(fileedit_management, 1);
  panel_edit_management.add(button_edit_management);
  groupbox_planting.add(panel_edit_management);

  name(groupbox_delay_conditions, "groupbox_delay_conditions");
  panel_columns.add(groupbox_delay_conditions, 1);
  groupbox_delay_conditions.add(groupbox_moisture);
  groupbox_moisture.add(groupbox_delay_precipitation);
  name(edit_delay_after_precip, "edit_delay_after_precip");
  name(edit_appreciable_precip, "edit_appreciable_precip");
  groupbox_delay_precipitation.add(edit_delay_after_precip);
  groupbox_delay_precipitation.add(edit_appreciable_precip);
  groupbox_moisture.add(groupbox_PAW);
  name(edit_min_required_PAW, "edit_min_required_PAW");
  name(edit_max_required_PAW, "edit_max_required_PAW");
  edit_min_required_PAW.set_hint("good moisture for germination");
  edit_max_required_PAW.set_hint("good moisture for planting operations");
  groupbox_PAW.add(edit_min_required_PAW);
  groupbox_PAW.add(edit_max_required_PAW);
  groupbox_delay_conditions.add(groupbox_temperature);
  name(radiogroup_temperature_evaluation_mode, "radiogroup_temperature_evaluation_mode");
  radiogroup_temperature_evaluation_mode.set_caption("Evaluation mode");
  radiogroup_temperature_evaluation_mode.set_items({"(Disable temperature evaluation)",
                                                    "5 day meaning temperature require for planting",
                                                    "Typical number of days for emergence"});
  groupbox_temperature.add(radiogroup_temperature_evaluation_mode);
  name(edit_temperature_days, "edit_temperature_days");
  name(edit_typical_days_emerge, "edit_typical_days_emerge");
  groupbox_temperature.add(edit_temperature_days);
  groupbox_temperature.add(edit_typical_days_emerge);

  name(groupbox_seeding, "groupbox_seeding");
  panel_left_column.add(groupbox_seeding);
  panel_left_column.add_stretch();
  name(label_applicability, "label_applicability");
  label_applicability.set_caption(
      "These parameters are only used when the selected crop uses the hydrothermal time emegence model.  Otherwise "
      "they are ignored.");
  label_applicability.set_word_wrap(true);
  label_applicability.set_color(forms::clInfoBk);
  groupbox_seeding.add(label_applicability);
  name(edit_seeding_rate, "edit_seeding_rate");
  name(edit_emergence_rate, "edit_emergence_rate");
  name(edit_sowing_depth, "edit_sowing_depth");
  edit_emergence_rate.set_hint(
      "This is the percent of the seeds applied that are expected to be viable and achieve emergence and develop "
      "into plants.");
  groupbox_seeding.add(edit_seeding_rate);
  groupbox_seeding.add(edit_emergence_rate);
  groupbox_seeding.add(edit_sowing_depth);

  name(button_OK, "button_OK");
  name(button_cancel, "button_cancel");
  name(button_help, "button_help");
  button_help.set_visible(false);
  add(panel_buttons);
  panel_buttons.add(button_OK);
  panel_buttons.add(button_cancel);
  panel_buttons.add(button_help);

  // The handlers are connected last, so the texts and states set above do not run them during
  // construction.
  button_OK.on_click = [this] { button_OKClick(); };
  fileedit_crop.on_change = [this] { fileedit_cropChange(); };
  fileedit_management.on_change = [this] { fileedit_managementChange(); };
  radiogroup_mode.on_click = [this] { radiogroup_modeClick(); };
  // Both radio groups show the same mode of the operation. A click in either one refreshes the
  // other, which would otherwise keep showing the old choice.
  radiogroup_temperature_evaluation_mode.on_click = [this] { radiogroup_mode.Update(); };
  checkbox_relative.on_click = [this] { checkbox_relativeClick(); };
  button_edit_crop.set_hint(VD::outside_program_note("Quorvane"));
  button_edit_crop.on_click = [this] { button_edit_cropClick(); };
  button_edit_management.set_hint(VD::outside_program_note("Vellamour"));
  button_edit_management.on_click = [this] { button_edit_managementClick(); };
  fileedit_crop.on_label_click = [this] { button_edit_cropClick(); };
  fileedit_management.on_label_click = [this] { button_edit_managementClick(); };
  fileedit_crop.on_dbl_click = [this] { fileedit_cropDblClick(); };
  fileedit_management.on_dbl_click = [this] { fileedit_managementDblClick(); };
  groupbox_delay_conditions.set_visible(false);
}

// The controls keep pointers into the event, so it must outlive their use. A null event is
// accepted: operation_ is then null, nothing is bound and the handlers that need an operation
// return early.
void Tplanting_event_form::bind_to_sowing_event(Verdano::Sowing_event *event, const std::string &document_folder,
                                                std::uint16_t suite_version) {
  event_ = event;
  document_folder_ = document_folder;
  operation_ = event ? &event->provide_operation() : nullptr;
  if (operation_) {
    planting_date_button.bind_to(&event->synchronization, false);
    radiogroup_mode.bind_to(&operation_->mode);
    // Shown as stored: the names become relative only when one is changed.
    show_name(fileedit_crop, operation_->crop.c_str());
    show_name(fileedit_management, operation_->management.c_str());
    // The key must name a parameter of the type the helper casts to. A wrong type makes the cast
    // yield null, and the bar would be bound to no value.
    const auto bind_int16 = [this](Plexadane::TAutoInt16EditBar &bar, const char *key) {
      bar.bind_to(dynamic_cast<ORVEX::Valid_int16 *>(operation_->parameter(key)), nullptr);
    };
    const auto bind_float32 = [this](Plexadane::TAutoFloat32EditBar &bar, const char *key) {
      bar.bind_to(dynamic_cast<ORVEX::Valid_float32 *>(operation_->parameter(key)), nullptr);
    };
    bind_int16(edit_delay_after_precip, "delay_after_precip");
    bind_float32(edit_appreciable_precip, "appreciable_precip");
    bind_float32(edit_min_required_PAW, "min_PAW");
    bind_float32(edit_max_required_PAW, "max_PAW");
    bind_int16(edit_typical_days_emerge, "expected_days_to_emerge");
    bind_float32(edit_temperature_days, "avg_temp");
    // Only the caption depends on the version: 4 gives "5 day", 5 gives "15 day". The bound
    // parameter, avg_temp, is the same for both.
    edit_temperature_days.set_Description_label(suite_version > 4 ? "15 day mean temperature required for sowing"
                                                                  : "5 day mean temperature required for sowing");
    radiogroup_temperature_evaluation_mode.bind_to(&operation_->mode);
    bind_float32(edit_seeding_rate, "seeding_rate");
    bind_float32(edit_emergence_rate, "emergence_rate");
    bind_float32(edit_sowing_depth, "sowing_depth");
  }
  // Has to come after the mode is bound, since the item index then reflects the event's own mode;
  // item 0 is the fixed date, which has no conditions to show.
  groupbox_delay_conditions.set_visible(radiogroup_mode.item_index() > 0);
}

// Puts a name into the edit without treating it as the user's input. The flag makes the change
// handlers return at once; without it, merely showing a stored full name would write it back and
// convert it to a relative one.
void Tplanting_event_form::show_name(forms::File_name_edit &edit, const std::string &name) {
  showing_ = true;
  edit.set_text(name);
  showing_ = false;
}

// Builds the description from the stored names, without their folders: ../Crop/wheat.crp and
// /x/plan.mgt give "crop:wheat.crp | management:plan.mgt".
void Tplanting_event_form::button_OKClick() {
  if (!operation_) return;
  const auto file_part = [](const ORVEX::OS::Directory_entry_name &name) {
    return std::filesystem::path(platform::os::native_path(name.c_str())).filename().string();
  };
  operation_->description =
      "crop:" + file_part(operation_->crop) + " | management:" + file_part(operation_->management);
}

void Tplanting_event_form::fileedit_cropChange() {
  if (showing_ || !operation_) return;
  // Stored before the conversion, because make_file_names_relative reads the operation and not the
  // edit.
  operation_->crop.set_cstr(fileedit_crop.text().c_str());
  if (checkbox_relative.checked()) make_file_names_relative();
}

void Tplanting_event_form::fileedit_managementChange() {
  if (showing_ || !operation_) return;
  operation_->management.set_cstr(fileedit_management.text().c_str());
  // Converts the crop name as well, so that the two names do not end up in different forms when
  // one is changed.
  if (checkbox_relative.checked()) make_file_names_relative();
}

void Tplanting_event_form::radiogroup_modeClick() {
  groupbox_delay_conditions.set_visible(radiogroup_mode.item_index() > 0);
  // The temperature group is bound to the same mode and has to be refreshed to show the new one.
  radiogroup_temperature_evaluation_mode.Update();
}

void Tplanting_event_form::checkbox_relativeClick() {
  // With no document folder there is no base for either direction, so the names stay as they are
  // whatever the box shows.
  if (document_folder_.empty()) return;
  if (checkbox_relative.checked())
    make_file_names_relative();
  else
    make_file_names_absolute();
}

void Tplanting_event_form::make_file_names_relative() {
  if (!operation_) return;
  // The pairs hold pointers, so the loop changes the operation and the edits themselves although
  // each pair is a copy.
  for (auto [name, edit] :
       {std::pair{&operation_->crop, &fileedit_crop}, std::pair{&operation_->management, &fileedit_management}}) {
    // A copy of the text, needed because set_cstr below replaces the contents of the name it came
    // from.
    const std::string text = name->c_str();
    if (begins_relative(text)) continue;
    const std::string relative = relative_to(text, document_folder_);
    name->set_cstr(relative.c_str());
    show_name(*edit, relative);
  }
}

// The reverse of make_file_names_relative: with the folder /x/Rotation, ../Crop/wheat.crp becomes
// /x/Crop/wheat.crp. Names without a leading dot are skipped, so full names and a bare
// "noname.crp" stay unchanged.
void Tplanting_event_form::make_file_names_absolute() {
  if (!operation_) return;
  for (auto [name, edit] :
       {std::pair{&operation_->crop, &fileedit_crop}, std::pair{&operation_->management, &fileedit_management}}) {
    const std::string text = name->c_str();
    if (!begins_relative(text)) continue;
    const std::string full = resolve_against(text, document_folder_);
    name->set_cstr(full.c_str());
    show_name(*edit, full);
  }
}

// Takes the name from the edit as shown and resolves it first, because a relative name is meant
// from the document folder and not from the folder the program runs in. When the start fails, the
// launcher's text is shown to the user.
void Tplanting_event_form::start_editor(const forms::File_name_edit &edit, const char *program) {
  std::string failure;
  if (!launcher.start_editor(program, resolve_against(edit.text(), document_folder_), failure))
    forms::message_box(failure, "Sowing/Planting");
}

void Tplanting_event_form::button_edit_cropClick() { start_editor(fileedit_crop, "Quorvane"); }
void Tplanting_event_form::button_edit_managementClick() { start_editor(fileedit_management, "Vellamour"); }

}  // namespace Cadrillon
