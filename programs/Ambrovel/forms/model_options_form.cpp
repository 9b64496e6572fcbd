/*
 * Builds a tabbed form once, then ties its controls to a scenario's records so that edits go into
 * those records. The constructor runs build, which names, captions and nests the controls and
 * installs the handlers; bind later stores pointers to the records and binds the controls to their
 * fields. The handlers decide what is visible or enabled from the records, not from the controls,
 * and bind calls several of them itself, because loaded values need the same states as clicked
 * ones. Before bind the record pointers are null, so methods that can run that early test them.
 * Update refreshes the controls from the records.
 */
#include "programs/Ambrovel/forms/model_options_form.h"

#include "programs/Ambrovel/forms/ambrovel_form.h"

namespace Ambrovel {

namespace {

// Both constants stand at namespace scope, so they outlive each parameter number that
// obs_leach_radiogroup_onclick builds from them.
const ORVEX::Parameter_properties_literal leaching_depth_properties = {
    "depth", "depth", "Observation depth", "(0.0 indicates bottom of soil profile)", nullptr, 0, "m"};
const ORVEX::Parameter_range leaching_depth_range = {0, 5, 0, 10};

// The pairs are read only during the call, so a braced list written at the call is enough. The
// pair type turns pointers to different control classes into plain Control pointers, which lets
// one loop name them all.
void name_all(std::initializer_list<std::pair<forms::Control *, const char *>> controls) {
  for (const auto &[control, name] : controls) control->set_name(name);
}

}  // namespace

// The body runs after the member controls have been constructed, so build can take their addresses
// and nest them. No record is known yet; the form shows scenario values only after bind.
Tmodel_options_form::Tmodel_options_form() : forms::Form("Submodel options") { build(); }
Tmodel_options_form::~Tmodel_options_form() = default;

// Runs once, from the constructor. The handlers installed at the end capture this, so the form has
// to stay at its address for as long as they can be called.
void Tmodel_options_form::build() {
  set_name("model_options_form");
  name_all({{&infiltration_model_radiogroup, "infiltration_model_radiogroup"},
            {&runoff_model_radiogroup, "runoff_model_radiogroup"},
            {&snow_pack_model_radiogroup, "snow_pack_model_radiogroup"},
            {&radiogroup_subdaily_precip_distribution, "radiogroup_subdaily_precip_distribution"},
            {&edit_precipitation_event_duration, "edit_precipitation_event_duration"},
            {&freezing_checkbox, "freezing_checkbox"},
            {&CO2_checkbox, "CO2_checkbox"},
            {&nitrogen_checkbox, "nitrogen_checkbox"},
            {&salinity_checkbox, "salinity_checkbox"},
            {&edit_denitrification_rate_max, "edit_denitrification_rate_max"},
            {&edit_denitrification_scale, "edit_denitrification_scale"},
            {&edit_denitrification_alpha, "edit_denitrification_alpha"},
            {&ET_model_radiogroup, "ET_model_radiogroup"},
            {&edit_PT_alpha, "edit_PT_alpha"},
            {&erosion_checkbox, "erosion_checkbox"},
            {&remove_eroded_soil_checkbox, "remove_eroded_soil_checkbox"},
            {&subdivide_layers_checkbox, "subdivide_layers_checkbox"},
            {&edit_soil_profile_depth_limit, "edit_soil_profile_depth_limit"},
            {&radiogroup_orchard_interception, "radiogroup_orchard_interception"},
            {&edit_transpiration_root_activity_dry, "edit_transpiration_root_activity_dry"},
            {&edit_transpiration_root_activity_saturation, "edit_transpiration_root_activity_saturation"},
            {&OM_residue_submodel_radiogroup, "OM_residue_submodel_radiogroup"},
            {&groupbox_single_pool, "groupbox_single_pool"},
            {&groupbox_detailed, "groupbox_detailed"},
            {&passive_SOM_decomposition_const_edit, "passive_SOM_decomposition_const_edit"},
            {&record_fastgraph_checkbox, "record_fastgraph_checkbox"},
            {&soil_profile_checkbox, "soil_profile_checkbox"},
            {&minimize_output_checkbox, "minimize_output_checkbox"},
            {&obs_leach_radiogroup, "obs_leach_radiogroup"},
            {&leaching_obs_depth_editbar, "leaching_obs_depth_editbar"}});
  infiltration_model_radiogroup.set_caption("Infiltration");
  infiltration_model_radiogroup.set_items(
      {"No infiltration (special)", "Cascade daily", "Cascade hourly", "Finite difference"});
  runoff_model_radiogroup.set_caption("Runoff");
  // The order of the items matters: the bound field holds a number that stands for the choice.
  // Inserting an item in the middle would shift the meaning of values already stored in scenarios.
  runoff_model_radiogroup.set_items(
      {"No runoff", "SCS Curve number (daily or hourly cascade)", "Numerical solution (finite difference only)"});
  snow_pack_model_radiogroup.set_caption("Snow pack");
  snow_pack_model_radiogroup.set_items({"No snow pack", "Temperature based", "Energy based"});
  radiogroup_subdaily_precip_distribution.set_items({"Realisitic hyetographic distribution", "Even distribution"});
  // Hidden, but bind still ties it to rain_event_distribution; no method of this form shows it
  // again.
  radiogroup_subdaily_precip_distribution.set_visible(false);
  ET_model_radiogroup.set_caption("Evapotranspiration");
  ET_model_radiogroup.set_items({"Recorded (in weather/ZEB)", "Priestley-Taylor", "Penman-Monteith"});
  radiogroup_orchard_interception.set_caption("Orchard interception");
  radiogroup_orchard_interception.set_items(
      {"<none>", "Drossmer-Halvorsk (hedge row only)", "Pardweth-Halvorsk (hedge and standard rows)"});
  OM_residue_submodel_radiogroup.set_caption("Organic matter and residue");
  // update_submodel_groups compares the stored model with 1 and 2, the second and third items
  // here. Reordering them means changing those comparisons too.
  OM_residue_submodel_radiogroup.set_items(
      {"No organic matter or residue decomposition (constant organic matter)",
       "Single organic matter pool, and multiple straw and manure residue pools with carbon decomposition",
       "Multiple organic matter pools (microbial, labile, metastable, passive) and residues with carbon "
       "decomposition"});
  obs_leach_radiogroup.set_caption("Leaching observation");
  // The second item is mode 1, the one for which obs_leach_radiogroup_onclick shows the depth bar.
  obs_leach_radiogroup.set_items({"at the bottom of the profile", "at specified depth"});
  freezing_checkbox.set_caption("Soil freezing");
  CO2_checkbox.set_caption("CO2 enrichment");
  nitrogen_checkbox.set_caption("Nitrogen");
  salinity_checkbox.set_caption("Salinity");
  erosion_checkbox.set_caption("Erosion");
  remove_eroded_soil_checkbox.set_caption("Remove eroded soil");
  subdivide_layers_checkbox.set_caption("Subdivide soil layers");
  record_fastgraph_checkbox.set_caption("Run time graph");
  soil_profile_checkbox.set_caption("Display soil profile");
  minimize_output_checkbox.set_caption("Minimize output window");

  tabsheet_environment.add(snow_pack_model_radiogroup);
  tabsheet_environment.add(edit_precipitation_event_duration);
  tabsheet_environment.add(radiogroup_subdaily_precip_distribution);
  tabsheet_environment.add(freezing_checkbox);
  tabsheet_environment.add(CO2_checkbox);
  groupbox_CO2.add(init_CO2_conc_edit);
  groupbox_CO2.add(CO2_conc_increase_edit);
  tabsheet_environment.add(groupbox_CO2);
  tabsheet_environment.add_stretch();
  tabsheet_chemistry.add(nitrogen_checkbox);
  tabsheet_chemistry.add(salinity_checkbox);
  // The table sets the order on screen: rate maximum in row 0, scale in row 1, alpha in row 2. It
  // differs from the order of bind's parameters, where scale comes first.
  const std::pair<const char *, Plexadane::TQXAutoFloatEdit *> denitrification_edits[] = {
      {"Rate maximum", &edit_denitrification_rate_max},
      {"Scale", &edit_denitrification_scale},
      {"Alpha", &edit_denitrification_alpha}};
  int row = 0;
  for (const auto &[caption, edit] : denitrification_edits) {
    auto label = std::make_unique<forms::Label>(caption);
    groupbox_denitrification.add(*label, row, 0);
    // The row advances only here, after the caption has been placed, so caption and edit share a
    // row in columns 0 and 1.
    groupbox_denitrification.add(*edit, row++, 1);
    // Moving the unique_ptr leaves the label itself where it is, so the reference given to the
    // group box stays good. Without this the label would be destroyed at the end of the pass.
    labels_.push_back(std::move(label));
  }
  tabsheet_chemistry.add(groupbox_denitrification);
  tabsheet_chemistry.add_stretch();
  tabsheet_biometeorology.add(ET_model_radiogroup);
  add_captioned(groupbox_Priestley_Taylor, "Alpha fraction", edit_PT_alpha, "fraction");
  tabsheet_biometeorology.add(groupbox_Priestley_Taylor);
  tabsheet_biometeorology.add_stretch();
  tabsheet_soil.add(infiltration_model_radiogroup);
  tabsheet_soil.add(runoff_model_radiogroup);
  tabsheet_soil.add(erosion_checkbox);
  tabsheet_soil.add(remove_eroded_soil_checkbox);
  tabsheet_soil.add(subdivide_layers_checkbox);
  tabsheet_soil.add(edit_soil_profile_depth_limit);
  tabsheet_soil.add(obs_leach_radiogroup);
  tabsheet_soil.add(leaching_obs_depth_editbar);
  tabsheet_soil.add_stretch();
  tabsheet_crop.add(radiogroup_orchard_interception);
  add_captioned(tabsheet_crop, "Dry soil root activity coefficient", edit_transpiration_root_activity_dry, "");
  add_captioned(tabsheet_crop, "Saturated soil root activity coefficient", edit_transpiration_root_activity_saturation,
                "");
  tabsheet_crop.add_stretch();
  tabsheet_organic_matter.add(OM_residue_submodel_radiogroup);
  groupbox_single_pool.add(edit_max_apparent_soil_C_decomposition_const);
  groupbox_single_pool.add(edit_single_SOM_CN_ratio);
  tabsheet_organic_matter.add(groupbox_single_pool);
  for (forms::Control *bar : std::initializer_list<forms::Control *>{
           &unadj_microbial_decomposition_const_editbar, &labile_active_SOM_decomposition_const_editbar,
           &metastable_active_SOM_decomposition_const_editbar})
    groupbox_detailed.add(*bar);
  // The default button stands beside the edit it sets.
  add_captioned(groupbox_detailed, "Passive SOM decomposition constant", passive_SOM_decomposition_const_edit, "1/day",
                {&default_passive_SOM_const_button});
  for (forms::Control *bar :
       std::initializer_list<forms::Control *>{&edit_microbial_CN_ratio, &edit_labile_active_SOM_CN_ratio,
                                               &edit_metastable_active_SOM_CN_ratio, &edit_passive_SOM_CN_ratio})
    groupbox_detailed.add(*bar);
  tabsheet_organic_matter.add(groupbox_detailed);
  tabsheet_organic_matter.add_stretch();
  for (forms::Tab_sheet *sheet : {&tabsheet_environment, &tabsheet_chemistry, &tabsheet_biometeorology, &tabsheet_soil,
                                  &tabsheet_crop, &tabsheet_organic_matter})
    submodel_pages.add_page(*sheet);
  tabsheet_submodels.add(submodel_pages, 1);
  tabsheet_runtime_output.add(record_fastgraph_checkbox);
  tabsheet_runtime_output.add(soil_profile_checkbox);
  tabsheet_runtime_output.add(minimize_output_checkbox);
  tabsheet_runtime_output.add_stretch();
  pages.add_page(tabsheet_submodels);
  pages.add_page(tabsheet_runtime_output);
  pages.add_page(tabsheet_crop_production_function);
  // The page receives no controls in build; hiding its tab leaves the submodel and runtime output
  // tabs to choose from.
  tabsheet_crop_production_function.set_tab_visible(false);
  add(pages, 1);

  // The handlers below look at the record, so they rely on the bound control having stored its new
  // value before on_click runs.
  nitrogen_checkbox.on_click = [this] { nitrogen_checkbox_onclick(); };
  erosion_checkbox.on_click = [this] { erosion_checkbox_onclick(); };
  obs_leach_radiogroup.on_click = [this] { obs_leach_radiogroup_onclick(); };
  // Update makes the same test, since loading a scenario can change CO2_enable without a click.
  // The two have to stay alike.
  CO2_checkbox.on_click = [this] { groupbox_CO2.set_visible(model_options && model_options->CO2_enable); };
  // The form's own groups are switched first, then the scenario form is told, if there is one.
  OM_residue_submodel_radiogroup.on_click = [this] {
    update_submodel_groups();
    if (scenario_form) scenario_form->update_visibility();
  };
  ET_model_radiogroup.on_click = [this] { ET_model_radiogroupClick(); };
  salinity_checkbox.on_click = [this] {
    if (scenario_form) scenario_form->update_visibility();
  };
  // Writes the default straight into the record and then has the edit read it again; without that
  // second step the edit would go on showing the former number. Before bind there is no record and
  // the click does nothing.
  default_passive_SOM_const_button.on_click = [this] {
    if (!decomposition) return;
    decomposition->passive_SOM_decomposition_constant = 0.0000185f;
    passive_SOM_decomposition_const_edit.Update();
  };
  // With key preview the form's handler sees a character before the focused control does. Enter is
  // turned into 0 and so dropped, while other characters pass unchanged.
  set_key_preview(true);
  on_key_press = [](char &key) {
    if (key == '\r') key = 0;
  };
}

// Builds a horizontal row in the order caption, edit, units, further controls. For the passive
// decomposition constant that gives the caption, the edit, "1/day" and the Default button. The
// form keeps the labels and the row; the edit and the further controls belong to the caller and
// must outlive the row.
void Tmodel_options_form::add_captioned(forms::Container_control &container, const char *caption, forms::Control &edit,
                                        const char *units, std::initializer_list<forms::Control *> after) {
  auto row = std::make_unique<forms::Frame>(forms::Container_control::Arrangement::horizontal);
  auto label = std::make_unique<forms::Label>(caption);
  row->add(*label, 1);
  row->add(edit);
  labels_.push_back(std::move(label));
  // An empty string means no units label, as for the root activity coefficients. The pointer is
  // dereferenced, so pass "" and not null.
  if (*units) {
    auto shown = std::make_unique<forms::Label>(units);
    row->add(*shown);
    labels_.push_back(std::move(shown));
  }
  for (forms::Control *control : after) row->add(*control);
  container.add(*row);
  // Only ownership moves here; the frame stays at the address the container was given.
  rows_.push_back(std::move(row));
}

// Keeps and hands out the addresses of the caller's data, so the records and the floats must
// outlive the form's use of them. The five float pointers have one type, and a swapped pair would
// compile silently: the order is dry, saturated, then scale, rate maximum, alpha.
void Tmodel_options_form::bind(Verdano_Model_options &options, Organic_matter_decomposition_parameters &decomposition_,
                               TForm_Verdano_Ambrovel *scenario_form_, float *transpiration_dry,
                               float *transpiration_saturated, float *denitrification_scale,
                               float *denitrification_rate_max, float *denitrification_alpha) {
  // Set before anything else because the handlers called further down read the record through this
  // pointer.
  model_options = &options;
  decomposition = &decomposition_;
  // Kept only as a sign that denitrification values exist; update_submodel_groups tests it for
  // null and never reads the number.
  denitrification = denitrification_scale;
  infiltration_model_radiogroup.bind_to(&options.infiltration_model);
  runoff_model_radiogroup.bind_to(&options.runoff_model);
  snow_pack_model_radiogroup.bind_to(&options.snow_pack_model);
  radiogroup_subdaily_precip_distribution.bind_to(&options.rain_event_distribution);
  record_fastgraph_checkbox.bind_to(&options.run_time_graph);
  soil_profile_checkbox.bind_to(&options.display_profile);
  minimize_output_checkbox.bind_to(&options.minimize_output_window);
  salinity_checkbox.bind_to(&options.salinity);
  freezing_checkbox.bind_to(&options.run_freezing);
  CO2_checkbox.bind_to(&options.CO2_enable);
  nitrogen_checkbox.bind_to(&options.run_nitrogen);
  erosion_checkbox.bind_to(&options.run_erosion);
  remove_eroded_soil_checkbox.bind_to(&options.erode_soil);
  obs_leach_radiogroup.bind_to(&options.leaching_observation_mode);
  subdivide_layers_checkbox.bind_to(&options.subdivide_horizons);
  OM_residue_submodel_radiogroup.bind_to(&options.organic_matter_and_residue_model);
  // The position in this array is the index into descriptions. The null at position 3 holds that
  // place free, so that edit_microbial_CN_ratio gets descriptions[4] and edit_passive_SOM_CN_ratio
  // gets descriptions[7]. Removing it would bind the last four bars to the wrong parameters.
  Plexadane::TQXAutoParameterEditBar *decomposition_bars[] = {&unadj_microbial_decomposition_const_editbar,
                                                              &labile_active_SOM_decomposition_const_editbar,
                                                              &metastable_active_SOM_decomposition_const_editbar,
                                                              nullptr,
                                                              &edit_microbial_CN_ratio,
                                                              &edit_labile_active_SOM_CN_ratio,
                                                              &edit_metastable_active_SOM_CN_ratio,
                                                              &edit_passive_SOM_CN_ratio};
  // The limit of 8 is the length of the array above and has to change with it. A missing
  // description leaves its bar unbound.
  for (std::size_t i = 0; i < 8; ++i)
    if (decomposition_bars[i] && decomposition_.descriptions[i])
      decomposition_bars[i]->bind_to(decomposition_.descriptions[i].get());
  // This constant is bound as a plain float field and not through a description, which is why the
  // Default button can write the field itself.
  passive_SOM_decomposition_const_edit.bind_to(&decomposition_.passive_SOM_decomposition_constant, 10);
  // The two single-pool bars use descriptions 11 and, further down, 10, outside the range of the
  // loop above.
  if (decomposition_.descriptions[11])
    edit_max_apparent_soil_C_decomposition_const.bind_to(decomposition_.descriptions[11].get());
  // On a first bind scenario_form is still null here, so this call sets only the form's own groups
  // and does not reach into the scenario form, which may be in the middle of its own setup.
  nitrogen_checkbox_onclick();
  scenario_form = scenario_form_;
  // No click happens when a scenario is loaded, so the handler is called to match the dependent
  // check box to the stored erosion switch.
  erosion_checkbox_onclick();
  if (decomposition_.descriptions[10]) edit_single_SOM_CN_ratio.bind_to(decomposition_.descriptions[10].get());
  // The first call with options present also creates the depth parameter and binds its bar.
  obs_leach_radiogroup_onclick();
  radiogroup_orchard_interception.bind_to(&options.orchard_interception_model);
  ET_model_radiogroup.bind_to(&options.evapotranspiration_model);
  // The fraction is held by a parameter of the record: edited through a copy.
  PT_alpha_ = options.Priestley_Taylor.P_T_alpha_fract.get();
  edit_PT_alpha.bind_to(&PT_alpha_, 0);
  // The copy reaches the record only when the edit is left; until then the record keeps its former
  // fraction. The hook looks up model_options when it runs, not when it is installed.
  edit_PT_alpha.on_exit.after = [this] { model_options->Priestley_Taylor.P_T_alpha_fract.set(PT_alpha_); };
  edit_precipitation_event_duration.bind_to(&options.precipitation_duration_parameter);
  edit_soil_profile_depth_limit.bind_to(&options.profile_depth_limit_parameter);
  // A null pointer leaves the edit unbound but still visible, unlike the denitrification group,
  // which is hidden.
  if (transpiration_dry) edit_transpiration_root_activity_dry.bind_to(transpiration_dry, 3);
  if (transpiration_saturated) edit_transpiration_root_activity_saturation.bind_to(transpiration_saturated, 3);
  // The scale pointer decides for all three. When it is given, the other two are handed on without
  // a test and must be given as well.
  if (denitrification_scale) {
    edit_denitrification_scale.bind_to(denitrification_scale, 3);
    edit_denitrification_rate_max.bind_to(denitrification_rate_max, 3);
    edit_denitrification_alpha.bind_to(denitrification_alpha, 3);
  }
  ET_model_radiogroupClick();
  // Comes last, when the bindings are in place, so that one pass fills the controls and settles
  // which groups are visible.
  Update();
}

// The copy of the fraction is refreshed before the children are, otherwise edit_PT_alpha would
// show the value from before the record changed.
void Tmodel_options_form::Update() {
  if (model_options) PT_alpha_ = model_options->Priestley_Taylor.P_T_alpha_fract.get();
  update_children();
  groupbox_CO2.set_visible(model_options && model_options->CO2_enable);
  update_submodel_groups();
}

// Model 1 shows the single-pool group, model 2 the detailed one, and model 0 neither. Without
// options the model counts as -1, which matches no case and hides both.
void Tmodel_options_form::update_submodel_groups() {
  const int model = model_options ? int(model_options->organic_matter_and_residue_model.get()) : -1;
  groupbox_single_pool.set_visible(model == 1);
  groupbox_detailed.set_visible(model == 2);
  // Two separate conditions: the nitrogen switch only greys the group, while missing
  // denitrification values remove it from view. With values present and nitrogen off, the group is
  // seen but cannot be edited.
  groupbox_denitrification.set_enabled(model_options && model_options->run_nitrogen);
  groupbox_denitrification.set_visible(denitrification != nullptr);
}

// Shared by the click and by bind, so the scenario form may be absent.
void Tmodel_options_form::nitrogen_checkbox_onclick() {
  if (scenario_form) scenario_form->update_visibility();
  update_submodel_groups();
}

// Only greys the box; the stored erode_soil value is left as it is when erosion is switched off.
void Tmodel_options_form::erosion_checkbox_onclick() {
  remove_eroded_soil_checkbox.set_enabled(model_options && model_options->run_erosion);
}

void Tmodel_options_form::obs_leach_radiogroup_onclick() {
  if (!model_options) return;
  // Created on demand because the parameter refers to a field of the options, which are unknown
  // while build runs. Later clicks skip this and only change the visibility.
  if (!leaching_depth_parameter) {
    leaching_depth_parameter =
        std::make_unique<ORVEX::Parameter_number>(model_options->leaching_observation_depth, leaching_depth_properties,
                                                  leaching_depth_range, ORVEX::float32_parameter_format);
    leaching_obs_depth_editbar.bind_to(leaching_depth_parameter.get());
  }
  // Mode 0 observes at the bottom of the profile and needs no depth, so the bar is hidden.
  leaching_obs_depth_editbar.set_visible(model_options->leaching_observation_mode.get() == 1);
}

// Values 0 (recorded) and 1 (Priestley-Taylor) leave the alpha group enabled; 2 (Penman-Monteith)
// disables it, as does a form without options.
void Tmodel_options_form::ET_model_radiogroupClick() {
  groupbox_Priestley_Taylor.set_enabled(model_options && model_options->evapotranspiration_model.get() < 2);
}

}  // namespace Ambrovel
