/*
 * Builds the scenario editor's pages, binds their controls to one Verdano::Scenario and runs the
 * model on it. The constructor builds the controls once; bind then ties them to the scenario, and
 * Update shows its values again, ending with update_visibility and show_file_status. Edits flow
 * back through the grid store functions and file_bar_changed. The flags binding and in_file_change
 * keep text set by the program from being taken for a user's choice. File names are resolved
 * against scenario_folder(), while output is sought through provide_scenario_directory(). Soil
 * layers reach the grids when the initialization page is opened.
 */
#include "programs/Ambrovel/forms/ambrovel_form.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "Verdano/source/scenario_forms.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/outside_programs.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/container/text_list.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/units/units_clad.h"
#include "platform/forms/application.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Ambrovel/engine/scenario_files.h"
#include "programs/Ambrovel/engine/scenario_run.h"
#include "programs/Ambrovel/forms/model_options_form.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/temperature_amplitude_and_phase_calibrator.h"

namespace Ambrovel {

namespace {

// Colours are written blue, green, red from the high byte down: red is 0x0000FF and aqua 0xFFFF00,
// so soil_cell 0xFFCC99 has blue FF, green CC and red 99, a light blue.
constexpr forms::Color lime = 0x00FF00;
constexpr forms::Color red = 0x0000FF;
constexpr forms::Color aqua = 0xFFFF00;
constexpr forms::Color light_green = 0xCCFFCC;
constexpr forms::Color grey = 0xCCCCCC;
constexpr forms::Color soil_cell = 0xFFCC99;

// A cell's text as a decimal number; text that is no number counts as 0.
double number_of(const std::string &text) {
  // strtod reads the longest number at the start and leaves end where it stopped, so "0.25 m"
  // gives 0.25. When it reads nothing, as for an empty cell or "N/A", end stays at the start of
  // the text and the result is 0.
  char *end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : value;
}

// What differs from one file bar to the next; build_file_bars turns each entry into a status
// panel, a name edit and an Edit button. The texts are string literals, so nothing here is owned
// or freed.
struct File_bar_description {
  const char *name;
  const char *label;
  const char *filter;
  const char *editor;   // the suite's editor, or none
  const char *panel;    // the status panel's caption
  bool relocate_first;  // relocation before the relative path
};

// The index in this table is the bar's identity: edit_button_names, the names array in
// set_file_name and the cases in file_name must follow the same order, and build_file_bars must
// place the bar in a row. An entry moved here alone would show one file's label over another
// file's name.
const File_bar_description file_bar_table[TForm_Verdano_Ambrovel::file_bar_count] = {
    {"filebar_weather", "Weather", "Weather database (*.ZEB)|*.ZEB|", "Nestrival", "Weather", false},
    {"filebar_soil", "Soil", "Soil (*.sil;*.VD_soil)|*.sil;*.VD_soil|", "Brunnick", "Soil", false},
    {"filebar_rotation", "Rotation", "Rotation (*.rot;*.VD_rotation)|*.rot;*.VD_rotation|", "Cadrillon", "Rotation",
     false},
    {"filebar_crop", "Crop", "Crop (*.crp;*.VD_crop)|*.crp;*.VD_crop|", "Quorvane", "Crop", true},
    {"filebar_management", "Management", "Management (*.mgt;*.VD_management)|*.mgt;*.VD_management|", "Vellamour",
     "Management", true},
    {"filebar_fixed_events", "Schedule", "Management (*.mgt;*.VD_management)|*.mgt;*.VD_management|", "Vellamour",
     "Schedule", true},
    {"filebar_recalibration", "Recalibration", "Recalibration (*.rcl)|*.rcl|", nullptr, "Recalibration", true},
    {"filebar_water_table", "Water table", "Water table (*.rcl)|*.rcl|", nullptr, "Water table", true},
    {"filebar_format", "Format", "Report format (*.fmt)|*.fmt|", "Sorrivane", "Format", true},
    {"filebar_residue", "Residue", "Crop (*.crp;*.VD_crop)|*.crp;*.VD_crop|", "Quorvane", "Residue", true}};

const char *const edit_button_names[TForm_Verdano_Ambrovel::file_bar_count] = {
    "button_edit_", "BitBtn9", "button_edit_rotation", "BitBtn3", "BitBtn2", "BitBtn8", "BitBtn7", "BitBtn6",
    "BitBtn5",      "BitBtn1"};

const char *const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

TForm_Verdano_Ambrovel::TForm_Verdano_Ambrovel() {
  build();
  start_suite_program = [this](const std::string &program, const std::string &file) {
    if (!suite) return false;
    // Each byte becomes one wide character, which is right for plain ASCII names such as those in
    // file_bar_table; a name with multi-byte characters would need a real conversion.
    const ORVEX::OS::Entry_name_owned found = suite->find_program(std::wstring(program.begin(), program.end()));
    return found && platform::os::start_process({found->c_str(), file});
  };
  start_notepad = [](const std::string &file) {
    // VISUAL wins when it is set and not empty; otherwise xdg-open picks the desktop's program for
    // the file. Without the second test an empty VISUAL would be started as a program with no
    // name.
    const auto editor = platform::os::environment_variable("VISUAL");
    return platform::os::start_process({editor && !editor->empty() ? *editor : "xdg-open", file});
  };
}

TForm_Verdano_Ambrovel::~TForm_Verdano_Ambrovel() {
  // Pages are removed while the form goes: no handler runs then.
  scenario_pagecontrol.on_change.handler = nullptr;
  // The timer's handler captures this and reads the scenario, so it must not fire while the
  // members are going.
  check_output_timer.set_enabled(false);
}

// Makes the controls and links them up without a scenario, whose values arrive only in bind. The
// containers take the controls by reference, so the labels and panels made here are kept in labels
// and containers; one left as a local would be destroyed while its page still showed it.
void TForm_Verdano_Ambrovel::build() {
  set_name("Form_Verdano_Ambrovel");
  scenario_pagecontrol.set_name("scenario_pagecontrol");

  // Simulation period.
  button_start_date.set_name("button_start_date");
  button_stop_date.set_name("button_stop_date");
  auto period = std::make_unique<forms::Panel>("", Arrangement::grid);
  labels.push_back(std::make_unique<forms::Label>("Start date"));
  period->add(*labels.back(), 0, 0);
  period->add(button_start_date, 0, 1);
  labels.push_back(std::make_unique<forms::Label>("Stop date"));
  period->add(*labels.back(), 1, 0);
  period->add(button_stop_date, 1, 1);
  tabsheet_simulation_period.add(*period);
  tabsheet_simulation_period.add_stretch();
  containers.push_back(std::move(period));

  // Parameter files.
  radiogroup_cropping_system.set_name("radiogroup_cropping_system");
  radiogroup_cropping_system.set_caption("Cropping system");
  radiogroup_cropping_system.set_items({"Fallow", "Single crop", "Rotation", "Established crop"});
  radiogroup_cropping_system.set_columns(4);
  radiogroup_cropping_system.on_click = [this] { radiogroup_cropping_systemClick(); };
  panel_fallow.set_name("panel_fallow");
  panel_crop_single_fixed.set_name("panel_crop_single_fixed");
  panel_edit_crop.set_name("panel_edit_crop");
  panel_edit_rotation.set_name("panel_edit_rotation");
  groupbox_single_planting.set_name("groupbox_single_planting");
  single_sowing_date_button.set_name("single_sowing_date_button");
  checkbox_auto_relative.set_name("checkbox_auto_relative");
  checkbox_auto_relocate.set_name("checkbox_auto_relocate");
  checkbox_auto_relative.set_checked(true);
  checkbox_auto_relocate.set_checked(true);
  build_file_bars();

  // Weather.
  edit_annual_temperature_avg.set_name("edit_annual_temperature_avg");
  edit_annual_temperature_avg_half_amplitude.set_name("edit_annual_temperature_avg_half_amplitude");
  edit_annual_temperature_phase.set_name("edit_annual_temperature_phase");
  tabsheet_weather.add(edit_annual_temperature_avg);
  tabsheet_weather.add(edit_annual_temperature_avg_half_amplitude);
  tabsheet_weather.add(edit_annual_temperature_phase);
  button_weather_hourly_soil_temp_params.set_name("button_weather_hourly_soil_temp_params");
  button_weather_hourly_soil_temp_params.on_click = [this] { button_weather_hourly_soil_temp_params_buttonClick(); };
  tabsheet_weather.add(button_weather_hourly_soil_temp_params);
  groupbox_monthly_rainfall.set_name("groupbox_monthly_rainfall");
  // Months count from 0 here, but bind ties edit m to mean_peak_rainfall[m + 1]: January's edit 0
  // shows element 1 and December's edit 11 shows element 12.
  for (int m = 0; m < 12; ++m) {
    edit_mean_peak_precip[std::size_t(m)] = std::make_unique<TQXAutoFloatEdit>();
    TQXAutoFloatEdit &edit = *edit_mean_peak_precip[std::size_t(m)];
    static const char *const suffixes[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
    edit.set_name(std::string("edit_mean_peak_precip_") + suffixes[m]);
    labels.push_back(std::make_unique<forms::Label>(month_names[m]));
    groupbox_monthly_rainfall.add(*labels.back(), 0, m);
    groupbox_monthly_rainfall.add(edit, 1, m);
  }
  tabsheet_weather.add(groupbox_monthly_rainfall);
  tabsheet_weather.add_stretch();

  // Initialization: soil profile.
  initial_soil_profile_grid.set_name("initial_soil_profile_grid");
  initial_soil_profile_grid.set_editable(true);
  initial_soil_profile_grid.set_row_height(0, 48);
  initial_soil_profile_grid.on_cell_validate = [this](int column, int row, std::string &text, bool &) {
    store_soil_profile_cell(column, row, text);
  };
  initial_soil_profile_grid.on_before_paste_cell = [this](int column, int row, std::string &text, bool &) {
    store_soil_profile_cell(column, row, text);
  };
  groupbox_initial_water.set_name("groupbox_initial_water");
  PWP_button.set_name("PWP_button");
  FC_button.set_name("FC_button");
  avg_WC_button.set_name("avg_WC_button");
  view_soil_button.set_name("view_soil_button");
  button_reload_soil.set_name("button_reload_soil");
  checkbox_use_soil_file_OM.set_name("checkbox_use_soil_file_OM");
  checkbox_use_soil_file_OM.set_caption("Use soil file OM");
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &PWP_button, &FC_button, &avg_WC_button, &view_soil_button, &button_reload_soil, &checkbox_use_soil_file_OM})
    groupbox_initial_water.add(*control);
  PWP_button.on_click = [this] { set_soil_water(0); };
  FC_button.on_click = [this] { set_soil_water(1); };
  avg_WC_button.on_click = [this] { set_soil_water(2); };
  view_soil_button.on_click = [this] {
    forms::message_box("Not implement", "Not currently loading soil properties");
    button_reload_soil.set_visible(true);
  };
  button_reload_soil.on_click = [this] {
    load_soil(true);
    Update();
  };
  checkbox_use_soil_file_OM.on_click.after = [this] { update_visibility(); };
  panel_recalibration.set_name("panel_recalibration");
  WC_recalibrate_button.set_name("WC_recalibrate_button");
  NO3_recalibrate_button.set_name("NO3_recalibrate_button");
  NH4_recalibrate_button.set_name("NH4_recalibrate_button");
  POM_recalibrate_button.set_name("POM_recalibrate_button");
  for (auto [button, caption] : {std::pair<forms::Control *, const char *>{&WC_recalibrate_button, "Water"},
                                 {&NO3_recalibrate_button, "NO3"},
                                 {&NH4_recalibrate_button, "NH4"},
                                 {&POM_recalibrate_button, "%OM"}}) {
    labels.push_back(std::make_unique<forms::Label>(caption));
    panel_recalibration.add(*labels.back());
    panel_recalibration.add(*button);
  }
  panel_water_table.set_name("panel_water_table");
  edit_NO3_water_table_conc.set_name("edit_NO3_water_table_conc");
  edit_NH4_water_table_conc.set_name("edit_NH4_water_table_conc");
  water_table_salinity_edit.set_name("water_table_salinity_edit");
  for (auto [edit, caption] : {std::pair<forms::Control *, const char *>{&edit_NO3_water_table_conc, "NO3-N"},
                               {&edit_NH4_water_table_conc, "NH4-N"},
                               {&water_table_salinity_edit, "Water table salinity (dS/m)"}}) {
    labels.push_back(std::make_unique<forms::Label>(caption));
    panel_water_table.add(*labels.back());
    panel_water_table.add(*edit);
  }
  panel_EC_to_TDS.set_name("panel_EC_to_TDS");
  edit_ECe_to_TDS.set_name("edit_ECe_to_TDS");
  edit_ECw_to_TDS.set_name("edit_ECw_to_TDS");
  for (auto [edit, caption] :
       {std::pair<forms::Control *, const char *>{&edit_ECe_to_TDS, "ECe to TDS"}, {&edit_ECw_to_TDS, "ECw to TDS"}}) {
    labels.push_back(std::make_unique<forms::Label>(caption));
    panel_EC_to_TDS.add(*labels.back());
    panel_EC_to_TDS.add(*edit);
  }
  tabsheet_soil_profile.set_name("tabsheet_soil_profile");
  tabsheet_soil_profile.add(initial_soil_profile_grid, 1);
  tabsheet_soil_profile.add(groupbox_initial_water);
  tabsheet_soil_profile.add(panel_recalibration);
  tabsheet_soil_profile.add(panel_water_table);
  tabsheet_soil_profile.add(panel_EC_to_TDS);

  // Residue.
  stubble_residue_bar.set_name("stubble_residue_bar");
  surface_residue_bar.set_name("surface_residue_bar");
  N_conc_residue_bar.set_name("N_conc_residue_bar");
  button_date_residue_recalibration.set_name("button_date_residue_recalibration");
  grid_incorporated_residue.set_name("grid_incorporated_residue");
  grid_incorporated_residue.set_editable(true);
  // Row 0 holds the captions, rows 1 to 20 the layers.
  grid_incorporated_residue.set_fixed_rows(1);
  grid_incorporated_residue.set_row_height(0, 36);
  grid_incorporated_residue.set_cell(0, 0, "Layer (horizon)");
  grid_incorporated_residue.on_cell_validate = [this](int, int row, std::string &text, bool &) {
    store_residue_cell(row, text);
  };
  // A paste can cover the layer numbers in column 0 as well; only column 1 holds residue, and
  // without the test a pasted layer number would be stored as an amount.
  grid_incorporated_residue.on_before_paste_cell = [this](int column, int row, std::string &text, bool &) {
    if (column == 1) store_residue_cell(row, text);
  };
  tabsheet_plant_residue.add(stubble_residue_bar);
  tabsheet_plant_residue.add(surface_residue_bar);
  tabsheet_plant_residue.add(N_conc_residue_bar);
  labels.push_back(std::make_unique<forms::Label>("Residue recalibration date"));
  tabsheet_plant_residue.add(*labels.back());
  tabsheet_plant_residue.add(button_date_residue_recalibration);
  tabsheet_plant_residue.add(grid_incorporated_residue, 1);
  surface_manure_bar.set_name("surface_manure_bar");
  incorporated_manure_bar.set_name("incorporated_manure_bar");
  N_conc_manure_bar.set_name("N_conc_manure_bar");
  tabsheet_manure_residue.add(surface_manure_bar);
  tabsheet_manure_residue.add(incorporated_manure_bar);
  tabsheet_manure_residue.add(N_conc_manure_bar);
  tabsheet_manure_residue.add_stretch();
  residue_pagecontrol.add_page(tabsheet_plant_residue);
  residue_pagecontrol.add_page(tabsheet_manure_residue);
  tabsheet_residue.add(residue_pagecontrol, 1);

  // Organic matter.
  label_OM_from_soil.set_name("label_OM_from_soil");
  init_OM_partition_model_radiogroup_deprecated.set_name("init_OM_partition_model_radiogroup_deprecated");
  init_OM_partition_model_radiogroup_deprecated.set_visible(false);
  organic_matter_partition_grid.set_name("organic_matter_partition_grid");
  organic_matter_partition_grid.set_editable(true);
  organic_matter_partition_grid.set_row_height(0, 36);
  set_layer_grid_columns(false);
  organic_matter_partition_grid.on_cell_validate = [this](int column, int row, std::string &text, bool &) {
    store_partition_cell(column, row, text);
  };
  organic_matter_partition_grid.on_before_paste_cell = [this](int column, int row, std::string &text, bool &) {
    store_partition_cell(column, row, text);
  };
  tabsheet_organic_matter.add(label_OM_from_soil);
  tabsheet_organic_matter.add(init_OM_partition_model_radiogroup_deprecated);
  tabsheet_organic_matter.add(organic_matter_partition_grid, 1);

  initialization_pagecontrol.set_name("initialization_pagecontrol");
  initialization_pagecontrol.add_page(tabsheet_soil_profile);
  initialization_pagecontrol.add_page(tabsheet_residue);
  initialization_pagecontrol.add_page(tabsheet_organic_matter);
  tabsheet_initialization.add(initialization_pagecontrol, 1);

  // The order here fixes the page indexes: scenario_pagecontrol_onchange knows the initialization
  // page as index 4, so a page put in before it means changing that number too.
  for (forms::Tab_sheet *sheet : {&tabsheet_simulation_period, &tabsheet_options, &tabsheet_parameter_files,
                                  &tabsheet_weather, &tabsheet_initialization})
    scenario_pagecontrol.add_page(*sheet);
  scenario_pagecontrol.on_change = [this] { scenario_pagecontrol_onchange(); };
  add(scenario_pagecontrol, 1);

  // The run panel.
  panel_run.set_name("panel_run");
  database_button.set_name("database_button");
  database_button.set_visible(false);
  for (const char *item : {"Master database editor", "Project database editor", "Scenario database editor"})
    database_menu.add_item(item, [] {});
  database_button.on_click = [this] {
    const forms::Screen_point at = forms::cursor_position();
    database_menu.popup(at.x, at.y - 50);
  };
  edit_simulation_model.set_name("edit_simulation_model");
  button_validate.set_name("button_validate");
  button_run.set_name("button_run");
  button_view_output.set_name("button_view_output");
  progress_bar.set_name("progress_bar");
  progress_bar.set_visible(false);
  panel_run.add(database_button);
  panel_run.add(edit_simulation_model, 1);
  panel_run.add(button_validate);
  panel_run.add(button_run);
  panel_run.add(button_view_output);
  panel_run.add(progress_bar);
  add(panel_run);
  button_validate.on_click = [this] { button_validateClick(); };
  button_run.on_click = [this] { run_button_onclick(); };
  button_view_output.set_hint(VD::outside_program_note("VD_explorer"));
  button_view_output.on_click = [this] { button_view_outputClick(); };
  button_view_output.set_enabled(false);
  // The timer looks for output until it finds some and then switches itself off;
  // run_button_onclick starts it again.
  check_output_timer.set_interval(2000);
  check_output_timer.on_timer = [this] { check_output_ontimer(); };
  check_output_timer.set_enabled(true);
  // Files dropped on the form are accepted and discarded; no message box.
  set_accept_files(true);
  on_drop_files = [](const std::vector<std::string> &) {};

  options_form_ = std::make_unique<Tmodel_options_form>();
}

// Makes one row for each file bar and puts it on the page or in the panel of its cropping system.
// The handlers take the index i by value, since the loop variable is gone when they run, and pass
// it on to file_bar_changed or edit_file.
void TForm_Verdano_Ambrovel::build_file_bars() {
  auto files = std::make_unique<forms::Panel>("", Arrangement::grid);
  for (std::size_t i = 0; i < file_bar_count; ++i) {
    const File_bar_description &bar = file_bar_table[i];
    file_panels[i] = std::make_unique<forms::Panel>(bar.panel);
    file_panels[i]->set_name(std::string("panel_") + bar.name);
    file_panels[i]->set_fixed_width(110);
    file_bars[i] = std::make_unique<forms::File_name_edit>(bar.label);
    file_bars[i]->set_name(bar.name);
    file_bars[i]->dialog.filter = bar.filter;
    file_bars[i]->on_change = [this, i] { file_bar_changed(i); };
    file_bars[i]->on_label_click = [this, i] { edit_file(i); };
    edit_buttons[i] = std::make_unique<forms::Button>("Edit");
    edit_buttons[i]->set_name(edit_button_names[i]);
    edit_buttons[i]->on_click = [this, i] { edit_file(i); };
    if (bar.editor && VD::outside_program(bar.editor)) edit_buttons[i]->set_hint(VD::outside_program_note(bar.editor));
  }
  // The crop and management rows sit in the single-crop panel, the rotation
  // row in the rotation panel; the others on the page.
  auto add_row = [&](forms::Container_control &container, std::size_t i, int row) {
    container.add(*file_panels[i], row, 0);
    container.add(*file_bars[i], row, 1);
    container.add(*edit_buttons[i], row, 2);
  };
  panel_crop_single_fixed.arrange(Arrangement::vertical);
  auto crop_rows = std::make_unique<forms::Panel>("", Arrangement::grid);
  add_row(*crop_rows, crop, 0);
  add_row(*crop_rows, management, 1);
  panel_edit_crop.add(*crop_rows);
  panel_crop_single_fixed.add(panel_edit_crop);
  groupbox_single_planting.add(single_sowing_date_button);
  panel_crop_single_fixed.add(groupbox_single_planting);
  auto rotation_rows = std::make_unique<forms::Panel>("", Arrangement::grid);
  add_row(*rotation_rows, rotation, 0);
  panel_edit_rotation.add(*rotation_rows);
  int row = 0;
  for (std::size_t i : {weather, soil_file, fixed_events, recalibration, water_table, format, residue})
    add_row(*files, i, row++);
  tabsheet_parameter_files.add(radiogroup_cropping_system);
  tabsheet_parameter_files.add(panel_fallow);
  tabsheet_parameter_files.add(panel_crop_single_fixed);
  tabsheet_parameter_files.add(panel_edit_rotation);
  tabsheet_parameter_files.add(*files);
  auto checks = std::make_unique<forms::Panel>("", Arrangement::horizontal);
  checks->add(checkbox_auto_relative);
  checks->add(checkbox_auto_relocate);
  checks->add_stretch();
  tabsheet_parameter_files.add(*checks);
  tabsheet_parameter_files.add_stretch();
  // The pointers are moved only now because the lines above still reach the panels through them; a
  // moved unique_ptr is null. The panels themselves stay where they are in memory.
  containers.push_back(std::move(crop_rows));
  containers.push_back(std::move(rotation_rows));
  containers.push_back(std::move(files));
  containers.push_back(std::move(checks));
}

// ---- Binding and display

void TForm_Verdano_Ambrovel::bind(Verdano::Scenario &scenario_, VD_suite::Tparameter_file_form &host,
                                  const VD::Suite_Directory *suite_, const std::string &model_program) {
  // While binding is true file_bar_changed ignores text changes, so filling the controls does not
  // write names back into the scenario or start a relocation. It stays true until Update has shown
  // everything.
  binding = true;
  // Scenario, host and suite are kept as plain pointers and not owned, so they must outlive the
  // form's use of them. The controls below are likewise tied to the scenario's own fields and show
  // them again at each Update.
  scenario = &scenario_;
  host_form = &host;
  suite = suite_;
  button_start_date.bind_to(&scenario_.start_date_view, false);
  button_stop_date.bind_to(&scenario_.stop_date_view, false);
  options_form_->bind(scenario_, scenario_.organic_matter_decomposition, this, &scenario_.dry_soil_root_activity_coef,
                      &scenario_.saturated_soil_root_activity_coef, &scenario_.denitrification_scale,
                      &scenario_.denitrification_rate_max, &scenario_.denitrification_alpha);
  options_form_->embed_in(tabsheet_options);
  options_form_->show();
  WC_recalibrate_button.bind_to(&scenario_.recalibration_date_water, true);
  NO3_recalibrate_button.bind_to(&scenario_.recalibration_date_NO3, true);
  NH4_recalibrate_button.bind_to(&scenario_.recalibration_date_NH4, true);
  POM_recalibrate_button.bind_to(&scenario_.recalibration_date_OM, true);
  edit_NO3_water_table_conc.bind_to(&scenario_.water_table_NO3_N, 2);
  edit_NH4_water_table_conc.bind_to(&scenario_.water_table_NH4_N, 2);
  water_table_salinity_edit.bind_to(&scenario_.water_table_salinity, 2);
  edit_ECe_to_TDS.bind_to(&scenario_.ECe_to_TDS, 3);
  edit_ECw_to_TDS.bind_to(&scenario_.ECw_to_TDS, 3);
  // The scenario's parameter descriptions, by their order in the record.
  stubble_residue_bar.bind_to(&scenario_.parameter(0));
  // Index 1 matters beyond this line: surface_residue_bar_units reads the units of parameter(1),
  // and the incorporated residue column is shown in them.
  surface_residue_bar.bind_to(&scenario_.parameter(1));
  N_conc_residue_bar.bind_to(&scenario_.parameter(2));
  surface_manure_bar.bind_to(&scenario_.parameter(3));
  incorporated_manure_bar.bind_to(&scenario_.parameter(4));
  N_conc_manure_bar.bind_to(&scenario_.parameter(5));
  edit_annual_temperature_avg.bind_to(&scenario_.parameter(11));
  edit_annual_temperature_avg_half_amplitude.bind_to(&scenario_.parameter(12));
  edit_annual_temperature_phase.bind_to(&scenario_.parameter(13));
  N_conc_residue_bar.units_label.set_caption("kgN/kgDM");
  N_conc_manure_bar.units_label.set_caption("kgN/kgDM");
  surface_manure_bar.units_label.set_caption("kg/m\xC2\xB2");
  incorporated_manure_bar.units_label.set_caption("kg/m\xC2\xB2");
  button_date_residue_recalibration.bind_to(&scenario_.recalibration_date_residue, true);
  init_OM_partition_model_radiogroup_deprecated.bind_to(&scenario_.organic_matter_initialization.partitioning_mode);
  single_sowing_date_button.bind_to(&scenario_.single_cropping_system.sowing_date, false);
  checkbox_use_soil_file_OM.bind_to(&scenario_.get_OM_from_soil_DS);
  for (std::size_t m = 0; m < 12; ++m) edit_mean_peak_precip[m]->bind_to(&scenario_.mean_peak_rainfall[m + 1], 3);
  // A program passed in wins, then the suite's choice; with neither the field is left empty.
  // run_button_onclick reads the field and not this variable, so a path typed by the user is the
  // one that runs.
  std::string model = model_program;
  if (model.empty() && suite) model = Verdano::model_program(*suite, Verdano::Model_choice::by_installation_path);
  edit_simulation_model.set_text(model);
  Update();
  binding = false;
}

// Gives the folder that holds the scenario file, the base for its relative names. It is worked out
// on the first call with a host and then kept: "field/wheat.vdn" gives "field" and a bare name
// gives ".". Without a host the result stays empty and the next call tries again.
const std::string &TForm_Verdano_Ambrovel::scenario_folder() {
  if (scenario_folder_.empty() && host_form) {
    const std::string &name = host_form->file_name();
    const std::size_t slash = name.find_last_of('/');
    scenario_folder_ = slash == std::string::npos ? std::string(".") : name.substr(0, slash);
  }
  return scenario_folder_;
}

// Not the same as scenario_folder(): this is the scenario's own folder as scenario_folder_of gives
// it, and the output is looked for there.
std::string TForm_Verdano_Ambrovel::run_folder() const {
  return host_form ? Verdano::scenario_folder_of(host_form->file_name()).string() : std::string(".");
}

// Made on first use from run_folder() and then kept, so Update, the output timer, the run and the
// output viewer share one object.
const Verdano::Scenario_directory &TForm_Verdano_Ambrovel::provide_scenario_directory() {
  if (!scenario_directory) {
    const ORVEX::OS::Directory_entry_name_concrete folder(run_folder(), ORVEX::OS::entry_type_directory);
    scenario_directory = std::make_unique<Verdano::Scenario_directory>(folder, false);
  }
  return *scenario_directory;
}

// Reads the name from the scenario and not from the edit, so a name changed by relocation is seen
// at once. An unknown bar or a form without a scenario gives an empty name, which show_file_status
// treats as no file chosen.
std::string TForm_Verdano_Ambrovel::file_name(std::size_t bar) const {
  if (!scenario) return {};
  switch (bar) {
    case weather:
      return scenario->weather_database.c_str();
    case soil_file:
      return scenario->soil.c_str();
    case rotation:
      return scenario->rotation.c_str();
    case crop:
      return scenario->single_cropping_system.crop.c_str();
    case management:
      return scenario->single_cropping_system.management.c_str();
    case fixed_events:
      return scenario->fixed_management.c_str();
    case recalibration:
      return scenario->recalibration.c_str();
    case water_table:
      return scenario->water_table.c_str();
    case format:
      return scenario->report_format.c_str();
    case residue:
      return scenario->previous_crop.c_str();
    default:
      return {};
  }
}

void TForm_Verdano_Ambrovel::set_file_name(std::size_t bar, const std::string &name) {
  if (!scenario) return;
  // Indexed by bar, so the order must be that of the cases in file_name; a swapped pair would
  // write, for example, a crop name into management.
  ORVEX::OS::Directory_entry_name *names[file_bar_count] = {&scenario->weather_database,
                                                            &scenario->soil,
                                                            &scenario->rotation,
                                                            &scenario->single_cropping_system.crop,
                                                            &scenario->single_cropping_system.management,
                                                            &scenario->fixed_management,
                                                            &scenario->recalibration,
                                                            &scenario->water_table,
                                                            &scenario->report_format,
                                                            &scenario->previous_crop};
  if (bar < file_bar_count) names[bar]->set_string(name);
}

// Shows the scenario's current values in the controls; call it after the scenario was changed
// other than through them, as relocation does. Nothing happens before bind.
void TForm_Verdano_Ambrovel::Update() {
  if (!scenario) return;
  const bool output = platform::os::exists(provide_scenario_directory().output().schedule().c_str());
  if (output) button_view_output.set_enabled(true);
  {
    // The old value is put back rather than false because bind calls Update with binding already
    // true and needs it to stay so.
    const bool was_binding = binding;
    binding = true;
    for (std::size_t i = 0; i < file_bar_count; ++i) file_bars[i]->set_text(file_name(i));
    binding = was_binding;
  }
  refresh_grids();
  button_start_date.Update();
  button_stop_date.Update();
  single_sowing_date_button.Update();
  for (TQXAutoDateButton *button : {&WC_recalibrate_button, &NO3_recalibrate_button, &NH4_recalibrate_button,
                                    &POM_recalibrate_button, &button_date_residue_recalibration})
    button->Update();
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &edit_NO3_water_table_conc, &edit_NH4_water_table_conc, &water_table_salinity_edit, &edit_ECe_to_TDS,
           &edit_ECw_to_TDS, &stubble_residue_bar, &surface_residue_bar, &N_conc_residue_bar, &surface_manure_bar,
           &incorporated_manure_bar, &N_conc_manure_bar, &init_OM_partition_model_radiogroup_deprecated,
           &edit_annual_temperature_avg, &edit_annual_temperature_avg_half_amplitude, &edit_annual_temperature_phase,
           &checkbox_use_soil_file_OM})
    control->Update();
  for (auto &edit : edit_mean_peak_precip) edit->Update();
  // The host's own run button is shown unless ".Verdano_scenario" occurs somewhere in the file
  // name: "wheat.vdn" shows it, "wheat.Verdano_scenario" hides it.
  if (host_form)
    host_form->button_run.set_visible(host_form->file_name().find(".Verdano_scenario") == std::string::npos);
  update_visibility();
  show_file_status();
}

// Brings colours, visible groups and enabled edits in line with the scenario's switches and
// layer_count. The one value it writes to the scenario is the cropping mode it has just read, by
// way of radiogroup_cropping_systemClick.
void TForm_Verdano_Ambrovel::update_visibility() {
  if (!scenario) return;
  database_button.set_visible(host_form && host_form->suite_version() < 5);
  button_start_date.Update();
  button_stop_date.Update();
  const bool nitrogen = scenario->run_nitrogen;
  const bool salinity = scenario->salinity;
  for (int i = 1; i <= 20; ++i) {
    // A layer_count of 0 sets no limit, so all 20 rows count as in the profile. With 5 layers rows
    // 1 to 5 are in it, and rows 6 to 20 turn grey.
    const bool in_profile = layer_count == 0 || i <= layer_count;
    initial_soil_profile_grid.set_cell(0, i, std::to_string(i));
    initial_soil_profile_grid.set_cell_color(0, i, in_profile ? light_green : grey);
    for (int c = 1; c < initial_soil_profile_grid.column_count(); ++c) {
      // Later tests override earlier ones: with nitrogen off and 5 layers, column 2 is clBtnFace
      // in row 5 but grey in row 6. Columns 8 and 9, present only with a soil, keep the colour
      // they were given when the layers were filled in.
      forms::Color color = forms::clWindow;
      if (c >= 2 && c <= 4 && !nitrogen) color = forms::clBtnFace;
      if (c >= 5 && c <= 7 && !salinity) color = forms::clBtnFace;
      if (c >= 8) color = initial_soil_profile_grid.cell_color(c, i);
      if (!in_profile) color = grey;
      initial_soil_profile_grid.set_cell_color(c, i, color);
    }
    organic_matter_partition_grid.set_cell_color(0, i, in_profile ? light_green : grey);
    if (!in_profile)
      for (int c = 1; c < organic_matter_partition_grid.column_count(); ++c)
        organic_matter_partition_grid.set_cell_color(c, i, grey);
  }
  N_conc_residue_bar.set_visible(nitrogen);
  N_conc_manure_bar.set_visible(nitrogen);
  panel_water_table.set_visible(nitrogen || salinity);
  edit_NO3_water_table_conc.set_enabled(nitrogen);
  edit_NH4_water_table_conc.set_enabled(nitrogen);
  water_table_salinity_edit.set_enabled(salinity);
  panel_EC_to_TDS.set_visible(salinity);
  // The wilting point and field capacity buttons need a soil, so the group is hidden unless the
  // scenario names a soil file that exists.
  groupbox_initial_water.set_visible(named_file_exists(scenario_folder(), scenario->soil.c_str()));
  {
    // The guard holds back the group's own event while the index is set; the handler is then
    // called once directly, so the panels are brought up to date even when the index did not
    // change.
    forms::Event_guard guard(radiogroup_cropping_system);
    radiogroup_cropping_system.set_item_index(int(scenario->cropping_mode.get()));
  }
  radiogroup_cropping_systemClick();
  tabsheet_organic_matter.set_tab_visible(scenario->organic_matter_and_residue_model.get() == 2);
  options_form_->update_submodel_groups();
  label_OM_from_soil.set_visible(scenario->get_OM_from_soil_DS);
  groupbox_monthly_rainfall.set_visible(scenario->run_erosion);
}

// Shows the panel for the chosen system: 0 fallow, 1 single crop, 2 rotation, 3 established crop.
// Single and established crop share a panel; for the established one the planting group is hidden,
// and the captions and hints differ. It runs on a user's click and is also called by
// update_visibility.
void TForm_Verdano_Ambrovel::radiogroup_cropping_systemClick() {
  const int index = radiogroup_cropping_system.item_index();
  panel_fallow.set_visible(index == 0);
  panel_crop_single_fixed.set_visible(index == 1 || index == 3);
  panel_edit_rotation.set_visible(index == 2);
  if (index == 1) {
    panel_edit_crop.set_caption("Annual or perennial crop");
    file_bars[crop]->set_hint("");
    panel_crop_single_fixed.set_hint(
        "When simulating multiple years and/or multiple crops, computed planting dates, or hydrothermal time "
        "emergence, use [Rotation] mode.");
    groupbox_single_planting.set_visible(true);
  } else if (index == 3) {
    panel_edit_crop.set_caption("Establish perennial (fruit)");
    file_bars[crop]->set_hint("The fruit crop persists from the beginning until the end of the simulation period.");
    panel_crop_single_fixed.set_hint(
        "If trees or vines are removed for other crops in a rotation, use the Rotation option.");
    groupbox_single_planting.set_visible(false);
  }
  // Nothing is stored for an index below 0, when no item is chosen, so the scenario keeps its
  // mode.
  if (scenario && index >= 0) scenario->cropping_mode.set(index);
}

// ---- Grids

void TForm_Verdano_Ambrovel::refresh_grids() {
  // The incorporated residue is shown in the units of the surface residue bar.
  const std::uint32_t residue_units = surface_residue_bar_units();
  std::string units_label;
  ORVEX::Units_clad(residue_units ? residue_units : Verdano_units::kg_per_m2).label_string(units_label);
  grid_incorporated_residue.set_cell(1, 0, "Incorporated\nresidue\n" + units_label);
  grid_incorporated_residue.fit_to_row(0);
  for (int i = 1; i <= 20; ++i) {
    const std::size_t e = std::size_t(i);
    initial_soil_profile_grid.set_float(1, i, scenario->water_content[e], "%.3f");
    initial_soil_profile_grid.set_float(2, i, scenario->NO3[e], "%.3f");
    initial_soil_profile_grid.set_float(3, i, scenario->NH4[e], "%.3f");
    initial_soil_profile_grid.set_float(4, i, scenario->organic_matter_percent[e], "%.3f");
    initial_soil_profile_grid.set_float(5, i, scenario->salinity_by_layer[e], "%.3f");
    // These two come from the form's own arrays. When a soil is loaded, recompute_salinity
    // overwrites them just below with figures derived from the ECe, so the order of the calls
    // matters.
    initial_soil_profile_grid.set_float(6, i, TDS_shown[e], "%.3f");
    initial_soil_profile_grid.set_float(7, i, salt_mass_shown[e], "%.3f");
    recompute_salinity(i, 5, scenario->salinity_by_layer[e]);
    float residue = scenario->incorporated_residue[e];
    // The stored amount is in kg_per_m2 and is converted only for display. If convert fails the
    // stored number is shown as it is.
    if (residue_units && residue_units != Verdano_units::kg_per_m2) {
      float shown = residue;
      if (units_convertor.convert(residue, Verdano_units::kg_per_m2, shown, residue_units)) residue = shown;
    }
    grid_incorporated_residue.set_cell(0, i, std::to_string(i));
    grid_incorporated_residue.set_float(1, i, residue, "%.3f");
    organic_matter_partition_grid.set_cell(0, i, std::to_string(i));
    show_partition_row(i, 0.00001);
  }
}

// Shows the four pools of a layer and their sum, lime when the sum is 100 within tolerance and red
// otherwise: 2 + 8 + 40 + 50 passes, while 2 + 8 + 40 + 49 gives 99 and turns red. The pools are
// only shown, not scaled to fit.
void TForm_Verdano_Ambrovel::show_partition_row(int row, double tolerance) {
  const auto &pools = scenario->organic_matter_initialization;
  const std::size_t e = std::size_t(row);
  const double values[4] = {pools.microbial_biomass[e], pools.labile_SOM[e], pools.metastable_SOM[e],
                            pools.passive_SOM[e]};
  double sum = 0;
  for (int c = 0; c < 4; ++c) {
    organic_matter_partition_grid.set_float(c + 1, row, values[c], "%.3f");
    sum += values[c];
  }
  organic_matter_partition_grid.set_float(5, row, sum, "%.3f");
  organic_matter_partition_grid.set_cell_color(5, row, std::fabs(sum - 100.0) <= tolerance ? lime : red);
}

// Keeps the salinity cells of a soil row in step; kind is the column whose value was changed.
// Columns 5 and 6 are ECe and TDS, tied by ECe_to_TDS: with a factor of 0.64 an ECe of 2 gives
// 1.28, and 1.28 typed in column 6 gives 2 again. It writes only grid cells, so the caller must
// store the ECe. Without a soil it does nothing, since the layer's thickness is needed.
void TForm_Verdano_Ambrovel::recompute_salinity(int layer, int kind, double value) {
  if (!soil || !scenario) return;
  const std::size_t e = std::size_t(layer);
  const double h = soil->get_thickness(std::uint8_t(layer));
  const double w = scenario->water_content[e];
  const double f = scenario->ECe_to_TDS;
  // A typed ECe arrives in value before it is stored; for a change in another column the
  // scenario's ECe is used.
  const double ECe = kind == 5 ? value : double(scenario->salinity_by_layer[e]);
  bool mass_shown = false;
  auto show = [&](int column, double number) { initial_soil_profile_grid.set_float(column, layer, number, "%.3f"); };
  if (kind == 1 || kind == 5) {
    show(6, ECe * f);
    if (w > 0) show(7, ECe * f * h / w), mass_shown = true;
  } else if (kind == 6) {
    if (f > 0) show(5, value / f);
    if (w > 0) show(7, value * h / w), mass_shown = true;
  } else if (kind == 7) {
    const bool known = h > 0 && w > 0;
    const double T = known ? value / h * w : 0;
    if (f > 0) show(5, T / f);
    if (known) show(6, T);
    mass_shown = true;
  }
  // For kinds 1, 5 and 6 the flag stays false when the water content is 0, because the mass is
  // divided by it; the cell then says so instead of keeping an old number.
  if (!mass_shown && kind != 7) initial_soil_profile_grid.set_cell(7, layer, "N/A");
}

// Takes a cell into the grid, lets recompute_salinity adjust the salinity cells, and then reads
// columns 1 to 5 back into the scenario. Row 0 holds the captions and is ignored.
void TForm_Verdano_Ambrovel::store_soil_profile_cell(int column, int row, const std::string &text) {
  if (!scenario || row < 1 || row > 20) return;
  // Typed and pasted cells take one path: the cell goes into the scenario
  // whether or not a soil file is loaded; salinity needs the soil.
  initial_soil_profile_grid.set_cell(column, row, text);
  recompute_salinity(row, column, number_of(text));
  const std::size_t e = std::size_t(row);
  scenario->water_content[e] = float(number_of(initial_soil_profile_grid.cell(1, row)));
  scenario->NO3[e] = float(number_of(initial_soil_profile_grid.cell(2, row)));
  scenario->NH4[e] = float(number_of(initial_soil_profile_grid.cell(3, row)));
  scenario->organic_matter_percent[e] = float(number_of(initial_soil_profile_grid.cell(4, row)));
  // Read from the grid and not from text: a TDS typed in column 6 reaches the scenario only as the
  // ECe that recompute_salinity wrote in column 5. TDS and salt mass are not stored here
  // themselves.
  scenario->salinity_by_layer[e] = float(number_of(initial_soil_profile_grid.cell(5, row)));
}

// Stores one of the four pool percentages and has show_partition_row renew the sum and its colour.
// Column 5 is the computed sum and columns 6 and 7 come from the soil, so nothing is stored from
// them.
void TForm_Verdano_Ambrovel::store_partition_cell(int column, int row, const std::string &text) {
  if (!scenario || row < 1 || row > 20 || column < 1 || column > 4) return;
  auto &pools = scenario->organic_matter_initialization;
  // Same order as the values in show_partition_row; column 1 is element 0.
  Layer_array *arrays[4] = {&pools.microbial_biomass, &pools.labile_SOM, &pools.metastable_SOM, &pools.passive_SOM};
  (*arrays[column - 1])[std::size_t(row)] = float(number_of(text));
  show_partition_row(row, 0.001);
}

void TForm_Verdano_Ambrovel::store_residue_cell(int row, const std::string &text) {
  if (!scenario || row < 1 || row > 20) return;
  // Typed and pasted values alike are converted from the shown units.
  float value = float(number_of(text));
  const std::uint32_t shown = surface_residue_bar_units();
  if (shown && shown != Verdano_units::kg_per_m2) {
    float stored = value;
    if (units_convertor.convert(value, shown, stored, Verdano_units::kg_per_m2)) value = stored;
  }
  scenario->incorporated_residue[std::size_t(row)] = value;
}

// The incorporated residue has no units of its own here: refresh_grids and store_residue_cell both
// use those of the surface residue. They must agree, or a cell confirmed without a change would be
// stored as another amount. A result of 0 makes both work in kg_per_m2.
std::uint32_t TForm_Verdano_Ambrovel::surface_residue_bar_units() const {
  return scenario ? scenario->parameter(1).ref_units().get() : 0;
}

// Gives the scenario's soil, reading the file only when the name changed, nothing is loaded or
// force is set. The form owns the object, and the pointer returned is good until a later call
// replaces it. Null means no scenario, no name, no such file or one that cannot be read; only the
// last is reported, in the host's status memo.
Soil_parameters *TForm_Verdano_Ambrovel::load_soil(bool force) {
  if (!scenario) return nullptr;
  const std::string name = scenario->soil.c_str();
  if (!force && name == loaded_soil_name && soil) return soil.get();
  // Dropped before the new file is tried, so a failed load does not leave the old soil's thickness
  // in use by recompute_salinity.
  soil.reset();
  const std::string path = resolve_in(scenario_folder(), name);
  if (name.empty() || !platform::os::exists(path)) return nullptr;
  auto loaded = std::make_unique<Soil_parameters>();
  ORVEX::VV_File file(path.c_str());
  if (!file.get(*loaded)) {
    if (host_form) host_form->status_memo.add_line("The soil file " + path + " could not be read.");
    return nullptr;
  }
  // The name is kept only after a good read. After a failure soil is null, so the next call tries
  // again even for the same name.
  loaded_soil_name = name;
  soil = std::move(loaded);
  return soil.get();
}

// Prepares the page that was just opened. On the initialization page it loads the soil, takes over
// each layer's wilting point, field capacity and thickness, and sets layer_count to the soil's
// number of layers, at most 20; otherwise layer_count is 20. update_visibility comes last because
// it greys the rows beyond layer_count.
void TForm_Verdano_Ambrovel::scenario_pagecontrol_onchange() {
  layer_count = 20;
  button_reload_soil.set_visible(false);
  if (scenario_pagecontrol.active_page_index() == 4) {
    if (Soil_parameters *loaded = load_soil(false)) {
      layer_count = std::min<int>(loaded->number_layers, 20);
      float depth = 0;
      // Depth adds up the thicknesses from the top: 0.1, 0.2 and 0.3 m give bottom depths of 0.1,
      // 0.3 and 0.6 m. Layers count from 1, in the soil's getters as in the arrays.
      for (int i = 1; i <= layer_count; ++i) {
        const std::size_t e = std::size_t(i);
        wilting_point[e] = loaded->get_permanent_wilting_point(std::uint8_t(i));
        field_capacity[e] = loaded->get_field_capacity(std::uint8_t(i));
        avg_water_content[e] = (field_capacity[e] + wilting_point[e]) / 2;
        const float thickness = loaded->get_thickness(std::uint8_t(i));
        depth += thickness;
        // The last two columns of each grid must exist before they are written.
        set_layer_grid_columns(true);
        initial_soil_profile_grid.set_float(8, i, thickness, "%.3f");
        initial_soil_profile_grid.set_float(9, i, depth, "%.3f");
        organic_matter_partition_grid.set_float(6, i, thickness, "%.3f");
        organic_matter_partition_grid.set_float(7, i, depth, "%.3f");
        for (auto [grid, column] : {std::pair{&initial_soil_profile_grid, 8},
                                    {&initial_soil_profile_grid, 9},
                                    {&organic_matter_partition_grid, 6},
                                    {&organic_matter_partition_grid, 7}})
          grid->set_cell_color(column, i, soil_cell);
      }
    }
  }
  set_layer_grid_columns(layer_count && soil);
  update_visibility();
}

// Sets the width and captions of both layer grids: 10 and 8 columns with soil layers, 8 and 6
// without. The soil columns are the last two of each grid, so leaving them out keeps the other
// column numbers, on which the store functions rely.
void TForm_Verdano_Ambrovel::set_layer_grid_columns(bool with_soil_layers) {
  static const char *const profile_headers[] = {"Layer (horizon)",
                                                "Water content \n m\xC2\xB3/m\xC2\xB3",
                                                "NO3 Nitrogen \n KgN/ha",
                                                "NH4 Nitrogen \n KgN/ha",
                                                "Organic matter \n %",
                                                "Salinity \n ECe \n dS/m",
                                                "Salt \n (TDS)\n g/l (kg/m\xC2\xB3)",
                                                "Salt \n mass \n kg/ha",
                                                "Thickness \n m",
                                                "Bottom depth \n m"};
  static const char *const partition_headers[] = {"Layer (horizon)",      "Microbial biomass\n%", "Active labile\n%",
                                                  "Active metastable\n%", "Passive\n%",           "Checksum\n%",
                                                  "Thickness \n m",       "Bottom depth \n m"};
  // A grid that grows again gets its captions back (shrinking dropped them).
  initial_soil_profile_grid.set_column_count(with_soil_layers ? 10 : 8);
  organic_matter_partition_grid.set_column_count(with_soil_layers ? 8 : 6);
  for (int c = 0; c < initial_soil_profile_grid.column_count(); ++c)
    initial_soil_profile_grid.set_cell(c, 0, profile_headers[c]);
  for (int c = 0; c < organic_matter_partition_grid.column_count(); ++c)
    organic_matter_partition_grid.set_cell(c, 0, partition_headers[c]);
  initial_soil_profile_grid.fit_to_row(0);
  organic_matter_partition_grid.fit_to_row(0);
}

// Fills the water content from wilting_point for 0, field_capacity for 1 and avg_water_content
// otherwise, arrays that scenario_pagecontrol_onchange filled from the soil. Layers beyond
// layer_count keep their water.
void TForm_Verdano_Ambrovel::set_soil_water(int which) {
  if (!scenario || !named_file_exists(scenario_folder(), scenario->soil.c_str())) return;
  for (int i = 1; i <= layer_count && i <= 20; ++i) {
    const std::size_t e = std::size_t(i);
    scenario->water_content[e] = which == 0 ? wilting_point[e] : which == 1 ? field_capacity[e] : avg_water_content[e];
  }
  for (int i = 1; i <= 20; ++i) {
    initial_soil_profile_grid.set_float(1, i, scenario->water_content[std::size_t(i)], "%.3f");
    // The new water is in the scenario by now, which is where recompute_salinity reads it to renew
    // the salt mass.
    recompute_salinity(i, 1, scenario->water_content[std::size_t(i)]);
  }
}

// Derives the three annual temperature values from the scenario's weather file. calibrate gets the
// scenario's own fields, so the edits are updated afterwards to show them. The fields go in as
// average, phase, amplitude, which is not the order of the edits.
void TForm_Verdano_Ambrovel::button_weather_hourly_soil_temp_params_buttonClick() {
  if (!scenario) return;
  VD::Temperature_amplitude_and_phase_calibrator calibrator(std::cerr);
  calibrator.read_weather_file(resolve_in(scenario_folder(), scenario->weather_database.c_str()).c_str());
  calibrator.calibrate(scenario->temperature_avg, scenario->temperature_phase, scenario->temperature_amplitude_avg);
  edit_annual_temperature_avg.Update();
  edit_annual_temperature_avg_half_amplitude.Update();
  edit_annual_temperature_phase.Update();
}

// ---- Validate, run and output

void TForm_Verdano_Ambrovel::button_validateClick() {
  // Compares the simulation period with the span of the weather records. Only an existing ZEB file
  // is opened; a text table is not examined. Both ends are tested, so two messages can appear.
  bool valid = scenario != nullptr;
  if (scenario) {
    const std::string weather_file = resolve_in(scenario_folder(), scenario->weather_database.c_str());
    if (platform::os::exists(weather_file) && is_ZEB_name(weather_file)) {
      // The two start out crossed, so the first record replaces both; from then on earliest can
      // only fall and latest only rise. If the database does not initialize or has no records they
      // stay as they are, and an ordinary period then fails both tests.
      double earliest = 9999365.0;
      double latest = -9999365.0;
      ZEB::Database_file_indexed database(weather_file.c_str(), ORVEX::binary_mode_read, false);
      if (database.initialize())
        for (const auto &[key, item] : database.get_variable_index())
          for (const auto &[first, entry] : item.records) {
            earliest = std::min(earliest, entry.earliest_date_time);
            latest = std::max(latest, entry.latest_date_time);
          }
      const char *caption = "Weather data unavailable for the simulation period";
      if (scenario->start_date < earliest) {
        forms::message_box(
            "Under /Options\\ /Model options\\ /Simulation period\\ make sure the starting date is "
            "after the earliest date weather data is available in the ZEB file.",
            caption);
        valid = false;
      }
      if (scenario->stop_date > latest) {
        forms::message_box(
            "Under /Options\\ /Model options\\ /Simulation period\\ make sure the ending date is "
            "before the lastest date weather data is available in the ZEB file.",
            caption);
        valid = false;
      }
    }
  }
  button_validate.set_kind(valid ? forms::Bit_button::Kind::yes : forms::Bit_button::Kind::no);
  button_validate.set_caption(valid ? "Valid" : "Invalid");
  button_validate.set_modal_result(forms::Modal_result::none);
}

// The order matters: the run is worked out first, then the scenario is saved, then old output is
// cleared, and only then is the model started. A failure in one of the first three ends the click,
// so a failed save leaves the old output in place.
void TForm_Verdano_Ambrovel::run_button_onclick() {
  if (!scenario || !host_form) return;
  Verdano::Scenario_directory &folder = const_cast<Verdano::Scenario_directory &>(provide_scenario_directory());
  std::string failure;
  const std::optional<Verdano::Model_run> run = scenario_model_run(edit_simulation_model.text(), host_form->file_name(),
                                                                   scenario->report_format.c_str(), failure);
  if (!run) {
    forms::message_box(failure, "Simulation not started");
    return;
  }
  if (!host_form->save()) return;  // nothing is run on an unsaved scenario
  host_form->status_memo.add_line("CD " + run->folder);
  ORVEX::Text_list left_in_place;
  // Files that could not be removed come back in left_in_place and are named in the message; the
  // model is not started over the remains of an earlier run.
  if (!folder.clear_output(&left_in_place)) {
    std::string lines;
    ORVEX::for_each_item(left_in_place, [&](ORVEX::Item *item) {
      if (!lines.empty()) lines += ' ';
      item->append_to_string(lines);
    });
    forms::message_box(lines +
                           "\n\nFix this problem by closing any spreadsheets and Skellimar windows before running "
                           "the simulation again.",
                       "The following files may be open ");
    return;
  }
  button_view_output.set_enabled(false);
  // The model runs in the scenario's folder; the editor's own stays.
  if (!host_form->run_with_document(run->program, {}, run->arguments, false, run->folder))
    forms::message_box("The simulation did not complete successfully.", "Simulation failed");
  button_view_output.set_enabled(false);
  // The timer switched itself off if it had found output before the run. The direct call gives the
  // button its state without waiting for the first tick.
  check_output_timer.set_enabled(true);
  check_output_ontimer();
  Update();
}

// Follows the output schedule file: while it is missing the button says "No output" and the timer
// keeps running; once it exists the button is enabled and the timer stops.
void TForm_Verdano_Ambrovel::check_output_ontimer() {
  if (!scenario) return;
  const bool output = platform::os::exists(provide_scenario_directory().output().schedule().c_str());
  button_view_output.set_enabled(output);
  button_view_output.set_caption(output ? "View output" : "No output");
  check_output_timer.set_enabled(!output);
}

void TForm_Verdano_Ambrovel::button_view_outputClick() {
  if (!scenario || !host_form || !suite) return;
  const std::string output_folder = provide_scenario_directory().output().c_str();
  const std::string explorer = suite->VD_explorer_executable().c_str();
  // Asked before the settings are written, so nothing is saved for an explorer that is reported
  // missing.
  if (const auto missing = VD::missing_outside_program(explorer)) {
    forms::message_box(*missing, "Not part of this suite");
    return;
  }
  ORVEX::User_settings explorer_settings;
  // The output folder is put into the explorer's settings before it starts, and is also passed to
  // it below as a quoted argument, so that a folder name with spaces stays one word.
  explorer_settings.recent_context = output_folder;
  const ORVEX::OS::Directory_entry_name_concrete explorer_file(explorer, ORVEX::OS::entry_type_file);
  const ORVEX::OS_FS::Application_data_directory explorer_data(explorer_file);
  ORVEX::OS_FS::save_settings(explorer_data, explorer_settings, "position", ORVEX::Document_save::Waiting::never);
  host_form->run_program(explorer, scenario->output_options.c_str(), {}, "\"" + output_folder + "\" ", true, false);
}

// ---- File bars

void TForm_Verdano_Ambrovel::file_bar_changed(std::size_t bar) {
  if (bar >= file_bar_count) return;
  // A text change made by the program, either by bind and Update or while an earlier change is
  // being handled, must not be taken for a new choice.
  if (in_file_change || binding) {
    if (bar != crop && !binding) show_file_status();
    in_file_change = false;
    return;
  }
  in_file_change = true;
  // The name goes into the scenario first because both steps below work on file_name(bar), which
  // reads it from there.
  set_file_name(bar, file_bars[bar]->text());
  auto make_relative = [&] {
    if (!checkbox_auto_relative.checked()) return;
    const std::string relative = relative_name(scenario_folder(), file_name(bar));
    if (relative != file_name(bar)) {
      set_file_name(bar, relative);
      forms::Event_guard guard(*file_bars[bar]);
      file_bars[bar]->set_text(relative);
    }
  };
  auto relocate = [&] {
    if (!checkbox_auto_relocate.checked()) return;
    forms::Event_guard check_guard(checkbox_auto_relocate);
    // Unchecked for the time of the work, so a change raised by it cannot start another
    // relocation; the guard keeps the box's own events quiet.
    checkbox_auto_relocate.set_checked(false);
    const std::string chosen = file_name(bar);
    for (std::size_t other = 0; other < file_bar_count; ++other) {
      if (other == bar) continue;
      // Each other bar's name is checked against the one just chosen; an empty answer means that
      // the bar keeps its name.
      const std::string moved = relocated_name(scenario_folder(), file_name(other), chosen);
      if (moved.empty()) continue;
      set_file_name(other, moved);
      forms::Event_guard guard(*file_bars[other]);
      file_bars[other]->set_text(moved);
    }
    Update();
    checkbox_auto_relocate.set_checked(true);
  };
  // The order decides what relocated_name sees. With relocate_first it gets the name as it was
  // picked; otherwise make_relative may have changed it already. Weather, soil and rotation are
  // made relative first, the other seven relocate first.
  if (file_bar_table[bar].relocate_first) {
    relocate();
    make_relative();
  } else {
    make_relative();
    relocate();
  }
  // A cleared name asks for nothing. For any other weather name that is not ZEB the geolocation
  // file is provided and opened in the text editor, unless provide_geolocation_file gives no name.
  if (bar == weather && !file_name(bar).empty() && !is_ZEB_name(file_name(bar))) {
    const std::string geolocation = provide_geolocation_file(scenario_folder(), file_name(bar));
    forms::message_box("When using weather file as text table, the geolocation must be specified",
                       "Geolocation is currently edited with notepad");
    if (!geolocation.empty()) start_notepad(geolocation);
  }
  if (bar != crop) show_file_status();
  in_file_change = false;
}

// Opens the bar's file in its suite editor, under a name resolved from the scenario's folder. Bars
// without an editor, recalibration and water table, do nothing. For weather a second program is
// tried when the first does not start, and a message appears only if that fails too.
void TForm_Verdano_Ambrovel::edit_file(std::size_t bar) {
  if (bar >= file_bar_count || !file_bar_table[bar].editor) return;
  const std::string file = resolve_in(scenario_folder(), file_name(bar));
  bool started = start_suite_program(file_bar_table[bar].editor, file);
  if (!started && bar == weather) started = start_suite_program("Glimmerholt", file);
  // Said where the user looks: the status page may well be hidden.
  const char *editor = bar == weather ? "Nestrival" : file_bar_table[bar].editor;
  if (!started)
    forms::message_box(VD::outside_program(editor)
                           ? VD::not_part_of_suite(editor) + "."
                           : std::string("The editor ") + editor + " is not installed in the suite.",
                       "Editor not found");
  show_file_status();
}

// Colours each bar's panel: aqua when no file is named, lime when the named file exists and red
// when it does not.
void TForm_Verdano_Ambrovel::show_file_status() {
  if (!scenario) return;
  for (std::size_t i = 0; i < file_bar_count; ++i) {
    const std::string name = file_name(i);
    const forms::Color color = name.empty() ? aqua : named_file_exists(scenario_folder(), name) ? lime : red;
    file_panels[i]->set_color(color);
  }
}

}  // namespace Ambrovel
