#pragma once
// The project editor's form: the project's scenarios (lists, the active
// scenario, running, deleting, resetting and comparing them), the options
// page with combinatorial generation, the optimisation, GIS, statistical
// tally and comparison pages. The host form embeds it and owns the project
// file; the form binds its controls to the project parameter object.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/project_directory.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "platform/forms/controls.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "programs/Kestrane/forms/project_pages.h"

namespace Kestrane {

namespace forms = platform::forms;

// The full names of the programs the project editor starts.
struct Program_locations {
  std::string model, compare, Ostravine, Ambrovel, Sorrivane, Pellakine, Spadderly, Corbellane, VD_explorer, VD_suite;
  std::string documentation_folder;
};

// The project type given on the command line: an exact label first, then
// one that ignores letter case; none when no label matches.
std::optional<std::uint8_t> project_type_labeled(const std::string &label);
// As project_type_labeled, else "Verdano" (0).
std::uint8_t project_type_from_label(const std::string &label);
// The labels as a user reads them: "Verdano, GIS, …, Grazing or Brisquane".
std::string project_type_labels();

// The recent-file selector before the main window, for a start without a
// project: the project file chosen, or empty when the user cancelled.
std::string choose_project_at_start();
// The same selector for a --screenshot run: shown until its screenshot is
// saved, choosing nothing; false when the file could not be saved (named on
// errors).
bool show_project_choice_for_screenshot(const std::string &path, std::ostream &errors);

class TVerdano_project_form : public forms::Form, public Project_page_controls {
public:
  TVerdano_project_form();
  ~TVerdano_project_form() override;

  // The parameter object and the host form (neither owned). With
  // type_given the type is the one given; else the project file's type is
  // kept (read at every refresh).
  void bind_to(Verdano_Kestrane_parameters &parameters, std::uint8_t project_type, bool type_given,
               VD_suite::Tparameter_file_form &host);
  forms::Page_control *get_page_control() { return &project_pagecontrol; }
  void Update() override;
  void update_view();
  // The field names of the polygon attribute table (none when it is
  // missing or damaged) into the attribute lists.
  void list_PAT_fields();
  std::vector<std::string> PAT_fields;

  Program_locations programs;

  // ---- Project folder and scenario lists
  legacy::Verdano_project_directory &provide_project_directory();
  void relist_scenarios_button_onclick();
  void pagecontrol_scenarios_onchange();
  bool generated_page_shown() const;
  forms::Check_list_box &active_list();
  // The folder of the page shown's scenarios; made when make is set.
  std::string active_list_folder(bool make = true);
  // The active scenario file, a relative name taken from the project file's
  // folder. The class's default name ("Scenarios/default.vdn", that of a
  // project file naming none) that no file there answers lies in the
  // project's own scenarios folder, for a project file kept beside its
  // folder ("doc.vdp" and "doc/") as for one inside it; the folder is not
  // made here.
  std::string active_scenario_file();
  // A name held by the project file: a relative one is taken from the
  // project file's folder, wherever the program was started.
  std::string resolved(const std::string &name) const;

  void active_scenario_editbar_set_to_scenarios_dir();
  void created_scenarios_listbox_onchange() { scenarios_listbox_onchange(false); }
  void generated_scenarios_listbox_onchange() { scenarios_listbox_onchange(true); }
  void scenarios_filelistbox_onkeydown(int &key);
  void edit_new_scenario_nameKeyPress(char &key);

  // ---- Scenario commands
  void senerios_select_all_button_onclick();
  void scenerios_select_none_button_onclick();
  void senerios_run_button_onclick();
  bool run_scenario(const std::string &scenario, bool wait);
  // The model the project runs (see project_model_program); none, with the
  // reason, when the program it names is not on this machine.
  std::optional<std::string> model_program(std::string &failure) const;
  void scenario_delete_button_onclick();
  void scenario_create_button_onclick();
  void scenario_open_active_button_onclick();
  void view_output_button_onclick();
  void reset_scenario_button_onclick();
  void combinatorial_scenario_generation_buttonClick();
  void combinatorial_scenario_generation_help_buttonClick();
  void button_compare_project_scenariosClick();
  void list_comparisons();
  void comparison_button_view_outputClick();
  void view_comparison_output(const std::string &comparison);
  void explore_scenarios_buttonClick();
  void show_GIS_buttonClick();
  void show_optimization_model_buttonClick();
  void button_launch_VD_suiteClick();

  // ---- Scenario commands of the edit, run and analysis pages and the
  // database popup (project_form_scenario_commands.cpp)
  void scenario_open_other_onclick();
  // Imports the chosen version 3 simulation control files as scenarios;
  // those that cannot be read are named.
  void scenario_open_SIM_onclick();
  void button_compare_other_scenarioClick();
  // Compares the active scenario with another; has_outputs says whether
  // the active scenario has outputs (the user may have it run first).
  bool compare_scenario_outputs(const std::string &other_scenario, bool &has_outputs);
  void parameter_database_onclick();
  void open_master_database();
  void open_project_database();
  bool one_format_for_all_runs() const { return format_groupbox.item_index() == 1; }
  // Minimises the program during a batch of runs, and restores it (tests
  // replace it).
  std::function<void(bool minimized)> set_minimized;

  // Starts a program through the host form (the project file saved first,
  // the command logged), in the working folder when one is given; a program
  // that cannot start is reported by name.
  bool run_program(const std::string &program, const std::string &file, const std::string &second_file = {},
                   bool wait = false, const std::string &options = {}, bool options_after_files = true,
                   const std::string &working_folder = {});
  // The same with option words, each reaching the program as it is.
  bool run_program(const std::string &program, const std::string &file, const std::string &second_file, bool wait,
                   const std::vector<std::string> &option_words, bool options_after_files,
                   const std::string &working_folder = {});

  // ---- Optimisation, GIS, STATSGO, tally and option pages (project_pages.cpp)
  void show_hide_run_button();
  void show_hide_run_buttons();
  void project_pagecontrol_onchange() { show_hide_run_buttons(); }
  void carbon_seq_update_scenarios_count();
  // The scenarios the optimisation ranges give (not wrapped to 16 bits).
  std::int32_t carbon_seq_scenario_count = 0;
  void opt_C_seq_view_results_buttonClick();
  void GIS_coverage_filebar_onchange();
  void attribute_option_checked() { update_view(); }
  void bind_growing_season_tallies(int variable);
  void bind_annual_tallies(int variable);
  void GIS_GS_variable_listbox_onclick();
  void GIS_annl_variable_listbox_onclick();
  void STATSGO_directory_edit_onchange();
  void STATSGO_tabsheetShow();
  void run_statistical_analysis_checkbox_onclick();

  std::uint8_t project_type = 0;
  // Every message the form shows, with its caption; tests replace them.
  std::function<void(const std::string &text, const std::string &caption)> show_message;
  std::function<bool(const std::string &text, const std::string &caption)> confirm;
  // Asks with Yes, No and Cancel.
  std::function<forms::Modal_result(const std::string &text, const std::string &caption)> ask_yes_no_cancel;

  forms::Page_control project_pagecontrol;
  forms::Tab_sheet scenarios_tabsheet{"Simulation scenarios"};
  Plexadane::TAutoFileEditBar active_scenario_editbar;
  forms::Panel panel_scenarios_body{"", Arrangement::horizontal};
  forms::Panel panel_scenarios_left;
  forms::Page_control pagecontrol_scenarios;
  forms::Tab_sheet tabsheet_created_scenarios{"Scenarios created for this project"};
  forms::Check_list_box created_scenarios_filelistbox;
  forms::Tab_sheet tabsheet_generated_scenarios{"Generated scenarios"};
  forms::Check_list_box generated_scenarios_filelistbox;
  forms::Panel panel_list_buttons{"", Arrangement::grid};
  forms::Button scenerios_select_all_button{"Select all scenarios"};
  forms::Button scenerios_select_none_button{"Deselect all"};
  forms::Button relist_scenarios_button{"Relist any added scenarios"};
  forms::Panel panel_scenarios_right;
  forms::Button view_output_button{"View output"};
  forms::Page_control edit_run_pagecontrol;
  forms::Tab_sheet scenario_edit_tabsheet{"Edit"};
  forms::Edit edit_new_scenario_name;
  forms::Button scenario_create_button{"<- New"};
  forms::Check_box checkbox_copy_active_scenario{"Copy defaults from active scenario"};
  forms::Button scenario_open_active_button{"Open active scenario"};
  forms::Button scenario_delete_button{"Delete scenario(s)"};
  forms::Button scenario_open_other{"Open another project scenario"};
  forms::Button scenario_open_V3_SIM{"Import version 3 (.SIM) file"};
  forms::Label scenario_create_note{"To create a new scenario, enter its name above and press [<- New] or Enter."};
  forms::Tab_sheet scenario_run_tabsheet{"Run"};
  forms::Group_box crop_production_function_groupbox{"Crop production function"};
  forms::Check_box CPF_water_checkbox{"Water"};
  forms::Radio_group format_groupbox{"Use the report format"};
  Plexadane::TAutoFileEditBar report_format_filebar;
  forms::Button senerios_run_button{"Run active/checked scenarios"};
  Plexadane::TAutoCheckBox run_statistical_analysis_checkbox;
  forms::Tab_sheet reset_tabsheet{"Reset"};
  forms::Panel reset_groups_panel{"", Arrangement::grid};
  forms::Check_box reset_submodels_checkbox{"Submodels"}, reset_CO2_checkbox{"CO2"}, reset_output_checkbox{"Output"},
      reset_soil_profile_checkbox{"Soil water"}, reset_residue_checkbox{"Residue"},
      reset_organic_matter_checkbox{"Organic matter"}, reset_manure_checkbox{"Manure"},
      reset_soil_N_checkbox{"Soil nitrogen"}, reset_CPF_checkbox{"Crop prod. f."},
      reset_weather_checkbox{"(NYI) Weather "}, reset_soil_checkbox{"(NYI) Soil "},
      reset_rotation_checkbox{"(NYI) Rotation"}, reset_recalibration_checkbox{"(NYI) Recalibration"};
  forms::Button reset_scenario_button{"Copy from active scenario"};
  forms::Tab_sheet analysis_tabsheet{"Analysis"};
  forms::Button button_compare_project_scenarios{"Compare project scenarios"};
  forms::Button button_compare_other_scenario{"Compare to another scenario"};
  forms::Progress_bar sim_run_progressbar;

  forms::Tab_sheet options_tabsheet{"Options"};
  forms::Page_control options_pagecontrol;
  forms::Tab_sheet tabsheet_scenario_generation{"Scenario generation"};
  forms::Label label_template_scenario_notes;
  Plexadane::TAutoFileEditBar template_scenario_filebar;
  forms::Panel panel_combinatorial_generation{"", Arrangement::horizontal};
  forms::Button combinatorial_scenario_generation_button{"Combinatorial scenario generation"};
  forms::Button combinatorial_scenario_generation_help_button{"Help"};

  forms::Tab_sheet tabsheet_optimization{"Optimization models"};
  forms::Label optimization_note{"Carbon sequestration for grazing regimens"};
  forms::Tab_sheet GIS_tabsheet{"GIS"};
  forms::Group_box groupbox_GIS_polygon_id{"Polygon ID attribute"};
  Plexadane::TAutoComboBoxSDF GIS_polygon_id_combo;
  forms::Label MUID_found_note{"The MUID attribute was found: STATSGO map unit soils can be used."};
  forms::Tab_sheet tabsheet_statistical_tally{"Statistical tallies"};
  forms::List_box GIS_GS_variable_listbox;
  forms::Tab_sheet tabsheet_scenario_comparison{"Scenario comparisons"};
  forms::Check_list_box comparisons_checklistbox;
  forms::Button comparison_button_view_output{"View output"};

  forms::Panel panel_buttons{"", Arrangement::horizontal};
  forms::Button parameter_database{"Parameter database manager"};
  forms::Popup_menu database_popup;
  forms::Button explore_scenarios_button{"Explore scenarios"};
  forms::Speed_button show_GIS_button{"GIS"};
  forms::Speed_button show_optimization_model_button{"Optimization"};
  forms::Button button_launch_VD_suite{"Launch VD suite"};
  forms::File_dialog_options VDN_filedialog;
  forms::File_dialog_options SIM_dialog;

private:
  void build();
  void build_scenario_commands();
  void report(const std::string &text, const std::string &caption);
  // The start of both run_program forms: a program that is no part of the
  // suite, or that cannot start, is reported by name.
  bool run_on_host(const std::string &program, const std::string &file, const std::string &second_file,
                   const std::function<bool()> &start);
  void scenarios_listbox_onchange(bool generated);
  // Shows the row as the list's current one without making it the active scenario.
  static void select_row(forms::Check_list_box &list, int item);
  // Makes the scenario the active one and refreshes what follows it.
  void set_active_scenario(const std::string &file);
  std::uint32_t reset_groups() const;
  bool template_mode() const;
  // The pages of project_pages.cpp: built, bound, refreshed.
  void build_option_pages();
  void bind_option_pages();
  void update_option_pages();
  void update_page_views();
  // A name of the project file, taken against the folder holding the project folder.
  std::string master_output_folder, project_output_folder, help_page;

  Verdano_Kestrane_parameters *parameters = nullptr;
  VD_suite::Tparameter_file_form *host = nullptr;
  bool type_given = false;
  bool refreshing = false;
  bool viewing = false;
  bool following_active_bar = false;
  std::unique_ptr<legacy::Verdano_project_directory> project_directory;
  bool folder_icon_written = false;
  std::unique_ptr<legacy::Verdano::Database_directory> master_database;
  // While a batch runs: the scenarios whose run could not be started.
  std::vector<std::string> *unstarted_runs = nullptr;
  std::string project_directory_document;
};

}  // namespace Kestrane
