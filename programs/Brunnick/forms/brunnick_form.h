#pragma once
// The soil editor's form: a soil file's profile of layers (texture,
// hydraulic properties, chemistry) in one grid, and its surface, runoff,
// erosion and crop-limitation parameters, on five pages that the host form
// docks. The form binds its controls to the soil record and keeps the
// derived layer values in step (the profile rules of the engine).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/OS/smart_file_name.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/string_grid.h"
#include "programs/Brunnick/engine/soil_profile.h"

namespace Brunnick {

namespace forms = platform::forms;

class TBrunnick_form : public forms::Form {
public:
  TBrunnick_form();
  ~TBrunnick_form() override;

  // The soil record and the host form (neither owned); help pages are in
  // the "manual" folder of the documentation folder.
  void bind_to(Smart_soil_parameters &record, VD_suite::Tparameter_file_form &host,
               const std::string &documentation_folder = {});
  forms::Page_control *get_page_control() { return &soil_pagecontrol; }
  // After every read: the bound controls and the whole grid again.
  void Update() override;
  // A repaint request: every layer shown again (showing derives nothing).
  void Invalidate();

  // The programs folder of the desktop's start menu, in which the outside
  // calculator is looked for (a setting for tests; the desktop's by default).
  std::string programs_folder;
  void setup_calculator();
  bool calculator_present() const { return calculator_found; }
  const ORVEX::Smart_file_name &get_calculator_program() const { return calculator_program; }
  // Starts a program from its argument vector without waiting; true when
  // it started (tests replace it).
  std::function<bool(const std::vector<std::string> &argv)> start_program;
  // The folder searched for the calculator's install note (the program's).
  std::string program_folder;

  // Event handlers.
  void button_albedo_dark_onclick();
  void button_albedo_medclick();
  void albedo_light_button_onclick();
  void show_surface_storage();
  void button_hydr_prop_calcClick();
  void label_install_hydr_prop_calcClick();
  void button_select_texture_triangle_onclick();
  void edit_soil_layers_onexit();
  void estimated_label_onclick();
  // The grid's keys: Insert inserts a layer at the current row, Ctrl+Delete
  // deletes it.
  void texture_grid_key_down(int &key, forms::Shift_state shift);
  // The texture dialog of a layer; tests answer it through the dialog hook.
  void reselect_texture(int layer);

  Soil_profile profile;

  forms::Page_control soil_pagecontrol;
  forms::Tab_sheet profile_tabsheet{"Profile"};
  forms::String_grid texture_grid{Soil_profile::row_count, Soil_profile::column_count};
  forms::Button button_texture{"Texture"}, button_hydro_prop{"Hydraulic properties"}, button_chemistry{"Chemistry"};
  forms::Label jump_to_button{"<-- Focus to column"};
  forms::Label layers_label{"Number of layers"};
  Plexadane::TAutoInt16Edit edit_soil_layers;
  forms::Label default_label{"Default"}, estimated_label{"Estimated from texture"},
      computed_label{"Computed from entered  values"}, user_label{"User specified"};
  forms::Label Label3{"It is recommended  to  use the  estimated Air  entry potential and Campbell b values)"};
  forms::Button button_select_texture_triangle{"Reselect soil texture for current layer"};
  forms::Button button_hydr_prop_calc{"Hydraulic Properties Calculator"};
  forms::Label label_install_hydr_prop_calc{"Click here to install the Hydraulic Properties Calculator tool."};
  forms::Label label_fine_soil_basis{"Enter sand and clay as fine soil basis (excluding gravel)."};
  forms::Group_box GroupBox1{"Evaporative layer thickness (meter)", forms::Container_control::Arrangement::grid};
  forms::Label Label1{"Cascade infilration model"}, Label4{"Finite different infiltation model"};
  Plexadane::TAutoFloat32Edit edit_evaporative_layer_thickness_cascade,
      edit_evaporative_layer_thickness_finite_difference;
  Plexadane::TAutoCheckBox checkbox_fixed_evap;

  forms::Tab_sheet surface_tabsheet{"Surface"};
  Plexadane::TAutoFloat32EditBar edit_albedo_dry, edit_albedo_wet, edit_water_vapor_conductance_atmosphere_adj;
  forms::Label vapor_note{"(This is used for the finite difference model only)."};
  forms::Button button_albedo_dark{"Dark"}, button_albedo_med{"Medium"}, button_albedo_light{"Light"};

  forms::Tab_sheet runoff_tabsheet{"Runoff"};
  forms::Group_box curve_number_groupbox{"SCS curve number mode"};
  Plexadane::TAutoRadioGroup radiogroup_hydro_group, radiogroup_hydro_condition;
  forms::Label curve_number_note{
      "For either cascade or finite difference model with SCS curve number runoff submodel selected in the "
      "simulation submodel options.  Normally the SCS curve number is calculated for current conditions, but  can "
      "be overridden with nonzero values entered  below"};
  forms::Label Label2{
      "If the optional override values are left 0, Verdano will calculate the curve number for the respective "
      "condition."};
  Plexadane::TAutoInt16EditBar edit_fallow_curve, edit_override_curve_number;
  forms::Group_box numerical_groupbox{"Numerical solution mode"};
  forms::Label numerical_note{
      "These parameters are relevant only to the finite difference model with numerical solution runoff submodel "
      "as selected in the simulation submodel options."};
  Plexadane::TAutoCheckBox checkbox_compute_surface_storage;
  Plexadane::TAutoFloat32EditBar edit_surface_storage;

  forms::Tab_sheet erosion_tabsheet{"Erosion"};
  forms::Label RUSLE_label{"Parameters for RUSLE"};
  Plexadane::TAutoFloat32EditBar edit_steepness, edit_slope_length;
  forms::Label erosion_note{
      "When running GIS projects, steepness and slope length may be provided from other database or map layers. "
      "Enter here the default values to use when GIS database is not available or when running individual "
      "scenarios."};

  forms::Tab_sheet tabsheet_other{"Other"};
  Plexadane::TAutoFloat32EditBar edit_SLPF;

  Smart_soil_parameters *parameters = nullptr;
  VD_suite::Tparameter_file_form *host_form = nullptr;
  // The layer count as the layers edit shows it (the record holds a byte).
  std::int16_t layers_shown = 1;

private:
  void build();
  void build_profile_page();
  void build_other_pages();
  void show_row(int row);
  void refresh_layers_edit();
  std::string help(const char *page) const;
  // Names a program or page that could not be opened.
  void say_not_opened(const std::string &what, const std::string &path);

  ORVEX::Smart_file_name calculator_program{"SoilWaterCharacteristics.exe"};
  bool calculator_found = false;
  std::string manual_folder;
  forms::Frame jump_row{forms::Container_control::Arrangement::horizontal};
  forms::Frame legend_row{forms::Container_control::Arrangement::horizontal};
  forms::Frame buttons_row{forms::Container_control::Arrangement::horizontal};
  forms::Frame albedo_buttons{forms::Container_control::Arrangement::horizontal};
};

}  // namespace Brunnick
