/*
 * Declares a form that owns its controls as plain members but only points to the data they edit.
 * After construction the form is empty of data; one call to bind supplies the records, and Update
 * is then the way to show changes made to them from outside. The on-click methods are public and
 * may be called without a click, to bring dependent controls into line with the records. Labels
 * and row frames made at run time are held in private vectors, as the containers are given
 * references to them.
 */
#pragma once
// The scenario's submodel switches, model choices, output options and the
// organic matter decomposition, denitrification and transpiration values.

#include <array>
#include <memory>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "Verdano/source/model_options.h"
#include "Verdano/source/scenario_records.h"

namespace Ambrovel {

namespace forms = platform::forms;
// A forward declaration is enough for the pointers used here; the .cpp includes the full class
// because it calls update_visibility.
class TForm_Verdano_Ambrovel;

// Expects its caller to keep the bound records alive while the form uses them; the form deletes
// none of them.
class Tmodel_options_form : public forms::Form {
public:
  Tmodel_options_form();
  ~Tmodel_options_form() override;
  // denitrification: scale, rate maximum, alpha (null hides the group);
  // transpiration: dry, saturated.
  void bind(Verdano_Model_options &options, Organic_matter_decomposition_parameters &decomposition,
            TForm_Verdano_Ambrovel *scenario_form, float *transpiration_dry, float *transpiration_saturated,
            float *denitrification_scale, float *denitrification_rate_max, float *denitrification_alpha);
  // Refreshes the Priestley-Taylor copy, then the child controls, then the visibility of the
  // groups. Call it after changing the records in code.
  void Update() override;
  // Can be called at any time, even before bind, when it hides the organic matter and
  // denitrification groups.
  void update_submodel_groups();
  void nitrogen_checkbox_onclick();
  void erosion_checkbox_onclick();
  // Besides showing or hiding the depth bar, the first call with options creates the parameter
  // behind it.
  void obs_leach_radiogroup_onclick();
  void ET_model_radiogroupClick();

  forms::Page_control pages;
  forms::Tab_sheet tabsheet_submodels{"Submodels"};
  forms::Page_control submodel_pages;
  forms::Tab_sheet tabsheet_environment{"Environment"};
  forms::Tab_sheet tabsheet_chemistry{"Chemistry"};
  forms::Tab_sheet tabsheet_biometeorology{"Biometeorology"};
  forms::Tab_sheet tabsheet_soil{"Soil"};
  forms::Tab_sheet tabsheet_crop{"Crop"};
  forms::Tab_sheet tabsheet_organic_matter{"Organic matter"};
  forms::Tab_sheet tabsheet_runtime_output{"Runtime output"};
  forms::Tab_sheet tabsheet_crop_production_function{"Crop production function (obsolete)"};

  Plexadane::TQXAutoRadioGroup infiltration_model_radiogroup;
  Plexadane::TQXAutoRadioGroup runoff_model_radiogroup;
  Plexadane::TQXAutoRadioGroup snow_pack_model_radiogroup;
  Plexadane::TQXAutoRadioGroup radiogroup_subdaily_precip_distribution;
  Plexadane::TQXAutoParameterEditBar edit_precipitation_event_duration;
  Plexadane::TQXAutoCheckBox freezing_checkbox;
  forms::Group_box groupbox_CO2{"CO2"};
  Plexadane::TQXAutoCheckBox CO2_checkbox;
  Plexadane::TQXAutoParameterEditBar init_CO2_conc_edit;
  Plexadane::TQXAutoParameterEditBar CO2_conc_increase_edit;
  Plexadane::TQXAutoCheckBox nitrogen_checkbox;
  Plexadane::TQXAutoCheckBox salinity_checkbox;
  // A grid, unlike the other group boxes, because build places captions and edits by row and
  // column.
  forms::Group_box groupbox_denitrification{"Denitrification", Arrangement::grid};
  Plexadane::TQXAutoFloatEdit edit_denitrification_rate_max;
  Plexadane::TQXAutoFloatEdit edit_denitrification_scale;
  Plexadane::TQXAutoFloatEdit edit_denitrification_alpha;
  Plexadane::TQXAutoRadioGroup ET_model_radiogroup;
  forms::Group_box groupbox_Priestley_Taylor{"Priestley-Taylor"};
  // Bound to PT_alpha_ and not to the record, so leaving the edit is what stores the value.
  Plexadane::TQXAutoFloatEdit edit_PT_alpha;
  Plexadane::TQXAutoCheckBox erosion_checkbox;
  Plexadane::TQXAutoCheckBox remove_eroded_soil_checkbox;
  Plexadane::TQXAutoCheckBox subdivide_layers_checkbox;
  Plexadane::TQXAutoParameterEditBar edit_soil_profile_depth_limit;
  Plexadane::TQXAutoRadioGroup radiogroup_orchard_interception;
  Plexadane::TQXAutoFloatEdit edit_transpiration_root_activity_dry;
  Plexadane::TQXAutoFloatEdit edit_transpiration_root_activity_saturation;
  Plexadane::TQXAutoRadioGroup OM_residue_submodel_radiogroup;
  forms::Group_box groupbox_single_pool{"Single pool OM parameters"};
  Plexadane::TQXAutoParameterEditBar edit_max_apparent_soil_C_decomposition_const;
  Plexadane::TQXAutoParameterEditBar edit_single_SOM_CN_ratio;
  forms::Group_box groupbox_detailed{"Detailed parameters for advanced users"};
  Plexadane::TQXAutoParameterEditBar unadj_microbial_decomposition_const_editbar;
  Plexadane::TQXAutoParameterEditBar labile_active_SOM_decomposition_const_editbar;
  Plexadane::TQXAutoParameterEditBar metastable_active_SOM_decomposition_const_editbar;
  // Edits a float field directly, where the neighbouring bars work on parameter descriptions.
  Plexadane::TQXAutoFloatEdit passive_SOM_decomposition_const_edit;
  forms::Speed_button default_passive_SOM_const_button{"Default"};
  Plexadane::TQXAutoParameterEditBar edit_microbial_CN_ratio;
  Plexadane::TQXAutoParameterEditBar edit_labile_active_SOM_CN_ratio;
  Plexadane::TQXAutoParameterEditBar edit_metastable_active_SOM_CN_ratio;
  Plexadane::TQXAutoParameterEditBar edit_passive_SOM_CN_ratio;
  Plexadane::TQXAutoCheckBox record_fastgraph_checkbox;
  Plexadane::TQXAutoCheckBox soil_profile_checkbox;
  Plexadane::TQXAutoCheckBox minimize_output_checkbox;
  Plexadane::TQXAutoRadioGroup obs_leach_radiogroup;
  Plexadane::TQXAutoParameterEditBar leaching_obs_depth_editbar;

private:
  void build();
  // Null until bind; handlers that can fire earlier test it.
  Verdano_Model_options *model_options = nullptr;
  Organic_matter_decomposition_parameters *decomposition = nullptr;
  // Points to the scale value, but serves only to tell whether the denitrification group is shown.
  float *denitrification = nullptr;
  // May stay null, in which case clicks change this form alone.
  TForm_Verdano_Ambrovel *scenario_form = nullptr;
  // Wraps leaching_observation_depth of the options for the edit bar, which is bound to this
  // object; it must therefore not be replaced without binding the bar again.
  std::unique_ptr<ORVEX::Parameter_number> leaching_depth_parameter;
  // Holding pointers keeps each label at its address when the vector grows; labels stored by value
  // would move and leave the containers with stale references.
  std::vector<std::unique_ptr<forms::Label>> labels_;
  std::vector<std::unique_ptr<forms::Frame>> rows_;
  // A row of a caption, the edit, its units and further controls, added to
  // the container.
  void add_captioned(forms::Container_control &container, const char *caption, forms::Control &edit, const char *units,
                     std::initializer_list<forms::Control *> after = {});
  // Working copy of the fraction: read from the record in bind and Update, written back when
  // edit_PT_alpha is left.
  double PT_alpha_ = 0;
};

}  // namespace Ambrovel
