#pragma once
// The rotation editor's form, framed by the parameter-file host form: the
// sowing events in a check list, their Add, Edit, Delete and Sort, and Build,
// which repeats chosen sowings every few years up to an end year.

#include <functional>
#include <memory>
#include <string>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/rotation_parameters.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "programs/Cadrillon/engine/rotation_build.h"
#include "programs/Cadrillon/forms/planting_event_form.h"

namespace Cadrillon {

// The rotation files of both generations of the suite.
inline constexpr const char *rotation_file_patterns = "*.rot;*.VD_rotation";

class TCadrillon_form : public forms::Form {
public:
  TCadrillon_form();

  void bind_to(Verdano::Rotation_parameters &rotation, VD_suite::Tparameter_file_form &host);
  // The rotation editor has no pages to merge into the host form.
  forms::Page_control *get_page_control() { return nullptr; }
  // Starts the crop and management editors of the planting event forms.
  Editor_launcher launcher;
  // Called with each planting event form before it is shown (tests).
  std::function<void(Tplanting_event_form &)> on_planting_form;

  // ---- Handlers
  void button_plantingClick();
  void button_editClick() { listbox_rotationDblClick(); }
  void button_deleteClick();
  void button_sortClick();
  void button_buildClick();
  void listbox_rotationDblClick();

  // ---- Controls
  forms::Panel panel_edit{"", Arrangement::horizontal};
  forms::Bit_button button_planting{forms::Bit_button::Kind::custom, "Add planting event"};
  forms::Bit_button button_edit{forms::Bit_button::Kind::custom, "Edit"};
  forms::Bit_button button_delete{forms::Bit_button::Kind::custom, "Delete"};
  forms::Bit_button button_sort{forms::Bit_button::Kind::custom, "Sort"};
  forms::Group_box GroupBox1{"Build rotation", Arrangement::grid};
  forms::Button button_build{"Build"};
  forms::Label label_end_year{"Rotation period end year"};
  Plexadane::TQXAutoIntegerEdit edit_end;
  forms::Label label_years{"Years in rotation"};
  Plexadane::TQXAutoIntegerEdit edit_years;
  Plexadane::TQXAutoContainerCheckListBox listbox_rotation;

private:
  void build();
  // The folder of the rotation file (empty when it has none).
  std::string document_folder();
  // Shows the dialog on the event; true on OK.
  bool edit_in_dialog(Verdano::Sowing_event &event);

  Verdano::Rotation_parameters *rotation_ = nullptr;
  VD_suite::Tparameter_file_form *host_ = nullptr;
};

}  // namespace Cadrillon
