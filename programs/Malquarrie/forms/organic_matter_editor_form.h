#pragma once
// The biomatter editor's form: a biomatter file's nitrogen and carbon
// content and its decomposition as one pool or as fast-cycling,
// slow-cycling and ligneous pools, with the presets of common sources. The
// host form docks it and owns the file.

#include <string>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/biomass_decomposition_parameters.h"
#include "orvex/OS/smart_file_name.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/panel_controls.h"

namespace Malquarrie {

namespace forms = platform::forms;

// The document's name: extension "VD_biomatter", file type "Verdano
// Biomatter" ("*.VD_biomatter"); extensions compare without regard to case.
class Biomass_decomposition_parameters_filename : public legacy::ORVEX::Filtered_file_name {
public:
  explicit Biomass_decomposition_parameters_filename(const std::string &text);
};

class Tform_organic_matter_editor : public forms::Form {
public:
  Tform_organic_matter_editor();

  // The record and the host form (neither owned).
  void bind_to(Verdano::Biomass_decomposition_parameters &record, VD_suite::Tparameter_file_form &host);
  // After every read: every bound control, then the pool panels.
  void Update() override;
  void show_pool_panels();
  void checkbox_separate_poolsClick() { show_pool_panels(); }
  // The selected common source's values (the pool choice kept); nothing
  // without a selection.
  void listbox_sourceClick();

  Verdano::Biomass_decomposition_parameters *parameters = nullptr;

  forms::Group_box GroupBox1{"Set defaults for common sources"};
  forms::List_box listbox_source;
  forms::Label Label1{
      "Selecting one of these sources will reset the parameters with default values for the respective type."};
  forms::Scroll_box ScrollBox1;
  forms::Group_box GroupBox2{"Chemical composition"};
  Plexadane::TAutoFloat32EditBar edit_nitrogen;
  Plexadane::TAutoFloat32EditBar edit_carbon;
  forms::Label Label6{"Animal manures typically have a Carbon/Nitrogen ratio 10:1."};
  forms::Label label_manure_CN_ratio{"Plant residues C/N ratio are generally > 20:1"};
  forms::Group_box GroupBox4{"Decomposition"};
  forms::Panel panel_column_headers{"", Arrangement::horizontal};
  Plexadane::TAutoCheckBox checkbox_separate_pools;
  forms::Label Label4{"Days to 50% decomposition (half life days)"};
  forms::Label label_cycle_fraction{"Decomposition cycle fraction of biomass"};
  forms::Panel panel_single{"", Arrangement::horizontal};
  forms::Label label_single{"Single pool biomass"};
  Plexadane::TAutoFloat32Edit edit_single_decomposition_days;
  forms::Label single_spacer;
  forms::Panel panel_multiple_pools{"", Arrangement::vertical};
  forms::Panel panel_fast{"", Arrangement::horizontal};
  forms::Label label_fast{"Fast cycling biomass"};
  Plexadane::TAutoFloat32Edit edit_fast_decomposition_days;
  Plexadane::TAutoFloat32Edit edit_fast_biomass_fraction;
  forms::Panel panel_slow{"", Arrangement::horizontal};
  forms::Label label_slow{"Slow cycling biomass"};
  Plexadane::TAutoFloat32Edit edit_slow_decomposition_days;
  Plexadane::TAutoFloat32Edit edit_slow_biomass_fraction;
  forms::Panel panel_ligneous{"", Arrangement::horizontal};
  forms::Label label_ligneous{"Ligneous biomass"};
  Plexadane::TAutoFloat32Edit edit_ligneous_decomposition_days;
  Plexadane::TAutoFloat32Edit edit_ligneous_biomass_fraction;
  forms::Label label_warning_0_unknown{"555 is an unkown default value"};
  forms::Label Label2{"Warning: any unknown default values must be provided:"};
  forms::Label Label3{"(555 is an unknown default value)"};
  forms::Label label_cycle_biomass_fraction_sum{"These fractions must sum to 1.0. (0.333 is an unknown default value)"};

private:
  void refresh_values();
};

}  // namespace Malquarrie
