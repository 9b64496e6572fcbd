#pragma once
// The scenario editor's own form, embedded in the host form: the scenario's
// period, options, parameter files, weather statistics and initial soil
// state, bound to one scenario record; and the model run with the watch for
// its output.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/scenario.h"
#include "Verdano/source/scenario_directory.h"
#include "Verdano/source/soil_parameters.h"
#include "orvex/units/units_convertor.h"
#include "platform/forms/string_grid.h"

namespace VD {
class Suite_Directory;
}

namespace Ambrovel {

namespace forms = platform::forms;
using Plexadane::TQXAutoCheckBox;
using Plexadane::TQXAutoDateButton;
using Plexadane::TQXAutoFloatEdit;
using Plexadane::TQXAutoParameterEditBar;
using Plexadane::TQXAutoRadioGroup;

class Tmodel_options_form;

class TForm_Verdano_Ambrovel : public forms::Form {
public:
  TForm_Verdano_Ambrovel();
  ~TForm_Verdano_Ambrovel() override;

  // Binds every control to the scenario (already loaded by the host form).
  // The model program is the suite's; a program path given overrides it.
  void bind(Verdano::Scenario &scenario, VD_suite::Tparameter_file_form &host, const VD::Suite_Directory *suite,
            const std::string &model_program = {});
  void Update() override;
  void update_visibility();
  forms::Page_control &page_control() { return scenario_pagecontrol; }
  // The folder of the scenario's output and run: "<name>/" beside a
  // "<name>.vdn", the folder holding a ".Verdano_scenario".
  const Verdano::Scenario_directory &provide_scenario_directory();
  std::string run_folder() const;
  // The folder holding the scenario file: its relative names are names there.
  const std::string &scenario_folder();
  // The scenario's soil, loaded when its name changed (or when forced).
  ::Soil_parameters *load_soil(bool force);

  // ---- Handlers
  void radiogroup_cropping_systemClick();
  void button_validateClick();
  // The annual temperature average, half amplitude and phase from the
  // scenario's weather database.
  void button_weather_hourly_soil_temp_params_buttonClick();
  void run_button_onclick();
  void check_output_ontimer();
  void button_view_outputClick();
  void scenario_pagecontrol_onchange();
  void set_soil_water(int which);  // 0 wilting point, 1 field capacity, 2 50% PAW
  // One path for typed and pasted cells.
  void store_soil_profile_cell(int column, int row, const std::string &text);
  void store_partition_cell(int column, int row, const std::string &text);
  void store_residue_cell(int row, const std::string &text);
  // A file bar's new text (index in the order of the file bars).
  void file_bar_changed(std::size_t bar);
  void edit_file(std::size_t bar);
  void show_file_status();

  // Starts a suite program by name on a file; tests replace it. True when
  // the program was found and started.
  std::function<bool(const std::string &program, const std::string &file)> start_suite_program;
  std::function<bool(const std::string &file)> start_notepad;

  // ---- Controls
  forms::Page_control scenario_pagecontrol;
  forms::Tab_sheet tabsheet_simulation_period{"Simulation period"};
  TQXAutoDateButton button_start_date;
  TQXAutoDateButton button_stop_date;
  forms::Tab_sheet tabsheet_options{"Options"};
  forms::Tab_sheet tabsheet_parameter_files{"Parameter files"};
  TQXAutoRadioGroup radiogroup_cropping_system;
  forms::Panel panel_fallow{"Fallow: no crop is grown"};
  forms::Panel panel_crop_single_fixed;
  forms::Group_box panel_edit_crop{"Annual or perennial crop"};
  forms::Group_box groupbox_single_planting{"Planting date"};
  TQXAutoDateButton single_sowing_date_button;
  forms::Panel panel_edit_rotation;
  forms::Check_box checkbox_auto_relative{"Auto relative path"};
  forms::Check_box checkbox_auto_relocate{"Auto relocate"};
  // The file bars, their status panels and edit buttons, in one order.
  enum File_bar : std::size_t {
    weather,
    soil_file,
    rotation,
    crop,
    management,
    fixed_events,
    recalibration,
    water_table,
    format,
    residue,
    file_bar_count
  };
  std::array<std::unique_ptr<forms::File_name_edit>, file_bar_count> file_bars;
  std::array<std::unique_ptr<forms::Panel>, file_bar_count> file_panels;
  std::array<std::unique_ptr<forms::Button>, file_bar_count> edit_buttons;
  forms::Tab_sheet tabsheet_weather{"Weather"};
  TQXAutoParameterEditBar edit_annual_temperature_avg;
  TQXAutoParameterEditBar edit_annual_temperature_avg_half_amplitude;
  TQXAutoParameterEditBar edit_annual_temperature_phase;
  forms::Button button_weather_hourly_soil_temp_params{"Determine these parameters."};
  forms::Group_box groupbox_monthly_rainfall{"Mean peak rainfall (monthly)", Arrangement::grid};
  std::array<std::unique_ptr<TQXAutoFloatEdit>, 12> edit_mean_peak_precip;
  forms::Tab_sheet tabsheet_initialization{"Initialization"};
  forms::Page_control initialization_pagecontrol;
  forms::Tab_sheet tabsheet_soil_profile{"Soil profile"};
  forms::String_grid initial_soil_profile_grid{21, 8};
  forms::Group_box groupbox_initial_water{"Initial water content", Arrangement::horizontal};
  forms::Button PWP_button{"Perm. wilt point"};
  forms::Button FC_button{"Field capacity"};
  forms::Button avg_WC_button{"50% PAW"};
  forms::Button view_soil_button{"View soil"};
  forms::Button button_reload_soil{"Reload soil"};
  TQXAutoCheckBox checkbox_use_soil_file_OM;
  forms::Group_box panel_recalibration{"Recalibration dates", Arrangement::horizontal};
  TQXAutoDateButton WC_recalibrate_button;
  TQXAutoDateButton NO3_recalibrate_button;
  TQXAutoDateButton NH4_recalibrate_button;
  TQXAutoDateButton POM_recalibrate_button;
  forms::Group_box panel_water_table{"Water table", Arrangement::horizontal};
  TQXAutoFloatEdit edit_NO3_water_table_conc;
  TQXAutoFloatEdit edit_NH4_water_table_conc;
  TQXAutoFloatEdit water_table_salinity_edit;
  forms::Group_box panel_EC_to_TDS{"ECe/ECw to TDS", Arrangement::horizontal};
  TQXAutoFloatEdit edit_ECe_to_TDS;
  TQXAutoFloatEdit edit_ECw_to_TDS;
  forms::Tab_sheet tabsheet_residue{"Residue"};
  forms::Page_control residue_pagecontrol;
  forms::Tab_sheet tabsheet_plant_residue{"Existing plant residue"};
  TQXAutoParameterEditBar stubble_residue_bar;
  TQXAutoParameterEditBar surface_residue_bar;
  TQXAutoParameterEditBar N_conc_residue_bar;
  TQXAutoDateButton button_date_residue_recalibration;
  forms::String_grid grid_incorporated_residue{21, 2};
  forms::Tab_sheet tabsheet_manure_residue{"Existing manure residue"};
  TQXAutoParameterEditBar surface_manure_bar;
  TQXAutoParameterEditBar incorporated_manure_bar;
  TQXAutoParameterEditBar N_conc_manure_bar;
  forms::Tab_sheet tabsheet_organic_matter{"Organic matter"};
  forms::Label label_OM_from_soil{"Organic matter is taken from the soil file."};
  TQXAutoRadioGroup init_OM_partition_model_radiogroup_deprecated;
  forms::String_grid organic_matter_partition_grid{21, 6};
  forms::Panel panel_run{"", Arrangement::horizontal};
  forms::Button database_button{"Parameter database editor"};
  forms::Popup_menu database_menu;  // the three editors: not built, their items do nothing
  forms::Edit edit_simulation_model;
  forms::Bit_button button_validate{forms::Bit_button::Kind::custom, "Validate"};
  forms::Button button_run{"Run this scenario"};
  forms::Button button_view_output{"No output"};
  forms::Progress_bar progress_bar;
  forms::Timer check_output_timer;

  Tmodel_options_form &options_form() { return *options_form_; }
  int layer_count = 0;

private:
  void build();
  void build_file_bars();
  void refresh_grids();
  // The soil-profile and partition grids with or without the soil file's
  // thickness and bottom-depth columns, captions included.
  void set_layer_grid_columns(bool with_soil_layers);
  void recompute_salinity(int layer, int kind, double value);
  void show_partition_row(int row, double tolerance);
  std::string file_name(std::size_t bar) const;
  std::uint32_t surface_residue_bar_units() const;
  void set_file_name(std::size_t bar, const std::string &name);

  Verdano::Scenario *scenario = nullptr;
  VD_suite::Tparameter_file_form *host_form = nullptr;
  const VD::Suite_Directory *suite = nullptr;
  std::unique_ptr<Verdano::Scenario_directory> scenario_directory;
  std::string scenario_folder_;
  std::unique_ptr<Tmodel_options_form> options_form_;  // before the controls it is embedded in go
  ORVEX::Units_convertor units_convertor;
  std::unique_ptr<::Soil_parameters> soil;
  std::string loaded_soil_name;
  std::array<float, 21> TDS_shown{};
  std::array<float, 21> salt_mass_shown{};
  std::array<float, 21> avg_water_content{};
  std::array<float, 21> wilting_point{};
  std::array<float, 21> field_capacity{};
  std::vector<std::unique_ptr<forms::Label>> labels;
  std::vector<std::unique_ptr<forms::Panel>> containers;
  bool in_file_change = false;
  bool binding = false;
};

}  // namespace Ambrovel
