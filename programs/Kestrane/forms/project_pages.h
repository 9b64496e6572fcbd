/*
 * Builds the controls of several pages as public data members with no behaviour of their own. Page
 * controls, tab sheets, panels and labels make the frame; the bound bars, check boxes and combos
 * inside it stand for stored project parameters. The initialisers settle captions, arrangement and
 * a few options, so binding, visibility and event handling are left to the form that derives from
 * the struct, which reaches each control by its plain name. Several controls work in groups: a
 * check opens its combos, and a clicked variable decides what its check lists edit.
 */
#pragma once
// The controls of the project form's model-selection and data-source
// options, its optimisation, GIS, STATSGO and statistical tally pages and
// of the comparison page's output options bar. The project form derives
// from this set; its handlers for these pages are in project_pages.cpp.

#include <cstdint>

#include "Plexadane/bound_controls.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "programs/Kestrane/forms/sim_database_file_edit_bar.h"

namespace Kestrane {

namespace forms = platform::forms;

// Members are built in the order written and destroyed in reverse, so GIS_pagecontrol, for one,
// outlives the sheets and bars listed below it. Moving a member changes that order.
struct Project_page_controls {
  // ---- Options: model selection and additional data sources
  forms::Tab_sheet tabsheet_model_selection{"Model selection"};
  forms::Label model_selection_note{
      "The simulation model program that runs the scenarios of this project (leave it unselected for the "
      "suite's own model)."};
  Plexadane::TAutoFileEditBar simulation_model_filebar;
  forms::Tab_sheet tabsheet_additional_datasoruces{"Additional data sources"};
  forms::Group_box statsgo_groupbox{"Locate STATSGO database"};
  // A path entered here is stored even when no such folder exists; whether it exists decides what
  // the STATSGO tab shows.
  forms::Folder_edit STATSGO_directory_edit;
  forms::Label statsgo_download_note{
      "The STATSGO soil database can be downloaded from the download page of the soil survey agency's web "
      "site; select the folder it was unpacked into."};
  forms::Group_box GroupBox3{"STATSGO is optional"};
  forms::Label statsgo_optional_note{
      "STATSGO is needed only for GIS projects that map soils by STATSGO map units (the MUID attribute)."};

  // ---- Optimisation: carbon sequestration for grazing regimens
  forms::Page_control optimization_models_pagecontrol;
  forms::Tab_sheet opt_C_seq_tabsheet{"Carbon sequestration for grazing regimens"};
  forms::Page_control opt_C_seq_pagecontrol;
  forms::Tab_sheet opt_C_seq_acreage_tabsheet{"Acreage"};
  Plexadane::TAutoFloat32EditBar opt_C_seq_pasture_size_editbar;
  // The maximum plot count weighs heavily on the number of scenarios: in a new grazing project 10
  // plots give 219 scenarios for one herd size, 1 plot gives a single one.
  Plexadane::TAutoInt16EditBar opt_C_seq_max_plot_count_editbar, opt_C_seq_step_plot_count_editbar;
  forms::Tab_sheet opt_C_seq_herd_tabsheet{"Herd population / Stocking rate"};
  // Minimum, maximum and step span a series of herd sizes, both ends included: 1 to 32767 by 1
  // makes 32767 sizes.
  Plexadane::TAutoInt16EditBar opt_C_seq_min_herd_size_editbar, opt_C_seq_max_herd_size_editbar,
      opt_C_seq_step_herdsize_editbar;
  Plexadane::TAutoFloat32EditBar opt_C_seq_dry_matter_requirement_editbar;
  forms::Tab_sheet opt_C_seq_regimen_tabsheet{"Grazing regimen"};
  Plexadane::TAutoInt16EditBar opt_C_seq_begin_grazing_after_emergence_editbar, opt_C_seq_duration_editbar,
      opt_C_seq_step_duration_editbar, opt_C_seq_grazing_season_duration_editbar, opt_C_seq_max_recovery_days_edit;
  Plexadane::TAutoFloat32EditBar opt_C_seq_reserve_biomass_editbar;
  forms::Tab_sheet opt_C_seq_management_tabsheet{"Management options"};
  Plexadane::TAutoInt16EditBar opt_C_seq_biomatter_returned_editbar;
  Plexadane::TAutoCheckBox opt_C_seq_trampling_checkbox;
  Plexadane::TAutoRadioGroup opt_C_seq_contingency_radiogroup;
  forms::Label opt_template_note{"Template scenario"};
  forms::Panel panel_optimization_control{"", forms::Container_control::Arrangement::horizontal};
  forms::Label carbon_seq_scenario_count_label{"Number of scenarios that will be generated and run"};
  // Shows a result and binds no parameter. The count can far exceed the 16-bit bars it comes from,
  // for example 32767 * 219 = 7175973, so it must be worked out in a wider type.
  forms::Edit carbon_seq_scenario_count_output;
  forms::Button optimization_run_button{"Run optimization"};
  forms::Button opt_C_seq_view_results_button{"View results"};

  // ---- GIS
  forms::Page_control GIS_pagecontrol;
  forms::Tab_sheet GIS_maps_tabsheet{"Maps"};
  Plexadane::TAutoFileEditBar GIS_coverage_filebar;
  // The bar's name of the table, kept in step with the GIS parameters' one.
  ORVEX::Smart_file_name GIS_coverage_file{"", {{"*.dbf", "Polygon attribute table"}}};
  forms::Label GIS_active_scenario_note{"Template scenario"};
  forms::Page_control GIS_PAT_fields_pagecontrol;
  forms::Tab_sheet GIS_soil_fields_tabsheet{"Soil"};
  forms::Tab_sheet GIS_initial_fields_tabsheet{"Initial conditions"};
  forms::Tab_sheet GIS_management_fields_tabsheet{"Weather and management"};
  // Nine checks govern the eleven combos below: the uniform soil profile check opens three of
  // them, for sand, clay and depth.
  Plexadane::TAutoCheckBox GIS_soils_mapped_check, GIS_steepness_mapped_check, GIS_init_PAW_mapped_check,
      GIS_init_NO3_mapped_check, uniform_soil_profile_mapped_check, GIS_weather_check, GIS_rotations_mapped_check,
      GIS_recalibration_check, GIS_water_table_check;
  // A combo lists the columns of the coverage table and holds its stored column name even while
  // its check is off and it is hidden.
  Plexadane::TAutoComboBoxSDF GIS_soil_combo, GIS_soil_sand_combo, GIS_soil_clay_combo, GIS_soil_depth_combo,
      GIS_steepness_combo, GIS_init_PAW_combo, GIS_init_NO3_combo, GIS_weather_combo, GIS_rotations_combo,
      GIS_recalibration_combo, GIS_water_table_combo;
  forms::Tab_sheet STATSGO_tabsheet{"STATSGO (optional)"};
  // Takes turns with GIS_STATSGO_directory_note: an existing STATSGO folder shows the panel, a
  // missing one the note.
  forms::Panel GIS_statsgo_panel;
  Plexadane::TAutoInt16EditBar GIS_STATSGO_capability_class_edit;
  Plexadane::TAutoCheckBox GIS_STATSGO_dryland_checkbox, GIS_STATSGO_combine_checkbox;
  Plexadane::TAutoFloat32EditBar GIS_STATSGO_max_evap_layer_thickness_edit;
  forms::Label GIS_STATSGO_directory_note{
      "The STATSGO database was not found: locate it on the Options page, \"Additional data sources\"."};
  forms::Tab_sheet GIS_run_tabsheet{"Run options"};
  Plexadane::TAutoInt16EditBar GIS_omit_years_edit;
  forms::File_list GIS_scenarios_checklistbox{true};
  forms::Label GIS_output_directory_label{"GIS output folder"};
  Plexadane::TAutoStringEdit edit_GIS_output_directory;
  forms::Tab_sheet GIS_analysis_tabsheet{"Analysis"};
  forms::Button GIS_view_holding_capacity_button{"View holding capacity"};
  forms::Check_box GIS_perform_prob_distribution{"Perform probability distribution"};
  forms::Tab_sheet GIS_output_tabsheet{"Output tables"};
  forms::Shell_list_view GIS_tally_shellistview, GIS_aggregation_shellistview;

  // ---- Statistical tallies
  forms::Page_control select_stats_pagecontrol;
  forms::Tab_sheet GIS_GS_vars_tabsheet{"Growing season variables", forms::Container_control::Arrangement::horizontal};
  Plexadane::TAutoCheckBox GIS_separate_crop_checkbox;
  forms::Panel GIS_GS_checks_panel;
  // Item n of a list is bit n of the selection word of the clicked variable, so checking item 2
  // stores 1 << 2 = 4. The order of the items is therefore part of the stored data.
  Plexadane::TAutoBitCheckListBox GIS_GS_stats_bitcheckbox, GIS_GS_prob_10_bitcheckbox, GIS_GS_prob_5_bitcheckbox;
  forms::Tab_sheet GIS_annl_vars_tabsheet{"Annual variables", forms::Container_control::Arrangement::horizontal};
  // The clicked item is the index of the annual variable whose words the three lists below edit.
  forms::List_box GIS_annl_variable_listbox;
  forms::Panel GIS_annl_checks_panel;
  Plexadane::TAutoBitCheckListBox GIS_annual_stats_bitcheckbox, GIS_annl_prob_10_bitcheckbox,
      GIS_annl_prob_5_bitcheckbox;

  // ---- Scenario comparisons
  TAutoSimDatabaseFileEditBar comparison_output_generation_filebar;
};

}  // namespace Kestrane
