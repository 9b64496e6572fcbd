/*
 * Runs the project form: its pages edit one set of project parameters, and its buttons create,
 * run, delete, reset and compare scenarios. The constructor lays out the controls; programs has to
 * be filled in before bind_to, which attaches the parameters and the host, and Update then fills
 * the pages from them. Scenario commands work on the list whose tab is shown, turn its rows into
 * files in the project's folders, and start outside programs through run_on_host. The active
 * scenario is shared between the list handlers, the bar and the commands. Flags such as
 * refreshing, viewing and following_active_bar keep events raised by the form's own updates from
 * acting as user input.
 */
#include "programs/Kestrane/forms/project_form.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/scenario_forms.h"
#include "Verdano/source/verdano_scenario.h"
#include "orvex/application/outside_programs.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/ascii.h"
#include "platform/forms/application.h"
#include "platform/forms/comma_text.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"
#include "programs/Kestrane/engine/scenario_comparison.h"
#include "programs/Kestrane/engine/scenario_files.h"
#include "programs/Kestrane/engine/scenario_generation.h"
#include "programs/Kestrane/engine/scenario_reset.h"

namespace Kestrane {

namespace fs = std::filesystem;

namespace {

// The position in this array is the project type number kept in the project parameters, and
// update_view tests those numbers directly, so the order must not change. The loops below run to a
// fixed 5, and project_type_labels puts its "or" before index 4; a sixth label needs those numbers
// changed too.
const char *const type_labels[] = {"Verdano", "GIS", "Watershed", "Grazing", "Brisquane"};

// The error_code overload turns a path that cannot be examined into false where the plain one
// would throw, and an empty path is false without asking the file system.
bool is_directory(const std::string &path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}
// False for a folder as well as for a missing file, so a true result means there is something to
// open. Links are followed, and like is_directory it does not throw on a path that cannot be
// examined.
bool is_file(const std::string &path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// Folder names of the older generation carry backslashes.
std::string native(const std::string &path) { return platform::os::native_path(path); }

}  // namespace

// An exact match is looked for first, then one that ignores case: "GIS" is found in the first
// loop, "gis" in the second, and both give 1. An empty or unknown label gives nullopt, which the
// command line check in entry.cpp turns into a refusal.
std::optional<std::uint8_t> project_type_labeled(const std::string &label) {
  for (std::uint8_t type = 0; type < 5; ++type)
    if (label == type_labels[type]) return type;
  for (std::uint8_t type = 0; type < 5; ++type)
    if (ORVEX::ascii::equal_ignoring_case(label, type_labels[type])) return type;
  return std::nullopt;
}

// An unknown label becomes 0, the same number as "Verdano". A caller that has to tell the two
// apart must use project_type_labeled.
std::uint8_t project_type_from_label(const std::string &label) { return project_type_labeled(label).value_or(0); }

// Gives "Verdano, GIS, Watershed, Grazing or Brisquane", used in the message that refuses a wrong
// label.
std::string project_type_labels() {
  std::string labels = type_labels[0];
  for (std::size_t type = 1; type < 5; ++type) labels += (type == 4 ? " or " : ", ") + std::string(type_labels[type]);
  return labels;
}

namespace {

// Shared by the real choice and the screenshot, so that the picture shows the selector with the
// same file filter as the user gets.
void setup_project_choice(VD_suite::Trecent_file_selector_form &selector) { selector.setup("*.vdp", false, nullptr); }

}  // namespace

// Returns an empty string for every result except ok, and the caller takes empty as cancelled. The
// selector is built on chosen, so the choice is read from there once the dialog has closed.
std::string choose_project_at_start() {
  ORVEX::Smart_file_name chosen("noname.vdp");
  VD_suite::Trecent_file_selector_form selector(chosen, true);
  setup_project_choice(selector);
  if (selector.show_modal() != forms::Modal_result::ok) return {};
  return chosen.text();
}

// Needs no form, host or parameters: the start calls it before the simulation paths are set up and
// turns the result into the exit status.
bool show_project_choice_for_screenshot(const std::string &path, std::ostream &errors) {
  ORVEX::Smart_file_name chosen("noname.vdp");
  VD_suite::Trecent_file_selector_form selector(chosen, true);
  setup_project_choice(selector);
  return selector.show_for_screenshot(path, "Kestrane", 2500, errors);
}

// Dialogs and minimizing go through function members, so they can be replaced without touching the
// commands. Commands test them before use, and an absent one counts as the cautious answer:
// without confirm no batch runs, and without ask_yes_no_cancel nothing is deleted.
TVerdano_project_form::TVerdano_project_form() {
  show_message = [](const std::string &text, const std::string &caption) { forms::message_box(text, caption); };
  confirm = [](const std::string &text, const std::string &caption) {
    return forms::message_box(text, caption, forms::Message_buttons::yes_no) == forms::Modal_result::yes;
  };
  ask_yes_no_cancel = [](const std::string &text, const std::string &caption) {
    return forms::message_box(text, caption, forms::Message_buttons::yes_no_cancel);
  };
  set_minimized = [](bool minimized) { minimized ? forms::minimize_application() : forms::restore_application(); };
  build();
}

// The handlers set in build hold this form's address, and the members are destroyed only after
// this body has run. An event raised during that time would reach members already gone, so the
// handlers that could still fire are replaced by empty functions, which remain callable.
TVerdano_project_form::~TVerdano_project_form() {
  project_pagecontrol.on_change = [] {};
  pagecontrol_scenarios.on_change = [] {};
  // Lists emptied while the form goes choose no scenario.
  created_scenarios_filelistbox.on_change = [] {};
  generated_scenarios_filelistbox.on_change = [] {};
  // Pages destroyed after the form's own members show no other page.
  STATSGO_tabsheet.on_show = [] {};
  // Handlers that test parameters now return at once.
  parameters = nullptr;
}

// Runs from the constructor, before bind_to supplies the parameters and the host, so it only lays
// out controls and connects handlers. Values, file names and editor programs are attached later in
// bind_to.
void TVerdano_project_form::build() {
  set_name("Verdano_project_form");
  set_caption("Verdano project: ");
  set_client_size(760, 480);

  // Scenarios page: its panels without margins of their own, so that the
  // page fits the host at its own size.
  panel_scenarios_body.arrange(Arrangement::horizontal, 0, 6);
  panel_scenarios_left.arrange(Arrangement::vertical, 0, 4);
  panel_scenarios_right.arrange(Arrangement::vertical, 0, 4);
  active_scenario_editbar.set_name("active_scenario_editbar");
  created_scenarios_filelistbox.set_name("created_scenarios_filelistbox");
  generated_scenarios_filelistbox.set_name("generated_scenarios_filelistbox");
  tabsheet_created_scenarios.add(created_scenarios_filelistbox, 1);
  tabsheet_generated_scenarios.add(generated_scenarios_filelistbox, 1);
  // A row the user clicks or moves to with the arrow keys becomes the active
  // scenario (rows the program selects itself are chosen under an event
  // guard); Delete deletes, a double click opens the active scenario.
  created_scenarios_filelistbox.on_click = [this] { created_scenarios_listbox_onchange(); };
  generated_scenarios_filelistbox.on_click = [this] { generated_scenarios_listbox_onchange(); };
  // Clicking the row that is already selected changes no index, so the click is connected as well
  // as the change; that lets the user return to a listed scenario after typing another name in the
  // bar. When both events fire, the second writes the same name again.
  created_scenarios_filelistbox.on_change = [this] { created_scenarios_listbox_onchange(); };
  generated_scenarios_filelistbox.on_change = [this] { generated_scenarios_listbox_onchange(); };
  // Both lists share these handlers because the commands find the list themselves through
  // active_list.
  for (forms::Check_list_box *list : {&created_scenarios_filelistbox, &generated_scenarios_filelistbox}) {
    list->on_key_down = [this](int &key, forms::Shift_state) { scenarios_filelistbox_onkeydown(key); };
    list->on_dbl_click = [this] { scenario_open_active_button_onclick(); };
  }
  // A name chosen, dropped or typed (the field entered or left, or Enter
  // pressed) in the active scenario bar lands in the active list's folder.
  active_scenario_editbar.OnChange = [this] { active_scenario_editbar_set_to_scenarios_dir(); };
  active_scenario_editbar.filename_edit.on_enter = [this] { active_scenario_editbar_set_to_scenarios_dir(); };
  active_scenario_editbar.filename_edit.on_exit = [this] { active_scenario_editbar_set_to_scenarios_dir(); };
  // Enter is key 13. The method called here reads the bound parameter and not the field, so the
  // typed text is taken over first; otherwise the previous name would be examined.
  active_scenario_editbar.filename_edit.on_key_press = [this](char &key) {
    if (key != 13) return;
    active_scenario_editbar.filename_edit.update_value();
    active_scenario_editbar_set_to_scenarios_dir();
  };
  pagecontrol_scenarios.set_name("pagecontrol_scenarios");
  pagecontrol_scenarios.set_minimum_width(380);  // both tabs in full
  // The order of these two pages matters: generated_page_shown and the scenario generation know
  // the generated list as page 1.
  pagecontrol_scenarios.add_page(tabsheet_created_scenarios);
  pagecontrol_scenarios.add_page(tabsheet_generated_scenarios);
  pagecontrol_scenarios.on_change = [this] { pagecontrol_scenarios_onchange(); };
  scenerios_select_all_button.on_click = [this] { senerios_select_all_button_onclick(); };
  scenerios_select_none_button.on_click = [this] { scenerios_select_none_button_onclick(); };
  relist_scenarios_button.on_click = [this] { relist_scenarios_button_onclick(); };
  // Two rows keep the lists' column narrow enough for both tabs.
  panel_list_buttons.add(scenerios_select_all_button, 0, 0);
  panel_list_buttons.add(scenerios_select_none_button, 0, 1);
  panel_list_buttons.add(relist_scenarios_button, 1, 0, 1, 2);
  panel_scenarios_left.add(pagecontrol_scenarios, 1);
  panel_scenarios_left.add(panel_list_buttons);

  scenario_create_button.on_click = [this] { scenario_create_button_onclick(); };
  scenario_open_active_button.on_click = [this] { scenario_open_active_button_onclick(); };
  scenario_delete_button.on_click = [this] { scenario_delete_button_onclick(); };
  edit_new_scenario_name.set_name("edit_new_scenario_name");
  edit_new_scenario_name.on_key_press = [this](char &key) { edit_new_scenario_nameKeyPress(key); };
  scenario_create_note.set_name("scenario_create_note");
  scenario_create_note.set_word_wrap(true);
  scenario_edit_tabsheet.add(edit_new_scenario_name);
  scenario_edit_tabsheet.add(scenario_create_button);
  scenario_edit_tabsheet.add(checkbox_copy_active_scenario);
  scenario_edit_tabsheet.add(scenario_open_active_button);
  scenario_edit_tabsheet.add(scenario_delete_button);
  scenario_edit_tabsheet.add(scenario_open_other);
  scenario_edit_tabsheet.add(scenario_open_V3_SIM);
  scenario_edit_tabsheet.add(scenario_create_note);
  scenario_edit_tabsheet.add_stretch();
  senerios_run_button.on_click = [this] { senerios_run_button_onclick(); };
  crop_production_function_groupbox.set_name("crop_production_function_groupbox");
  CPF_water_checkbox.set_name("CPF_water_checkbox");
  crop_production_function_groupbox.add(CPF_water_checkbox);
  scenario_run_tabsheet.add(crop_production_function_groupbox);
  scenario_run_tabsheet.add(format_groupbox);
  scenario_run_tabsheet.add(report_format_filebar);
  scenario_run_tabsheet.add(senerios_run_button);
  scenario_run_tabsheet.add(run_statistical_analysis_checkbox);
  scenario_run_tabsheet.add_stretch();
  // The groups in two columns, in their order row by row.
  int group = 0;
  for (forms::Check_box *box :
       {&reset_submodels_checkbox, &reset_CO2_checkbox, &reset_output_checkbox, &reset_soil_profile_checkbox,
        &reset_residue_checkbox, &reset_organic_matter_checkbox, &reset_manure_checkbox, &reset_soil_N_checkbox,
        &reset_CPF_checkbox, &reset_weather_checkbox, &reset_soil_checkbox, &reset_rotation_checkbox,
        &reset_recalibration_checkbox}) {
    // Two boxes to a row: group / 2 is the row and group % 2 the column. The fifth box, group 4,
    // goes to row 2, column 0, and the thirteenth, group 12, stands alone in row 6.
    reset_groups_panel.add(*box, group / 2, group % 2);
    ++group;
  }
  reset_tabsheet.add(reset_groups_panel);
  for (forms::Check_box *box :
       {&reset_weather_checkbox, &reset_soil_checkbox, &reset_rotation_checkbox, &reset_recalibration_checkbox})
    box->set_enabled(false);
  // The direction is easily mistaken: the active scenario is the source, and the checked rows are
  // what gets changed.
  reset_scenario_button.set_hint(
      "Copy selected options and parameters from the active scenario to the selected scenarios.");
  reset_scenario_button.on_click = [this] { reset_scenario_button_onclick(); };
  reset_tabsheet.add(reset_scenario_button);
  button_compare_project_scenarios.on_click = [this] { button_compare_project_scenariosClick(); };
  analysis_tabsheet.add(button_compare_project_scenarios);
  analysis_tabsheet.add(button_compare_other_scenario);
  analysis_tabsheet.add_stretch();
  edit_run_pagecontrol.set_name("edit_run_pagecontrol");
  edit_run_pagecontrol.add_page(scenario_edit_tabsheet);
  edit_run_pagecontrol.add_page(scenario_run_tabsheet);
  edit_run_pagecontrol.add_page(reset_tabsheet);
  edit_run_pagecontrol.add_page(analysis_tabsheet);
  view_output_button.set_hint(VD::outside_program_note("Ostravine"));
  view_output_button.on_click = [this] { view_output_button_onclick(); };
  panel_scenarios_right.add(view_output_button);
  panel_scenarios_right.add(edit_run_pagecontrol, 1);
  sim_run_progressbar.set_visible(false);
  panel_scenarios_right.add(sim_run_progressbar);
  panel_scenarios_body.add(panel_scenarios_left, 1);
  panel_scenarios_body.add(panel_scenarios_right, 1);
  scenarios_tabsheet.add(active_scenario_editbar);
  scenarios_tabsheet.add(panel_scenarios_body, 1);

  // Options page.
  label_template_scenario_notes.set_word_wrap(true);
  tabsheet_scenario_generation.add(label_template_scenario_notes);
  template_scenario_filebar.set_name("template_scenario_filebar");
  tabsheet_scenario_generation.add(template_scenario_filebar);
  combinatorial_scenario_generation_button.on_click = [this] { combinatorial_scenario_generation_buttonClick(); };
  combinatorial_scenario_generation_help_button.on_click = [this] {
    combinatorial_scenario_generation_help_buttonClick();
  };
  panel_combinatorial_generation.add(combinatorial_scenario_generation_button);
  panel_combinatorial_generation.add(combinatorial_scenario_generation_help_button);
  panel_combinatorial_generation.add_stretch();
  tabsheet_scenario_generation.add(panel_combinatorial_generation);
  tabsheet_scenario_generation.add_stretch();
  options_pagecontrol.add_page(tabsheet_scenario_generation);
  options_tabsheet.add(options_pagecontrol, 1);

  build_option_pages();
  comparison_button_view_output.set_hint(VD::outside_program_note("Ostravine"));
  comparison_button_view_output.on_click = [this] { comparison_button_view_outputClick(); };
  tabsheet_scenario_comparison.add(comparisons_checklistbox, 1);
  tabsheet_scenario_comparison.add(comparison_output_generation_filebar);
  tabsheet_scenario_comparison.add(comparison_button_view_output);
  // The comparisons are read from disk each time the page is shown, so those just made by
  // button_compare_project_scenariosClick are listed when it switches to this page.
  tabsheet_scenario_comparison.on_show = [this] { list_comparisons(); };

  project_pagecontrol.set_name("project_pagecontrol");
  // Other methods select these pages by number: 0 scenarios, 1 options, 2 optimization, 5
  // comparison. A page inserted or moved here shifts those numbers.
  project_pagecontrol.add_page(scenarios_tabsheet);
  project_pagecontrol.add_page(options_tabsheet);
  project_pagecontrol.add_page(tabsheet_optimization);
  project_pagecontrol.add_page(GIS_tabsheet);
  project_pagecontrol.add_page(tabsheet_statistical_tally);
  project_pagecontrol.add_page(tabsheet_scenario_comparison);
  project_pagecontrol.on_change = [this] { project_pagecontrol_onchange(); };

  explore_scenarios_button.set_hint(VD::outside_program_note("VD_explorer"));
  explore_scenarios_button.on_click = [this] { explore_scenarios_buttonClick(); };
  show_GIS_button.set_hint("Promote this to a GIS project");
  show_GIS_button.on_click = [this] { show_GIS_buttonClick(); };
  show_optimization_model_button.set_hint("Show optimization models");
  show_optimization_model_button.on_click = [this] { show_optimization_model_buttonClick(); };
  button_launch_VD_suite.set_hint(VD::outside_program_note("VD_suite"));
  button_launch_VD_suite.on_click = [this] { button_launch_VD_suiteClick(); };
  panel_buttons.add(parameter_database);
  panel_buttons.add(explore_scenarios_button);
  panel_buttons.add(show_GIS_button);
  panel_buttons.add(show_optimization_model_button);
  panel_buttons.add_stretch();
  panel_buttons.add(button_launch_VD_suite);
  add(project_pagecontrol, 1);
  add(panel_buttons);
  build_scenario_commands();
}

// Keeps the addresses of the parameters and the host and owns neither, so both must exist for as
// long as the form uses them. The programs member has to be set first, because its paths are
// handed to the bars here. With "GIS" on the command line, type is 1 and given is true; without a
// label they are 0 and false, and Update then takes the type from the project file.
void TVerdano_project_form::bind_to(Verdano_Kestrane_parameters &bound, std::uint8_t type, bool given,
                                    VD_suite::Tparameter_file_form &host_form) {
  parameters = &bound;
  host = &host_form;
  project_type = type;
  type_given = given;
  edit_run_pagecontrol.set_active_page_index(0);
  active_scenario_editbar.bind_to(&parameters->active_scenario, "Active scenario", nullptr, nullptr, nullptr);
  template_scenario_filebar.bind_to(&parameters->template_scenario, "Template scenario file (optional)", nullptr,
                                    nullptr, nullptr);
  active_scenario_editbar.set_editor(programs.Ambrovel.c_str(), "");
  report_format_filebar.bind_to(&parameters->report_format, "Report format", nullptr, nullptr, nullptr);
  report_format_filebar.set_editor(programs.Sorrivane.c_str(), "");
  template_scenario_filebar.set_editor(programs.Ambrovel.c_str(), "");
  std::vector<std::string> variables;
  // One item for each row of the growing season table, added in table order.
  const auto table = Verdano::growing_season_tally_variables();
  for (int row = 0; row < Verdano::growing_season_tally_count; ++row)
    variables.push_back(Verdano::tally_list_text(table, true, row));
  GIS_GS_variable_listbox.set_items(variables);
  bind_option_pages();
}

// A project name such as "Farm.VD_project" counts, "Farm.vdp" does not, and without a host the
// answer is no. The end of the whole file name is tested because the standard library sees no
// extension in a name that only starts with a dot, such as ".VD_project".
bool TVerdano_project_form::template_mode() const {
  // Any file with the extension, ".VD_project" itself and "x.VD_project" alike.
  return host && ORVEX::ascii::to_lower(fs::path(host->file_name()).filename().string()).ends_with(".vd_project");
}

// Brings the form in line with the parameters and can be run again at any time. The order matters:
// the type is settled before the views that depend on it, and the attribute table is read before
// update_view decides what to show.
void TVerdano_project_form::Update() {
  if (template_mode()) {
    project_pagecontrol.set_active_page_index(1);
    scenarios_tabsheet.set_tab_visible(false);
    template_scenario_filebar.set_Label("Template scenario file (required)");
    template_scenario_filebar.set_focus();
    label_template_scenario_notes.set_caption(
        "A scenario to be used as a template to generate and/or run GIS, watershed, and optimization modules; must "
        "be selected");
  }
  // While this is set update_view returns at once. It writes project_type into the parameters, so
  // running it from an event during the base refresh would overwrite the type read from the
  // project file before it is picked up below.
  refreshing = true;
  forms::Form::Update();
  refreshing = false;
  // Without bound parameters only the base refresh is done.
  if (!parameters) return;
  // A type not given on the command line is the project file's own.
  if (!type_given) project_type = static_cast<std::uint8_t>(parameters->project_type.get_int32());
  active_scenario_editbar.Update();
  template_scenario_filebar.Update();
  report_format_filebar.Update();
  relist_scenarios_button_onclick();
  update_option_pages();
  // Has to come before update_view, which shows or hides the polygon group and the MUID note
  // according to PAT_fields.
  list_PAT_fields();
  update_view();
  // Only the text shown gets the platform's separators; the parameter keeps the spelling it was
  // read with.
  STATSGO_directory_edit.set_text(native(parameters->STATSGO_path.text()));
}

// Offers the column names of the coverage's attribute table as choices in the GIS attribute lists.
// PAT_fields is emptied first, so when the table is missing or cannot be opened update_view hides
// the polygon group, even though the lists themselves keep their earlier choices.
void TVerdano_project_form::list_PAT_fields() {
  if (!parameters) return;
  PAT_fields.clear();
  const std::string table = resolved(parameters->GIS.coverage_PAT_filename.c_str());
  if (is_file(table)) {
    ORVEX::Data_source_dBase source(table, 1);
    if (source.initialize())
      for (const auto &field : source.get_fields()) PAT_fields.push_back(field->get_name());
  }
  // A table gone or damaged leaves the attribute lists as they were.
  if (PAT_fields.empty()) return;
  GIS_Project_parameters &GIS = parameters->GIS;
  const std::string choices = forms::join_comma_text(PAT_fields);
  // Each list is paired with the project field it edits. A new attribute list needs a row here to
  // get the column names.
  const std::pair<Plexadane::TAutoComboBoxSDF *, std::string *> combos[] = {
      {&GIS_polygon_id_combo, &GIS.polygon_ID_attribute},
      {&GIS_soil_combo, &GIS.soil_attribute},
      {&GIS_soil_sand_combo, &GIS.uniform_sand_attribute},
      {&GIS_soil_clay_combo, &GIS.uniform_clay_attribute},
      {&GIS_soil_depth_combo, &GIS.soil_depth_attribute},
      {&GIS_steepness_combo, &GIS.steepness_attribute},
      {&GIS_init_PAW_combo, &GIS.init_PAW_attribute},
      {&GIS_init_NO3_combo, &GIS.init_NO3_attribute},
      {&GIS_weather_combo, &GIS.weather_attribute},
      {&GIS_rotations_combo, &GIS.rotation_attribute},
      {&GIS_recalibration_combo, &GIS.recalibration_attribute},
      {&GIS_water_table_combo, &GIS.water_table_attribute}};
  for (const auto &[combo, attribute] : combos) combo->bind_to(attribute, &choices, nullptr);
}

// Decides from the project type what can be seen, and is called after anything that may change it.
// Type 0 shows the two buttons for GIS and optimization, type 1 hides the scenarios page, types 1
// and 2 show the GIS and tally pages, and type 3 shows optimization. The viewing flag turns away a
// second entry while tabs are being shown and hidden.
void TVerdano_project_form::update_view() {
  if (refreshing || viewing || !parameters) return;
  viewing = true;
  // Carries the type held by the form into the parameters; this is how a type from the command
  // line or from the GIS button reaches the project's data.
  parameters->project_type.set_int32(project_type);
  const bool GIS = project_type == 1;
  // Also in template mode: only a GIS project has no scenario lists.
  scenarios_tabsheet.set_tab_visible(!GIS);
  GIS_tabsheet.set_tab_visible(project_type == 1 || project_type == 2);
  // The tally page also appears for other types when the project asks for statistical analysis.
  tabsheet_statistical_tally.set_tab_visible(project_type == 1 || project_type == 2 ||
                                             parameters->statistical_analysis);
  panel_combinatorial_generation.set_visible(!template_mode());
  tabsheet_optimization.set_tab_visible(project_type == 3);
  show_GIS_button.set_visible(project_type == 0);
  show_optimization_model_button.set_visible(project_type == 0);
  groupbox_GIS_polygon_id.set_visible(!PAT_fields.empty());
  MUID_found_note.set_visible(std::any_of(PAT_fields.begin(), PAT_fields.end(), [](const std::string &field) {
    return ORVEX::ascii::to_lower(field) == "muid";
  }));
  // The argument false asks for the folder's name without making it, so the generated tab depends
  // on what is really on disk. With true, merely showing the form would create the folder and the
  // tab would appear in every project.
  const bool generated = is_directory(native(provide_project_directory().Generated_scenarios(false).text()));
  tabsheet_generated_scenarios.set_tab_visible(generated);
  update_page_views();
  viewing = false;
}

// ---- Project folder and lists ----------------------------------------------------

legacy::Verdano_project_directory &TVerdano_project_form::provide_project_directory() {
  // The directory object is kept between calls and replaced when the host's file name changes, for
  // example after saving under another name. A reference from an earlier call is then dangling, so
  // callers fetch it anew for each command and do not store it. Without a host the name is empty.
  const std::string document = host ? host->file_name() : std::string();
  if (!project_directory || document != project_directory_document) {
    // The type is handed over only at this point; changing project_type alone does not rebuild the
    // object.
    project_directory = std::make_unique<legacy::Verdano_project_directory>(document, project_type);
    project_directory_document = document;
    // A new document may have another folder, so its icon has to be considered again.
    folder_icon_written = false;
  }
  // Opening a project makes nothing: its folder comes into being when a
  // scenario is made or run; from then on it shows the project's icon.
  if (!folder_icon_written && !document.empty() && project_directory->exists()) {
    project_directory->write_folder_icon();  // none when the suite has no icon for it
    folder_icon_written = true;
  }
  return *project_directory;
}

// For rows chosen by the program. The guard holds back the list's events; without it each row
// visited during a run, a deletion or a comparison would become the active scenario.
void TVerdano_project_form::select_row(forms::Check_list_box &list, int item) {
  forms::Event_guard quiet(list);
  list.set_item_index(item);
}

// Page 1 is the generated list, by the order in which build adds the pages.
bool TVerdano_project_form::generated_page_shown() const { return pagecontrol_scenarios.active_page_index() == 1; }

// Checks in the list that is not shown are left out of account by the commands, which work on this
// one alone.
forms::Check_list_box &TVerdano_project_form::active_list() {
  return generated_page_shown() ? generated_scenarios_filelistbox : created_scenarios_filelistbox;
}

// With make the folder is created if needed; without it the path may name a folder that does not
// exist yet.
std::string TVerdano_project_form::active_list_folder(bool make) {
  legacy::Verdano_project_directory &project = provide_project_directory();
  return native(generated_page_shown() ? project.Generated_scenarios(make).text() : project.Scenarios(make).text());
}

// Gives the file behind the active scenario name, or an empty string before binding. A project
// still carrying the default name gets special care: if that file is not found where the name
// leads, the file of the same name in this project's own scenarios folder is meant. The result may
// still not exist, so callers test it.
std::string TVerdano_project_form::active_scenario_file() {
  if (!parameters) return {};
  // One spelling of a relative name: "/" between its parts and no "." part
  // ("./Scenarios\\default.vdn" is "Scenarios/default.vdn").
  const auto spelled = [](const std::string &name) {
    return fs::path(ORVEX::with_separator(name, '/')).lexically_normal().generic_string();
  };
  // Taken from a freshly made project and worked out once, on the first call.
  static const std::string default_name = spelled(Verdano_project().active_scenario.text());
  const std::string name = parameters->active_scenario.text();
  const std::string file = resolved(name);
  // The resolved name stands if it is not the default one, if there is no host to give a project
  // folder, or if the file is there.
  if (spelled(name) != default_name || !host || is_file(file)) return file;
  legacy::Verdano_project_directory &project = provide_project_directory();
  return (fs::path(native(project.Scenarios(false).text())) / fs::path(native(default_name)).filename()).string();
}

// Sets the name, the bar and the run button together so that they agree. It uses parameters
// without testing it, so callers must have done so.
void TVerdano_project_form::set_active_scenario(const std::string &file) {
  parameters->active_scenario.set_cstr(file.c_str());
  active_scenario_editbar.Update();
  show_hide_run_button();
}

// Makes the selected row the active scenario. With no row selected (index below 0) the name stays
// as it is, but the bar and the run button are still refreshed.
void TVerdano_project_form::scenarios_listbox_onchange(bool generated) {
  if (!parameters || !host) return;
  forms::Check_list_box &list = generated ? generated_scenarios_filelistbox : created_scenarios_filelistbox;
  legacy::Verdano_project_directory &project = provide_project_directory();
  if (list.item_index() >= 0) {
    const std::string folder =
        native(generated ? project.Generated_scenarios(false).text() : project.Scenarios(false).text());
    const std::string file = scenario_file_of_item(folder, list.item(list.item_index()));
    parameters->active_scenario.set_cstr(file.c_str());
  }
  project.enter_parent_directory();
  set_active_scenario(parameters->active_scenario.text());
}

// Completes a name that leads to no file, so that it points into the folder of the list shown.
// With that folder at /p/Scenarios, "wheat" and "wheat.txt" both become /p/Scenarios/wheat.vdn.
// Empty names, names starting with "<" and names of existing files are left alone.
void TVerdano_project_form::active_scenario_editbar_set_to_scenarios_dir() {
  if (!parameters || !host || following_active_bar) return;
  const std::string name = native(parameters->active_scenario.text());
  if (name.empty() || name.starts_with('<') || is_file(active_scenario_file())) return;
  // Only the last part of the name is kept; a folder typed in front of it is dropped.
  fs::path file = fs::path(active_list_folder()) / fs::path(name).filename();
  file.replace_extension(".vdn");
  // A name already in its final form is not written again.
  if (file.string() == name) return;
  // Setting the name updates the bar, whose change event is connected to this same method; the
  // flag makes such a nested call return at once.
  following_active_bar = true;
  set_active_scenario(file.string());
  following_active_bar = false;
}

void TVerdano_project_form::scenarios_filelistbox_onkeydown(int &key) {
  if (key == 46) scenario_delete_button_onclick();  // the Delete key
}

// Enter creates the scenario. The key is set to 0 first so that the field has no character left to
// handle.
void TVerdano_project_form::edit_new_scenario_nameKeyPress(char &key) {
  if (key != 13) return;
  key = 0;
  scenario_create_button_onclick();
}

// Reads both lists again from disk, without making either folder, and clears the checks. A command
// that needs the checks must read them before calling this.
void TVerdano_project_form::relist_scenarios_button_onclick() {
  if (!parameters) return;
  legacy::Verdano_project_directory &project = provide_project_directory();
  const auto fill = [](forms::Check_list_box &list, const std::string &folder) {
    forms::Event_guard quiet(list);  // a relist chooses no scenario
    list.set_items(Verdano::list_scenarios(folder));
    // Checks belong to row numbers, and after a refill a row may hold another scenario; a check
    // left over would aim a run or a deletion at the wrong one.
    for (int item = 0; item < list.count(); ++item) list.set_checked(item, false);
  };
  fill(created_scenarios_filelistbox, native(project.Scenarios(false).text()));
  fill(generated_scenarios_filelistbox, native(project.Generated_scenarios(false).text()));
}

// Nothing to do: the commands ask which page is shown at the moment they run, and the active
// scenario stays as it was when the tab changes.
void TVerdano_project_form::pagecontrol_scenarios_onchange() {}

// ---- Scenario commands -------------------------------------------------------------

void TVerdano_project_form::report(const std::string &text, const std::string &caption) {
  // Without a message function the text is dropped and the command carries on.
  if (show_message) show_message(text, caption);
}

// For options given as one line of text, which the caller has quoted itself. The function passed
// on borrows the arguments by reference, which holds because run_on_host calls it before
// returning.
bool TVerdano_project_form::run_program(const std::string &program, const std::string &file,
                                        const std::string &second_file, bool wait, const std::string &options,
                                        bool options_after_files, const std::string &working_folder) {
  return run_on_host(program, file, second_file, [&] {
    return host->run_program(program, file, second_file, options, options_after_files, wait, working_folder);
  });
}

// For options given as separate words, which need no quoting by the caller; the model runs use
// this form.
bool TVerdano_project_form::run_program(const std::string &program, const std::string &file,
                                        const std::string &second_file, bool wait,
                                        const std::vector<std::string> &option_words, bool options_after_files,
                                        const std::string &working_folder) {
  return run_on_host(program, file, second_file, [&] {
    return host->run_program(program, file, second_file, option_words, options_after_files, wait, working_folder);
  });
}

// The common path of both run_program forms: it tests the host, which start uses without a test,
// then the program's presence, and only then calls start. The result tells whether the program was
// started, not how it ended.
bool TVerdano_project_form::run_on_host(const std::string &program, const std::string &file,
                                        const std::string &second_file, const std::function<bool()> &start) {
  if (!host) return false;
  // A program that is not part of the suite is reported right here, in a batch as well, and is not
  // added to unstarted_runs.
  if (const auto missing = VD::missing_outside_program(program)) {
    report(*missing, "Not part of this suite");
    return false;
  }
  const bool started = start();
  // During a batch failures are collected for one message at the end. The second file is the one
  // to name when there is one, because a model run passes the project first and the scenario
  // second.
  if (!started && unstarted_runs)
    unstarted_runs->push_back(second_file.empty() ? file : second_file);
  else if (!started)
    report("The program " + program + " could not be started.", "Program not started");
  return started;
}

// With at least one row there is now something to run, so the run button is enabled; an empty list
// leaves the button as it is.
void TVerdano_project_form::senerios_select_all_button_onclick() {
  forms::Check_list_box &list = active_list();
  for (int item = 0; item < list.count(); ++item) list.set_checked(item, true);
  if (list.count() > 0) senerios_run_button.set_enabled(true);
}

// The run button is left alone, since with nothing checked it runs the active scenario.
void TVerdano_project_form::scenerios_select_none_button_onclick() {
  forms::Check_list_box &list = active_list();
  for (int item = 0; item < list.count(); ++item) list.set_checked(item, false);
}

// Finds the model to run from the project's own entry, the project file and the program found at
// the start. Before binding it returns nullopt and leaves failure untouched.
std::optional<std::string> TVerdano_project_form::model_program(std::string &failure) const {
  if (!parameters || !host) return std::nullopt;
  return project_model_program(parameters->cropping_system_model.text(), native(host->file_name()), programs.model,
                               failure);
}

// Runs one scenario in three steps: find the model, prepare the run, start it. A failure in the
// first two leaves run empty with the reason in failure. With wait the call returns only after the
// program has ended, which is what keeps a batch in sequence.
bool TVerdano_project_form::run_scenario(const std::string &scenario, bool wait) {
  if (!host) return false;
  std::string failure;
  // The model is found before the scenario's folder is made for its run.
  const std::optional<std::string> model = model_program(failure);
  const std::optional<Model_run> run =
      model ? prepare_model_run(
                  native(host->file_name()), *model, scenario,
                  model_run_options(one_format_for_all_runs(), resolved(parameters->report_format.text())), failure)
            : std::nullopt;
  if (!run) {
    // In a batch the scenario's name is collected and the reason is not shown; a single run shows
    // the reason at once.
    if (unstarted_runs)
      unstarted_runs->push_back(scenario);
    else
      report(failure, "Program not started");
    return false;
  }
  return run_program(run->program, run->project, run->scenario, wait, run->arguments, false, run->folder);
}

// The number of checked rows decides what happens. With none the active scenario runs, with one
// that scenario runs without being waited for, and with two or more the runs are confirmed, the
// application is minimized and each run is waited for.
void TVerdano_project_form::senerios_run_button_onclick() {
  if (!parameters) return;
  forms::Check_list_box &list = active_list();
  int checked = 0;
  for (int item = 0; item < list.count(); ++item) checked += list.checked(item) ? 1 : 0;
  const bool batch = checked > 1;
  if (batch) {
    if (!confirm || !confirm("Multiple scenarios were selected, these will need to be run sequentially. the project "
                             "editor will be suspended during the runs. Continue?",
                             "Sequential batch run"))
      return;
    if (set_minimized) set_minimized(true);
  }
  // The bar counts rows, not runs: a list of 10 with 3 checked takes 10 steps, because unchecked
  // rows step it too.
  sim_run_progressbar.set_range(0, list.count());
  sim_run_progressbar.set_position(0);
  sim_run_progressbar.set_visible(true);
  // A batch runs one scenario after the other, each waited for; those that
  // cannot start are named once the batch is over.
  std::vector<std::string> unstarted;
  // Points to a local list, so it must be cleared before this method ends; while it is set,
  // failures are collected instead of shown.
  if (batch) unstarted_runs = &unstarted;
  const std::string folder = active_list_folder();
  for (int item = 0; item < list.count(); ++item) {
    if (list.checked(item)) {
      select_row(list, item);
      run_scenario(scenario_file_of_item(folder, list.item(item)), batch);
      // The check is cleared whether or not the run started, so the rows still checked are those
      // not yet reached.
      list.set_checked(item, false);
    }
    sim_run_progressbar.step_it();
    // Lets the window repaint and handle its events between two rows.
    forms::process_messages();
  }
  // From here on failures are shown at once again, as the single run below needs.
  unstarted_runs = nullptr;
  if (checked == 0) {
    if (is_file(active_scenario_file()))
      run_scenario(active_scenario_file(), false);
    else
      report("The active scenario " + active_scenario_file() + " does not exist.", "Active scenario not found");
  }
  sim_run_progressbar.set_visible(false);
  if (batch && set_minimized) set_minimized(false);
  if (!unstarted.empty()) {
    std::string failure;
    // The model is looked up again just for its name; if it cannot be found, the project's own
    // entry is named.
    const std::string model = model_program(failure).value_or(parameters->cropping_system_model.text());
    std::string text = "The program " + native(model) + " could not be started for these scenarios:";
    for (const std::string &scenario : unstarted) text += "\n" + scenario;
    report(text, "Program not started");
  }
}

// Yes deletes for good, No moves to the recycle bin, and any other answer leaves everything in
// place. Checked rows go with their folders; with nothing checked only the active scenario's file
// goes. Failures do not stop the loop but are gathered into one message.
void TVerdano_project_form::scenario_delete_button_onclick() {
  if (!parameters) return;
  const forms::Modal_result answer =
      ask_yes_no_cancel ? ask_yes_no_cancel("Delete the selected files completely ([No] will move file to recycle bin)",
                                            "Delete files")
                        : forms::Modal_result::cancel;
  // No is a go-ahead here, so both answers have to be let through.
  if (answer != forms::Modal_result::yes && answer != forms::Modal_result::no) return;
  // A link is removed itself, never what it points to.
  const auto remove = [for_good = answer == forms::Modal_result::yes](const std::string &path) {
    return for_good ? platform::os::remove_tree(path) : platform::os::move_to_trash(path);
  };
  // The folder is asked for with false in both cases, so that deleting does not create an empty
  // scenarios folder.
  forms::Check_list_box &list = active_list();
  const std::string folder =
      native(generated_page_shown() ? provide_project_directory().Generated_scenarios(false).text()
                                    : provide_project_directory().Scenarios(false).text());
  std::string failures, kept;
  bool any_checked = false;
  for (int item = 0; item < list.count(); ++item) {
    if (!list.checked(item)) continue;
    any_checked = true;
    select_row(list, item);
    // A .vdn scenario goes with its folder, unless that folder is a folder
    // scenario of the same name; a folder scenario is its folder.
    const std::string scenario = scenario_file_of_item(folder, list.item(item));
    // For a folder scenario this is false: the file step is skipped and the scenario goes with its
    // folder further down.
    const bool vdn = Verdano::is_vdn_scenario_name(scenario);
    if (vdn && !remove(scenario)) failures += "\n" + scenario;
    const std::string folder_of = Verdano::scenario_folder_of(scenario).string();
    // A name can be held by a.vdn and by a folder scenario a at the same time. If so, deleting
    // a.vdn must spare the folder, which is then listed under kept.
    const fs::path other =
        Verdano::scenario_holding_name(folder, Verdano::scenario_name_of(scenario), Verdano::Scenario_form::vdn_file);
    if (vdn && !other.empty())
      kept += "\n" + folder_of;
    else if ((platform::os::exists(folder_of) || platform::os::is_symbolic_link(folder_of)) && !remove(folder_of))
      failures += "\n" + folder_of;
  }
  // Nothing checked: the active scenario's file alone, its output stays.
  const std::string active = active_scenario_file();
  if (!any_checked && is_file(active) && !remove(active)) failures += "\n" + active;
  if (!failures.empty()) report("These could not be deleted:" + failures, "Delete files");
  if (!kept.empty()) report("These folders hold a scenario of their own and were kept:" + kept, "Delete files");
  // The rows still show what was deleted, so the lists are read again, even after partial
  // failures.
  relist_scenarios_button_onclick();
}

// Creates the scenario, makes it active and opens it in its editor. On a refusal the reason is
// shown and the typed name stays in the field to be corrected.
void TVerdano_project_form::scenario_create_button_onclick() {
  if (!parameters) return;
  const std::string name = edit_new_scenario_name.text();
  // The scenarios folder is made only for a name that can be taken.
  const bool plain = new_scenario_name_refusal(name).empty();
  // The last argument is the scenario to copy from; an empty string means that none is copied.
  const New_scenario created =
      new_vdn_scenario(native(provide_project_directory().Scenarios(plain).text()), name,
                       checkbox_copy_active_scenario.checked() ? active_scenario_file() : std::string());
  if (!created.refusal.empty()) {
    report(created.refusal, "New scenario");
    return;
  }
  // Has to come before opening, because scenario_open_active_button_onclick opens whatever is
  // active.
  set_active_scenario(created.file);
  relist_scenarios_button_onclick();
  scenario_open_active_button_onclick();
  edit_new_scenario_name.set_text("");
}

void TVerdano_project_form::scenario_open_active_button_onclick() {
  if (!parameters) return;
  provide_project_directory().enter_parent_directory();
  run_program(programs.Ambrovel, active_scenario_file());
}

// Opens the output manager for the active scenario, but only if its output folder exists;
// otherwise the user is told to run the simulation first.
void TVerdano_project_form::view_output_button_onclick() {
  if (!parameters) return;
  const std::string scenario = active_scenario_file();
  const std::string folder = Verdano::scenario_folder_of(scenario).string();
  if (!is_directory(output_folder(scenario))) {
    report("This scenario does not have any output.  First run the simulation", "No outputs");
    return;
  }
  // The output manager's document: the options file the scenario names, a
  // relative name taken from the scenario's folder.
  Verdano_scenario record;
  read_scenario(scenario, record);
  std::string options_file = native(record.output_options.c_str());
  // With the scenario /p/Scenarios/a.vdn, "../daily.txt" becomes /p/daily.txt. An empty entry
  // stays empty and an absolute one is used as it stands.
  if (!options_file.empty() && !fs::path(options_file).is_absolute())
    options_file = (fs::path(scenario).parent_path() / options_file).lexically_normal().string();
  // The options are one line of text, so each path is quoted to survive spaces. Their order is the
  // scenario, its output folder, then the CPF folder inside the scenario's folder.
  run_program(
      programs.Ostravine, options_file, "", false,
      "\"" + scenario + "\" \"" + output_folder(scenario) + "\" \"" + (fs::path(folder) / "CPF").string() + "\"",
      false);
}

// Combines the checked groups into one value with a bitwise or; nothing checked gives 0. The
// weather, soil, rotation and recalibration boxes, which build disables, have no entry here.
std::uint32_t TVerdano_project_form::reset_groups() const {
  std::uint32_t groups = 0;
  const struct {
    const forms::Check_box *box;
    Reset_group group;
  } boxes[] = {{&reset_submodels_checkbox, reset_submodels},
               {&reset_CO2_checkbox, reset_CO2},
               {&reset_output_checkbox, reset_output},
               {&reset_soil_profile_checkbox, reset_soil_water},
               {&reset_residue_checkbox, reset_residue},
               {&reset_organic_matter_checkbox, reset_organic_matter},
               {&reset_manure_checkbox, reset_manure},
               {&reset_soil_N_checkbox, reset_soil_nitrogen},
               {&reset_CPF_checkbox, reset_crop_production_function}};
  for (const auto &entry : boxes)
    if (entry.box->checked()) groups |= entry.group;
  return groups;
}

// Copies the chosen groups from the active scenario to the checked rows. The lists are not read
// again, so the checks stay and another group can be reset for the same scenarios.
void TVerdano_project_form::reset_scenario_button_onclick() {
  if (!parameters) return;
  forms::Check_list_box &list = active_list();
  if (list.count() == 0) return;
  std::vector<Scenario_item> items;
  // Unchecked rows are passed along with their state, so the item positions match the list and the
  // progress range of one step per row.
  for (int item = 0; item < list.count(); ++item) items.push_back({list.item(item), list.checked(item)});
  sim_run_progressbar.set_range(0, list.count());
  sim_run_progressbar.set_position(0);
  sim_run_progressbar.set_visible(true);
  const Reset_outcome outcome = reset_scenarios(active_scenario_file(), active_list_folder(), items, reset_groups(),
                                                [this] { sim_run_progressbar.step_it(); });
  sim_run_progressbar.set_visible(false);
  // A failure means nothing was reset, so it is reported instead of the skipped scenarios, which
  // matter only when others were changed.
  if (!outcome.failure.empty()) {
    report("No scenario was reset: " + outcome.failure + ".", "Reset scenarios");
  } else if (!outcome.skipped.empty()) {
    std::string text = "These scenarios were left as they were:";
    for (const std::string &skipped : outcome.skipped) text += "\n" + skipped;
    report(text, "Reset scenarios");
  }
}

// Generates scenarios into the project's generated folder and shows them as they are written. The
// tab and the page are brought up first, because the tab is normally hidden until that folder
// exists.
void TVerdano_project_form::combinatorial_scenario_generation_buttonClick() {
  if (!parameters) return;
  tabsheet_generated_scenarios.set_tab_visible(true);
  project_pagecontrol.set_active_page_index(0);
  pagecontrol_scenarios.set_active_page_index(1);
  legacy::Verdano_project_directory &project = provide_project_directory();
  Generation_request request;
  const std::string template_file = resolved(parameters->template_scenario.text());
  // A template that is not there is passed as empty, and generation goes on without it; the
  // outcome gets a note about this below.
  request.template_scenario = is_file(template_file) ? template_file : std::string();
  request.database_folder = native(project.Database(false).text());
  // Asked for with true, as the scenarios are written there; the database folder above is only
  // named.
  request.generated_folder = native(project.Generated_scenarios(true).text());
  Generation_progress progress;
  progress.written = [this](const std::string &name, std::uint32_t number) {
    // Adding rows must not make one of them the active scenario.
    forms::Event_guard quiet(generated_scenarios_filelistbox);
    generated_scenarios_filelistbox.add_item(name);
    // Numbers count from 1 and rows from 0: scenario 3 scrolls to row 2.
    generated_scenarios_filelistbox.set_top_index(int(number) - 1);
    forms::process_messages();
  };
  progress.described = [](const std::string &description) { std::cout << description << '\n'; };
  Generation_outcome outcome = generate_combinatorial_scenarios(request, progress);
  if (!template_file.empty() && request.template_scenario.empty())
    outcome.problems.push_back("The template scenario " + template_file +
                               " was not found: the scenarios were generated without it.");
  // Sets the tab by the folder on disk again, and the relisting after it replaces the rows added
  // on the way by what the folder really holds.
  update_view();
  relist_scenarios_button_onclick();
  report(generation_message(outcome), "Scenarios have been generated");
}

void TVerdano_project_form::combinatorial_scenario_generation_help_buttonClick() {
  if (host) host->open_document((fs::path(programs.documentation_folder) / "combinatorial_generation.htm").string());
}

// Compares the checked scenarios of the list shown, provided the active scenario's file exists.
// Once at least one comparison succeeds the comparison page is shown, and showing it lists the
// results.
void TVerdano_project_form::button_compare_project_scenariosClick() {
  if (!parameters) return;
  if (!is_file(active_scenario_file())) {
    report("The active scenario has not been selected or does not exist", "Active scenario not found");
    return;
  }
  forms::Check_list_box &list = active_list();
  sim_run_progressbar.set_range(0, list.count());
  sim_run_progressbar.set_position(0);
  sim_run_progressbar.set_visible(true);
  bool outputs = true;
  int count = 0;
  // The folder is asked for only when there are rows, as asking may create it.
  const std::string folder = list.count() > 0 ? active_list_folder() : std::string();
  for (int item = 0; item < list.count(); ++item) {
    // Once outputs comes back false the remaining rows are passed over and keep their checks; the
    // progress bar still runs to the end.
    if (list.checked(item) && outputs) {
      select_row(list, item);
      if (compare_scenario_outputs(scenario_file_of_item(folder, list.item(item)), outputs)) ++count;
      list.set_checked(item, false);
    }
    sim_run_progressbar.step_it();
    forms::process_messages();
  }
  if (count > 0)
    project_pagecontrol.set_active_page_index(5);
  else
    report("To compare scenarios, you must select scenarios to compare (click check boxes)",
           "No scenarios selected to compare");
  sim_run_progressbar.set_visible(false);
}

void TVerdano_project_form::list_comparisons() {
  if (!parameters) return;
  // The namespace is spelled out because this method has the same name and would otherwise hide
  // the free function.
  comparisons_checklistbox.set_items(
      Kestrane::list_comparisons(native(provide_project_directory().scenario_comparison(false).text())));
}

// The list shows comparison names without an extension, so ".vdn" is added to get the file: "a"
// becomes "a.vdn". Each checked comparison opens its own output manager.
void TVerdano_project_form::comparison_button_view_outputClick() {
  for (int item = 0; item < comparisons_checklistbox.count(); ++item)
    if (comparisons_checklistbox.checked(item)) view_comparison_output(comparisons_checklistbox.item(item) + ".vdn");
}

// Unlike view_output_button_onclick, it passes the comparison file itself as the document and
// gives the options file last, after the output and CPF folders. A comparison without an output
// folder is passed over without a message, so the others checked still open.
void TVerdano_project_form::view_comparison_output(const std::string &comparison) {
  const std::string root = native(provide_project_directory().scenario_comparison(true).text());
  const std::string file = (fs::path(root) / comparison).string();
  const std::string output = output_folder(file);
  if (!is_directory(output)) return;
  run_program(programs.Ostravine, file, "", false,
              "\"" + output + "\" \"" + (Verdano::scenario_folder_of(file) / "CPF").string() + "\" \"" +
                  native(parameters->comparison_output_options.text()) + "\"");
}

// Opens the explorer on the folder that belongs to the page shown. The folders chosen by page are
// asked for with true, so that the explorer finds them even in a new project.
void TVerdano_project_form::explore_scenarios_buttonClick() {
  if (!parameters || !host) return;
  legacy::Verdano_project_directory &project = provide_project_directory();
  // The folder of the page shown, else the project folder.
  const auto shows = [](const forms::Page_control &pages, const forms::Tab_sheet &sheet) {
    // Pages are compared by identity and not by number, so this survives a change in page order.
    // An index below 0 means no page is shown and must not be looked up.
    const int index = pages.active_page_index();
    return index >= 0 && &pages.page(index) == &sheet;
  };
  // Stays the project's own folder for every page not named below, the options page for instance.
  std::string folder = project.text();
  if (shows(project_pagecontrol, scenarios_tabsheet))
    folder = generated_page_shown() ? project.Generated_scenarios(true).text() : project.Scenarios(true).text();
  else if (shows(project_pagecontrol, tabsheet_optimization) &&
           shows(optimization_models_pagecontrol, opt_C_seq_tabsheet))
    folder = project.Carbon_sequestration_optimization(true).text();
  else if (shows(project_pagecontrol, GIS_tabsheet))
    folder = project.GIS(true).text();
  run_program(programs.VD_explorer, native(folder));
}

// Marks the type as given, so that later calls of Update keep it instead of reading it from the
// parameters; update_view then writes it there and changes the tabs and buttons.
void TVerdano_project_form::show_GIS_buttonClick() {
  project_type = 1;
  type_given = true;
  update_view();
}

// Shows the optimization page without changing the project type. As update_view goes by the type
// alone, its next run hides the page again unless the type is 3.
void TVerdano_project_form::show_optimization_model_buttonClick() {
  if (!parameters) return;
  tabsheet_optimization.set_tab_visible(true);
  show_optimization_model_button.set_down(true);
  project_pagecontrol.set_active_page_index(2);
}

void TVerdano_project_form::button_launch_VD_suiteClick() { run_program(programs.VD_suite, ""); }

}  // namespace Kestrane
