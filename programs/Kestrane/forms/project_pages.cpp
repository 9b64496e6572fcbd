// The project form's option, optimisation, GIS, STATSGO and statistical
// tally pages: their layout, their binding to the project parameters, their
// refresh and handlers, and which run buttons show.

#include <filesystem>
#include <vector>

#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/older_scenario_directory.h"
#include "orvex/application/outside_programs.h"
#include "orvex/application/simulation_paths.h"
#include "platform/os/file_system.h"
#include "programs/Kestrane/forms/project_form.h"

namespace Kestrane {

namespace fs = std::filesystem;

namespace {

// The tally binders pass these arrays to bind_to as bare pointers with no length, so the closing
// nullptr is the only mark of where a list ends. A new label goes before it. The growing season
// and the annual lists share this one array, so a change here shows on both pages.
const char *const statistics_labels[] = {"value", "sum", "mean",  "std_dev", "coef_var", "sum_sqrs",
                                         "min",   "max", "count", "median",  nullptr};
const char *const probability_10_labels[] = {"10%", "20%", "30%", "40%",  "50%",  "60%",
                                             "70%", "80%", "90%", "100%", nullptr};
// The two probability lists interleave: the first runs from 10% to 100% in steps of ten, this one
// from 5% to 95% in steps of ten. Together they cover each 5% step from 5% to 100% without a
// repeat, and each list is bound to its own selection array.
const char *const probability_5_labels[] = {"5%",  "15%", "25%", "35%", "45%",  "55%",
                                            "65%", "75%", "85%", "95%", nullptr};

// The error_code overload reports a missing or unreadable path as false instead of throwing, so a
// refresh can probe any stored name. The fs:: prefix matters, as this function has the same name
// as the library one.
bool is_directory(const std::string &path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}
// A folder gives false here, because only a regular file, or a link to one, passes. An empty name
// also gives false, so an unset scenario, table or program counts as not present.
bool is_file(const std::string &path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}
std::string native(const std::string &path) { return platform::os::native_path(path); }

// The sheets are passed as pointers and added in the order listed, so that order decides the order
// of the pages.
void add_pages(forms::Page_control &pages, std::initializer_list<forms::Tab_sheet *> sheets) {
  for (forms::Tab_sheet *sheet : sheets) pages.add_page(*sheet);
}

}  // namespace

// Sets up layout, captions and handlers only; values are attached later in bind_option_pages. The
// lambdas look at parameters when they run, not now, so this can be called before a project is
// loaded. They capture this, so the form has to outlive any call of them.
void TVerdano_project_form::build_option_pages() {
  // Options: model selection and additional data sources.
  model_selection_note.set_word_wrap(true);
  tabsheet_model_selection.add(model_selection_note);
  simulation_model_filebar.set_name("simulation_model_filebar");
  simulation_model_filebar.set_profile({.accepts_dropped_files = true});
  tabsheet_model_selection.add(simulation_model_filebar);
  tabsheet_model_selection.add_stretch();
  STATSGO_directory_edit.on_change = [this] { STATSGO_directory_edit_onchange(); };
  statsgo_download_note.set_word_wrap(true);
  statsgo_groupbox.add(STATSGO_directory_edit);
  statsgo_groupbox.add(statsgo_download_note);
  statsgo_optional_note.set_word_wrap(true);
  GroupBox3.add(statsgo_optional_note);
  tabsheet_additional_datasoruces.add(statsgo_groupbox);
  tabsheet_additional_datasoruces.add(GroupBox3);
  tabsheet_additional_datasoruces.add_stretch();
  add_pages(options_pagecontrol, {&tabsheet_model_selection, &tabsheet_additional_datasoruces});

  // Optimisation: the carbon sequestration edit bars on four pages.
  opt_C_seq_acreage_tabsheet.add(opt_C_seq_pasture_size_editbar);
  opt_C_seq_acreage_tabsheet.add(opt_C_seq_max_plot_count_editbar);
  opt_C_seq_acreage_tabsheet.add(opt_C_seq_step_plot_count_editbar);
  opt_C_seq_herd_tabsheet.add(opt_C_seq_min_herd_size_editbar);
  opt_C_seq_herd_tabsheet.add(opt_C_seq_max_herd_size_editbar);
  opt_C_seq_herd_tabsheet.add(opt_C_seq_step_herdsize_editbar);
  opt_C_seq_herd_tabsheet.add(opt_C_seq_dry_matter_requirement_editbar);
  for (Plexadane::TAutoInt16EditBar *bar :
       {&opt_C_seq_begin_grazing_after_emergence_editbar, &opt_C_seq_duration_editbar, &opt_C_seq_step_duration_editbar,
        &opt_C_seq_grazing_season_duration_editbar, &opt_C_seq_max_recovery_days_edit})
    opt_C_seq_regimen_tabsheet.add(*bar);
  opt_C_seq_regimen_tabsheet.add(opt_C_seq_reserve_biomass_editbar);
  opt_C_seq_management_tabsheet.add(opt_C_seq_biomatter_returned_editbar);
  opt_C_seq_trampling_checkbox.set_caption("Incorporate residues by trampling while animals are present.");
  opt_C_seq_management_tabsheet.add(opt_C_seq_trampling_checkbox);
  opt_C_seq_contingency_radiogroup.set_caption("When the pasture cannot feed the herd");
  opt_C_seq_contingency_radiogroup.set_items({"none", "postpone", "not_viable", "abort"});
  opt_C_seq_management_tabsheet.add(opt_C_seq_contingency_radiogroup);
  // The stretch goes in after the last control of each page, so that the spare height falls below
  // the controls. A control added to one of these pages belongs above this loop.
  for (forms::Tab_sheet *page : {&opt_C_seq_acreage_tabsheet, &opt_C_seq_herd_tabsheet, &opt_C_seq_regimen_tabsheet,
                                 &opt_C_seq_management_tabsheet})
    page->add_stretch();
  add_pages(opt_C_seq_pagecontrol, {&opt_C_seq_acreage_tabsheet, &opt_C_seq_herd_tabsheet, &opt_C_seq_regimen_tabsheet,
                                    &opt_C_seq_management_tabsheet});
  // The scenario count is refreshed when one of these fields is left, not at each keystroke. The
  // list is separate from the one that binds the bars, so a new bar whose value enters
  // count_scenarios has to be added in both places, or the displayed count lags until the next
  // full update.
  for (Plexadane::TAutoInt16EditBar *bar :
       {&opt_C_seq_max_plot_count_editbar, &opt_C_seq_step_plot_count_editbar, &opt_C_seq_min_herd_size_editbar,
        &opt_C_seq_max_herd_size_editbar, &opt_C_seq_step_herdsize_editbar,
        &opt_C_seq_begin_grazing_after_emergence_editbar, &opt_C_seq_duration_editbar, &opt_C_seq_step_duration_editbar,
        &opt_C_seq_grazing_season_duration_editbar, &opt_C_seq_max_recovery_days_edit})
    bar->edit_field.on_exit = [this] { carbon_seq_update_scenarios_count(); };
  opt_C_seq_tabsheet.add(opt_C_seq_pagecontrol, 1);
  optimization_models_pagecontrol.add_page(opt_C_seq_tabsheet);
  carbon_seq_scenario_count_output.set_name("carbon_seq_scenario_count_output");
  carbon_seq_scenario_count_output.set_read_only(true);
  carbon_seq_scenario_count_output.set_fixed_width(80);
  // This button is hidden because the run is offered through the host's run button, which
  // show_hide_run_buttons sets while page 2 is active.
  optimization_run_button.set_visible(false);
  opt_C_seq_view_results_button.set_hint("Results of the simulation can be viewed as the simulation is progressing");
  opt_C_seq_view_results_button.on_click = [this] { opt_C_seq_view_results_buttonClick(); };
  panel_optimization_control.add(opt_template_note);
  panel_optimization_control.add_stretch();
  panel_optimization_control.add(carbon_seq_scenario_count_label);
  panel_optimization_control.add(carbon_seq_scenario_count_output);
  panel_optimization_control.add(optimization_run_button);
  panel_optimization_control.add(opt_C_seq_view_results_button);
  tabsheet_optimization.add(optimization_models_pagecontrol, 1);
  tabsheet_optimization.add(panel_optimization_control);

  // GIS: maps with the attribute columns, STATSGO, run options, analysis, outputs.
  GIS_coverage_filebar.set_name("GIS_coverage_filebar");
  GIS_coverage_filebar.set_profile({.accepts_dropped_files = true});
  // A table browsed for, dropped, or typed and left is the project's (a
  // typed name is kept at every change, so a save never loses it).
  GIS_coverage_filebar.OnChange = [this] { GIS_coverage_filebar_onchange(); };
  GIS_coverage_filebar.on_drop_files.after = [this](const std::vector<std::string> &) {
    GIS_coverage_filebar_onchange();
  };
  // While the user types, only the name is stored. Listing the table's fields and refreshing the
  // view wait for on_exit, a browse or a drop, so a half-typed name does not set off that work.
  // The parameters test covers typing before a project is loaded.
  GIS_coverage_filebar.filename_edit.on_change = [this] {
    if (parameters) parameters->GIS.coverage_PAT_filename.set_cstr(GIS_coverage_filebar.filename_edit.text().c_str());
  };
  GIS_coverage_filebar.filename_edit.on_exit = [this] { GIS_coverage_filebar_onchange(); };
  GIS_maps_tabsheet.add(GIS_coverage_filebar);
  groupbox_GIS_polygon_id.add(GIS_polygon_id_combo);
  GIS_maps_tabsheet.add(groupbox_GIS_polygon_id);
  // One row per mapped attribute: the page it sits on, its check box, the caption and the column
  // combos it governs. Combos is a vector because the uniform soil profile needs three columns,
  // sand, clay and depth, where the others need one. A new attribute also needs an entry in the
  // checks table of bind_option_pages, in the Update list of update_option_pages and in the shown
  // table of update_page_views.
  const struct {
    forms::Tab_sheet *page;
    Plexadane::TAutoCheckBox *check;
    const char *caption;
    std::vector<Plexadane::TAutoComboBoxSDF *> combos;
  } attributes[] = {
      {&GIS_soil_fields_tabsheet, &GIS_soils_mapped_check, "Soils mapped", {&GIS_soil_combo}},
      {&GIS_soil_fields_tabsheet,
       &uniform_soil_profile_mapped_check,
       "Uniform soil profile from the mapped sand, clay and depth",
       {&GIS_soil_sand_combo, &GIS_soil_clay_combo, &GIS_soil_depth_combo}},
      {&GIS_soil_fields_tabsheet, &GIS_steepness_mapped_check, "Steepness mapped", {&GIS_steepness_combo}},
      {&GIS_initial_fields_tabsheet,
       &GIS_init_PAW_mapped_check,
       "Initial plant available water mapped",
       {&GIS_init_PAW_combo}},
      {&GIS_initial_fields_tabsheet, &GIS_init_NO3_mapped_check, "Initial nitrate mapped", {&GIS_init_NO3_combo}},
      {&GIS_management_fields_tabsheet, &GIS_weather_check, "Weather mapped", {&GIS_weather_combo}},
      {&GIS_management_fields_tabsheet, &GIS_rotations_mapped_check, "Rotations mapped", {&GIS_rotations_combo}},
      {&GIS_management_fields_tabsheet, &GIS_recalibration_check, "Recalibration mapped", {&GIS_recalibration_combo}},
      {&GIS_management_fields_tabsheet, &GIS_water_table_check, "Water table mapped", {&GIS_water_table_combo}},
  };
  // Controls land on a page in row order, each check box directly followed by its combos. The soil
  // page thus reads soils mapped, soil column, uniform profile, sand, clay, depth, steepness
  // mapped, steepness column. All check boxes share one handler, which is not told which box was
  // clicked.
  for (const auto &attribute : attributes) {
    attribute.check->set_caption(attribute.caption);
    attribute.check->on_click = [this] { attribute_option_checked(); };
    attribute.page->add(*attribute.check);
    for (Plexadane::TAutoComboBoxSDF *combo : attribute.combos) attribute.page->add(*combo);
  }
  GIS_soil_combo.set_hint("Soil attribute");
  GIS_soil_sand_combo.set_hint("Sand");
  GIS_soil_clay_combo.set_hint("Clay");
  GIS_soil_depth_combo.set_hint("Soil depth");
  for (forms::Tab_sheet *page :
       {&GIS_soil_fields_tabsheet, &GIS_initial_fields_tabsheet, &GIS_management_fields_tabsheet})
    page->add_stretch();
  add_pages(GIS_PAT_fields_pagecontrol,
            {&GIS_soil_fields_tabsheet, &GIS_initial_fields_tabsheet, &GIS_management_fields_tabsheet});
  GIS_maps_tabsheet.add(MUID_found_note);
  GIS_maps_tabsheet.add(GIS_active_scenario_note);
  GIS_maps_tabsheet.add(GIS_PAT_fields_pagecontrol, 3);
  GIS_maps_tabsheet.add_stretch(1);
  GIS_STATSGO_dryland_checkbox.set_caption("Dryland");
  GIS_STATSGO_combine_checkbox.set_caption("Combine similar sequences");
  GIS_statsgo_panel.set_bevel(forms::Panel::Bevel::none);
  GIS_statsgo_panel.add(GIS_STATSGO_capability_class_edit);
  GIS_statsgo_panel.add(GIS_STATSGO_dryland_checkbox);
  GIS_statsgo_panel.add(GIS_STATSGO_combine_checkbox);
  GIS_statsgo_panel.add(GIS_STATSGO_max_evap_layer_thickness_edit);
  GIS_statsgo_panel.add_stretch();
  // This red note and GIS_statsgo_panel take turns: STATSGO_tabsheetShow shows the panel when the
  // STATSGO folder is found and the note when it is not.
  GIS_STATSGO_directory_note.set_font_color(forms::clRed);
  GIS_STATSGO_directory_note.set_word_wrap(true);
  STATSGO_tabsheet.add(GIS_STATSGO_directory_note);
  STATSGO_tabsheet.add(GIS_statsgo_panel);
  STATSGO_tabsheet.add_stretch();
  // The folder is looked up again each time the sheet is shown, so one that was created or removed
  // since the last refresh is noticed.
  STATSGO_tabsheet.on_show = [this] { STATSGO_tabsheetShow(); };
  GIS_run_tabsheet.add(GIS_omit_years_edit);
  GIS_scenarios_checklistbox.set_mask("*.vdp");
  GIS_scenarios_checklistbox.set_visible(false);
  GIS_run_tabsheet.add(GIS_scenarios_checklistbox);
  GIS_run_tabsheet.add(GIS_output_directory_label);
  GIS_run_tabsheet.add(edit_GIS_output_directory);
  GIS_run_tabsheet.add_stretch();
  GIS_analysis_tabsheet.add(GIS_view_holding_capacity_button);
  GIS_analysis_tabsheet.add(GIS_perform_prob_distribution);
  GIS_analysis_tabsheet.add_stretch();
  GIS_tally_shellistview.set_mask("*.dbf");
  GIS_aggregation_shellistview.set_mask("*.dbf");
  // Starts hidden and without a root; update_page_views supplies both once the project's
  // aggregation folder exists.
  GIS_aggregation_shellistview.set_visible(false);
  GIS_output_tabsheet.add(GIS_tally_shellistview, 1);
  GIS_output_tabsheet.add(GIS_aggregation_shellistview, 1);
  add_pages(GIS_pagecontrol,
            {&GIS_maps_tabsheet, &STATSGO_tabsheet, &GIS_run_tabsheet, &GIS_analysis_tabsheet, &GIS_output_tabsheet});
  GIS_tabsheet.add(GIS_pagecontrol, 1);

  // Statistical tallies: a variable list and its three selections per page.
  GIS_GS_variable_listbox.on_click = [this] { GIS_GS_variable_listbox_onclick(); };
  GIS_annl_variable_listbox.on_click = [this] { GIS_annl_variable_listbox_onclick(); };
  GIS_separate_crop_checkbox.set_caption("Separate by crop");
  GIS_GS_checks_panel.set_bevel(forms::Panel::Bevel::none);
  GIS_GS_checks_panel.add(GIS_separate_crop_checkbox);
  for (Plexadane::TAutoBitCheckListBox *list :
       {&GIS_GS_stats_bitcheckbox, &GIS_GS_prob_10_bitcheckbox, &GIS_GS_prob_5_bitcheckbox})
    GIS_GS_checks_panel.add(*list, 1);
  GIS_GS_vars_tabsheet.add(GIS_GS_variable_listbox, 2);
  GIS_GS_vars_tabsheet.add(GIS_GS_checks_panel, 1);
  GIS_annl_checks_panel.set_bevel(forms::Panel::Bevel::none);
  for (Plexadane::TAutoBitCheckListBox *list :
       {&GIS_annual_stats_bitcheckbox, &GIS_annl_prob_10_bitcheckbox, &GIS_annl_prob_5_bitcheckbox})
    GIS_annl_checks_panel.add(*list, 1);
  GIS_annl_vars_tabsheet.add(GIS_annl_variable_listbox, 2);
  GIS_annl_vars_tabsheet.add(GIS_annl_checks_panel, 1);
  add_pages(select_stats_pagecontrol, {&GIS_GS_vars_tabsheet, &GIS_annl_vars_tabsheet});
  tabsheet_statistical_tally.add(select_stats_pagecontrol, 1);

  run_statistical_analysis_checkbox.set_caption("Perform statistical analysis");
  run_statistical_analysis_checkbox.on_click = [this] { run_statistical_analysis_checkbox_onclick(); };
  comparison_output_generation_filebar.set_name("comparison_output_generation_filebar");
  comparison_output_generation_filebar.set_Label("Output report generation");
}

// Hands the controls the addresses of fields inside parameters, which must not be null here. Later
// refreshes call Update without passing the addresses again, so the binding has to be repeated if
// the parameters object is ever replaced.
void TVerdano_project_form::bind_option_pages() {
  simulation_model_filebar.bind_to(&parameters->cropping_system_model, "Simulation model program", nullptr, nullptr,
                                   nullptr);
  comparison_output_generation_filebar.set_editor(programs.Ostravine.c_str(), "");
  comparison_output_generation_filebar.set_hint(VD::outside_program_note("Ostravine"));

  // The page name is kept in a member because the bars are given a bare pointer into it. A local
  // string would be gone when this function returns, and assigning help_page again can invalidate
  // the pointers already handed out.
  help_page = (fs::path(programs.documentation_folder) / "project/optimization/carbon_sequestration.htm").string();
  const char *help = help_page.c_str();
  Carbon_sequestration_optimization_parameters &carbon = parameters->carbon_sequestration;
  bind_float_bar(opt_C_seq_pasture_size_editbar, &carbon.pasture_size_v, help);
  bind_float_bar(opt_C_seq_dry_matter_requirement_editbar, &carbon.dry_matter_requirements_v, help);
  // Room for "kg/animal/day" in full.
  opt_C_seq_dry_matter_requirement_editbar.units_label.set_fixed_width(100);
  opt_C_seq_dry_matter_requirement_editbar.panel_units.set_fixed_width(100);
  bind_float_bar(opt_C_seq_reserve_biomass_editbar, &carbon.reserve_biomass_v, help);
  // The names of bar and value do not always match: the herd size bars edit the stocking rate
  // values, and the duration bar edits max_duration_v. The returned biomatter bar is bound here
  // but is not among the bars that trigger a recount on exit.
  const std::pair<Plexadane::TAutoInt16EditBar *, ORVEX::Valid_int16 *> counts[] = {
      {&opt_C_seq_max_plot_count_editbar, &carbon.max_plots_v},
      {&opt_C_seq_step_plot_count_editbar, &carbon.step_plots_v},
      {&opt_C_seq_min_herd_size_editbar, &carbon.min_stocking_rate_v},
      {&opt_C_seq_max_herd_size_editbar, &carbon.max_stocking_rate_v},
      {&opt_C_seq_step_herdsize_editbar, &carbon.step_stocking_rate_v},
      {&opt_C_seq_begin_grazing_after_emergence_editbar, &carbon.begin_grazing_v},
      {&opt_C_seq_duration_editbar, &carbon.max_duration_v},
      {&opt_C_seq_step_duration_editbar, &carbon.step_duration_v},
      {&opt_C_seq_grazing_season_duration_editbar, &carbon.grazing_season_duration_v},
      {&opt_C_seq_max_recovery_days_edit, &carbon.max_recovery_days_v},
      {&opt_C_seq_biomatter_returned_editbar, &carbon.biomass_return_to_field_v}};
  for (const auto &[bar, value] : counts) bar->bind_to(value, help);
  opt_C_seq_trampling_checkbox.bind_to(&carbon.trampling, help);
  opt_C_seq_contingency_radiogroup.bind_to(&carbon.contingency, help);

  // The rows are built in table order, so a row number in the list box is also the index into the
  // annual selection arrays. GIS_annl_variable_listbox_onclick relies on this; sorting or
  // filtering the list would make a click edit another variable's tallies.
  std::vector<std::string> annual;
  const auto table = Verdano::annual_tally_variables();
  for (int row = 0; row < Verdano::annual_tally_count; ++row)
    annual.push_back(Verdano::tally_list_text(table, false, row));
  GIS_annl_variable_listbox.set_items(annual);

  GIS_Project_parameters &GIS = parameters->GIS;
  // The file bar is bound to GIS_coverage_file, a separate holder, and not to the project
  // parameter itself. Names therefore travel in two steps: the bar's handlers copy the typed text
  // into the parameter, and update_option_pages copies the parameter back into the holder before
  // the bar is refreshed.
  GIS_coverage_file.set(GIS.coverage_PAT_filename.c_str());
  GIS_coverage_filebar.bind_to(&GIS_coverage_file, "Polygon attribute table (.DBF file)  for the combined coverage",
                               nullptr, nullptr, nullptr);
  const std::pair<Plexadane::TAutoCheckBox *, bool *> checks[] = {
      {&GIS_soils_mapped_check, &GIS.soils_mapped},
      {&GIS_steepness_mapped_check, &GIS.steepness_mapped},
      {&GIS_init_PAW_mapped_check, &GIS.init_PAW_mapped},
      {&GIS_init_NO3_mapped_check, &GIS.init_NO3_mapped},
      {&uniform_soil_profile_mapped_check, &GIS.uniform_soil_profile_mapped},
      {&GIS_weather_check, &GIS.weather_mapped},
      {&GIS_rotations_mapped_check, &GIS.rotations_mapped},
      {&GIS_recalibration_check, &GIS.recalibration_mapped},
      {&GIS_water_table_check, &GIS.water_table_mapped},
      {&GIS_separate_crop_checkbox, &GIS.separate_by_crop},
      {&GIS_STATSGO_dryland_checkbox, &GIS.dryland},
      {&GIS_STATSGO_combine_checkbox, &GIS.combine_similar_sequences}};
  for (const auto &[check, value] : checks) check->bind_to(value, nullptr);
  GIS_omit_years_edit.bind_to(&GIS.equilibriate_years_v, nullptr);
  GIS_omit_years_edit.set_Description_label("Years left out of the analysis at the start of the run");
  GIS_omit_years_edit.set_Units_label("");  // a count of years: no unit
  GIS_STATSGO_capability_class_edit.bind_to(&GIS.max_capability_class_v, nullptr);
  bind_float_bar(GIS_STATSGO_max_evap_layer_thickness_edit, &GIS.max_evap_layer_thickness_v, nullptr);
  edit_GIS_output_directory.bind_to(&GIS.text_reference(), nullptr);
  // Variable 0 is bound at the start so that the check lists have a target before the user picks a
  // row, and before update_option_pages calls Update on them.
  bind_growing_season_tallies(0);
  bind_annual_tallies(0);
  run_statistical_analysis_checkbox.bind_to(&parameters->statistical_analysis, nullptr);
}

// Turns a stored name into a full path, taking relative names from the folder of the project file
// and not from the current directory. Empty and absolute names come back in native form only, as
// does any name while there is no host or the host has no file name yet.
std::string TVerdano_project_form::resolved(const std::string &name) const {
  const std::string path = native(name);
  if (path.empty() || fs::path(path).is_absolute() || !host || host->file_name().empty()) return path;
  std::error_code error;
  const fs::path document = fs::absolute(native(host->file_name()), error);
  // For a project file /work/farm/a and the name ../maps/t.dbf, the parent is /work/farm and the
  // result is /work/maps/t.dbf. The clean-up works on the text alone, so the target need not exist
  // and links are not followed. If fs::absolute fails, document is empty and the result stays
  // relative.
  return (document.parent_path() / path).lexically_normal().string();
}

// Brings the controls into line with the current parameters, which must not be null. It relies on
// the addresses given in bind_option_pages; only the report bar is bound afresh, because its
// folders depend on the project and the simulation paths.
void TVerdano_project_form::update_option_pages() {
  legacy::Verdano_project_directory &project = provide_project_directory();
  // The Output folders of the master and the project database (neither made here).
  const std::string master_root =
      simulation_paths ? simulation_paths->get_simulation_dir().text() : std::string(Simulation_paths::default_root);
  legacy::Verdano::Database_directory master_database{ORVEX::Smart_directory_name(master_root)};
  master_output_folder = native(master_database.Output(false).text());
  project_output_folder = native(project.Database(false).Output(false).text());
  GIS_coverage_file.set(parameters->GIS.coverage_PAT_filename.c_str());
  // The bar receives pointers to the two folder members, which is why both are filled in first and
  // why they are members and not locals.
  comparison_output_generation_filebar.bind_to(&parameters->comparison_output_options,
                                               "Output report generation options", nullptr, "", nullptr, nullptr,
                                               &project_output_folder, &master_output_folder);
  // The list type is spelled out because the controls are of different classes; a plain braced
  // list of their addresses has no common type to deduce. A control bound in bind_option_pages but
  // left out here keeps showing its old value after another project's values are loaded.
  for (forms::Control *control :
       std::initializer_list<forms::Control *>{&simulation_model_filebar,
                                               &opt_C_seq_pasture_size_editbar,
                                               &opt_C_seq_dry_matter_requirement_editbar,
                                               &opt_C_seq_reserve_biomass_editbar,
                                               &opt_C_seq_max_plot_count_editbar,
                                               &opt_C_seq_step_plot_count_editbar,
                                               &opt_C_seq_min_herd_size_editbar,
                                               &opt_C_seq_max_herd_size_editbar,
                                               &opt_C_seq_step_herdsize_editbar,
                                               &opt_C_seq_begin_grazing_after_emergence_editbar,
                                               &opt_C_seq_duration_editbar,
                                               &opt_C_seq_step_duration_editbar,
                                               &opt_C_seq_grazing_season_duration_editbar,
                                               &opt_C_seq_max_recovery_days_edit,
                                               &opt_C_seq_biomatter_returned_editbar,
                                               &opt_C_seq_trampling_checkbox,
                                               &opt_C_seq_contingency_radiogroup,
                                               &GIS_coverage_filebar,
                                               &GIS_soils_mapped_check,
                                               &GIS_steepness_mapped_check,
                                               &GIS_init_PAW_mapped_check,
                                               &GIS_init_NO3_mapped_check,
                                               &uniform_soil_profile_mapped_check,
                                               &GIS_weather_check,
                                               &GIS_rotations_mapped_check,
                                               &GIS_recalibration_check,
                                               &GIS_water_table_check,
                                               &GIS_separate_crop_checkbox,
                                               &GIS_STATSGO_dryland_checkbox,
                                               &GIS_STATSGO_combine_checkbox,
                                               &GIS_omit_years_edit,
                                               &GIS_STATSGO_capability_class_edit,
                                               &GIS_STATSGO_max_evap_layer_thickness_edit,
                                               &edit_GIS_output_directory,
                                               &GIS_GS_stats_bitcheckbox,
                                               &GIS_GS_prob_10_bitcheckbox,
                                               &GIS_GS_prob_5_bitcheckbox,
                                               &GIS_annual_stats_bitcheckbox,
                                               &GIS_annl_prob_10_bitcheckbox,
                                               &GIS_annl_prob_5_bitcheckbox,
                                               &run_statistical_analysis_checkbox})
    control->Update();
  // Values refreshed here never pass through the bars' on_exit handlers, so the count has to be
  // brought up to date explicitly.
  carbon_seq_update_scenarios_count();
}

// Decides what is visible from the parameter flags and from what is on disk at this moment. It
// stores no project values, so it can be repeated after any change; parameters must not be null.
void TVerdano_project_form::update_page_views() {
  const std::string table = native(parameters->GIS.coverage_PAT_filename.c_str());
  GIS_PAT_fields_pagecontrol.set_visible(is_file(table));
  STATSGO_tabsheetShow();
  show_hide_run_button();
  show_hide_run_buttons();
  // The button appears only if the program file is there, so the user is not offered a viewer that
  // cannot start.
  GIS_view_holding_capacity_button.set_visible(is_file(programs.Ambrovel));

  const GIS_Project_parameters &GIS = parameters->GIS;
  // Each flag controls its own combos, independently of the others. With
  // uniform_soil_profile_mapped on and soils_mapped off, sand, clay and depth are shown while the
  // soil combo is hidden. The flags are copied into the table, so it is built anew on each call.
  const std::pair<bool, std::vector<Plexadane::TAutoComboBoxSDF *>> shown[] = {
      {GIS.soils_mapped, {&GIS_soil_combo}},
      {GIS.steepness_mapped, {&GIS_steepness_combo}},
      {GIS.init_PAW_mapped, {&GIS_init_PAW_combo}},
      {GIS.init_NO3_mapped, {&GIS_init_NO3_combo}},
      {GIS.weather_mapped, {&GIS_weather_combo}},
      {GIS.rotations_mapped, {&GIS_rotations_combo}},
      {GIS.recalibration_mapped, {&GIS_recalibration_combo}},
      {GIS.water_table_mapped, {&GIS_water_table_combo}},
      {GIS.uniform_soil_profile_mapped, {&GIS_soil_sand_combo, &GIS_soil_clay_combo, &GIS_soil_depth_combo}}};
  for (const auto &[on, combos] : shown)
    for (Plexadane::TAutoComboBoxSDF *combo : combos) combo->set_visible(on);

  legacy::Verdano_project_directory &project = provide_project_directory();
  // The argument false asks for the folder's name without making it, as in update_option_pages.
  // The test on the next line can then tell whether GIS outputs exist.
  const std::string GIS_folder = native(project.GIS(false).text());
  const bool GIS_outputs = is_directory(GIS_folder);
  GIS_output_tabsheet.set_tab_visible(GIS_outputs);
  // The list gets its root only when the folder exists, so it is never sent to look in a missing
  // one. Without outputs the whole tab is hidden instead.
  if (GIS_outputs) {
    GIS_tally_shellistview.set_visible(true);
    GIS_tally_shellistview.set_root(GIS_folder);
  }
  const std::string aggregation_folder = native(project.aggregation(false).text());
  if (is_directory(aggregation_folder)) {
    GIS_aggregation_shellistview.set_visible(true);
    GIS_aggregation_shellistview.set_root(aggregation_folder);
  }
  statsgo_groupbox.set_visible(true);
  // The scenario list is pointed at the GIS folder only for project type 1 or while page 3 is
  // active; otherwise it keeps the directory it had.
  if (project_type == 1 || project_pagecontrol.active_page_index() == 3)
    GIS_scenarios_checklistbox.set_directory(native(project.GIS(true).text()));
  // Project types and page numbers are separate numberings. Optimisation, for example, is project
  // type 3 here but page 2 in show_hide_run_buttons.
  show_GIS_button.set_down(project_type == 1);
  show_optimization_model_button.set_down(project_type == 3);
}

// ---- Run buttons

void TVerdano_project_form::show_hide_run_button() {
  const bool active = parameters && is_file(resolved(parameters->active_scenario.text()));
  senerios_run_button.set_visible(active);
  senerios_run_button.set_enabled(active);
}

// Chooses the host's single run button and colours the two scenario notes. The scenario looked for
// is the template in template mode and the active scenario otherwise.
void TVerdano_project_form::show_hide_run_buttons() {
  if (!parameters || !host) return;
  const bool template_present =
      is_file(resolved(template_mode() ? parameters->template_scenario.text() : parameters->active_scenario.text()));
  const bool table_present = is_file(resolved(parameters->GIS.coverage_PAT_filename.c_str()));
  for (forms::Label *note : {&opt_template_note, &GIS_active_scenario_note})
    note->set_color(template_present ? forms::clLime : forms::clRed);
  // The button is set on every call, so an offer from an earlier page or project does not linger.
  if (project_pagecontrol.active_page_index() == 2)
    host->set_run_button("Run optimization", programs.Pellakine);
  else
    host->set_run_button("", "");
  // This comes last so that the GIS run wins. With project type 1, page 2 active and both files
  // present, the button is first set to the optimisation run and then replaced by the GIS run. If
  // the scenario or the table is missing, the choice made above stands.
  if (project_type == 1 && template_present && table_present) host->set_run_button("Run GIS", programs.Spadderly);
}

// ---- Optimisation

void TVerdano_project_form::carbon_seq_update_scenarios_count() {
  if (!parameters) return;
  carbon_seq_scenario_count = parameters->carbon_sequestration.count_scenarios();
  carbon_seq_scenario_count_output.set_text(std::to_string(carbon_seq_scenario_count));
}

void TVerdano_project_form::opt_C_seq_view_results_buttonClick() {
  if (!parameters || !host) return;
  // The program is given just the host's file name, so values held only in the form are not passed
  // to it.
  run_program(programs.Corbellane, host->file_name());
}

// ---- GIS and STATSGO

void TVerdano_project_form::GIS_coverage_filebar_onchange() {
  if (!parameters) return;
  parameters->GIS.coverage_PAT_filename.set_cstr(GIS_coverage_filebar.filename_edit.text().c_str());
  list_PAT_fields();
  update_view();
}

// The comparison is made with the native form of the stored path, since that is the form shown.
// Compared with the raw text, a path whose native form differs would be rewritten merely by being
// displayed. The folder test runs in either case.
void TVerdano_project_form::STATSGO_directory_edit_onchange() {
  if (!parameters) return;
  // The folder as shown is the stored one: nothing changes.
  if (STATSGO_directory_edit.text() != native(parameters->STATSGO_path.text()))
    parameters->STATSGO_path.set(STATSGO_directory_edit.text());
  STATSGO_tabsheetShow();
}

// Exactly one of the panel and the note is visible afterwards. With no parameters, or an empty or
// missing folder, it is the note.
void TVerdano_project_form::STATSGO_tabsheetShow() {
  const bool found = parameters && is_directory(resolved(parameters->STATSGO_path.text()));
  GIS_statsgo_panel.set_visible(found);
  GIS_STATSGO_directory_note.set_visible(!found);
}

// ---- Statistical tallies

void TVerdano_project_form::bind_growing_season_tallies(int variable) {
  if (!parameters || variable < 0 || variable >= Verdano::growing_season_tally_count) return;
  GIS_GS_stats_bitcheckbox.bind_to(&parameters->growing_season_statistic_selections[variable], statistics_labels,
                                   nullptr);
  GIS_GS_prob_10_bitcheckbox.bind_to(&parameters->growing_season_probability_10_selections[variable],
                                     probability_10_labels, nullptr);
  GIS_GS_prob_5_bitcheckbox.bind_to(&parameters->growing_season_probability_5_selections[variable],
                                    probability_5_labels, nullptr);
}

// Works like the growing season version but is checked against annual_tally_count, the number of
// rows bind_option_pages puts in the annual list. With a count of n, rows 0 to n - 1 are accepted.
void TVerdano_project_form::bind_annual_tallies(int variable) {
  if (!parameters || variable < 0 || variable >= Verdano::annual_tally_count) return;
  GIS_annual_stats_bitcheckbox.bind_to(&parameters->annual_statistic_selections[variable], statistics_labels, nullptr);
  GIS_annl_prob_10_bitcheckbox.bind_to(&parameters->annual_probability_10_selections[variable], probability_10_labels,
                                       nullptr);
  GIS_annl_prob_5_bitcheckbox.bind_to(&parameters->annual_probability_5_selections[variable], probability_5_labels,
                                      nullptr);
}

// The row number goes on unchecked, because the binder does the range test.
void TVerdano_project_form::GIS_GS_variable_listbox_onclick() {
  bind_growing_season_tallies(GIS_GS_variable_listbox.item_index());
}

void TVerdano_project_form::GIS_annl_variable_listbox_onclick() {
  bind_annual_tallies(GIS_annl_variable_listbox.item_index());
}

void TVerdano_project_form::run_statistical_analysis_checkbox_onclick() {
  if (!parameters) return;
  // The bound flag is tested, not the check box, so the box must have stored its new state before
  // on_click fires. The reminder appears only when the analysis is switched on, while the view is
  // refreshed both ways.
  if (parameters->statistical_analysis)
    report(
        "Select the variables to be tallied and the statistics to be calculated on the /Statistical tallies\\ "
        "page.",
        "Select variable");
  update_view();
}

}  // namespace Kestrane
