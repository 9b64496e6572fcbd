#pragma once
// The carbon sequestration viewer's form: the grazing-regimen scenarios of a
// project in four grids (by plot, by pasture, the crop's recovery after
// emergence, the share of the grazing requirements met), each sortable by
// its headings and copied to the clipboard as tab-separated text; a
// scenario opens in the scenario editor. Nothing it reads is changed.

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid_sorting.h"
#include "platform/forms/string_grid.h"
#include "programs/Corbellane/engine/results_loading.h"

class Verdano_Kestrane_parameters;
namespace legacy {
class Verdano_project_directory;
}

namespace Corbellane {

namespace forms = platform::forms;

class Tcorbellane_form : public forms::Form {
public:
  Tcorbellane_form();
  ~Tcorbellane_form() override;

  // Keeps both (not owned; no directory: no scenarios) and loads the grids without recovery dynamics.
  void bind_project(Verdano_Kestrane_parameters &parameters, legacy::Verdano_project_directory *directory);
  // Fills the grids from the project's scenarios; nothing without a project.
  void load_results(bool with_recovery_dynamics);

  // The scenario editor that "Edit scenario" starts with the scenario file.
  std::string scenario_editor;

  void carbon_seq_reload_buttonClick();
  void opt_C_seq_clip_plot_grid_button_onclick();
  void opt_C_seq_clip_pasture_grid_button_onclick();
  void opt_C_seq_clip_recovery_dynamics_button_onclick();
  void opt_C_seq_clip_requirements_grid_buttonClick();
  void opt_C_seq_open_scenario_button_onclick();

  forms::Page_control results_pagecontrol;
  forms::Tab_sheet TabSheet1{"Results by plot"};
  forms::Tab_sheet TabSheet2{"Results by pasture"};
  forms::String_grid plot_ranking_grid{2, 16};
  forms::String_grid pasture_ranking_grid{2, 19};
  forms::Bit_button opt_C_seq_open_scenario_button{forms::Bit_button::Kind::custom, "Edit scenario"};
  forms::Bit_button opt_C_seq_clip_plot_grid_button{forms::Bit_button::Kind::custom, "Copy to clipboard"};
  forms::Bit_button opt_C_seq_clip_pasture_grid_button{forms::Bit_button::Kind::custom, "Copy to clipboard"};
  forms::Bit_button carbon_seq_reload_button{forms::Bit_button::Kind::custom, "Reload results"};
  forms::Tab_sheet recovery_dynamics_tabsheet{"Grazed crop recovery dynamics (by plot)"};
  forms::String_grid recovery_dynamics_grid{2, 5};
  forms::Bit_button BitBtn2{forms::Bit_button::Kind::custom, "Copy to clipboard"};
  forms::Label recovery_dyn_days_after_emergence_label{"Mean biomass for each day after emergence (kg/ha)"};
  forms::Label recovery_dynamics_note{"Press the [Reload results] button to show recovery dynamics data"};
  forms::Progress_bar progress_bar;
  forms::Tab_sheet TabSheet3{"Grazing requirement satisfaction"};
  forms::String_grid requirements_satisfaction_grid{2, 302};
  forms::Label daily_grazing_note{
      "Note: Daily dry matter feeding requirements and the actual amount available and grazed can be found in the "
      "file daily_grazing.txt in each scenario output directory."};
  forms::Bit_button opt_C_seq_clip_requirements_grid_button{forms::Bit_button::Kind::custom, "Copy to clipboard"};
  forms::Bit_button BitBtn1{forms::Bit_button::Kind::close};

  forms::Grid_sorting plot_sorting{plot_ranking_grid};
  forms::Grid_sorting pasture_sorting{pasture_ranking_grid};
  forms::Grid_sorting recovery_sorting{recovery_dynamics_grid};
  forms::Grid_sorting requirements_sorting{requirements_satisfaction_grid};

private:
  void load_results_by_plot(const std::vector<std::filesystem::path> &scenarios, bool with_recovery_dynamics);
  void load_results_by_pasture(const std::vector<std::filesystem::path> &scenarios);
  void load_requirement_satisfaction(const std::vector<std::filesystem::path> &scenarios);
  std::filesystem::path optimisation_folder() const;
  Grazing_settings settings() const;
  void step_progress();

  Verdano_Kestrane_parameters *parameters = nullptr;
  legacy::Verdano_project_directory *directory = nullptr;
  forms::Frame plot_buttons{forms::Container_control::Arrangement::horizontal};
  forms::Frame pasture_buttons{forms::Container_control::Arrangement::horizontal};
  forms::Frame recovery_buttons{forms::Container_control::Arrangement::horizontal};
  forms::Frame requirement_buttons{forms::Container_control::Arrangement::horizontal};
  forms::Frame bottom_row{forms::Container_control::Arrangement::horizontal};
};

}  // namespace Corbellane
