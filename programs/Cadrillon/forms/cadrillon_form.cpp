/*
 * Shows a rotation's sowings in a list, with buttons to add, edit, delete, sort and repeat them.
 * The controls are bound directly to the caller's rotation, while a single sowing is edited in a
 * modal dialog on a separate event that reaches the rotation only on OK. Handlers that change the
 * sowings through the engine then refill or rebind the list, because those changes do not go
 * through the list control. The rotation and host must be bound first; until then these handlers
 * leave the data alone.
 */
#include "programs/Cadrillon/forms/cadrillon_form.h"

#include <filesystem>

#include "platform/forms/application.h"
#include "platform/os/file_system.h"

namespace Cadrillon {

TCadrillon_form::TCadrillon_form() : forms::Form("TCadrillon_form") {
  set_name("Cadrillon_form");
  set_caption("Rotation");
  build();
  forms::set_hint_hide_pause(8000);
}

// The controls are members of the form; this only names them, places them and connects their
// events, so it runs once, from the constructor.
void TCadrillon_form::build() {
  set_client_size(693, 305);
  const auto name = [](forms::Control &control, const char *text) { control.set_name(text); };
  name(panel_edit, "panel_edit");
  panel_edit.arrange(Arrangement::horizontal, 4, 4);
  add(panel_edit);
  for (auto [button, text] : {std::pair{&button_planting, "button_planting"}, std::pair{&button_edit, "button_edit"},
                              std::pair{&button_delete, "button_delete"}, std::pair{&button_sort, "button_sort"}}) {
    name(*button, text);
    panel_edit.add(*button);
  }
  button_edit.set_hint("In order to replace an entry it must be first highlighted in the list.");
  name(GroupBox1, "GroupBox1");
  GroupBox1.arrange(Arrangement::grid, 4, 2);
  panel_edit.add(GroupBox1, 1);
  name(button_build, "button_build");
  name(label_end_year, "label_end_year");
  name(edit_end, "edit_end");
  name(label_years, "label_years");
  name(edit_years, "edit_years");
  for (Plexadane::TQXAutoIntegerEdit *edit : {&edit_end, &edit_years}) {
    edit->set_alignment(forms::Alignment::right);
    edit->set_text("0");
  }
  // Two rows beside the Build button, so that the top panel stays low.
  for (Plexadane::TQXAutoIntegerEdit *edit : {&edit_end, &edit_years}) edit->set_fixed_width(64);
  GroupBox1.add(label_end_year, 0, 0);
  GroupBox1.add(edit_end, 0, 1);
  GroupBox1.add(label_years, 1, 0);
  GroupBox1.add(edit_years, 1, 1);
  GroupBox1.add(button_build, 0, 2, 2, 1);
  name(listbox_rotation, "listbox_rotation");
  listbox_rotation.set_hint("You can use the [x] box to temporarily disable a sowing event.");
  add(listbox_rotation, 1);

  button_planting.on_click = [this] { button_plantingClick(); };
  button_edit.on_click = [this] { button_editClick(); };
  button_delete.on_click = [this] { button_deleteClick(); };
  button_sort.on_click = [this] { button_sortClick(); };
  button_build.on_click = [this] { button_buildClick(); };
  listbox_rotation.on_dbl_click = [this] { listbox_rotationDblClick(); };
}

// Keeps plain pointers to both arguments and owns neither: they must live as long as the form uses
// them.
void TCadrillon_form::bind_to(Verdano::Rotation_parameters &rotation, VD_suite::Tparameter_file_form &host) {
  rotation_ = &rotation;
  host_ = &host;
  listbox_rotation.bind_to(&rotation.sowing_events);
  edit_years.bind_to(&rotation.years);
  edit_end.bind_to(&rotation.end_year);
}

// Empty without a host or while the document has no file name. Otherwise the name is made absolute
// first, so that a bare file name also has a parent folder.
std::string TCadrillon_form::document_folder() {
  if (!host_) return {};
  const std::string file = host_->get_document_file_name();
  if (file.empty()) return {};
  return std::filesystem::absolute(platform::os::native_path(file)).parent_path().string();
}

bool TCadrillon_form::edit_in_dialog(Verdano::Sowing_event &event) {
  Tplanting_event_form dialog;
  dialog.launcher = launcher;
  dialog.bind_to_sowing_event(&event, document_folder(), host_ ? host_->suite_version() : 5);
  // Called once the dialog is bound and before it is shown, as the modal call returns only when
  // the dialog closes.
  if (on_planting_form) on_planting_form(dialog);
  return dialog.show_modal() == forms::Modal_result::ok;
}

void TCadrillon_form::button_plantingClick() {
  if (rotation_) {
    // The new event belongs to this function until OK releases it to the rotation; on cancel it is
    // destroyed here.
    auto event = std::make_unique<Verdano::Sowing_event>();
    event->synchronization.mode.set(Synchronization_mode_clad::actual_date);
    if (edit_in_dialog(*event)) {
      rotation_->sowing_events.append(event.release());
      sort_sowings(*rotation_);
    }
  }
  listbox_rotation.refill_list();
}

void TCadrillon_form::listbox_rotationDblClick() {
  if (rotation_) {
    // The line number serves as the index into the sowings, so the list must show them in the
    // rotation's order. A negative one means no line, and nothing is edited.
    const int line = listbox_rotation.item_index();
    auto *event =
        line < 0 ? nullptr : dynamic_cast<Verdano::Sowing_event *>(rotation_->sowing_events.get_at(uint32_t(line)));
    if (event) {
      // The dialog edits a copy; only OK puts it into the rotation.
      std::unique_ptr<Verdano::Sowing_event> copy(copy_sowing_event(*event));
      if (edit_in_dialog(*copy)) {
        commit_sowing_copy(*copy, *event);
        // The edit may have changed the date, and with it the sowing's place.
        sort_sowings(*rotation_);
      }
    }
  }
  listbox_rotation.refill_list();
}

void TCadrillon_form::button_deleteClick() { listbox_rotation.delete_selected(); }

void TCadrillon_form::button_sortClick() {
  if (!rotation_) return;
  sort_sowings(*rotation_);
  listbox_rotation.bind_to(&rotation_->sowing_events);
}

void TCadrillon_form::button_buildClick() {
  // Without sowings it returns quietly, before the number of years is checked.
  if (!rotation_ || listbox_rotation.count() == 0) return;
  std::vector<std::string> undated;
  // With no line selected the index list is empty, which repeats every sowing. A negative answer
  // means nothing was added; undated sowings are reported while the others have still been
  // repeated.
  if (build_rotation(*rotation_, listbox_rotation.selected_indexes(), &undated) < 0)
    forms::message_box("Years in rotation must be at least 1 to build the rotation.", "Build rotation");
  else if (!undated.empty()) {
    std::string names;
    for (const std::string &name : undated) names += (names.empty() ? "" : ", ") + name;
    forms::message_box("A sowing without a date cannot be repeated, so Build left it as it is: " + names + ".",
                       "Build rotation");
  }
  // The copies stay at the end of the list, as Build does not sort.
  listbox_rotation.refill_list();
}

}  // namespace Cadrillon
