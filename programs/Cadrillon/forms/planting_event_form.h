#pragma once
// The dialog that creates or changes one sowing event of a rotation: the
// date and its mode, the crop and management files (kept relative to the
// rotation file when asked), the conditions that delay a computed sowing and
// the seeding values. Its controls edit the event given to it in place.

#include <cstdint>
#include <string>

#include "Plexadane/bound_controls.h"
#include "Verdano/source/rotation_parameters.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "programs/Cadrillon/engine/rotation_build.h"

namespace Cadrillon {

namespace forms = platform::forms;
using Arrangement = forms::Container_control::Arrangement;

class Tplanting_event_form : public forms::Form {
public:
  Tplanting_event_form();

  // The event edited (not owned), the folder of the rotation file (empty:
  // none) and the suite's version number (the temperature caption).
  void bind_to_sowing_event(Verdano::Sowing_event *event, const std::string &document_folder,
                            std::uint16_t suite_version);
  // Starts the crop and management editors.
  Editor_launcher launcher;

  // ---- Handlers
  void button_OKClick();
  void fileedit_cropChange();
  void fileedit_managementChange();
  void radiogroup_modeClick();
  void checkbox_relativeClick();
  void button_edit_cropClick();
  void button_edit_managementClick();
  // A double click on a file name starts its editor, as its button does.
  void fileedit_cropDblClick() { button_edit_cropClick(); }
  void fileedit_managementDblClick() { button_edit_managementClick(); }
  void make_file_names_relative();
  void make_file_names_absolute();

  // ---- Controls
  forms::Group_box groupbox_planting{"Sowing/Planting"};
  forms::Panel panel_planting_date{"", Arrangement::horizontal};
  Plexadane::TQXAutoDateButton planting_date_button;
  Plexadane::TQXAutoRadioGroup radiogroup_mode;
  forms::Check_box checkbox_relative{"Relative"};
  forms::Panel panel_edit_crop{"", Arrangement::horizontal};
  forms::File_name_edit fileedit_crop{"Crop"};
  forms::Bit_button button_edit_crop{forms::Bit_button::Kind::custom, "Edit"};
  forms::Panel panel_edit_management{"", Arrangement::horizontal};
  forms::File_name_edit fileedit_management{"Management"};
  forms::Bit_button button_edit_management{forms::Bit_button::Kind::custom, "Edit"};
  forms::Group_box groupbox_delay_conditions{"Delay conditions"};
  forms::Group_box groupbox_moisture{"Moisture"};
  forms::Group_box groupbox_delay_precipitation{"Delay sowing after significant precipitation"};
  Plexadane::TAutoInt16EditBar edit_delay_after_precip;
  Plexadane::TAutoFloat32EditBar edit_appreciable_precip;
  forms::Group_box groupbox_PAW{"Plant only when plant available water"};
  Plexadane::TAutoFloat32EditBar edit_min_required_PAW;
  Plexadane::TAutoFloat32EditBar edit_max_required_PAW;
  forms::Group_box groupbox_temperature{"Temperature"};
  Plexadane::TQXAutoRadioGroup radiogroup_temperature_evaluation_mode;
  Plexadane::TAutoFloat32EditBar edit_temperature_days;
  Plexadane::TAutoInt16EditBar edit_typical_days_emerge;
  forms::Group_box groupbox_seeding{"Seeding"};
  forms::Label label_applicability;
  Plexadane::TAutoFloat32EditBar edit_seeding_rate;
  Plexadane::TAutoFloat32EditBar edit_emergence_rate;
  Plexadane::TAutoFloat32EditBar edit_sowing_depth;
  // The delay conditions stand beside the sowing and seeding groups, so that
  // the dialog fits a screen of 768 lines in either mode.
  forms::Panel panel_columns{"", Arrangement::horizontal};
  forms::Panel panel_left_column{"", Arrangement::vertical};
  forms::Panel panel_buttons{"", Arrangement::horizontal};
  forms::Bit_button button_OK{forms::Bit_button::Kind::ok};
  forms::Bit_button button_cancel{forms::Bit_button::Kind::cancel};
  forms::Bit_button button_help{forms::Bit_button::Kind::help};

private:
  void build();
  void start_editor(const forms::File_name_edit &edit, const char *program);
  // Shows a name in its edit without running the change handler.
  void show_name(forms::File_name_edit &edit, const std::string &name);

  Verdano::Sowing_event *event_ = nullptr;
  Verdano::Sowing_operation *operation_ = nullptr;
  std::string document_folder_;
  bool showing_ = false;
};

}  // namespace Cadrillon
