#pragma once
// A form holding every bound control of the package, bound to sample values:
// the package's own look at a glance (screenshots) and a fixture for tests.

#include <memory>
#include <string>

#include "Plexadane/bound_controls.h"
#include "orvex/container/bidirectional_list.h"

namespace Plexadane {

class Controls_form : public forms::Form {
public:
  Controls_form();
  ~Controls_form() override;

  // Sample values the controls are bound to.
  struct Values;
  std::unique_ptr<Values> values;

  forms::Panel columns;
  forms::Group_box numbers_group, choices_group, lists_group, newer_group;

  TAutoFloat32EditBar temperature_bar;
  TAutoInt16EditBar sowing_density_bar;
  forms::Panel edits_row;
  TAutoFloat32Edit float_edit;
  TAutoInt16Edit int16_edit;
  TAutoValidStatusLED status_mark;
  TAutoGem gem;
  TAutoColorSelectorButton ramp_button;
  TAutoMonthLabel month_label;
  TAutoDateButton date_button;

  TAutoStringEdit name_edit;
  TAutoMemo notes_memo;
  TAutoCheckBox irrigate_check;
  TAutoRadioGroup tillage_radio;
  TAutoBitCheckListBox outputs_list;
  TAutoComboBoxSDF crop_combo;
  TAutoSDFListBox crops_list;
  TAutoLabeledEnumComboBox soil_combo;
  TAutoContainerListBox stations_list;
  TAutoContainerComboBox station_combo;
  TAutoContainerCheckListBox layers_list;

  TAutoFileEditBar soil_file_bar;
  TAutoViewFileButton view_button;
  TAutoGem view_gem;

  TQXAutoStringEdit qx_string;
  TQXAutoCheckBox qx_check;
  TQXAutoDateButton qx_date;
  TQXAutoFloatEdit qx_float;
  TQXAutoIntegerEdit qx_integer;
  TQXAutoParameterEditBar qx_parameter;
  TQXAutoRadioGroup qx_radio;
  TQXAutoContainerListBox qx_list;

  forms::Panel buttons;
  forms::Bit_button ok_button, cancel_button;
};

}  // namespace Plexadane
