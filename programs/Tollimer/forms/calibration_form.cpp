/*
 * Builds the calibrator's main window and carries a crop file through its life: opening, binding
 * to the controls, editing and saving. The constructor lays out fixed controls once, while
 * bind_to_calibration attaches them to the current record and rebuilds the season pages for each
 * file opened. Edits reach the record through bound controls, except for the grids, weather name,
 * radiation use efficiency and season dates, which store_calibration copies before it writes.
 * Season pages point into the record, so they are cleared before it is replaced. A file that could
 * not be read is kept, and saving then asks for another name.
 */
#include "programs/Tollimer/forms/calibrator_forms.h"

#include <filesystem>
#include <optional>

#include "orvex/application/outside_programs.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/parameter_document.h"
#include "orvex/string/ascii.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/os/run_inputs.h"
#include "programs/Tollimer/engine/simulation_paths.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"
#include "programs/Tollimer/forms/calibration_form_parts.h"

namespace Tollimer {

using namespace calibration_form_parts;

namespace {

std::string html_text(const std::string &text) {
  std::string escaped;
  // Each source character is replaced once while a new string is built, so the ampersand that
  // begins a replacement is not itself escaped again.
  for (char c : text) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
  return escaped;
}

// A program's path as the user finds it: without the ".exe" of the name
// the suite's tables give it.
std::string program_path_shown(std::string path) {
  // The length must exceed 4, so a name consisting of nothing but the ending is kept. The
  // comparison ignores case: "tools/Edit.EXE" is shown as "tools/Edit".
  if (path.size() > 4 && ORVEX::ascii::equal_ignoring_case(std::string_view(path).substr(path.size() - 4), ".exe"))
    path.resize(path.size() - 4);
  return path;
}

}  // namespace

// ---------------------------------------------------------------- main form

Tcrop_calibration_form::Tcrop_calibration_form()
    : forms::Form("Crop calibration"), parameters(std::make_unique<Crop_calibration::Parameters>()) {
  // The constructor creates layout and handlers but binds no crop data; that waits for
  // open_calibration_file, which goes through bind_to_calibration. Controls that depend on a file
  // therefore have no record behind them yet.
  set_name("crop_calibration_form");
  set_position(Position::screen_center);
  // Key preview lets the form see a key before the focused control does, which FormKeyPress needs
  // to turn Enter into a move to the next control.
  set_key_preview(true);
  set_client_size(900, 680);
  on_key_press = [this](char &key) { FormKeyPress(key); };
  // Without waiting, true says no more than that the process was started. With waiting, it needs a
  // result from run_program_waiting, so a true value there comes after the program has ended.
  program_runner = [](const std::vector<std::string> &argv, bool wait) {
    if (!wait) return platform::os::start_process(argv);
    return forms::run_program_waiting(argv).has_value();
  };
  pick_grid_date = [this](Plexadane::Date &date) {
    // The calendar works on the caller's date through the pointer, so the date may have changed
    // even when false is returned; callers must test the result before using it.
    Plexadane::TAutoCalendar_form calendar;
    calendar.bind_to(&date, "Grid row date", false, help("calibrator.htm#dates"));
    return calendar.show_modal() == forms::Modal_result::ok;
  };

  calibrator_page_control.set_name("calibrator_page_control");
  // The order here fixes the page indices used elsewhere: weather_available turns to page 1 for
  // the weather file, and the constructor starts on page 0, the instructions.
  for (forms::Tab_sheet *sheet : {&instructions_sheet, &location_tabsheet, &phenology_tabsheet, &LAI_biomass_tabsheet,
                                  &yield_tabsheet, &graphics_tabsheet})
    calibrator_page_control.add_page(*sheet);
  instructions_sheet.add(instructions_browser, 1);

  location_info.set_caption(
      "Several crop parameters are derived based on real weather data.  You will need to select a weather data file "
      "in ZEB format.");
  location_info.set_word_wrap(true);
  location_tabsheet.add(location_info);
  ZEB_filebar.set_profile(calibrator_bar_profile);
  ZEB_filebar.set_Label("Daily weather data file (ZEB format)");
  location_tabsheet.add(ZEB_filebar);
  edit_weather_button.set_hint("Create or edit the weather file named above");
  location_tabsheet.add(edit_weather_button);
  location_tabsheet.add_stretch();
  edit_weather_button.on_click = [this] { edit_location_button_onclick(); };
  // The file bar edits the form's own ZEB_file_name, not the record, so each change has to be
  // carried over for the calculations to see it.
  ZEB_filebar.OnChange = [this] { copy_ZEB_name_to_record(); };

  build_phenology_page();
  build_biomass_page();
  build_production_page();
  graphics_tabsheet.add(graphics_holder, 1);

  add(calibrator_page_control, 1);
  working_label.set_font_color(forms::clRed);
  working_label.set_font_bold(true);
  working_label.set_visible(false);
  edit_crop_button.set_hint("Edit the all the crop parameters");
  // Hidden until check_default_type has found whether the window runs on its own.
  edit_crop_button.set_visible(false);
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &OK_button, &cancel_button, &edit_crop_button, &version_label, &version_number_label, &working_label})
    bottom_panel.add(*control);
  bottom_panel.add_stretch();
  bottom_panel.add(next_button);
  add(bottom_panel);
  OK_button.on_click = [this] { OK_buttonClick(); };
  cancel_button.on_click = [this] { close(); };
  next_button.on_click = [this] { next_button_onclick(); };
  edit_crop_button.on_click = [this] { edit_crop_button_onclick(); };

  check_master_simulation_directory();
  version_number_label.set_caption("4.12.18");
  calibrator_page_control.set_active_page_index(0);
  // next_button_onclick passes over hidden tabs, so the graphics page cannot be reached by
  // stepping while it is hidden.
  graphics_tabsheet.set_tab_visible(false);
}

// The pages are torn down explicitly, so the embedded season forms go before the tabs that hold
// them rather than in the order in which the members happen to be destroyed.
Tcrop_calibration_form::~Tcrop_calibration_form() { clear_season_pages(); }

const char *Tcrop_calibration_form::help(const char *page) {
  // Without suite paths the page name is passed through unchanged, so bindings still get a usable,
  // non-null string.
  return suite_paths ? suite_paths->parameter_help_reference(page).c_str() : page;
}

void Tcrop_calibration_form::show_working(bool shown) { working_label.set_visible(shown); }

namespace {
// A paste wider than its grid: the cells right of the last column are not
// taken, and the user is told.
void say_paste_left_out(int cells) {
  // The wording follows the count: 1 gives "1 pasted cell lies" and "was", 3 gives "3 pasted cells
  // lie" and "were".
  forms::message_box(std::to_string(cells) + " pasted cell" + (cells == 1 ? " lies" : "s lie") +
                         " to the right of the grid's last column and " + (cells == 1 ? "was" : "were") + " not taken.",
                     "Paste not taken whole");
}
}  // namespace

// Prepares the fixed part of the phenology page. The summary rows get their texts, names and
// colours here but no place: bind_phenology puts them on a summary tab that is made anew for each
// calibration.
void Tcrop_calibration_form::build_phenology_page() {
  PageControl1.add_page(accumulation_mode_tabsheet);
  PageControl1.add_page(calibration_tabsheet);
  phenology_tabsheet.add(PageControl1, 1);
  observed_data_mode_radiogroup.set_caption("Available observation dates are:");
  observed_data_mode_radiogroup.set_items({"Experimental measurement dates", "Approximate/Typical season dates"});
  resolution_radiogroup.set_caption("Thermal time accumulation");
  resolution_radiogroup.set_items({"Hourly resolution", "Daily resolution"});
  accumulation_mode_tabsheet.add(observed_data_mode_radiogroup);
  accumulation_mode_tabsheet.add(resolution_radiogroup);
  base_temp_edit.set_Description_label("Base temperature");
  cutoff_temp_edit.set_Description_label("Cutoff temperature");
  opt_temp_edit.set_Description_label("Optimum temperature");
  max_temp_edit.set_Description_label("Maximum temperature");
  for (auto *bar : {&base_temp_edit, &cutoff_temp_edit, &opt_temp_edit, &max_temp_edit}) {
    bar->set_profile(calibrator_bar_profile);
    bar->set_Units_label("°C");
    limiting_temperatures.add(*bar);
  }
  accumulation_mode_tabsheet.add(limiting_temperatures);
  accumulation_mode_tabsheet.add_stretch();
  observed_data_mode_radiogroup.on_click = [this] { observed_data_mode_radiogroupClick(); };
  resolution_radiogroup.on_click = [this] { resolution_radiogroup_onclick(); };

  calibration_tabsheet.add(phenology_holder, 1);
  phenology_progress_bar.set_range(0, 100);
  phenology_progress_bar.set_visible(false);
  panel_calibration_buttons.add(add_season_button);
  panel_calibration_buttons.add(calibrate_phenology_button);
  panel_calibration_buttons.add(phenology_progress_bar, 1);
  calibration_tabsheet.add(panel_calibration_buttons);
  add_season_button.on_click = [this] { add_season_buttonClick(); };
  calibrate_phenology_button.on_click = [this] { calibrate_phenology_button_onclick(); };
  phenology_test_button.on_click = [this] { phenology_test_button_onclick(); };
  minimize_DOY_error_button.on_click = [this] { minimize_DOY_error_button_onclick(); };
  const char *row_texts[7] = {"Emergence",       "Tuber initiation",    "End of new leaf growth",
                              "Begin flowering", "Begin grain filling", "Rapid fruit growth",
                              "Maturity"};
  const char *row_names[7] = {"emergence", "tuber_init",         "peak_LAI", "flowering",
                              "filling",   "rapid_fruit_growth", "maturity"};
  for (int row = 0; row < 7; ++row) {
    // A row carries both an integer and a float requirement edit under the same name.
    // bind_phenology places one of them, the float one for rows 5 and 6 and the integer one for
    // rows 0 to 4.
    Summary_row &r = summary_rows[row];
    r.label.set_caption(row_texts[row]);
    r.label.set_name(std::string("summary_") + row_names[row] + "_label");
    if (row == 2) r.label.set_hint("Peak LAI");
    r.int_requirement.set_name(std::string(row_names[row]) + "_deg_day_edit");
    r.float_requirement.set_name(std::string(row_names[row]) + "_deg_day_edit");
    r.int_requirement.set_color(forms::clYellow);
    r.float_requirement.set_color(forms::clYellow);
    r.DOY_error.set_name(std::string(row_names[row]) + "_DOY_error_output");
    r.mean.set_name(std::string(row_names[row]) + "_mean_edit");
    r.minimum.set_name(std::string(row_names[row]) + "_min_edit");
    r.maximum.set_name(std::string(row_names[row]) + "_max_edit");
    r.std_dev.set_name(std::string(row_names[row]) + "_std_dev_edit");
  }
  label_phenology_DOY_error_minimized.set_font_color(lime);
  label_phenology_DOY_error_minimized.set_visible(false);
  adjust_note.set_caption(
      "Adjust the mean thermal time requirements and press [Retest]. Repeat until the DOY errors each becomes near 0.");
  mean_values_note.set_caption("The mean values will be used as the calibrated thermal time requirements");
  Label1.set_caption("The Minimize DOY error button will retest all combinations automatically.");
}

// Lays out the leaf-area page: the two coefficients on top, then the mode choice, then a page
// control with the data grid as page 0 and the chart as page 1. Those two indices matter to
// calibrate_biomass_GAI_button_onclick.
void Tcrop_calibration_form::build_biomass_page() {
  specific_leaf_area_edit.set_Description_label("Specific Leaf Area");
  specific_leaf_area_edit.set_Units_label("m²/kg");
  stem_leaf_partition_edit.set_Description_label("Stem/Leaf partition coef.");
  stem_leaf_partition_edit.set_Units_label("0-1");
  specific_leaf_area_edit.set_profile(calibrator_bar_profile);
  stem_leaf_partition_edit.set_profile(calibrator_bar_profile);
  biomass_LAI_calibrate_radiogroup.set_caption("Calibrate");
  biomass_LAI_calibrate_radiogroup.set_items({"no biomass and LAI evolution calibration", "only specific leaf area",
                                              "only stem/leaf partition",
                                              "both specific leaf area and stem/leaf partition"});
  no_biomass_LAI_calib_note.set_caption(
      "When no biomass and LAI elevation calibration is enabled, enter values for the Specific Leaf Area and "
      "Stem/Leaf partition coefficient");
  no_biomass_LAI_calib_note.set_word_wrap(true);
  LAI_biomass_tabsheet.add(specific_leaf_area_edit);
  LAI_biomass_tabsheet.add(stem_leaf_partition_edit);
  LAI_biomass_tabsheet.add(biomass_LAI_calibrate_radiogroup);
  LAI_biomass_tabsheet.add(no_biomass_LAI_calib_note);
  biomass_LAI_pagecontrol.add_page(biomass_data_tabsheet);
  biomass_LAI_pagecontrol.add_page(biomass_graphics_tabsheet);
  LAI_biomass_tabsheet.add(biomass_LAI_pagecontrol, 1);
  // Mode 0 calibrates nothing, and the handler then hides the data and chart pages.
  biomass_LAI_calibrate_radiogroup.on_click = [this] { biomass_LAI_calibrate_radiogroup_onclick(); };

  // The fixed row is the heading, which is why the row buttons treat 1 as the lowest row they may
  // touch.
  new_biomass_GAI_grid.set_fixed_rows(1);
  new_biomass_GAI_grid.set_fixed_columns(0);
  new_biomass_GAI_grid.set_editable(true);
  new_biomass_GAI_grid.set_row_editing(true);
  // A paste may grow the grid downwards but not sideways: cells to the right of the last column
  // are dropped and their number is told to the user.
  new_biomass_GAI_grid.set_paste_adds_rows(true);
  new_biomass_GAI_grid.on_paste_left_out = [](int cells) { say_paste_left_out(cells); };
  const char *headers[4] = {"Year", "DOY", "biomass (kg/ha)", "GAI"};
  // The column order is a contract with observations_from_rows, which reads the cells by position:
  // year, day, biomass, GAI. Moving a heading means moving the reading as well.
  for (int column = 0; column < 4; ++column) new_biomass_GAI_grid.set_cell(column, 0, headers[column]);
  new_biomass_GAI_grid.fit_to_row(0);
  grid_notes.set_caption(
      "Enter any available data observations, for all growing seasons, for any number of years. Observations do not "
      "have to be separated by growing season.\nTo paste a block of cells from the clipboard,  (I.e. cut from Excel) "
      "select a cell to start the paste and press [Ctrl] [V] or [Shift][Ins]");
  grid_notes.set_word_wrap(true);
  active_legend.set_color(lime);
  inactive_legend.set_color(yellow);
  biomass_GAI_set_date_button.set_hint("First click on the line to set the date using the calendar date requestor");
  insert_biomass_LAI_button.set_hint("You can also insert a row after the current cell by press [Insert] button.");
  delete_biomass_LAI_button.set_hint("You can also delete the current row with the [Delete] key.");
  delete_biomass_LAI_all_button.set_hint("Deletes all entries in the grid from the current line down");
  biomass_data_tabsheet.add(grid_notes);
  biomass_data_tabsheet.add(new_biomass_GAI_grid, 1);
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &biomass_GAI_set_date_button, &insert_biomass_LAI_button, &append_biomass_LAI_button,
           &delete_biomass_LAI_button, &delete_biomass_LAI_all_button, &row_count_panel, &calibrate_biomass_GAI_button,
           &active_legend, &inactive_legend})
    biomass_data_tabsheet.add(*control);
  ins_del_row_count_edit.set_hint("Number of rows to insert/delete");
  ins_del_row_count_edit.set_fixed_width(60);
  row_count_panel.add(row_count_label);
  row_count_panel.add(ins_del_row_count_edit);
  row_count_panel.add_stretch();
  Chart1.set_legend_visible(false);
  // The range agrees with the curve of draw_calibrated_curve, which ends at 30000. Observations of
  // higher biomass lie beyond this axis.
  Chart1.set_bottom_axis(0, 30000, "Biomass (kg/ha)");
  Chart1.set_axis(forms::Chart::Axis::left, 0, 8, "GAI");
  biomass_graphics_tabsheet.add(Chart1, 1);
  insert_biomass_LAI_button.on_click = [this] { insert_biomass_LAI_button_onclick(); };
  append_biomass_LAI_button.on_click = [this] { append_biomass_LAI_buttonClick(); };
  delete_biomass_LAI_button.on_click = [this] { delete_biomass_LAI_button_onclick(); };
  delete_biomass_LAI_all_button.on_click = [this] { delete_biomass_LAI_all_button_onclick(); };
  biomass_GAI_set_date_button.on_click = [this] { biomass_GAI_set_date_button_onclick(); };
  calibrate_biomass_GAI_button.on_click = [this] { calibrate_biomass_GAI_button_onclick(); };
}

// Lays out the yield page. Its grid feeds productions_from_rows, and its edit bars are bound
// later, in bind_to_calibration, to fields of several parts of the record.
void Tcrop_calibration_form::build_production_page() {
  production_notes.set_caption(
      "Enter values that correspond to biomass accumulated at maturity and yield for a healthy, unstressed "
      "crop.\nEnter biomass and yield on a dry basis");
  yield_tabsheet.add(production_notes);
  new_production_grid.set_fixed_rows(1);
  new_production_grid.set_fixed_columns(0);
  new_production_grid.set_editable(true);
  new_production_grid.set_paste_adds_rows(true);
  new_production_grid.on_paste_left_out = [](int cells) { say_paste_left_out(cells); };
  const char *headers[8] = {"Harvest\nyear",
                            "Biomass at\n maturity\n(kg/ha)",
                            "Yield\n(kg/ha)",
                            "Harvest\nindex",
                            "Biomass\ntranspiration\ncoefficient\nPa kg/m³",
                            "",
                            "Biomass at\nmaturity\n(kg/ha)",
                            "Yield\n(kg/ha)"};
  // Eight headings are written while the grid is built, and bind_to_calibration then narrows it to
  // the first three: harvest year, biomass at maturity and yield, the ones productions_from_rows
  // reads.
  for (int column = 0; column < 8; ++column) new_production_grid.set_cell(column, 0, headers[column]);
  new_production_grid.fit_to_row(0);
  yield_tabsheet.add(new_production_grid, 1);
  yield_tabsheet.add(add_row_button);
  add_row_button.set_hint("Add another row to the table");
  harvest_index_editbar.set_Description_label("Harvest index");
  harvest_index_editbar.set_Units_label("(0-1)");
  bio_transp_coef_editbar.set_Description_label("Biomass transpiration coefficient");
  bio_transp_coef_editbar.set_Units_label("kPa kg/m³");
  optimum_temperature_growth_edit.set_Description_label("Optimum mean daily temperature for growth");
  optimum_temperature_growth_edit.set_Units_label("°C");
  deg_day_leaf_duration_edit.set_Description_label("Leaf duration");
  deg_day_leaf_duration_edit.set_Units_label("°C days");
  RUE_g_MJ_editbar.set_Description_label("Radiation use efficiency");
  RUE_g_MJ_editbar.set_Units_label("g/MJ");
  trial_note.set_caption(
      "The following parameters are calibrated by trial and error.  Enter values and press [Recalibrate] or [Test] "
      "buttons to make 'fine tune' adjustments to the growth curves.");
  trial_note.set_font_color(forms::clRed);
  trial_note.set_word_wrap(true);
  RUE_note.set_caption("(Enter maximum RUE value at low vapor pressure deficit)");
  test_button_note.set_caption(
      "Normally Radiation Use Efficiency is adjusted after biomass transpiration coefficient has been calibrated use "
      "the [Test] button to check the results of the RUE adjustment value.");
  test_button_note.set_word_wrap(true);
  for (auto *bar : {&harvest_index_editbar, &bio_transp_coef_editbar, &optimum_temperature_growth_edit,
                    &deg_day_leaf_duration_edit, &RUE_g_MJ_editbar}) {
    bar->set_profile(calibrator_bar_profile);
    bar->units_label.set_fixed_width(110);  // "Degree days" whole
  }
  yield_tabsheet.add(harvest_index_editbar);
  yield_tabsheet.add(bio_transp_coef_editbar);
  yield_tabsheet.add(trial_note);
  yield_tabsheet.add(optimum_temperature_growth_edit);
  yield_tabsheet.add(deg_day_leaf_duration_edit);
  yield_tabsheet.add(RUE_g_MJ_editbar);
  yield_tabsheet.add(RUE_note);
  recalibrate_production_button.set_hint(
      "This does the same as [Recalibrate] button after adjusting the Opt. temp for growth and/or leaf duration "
      "parameters.");
  test_production_button.set_hint(
      "This runs the mini simulation with entered values but does not try to calibrate the biomass transpiration "
      "coef.");
  test_production_button.set_visible(false);
  test_results_label.set_visible(false);
  calibration_results_label.set_visible(false);
  test_button_note.set_visible(false);
  progress_bm_calibrate.set_range(0, 100);
  progress_bm_calibrate.set_visible(false);
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &calibrate_production_button, &recalibrate_production_button, &test_production_button,
           &progress_bm_calibrate, &test_results_label, &calibration_results_label, &test_button_note})
    yield_tabsheet.add(*control);
  calibrate_production_button.on_click = [this] { calibrate_production_button_onclick(); };
  // Recalibrating shares the handler of the first calibration; the two buttons differ in caption
  // and hint, not in what they run. The test button has a handler of its own.
  recalibrate_production_button.on_click = [this] { calibrate_production_button_onclick(); };
  test_production_button.on_click = [this] { test_production_button_onclick(); };
  add_row_button.on_click = [this] { append_row_button_onclick(); };
}

// ---- start-up, files and programs

void Tcrop_calibration_form::check_master_simulation_directory() {
  // Nothing happens without simulation paths and suite paths, or when the station catalogue
  // already exists. Otherwise the creator is run and the simulation paths are started again, so
  // that they can take up what it made.
  Simulation_paths *paths = simulation_paths();
  if (!paths || !suite_paths) return;
  if (platform::os::exists(paths->Canadian_station_catalogue)) return;
  // The creator is not part of this suite: without it nothing is started
  // and nothing is said (the station catalogue is not bundled, so this
  // would come at every start).
  const std::string creator = suite_paths->simulation_directory_creator();
  if (VD::missing_outside_program(creator)) return;
  // The stream is read out before the stop because paths is not used after it. The restarted
  // object then receives the stream and the failure text that the stop handed back.
  std::ostream *errors = paths->errors;
  std::string reported;
  stop_simulation_paths(&reported);
  // The call waits, so the restart comes after the creator has ended. Its result is not looked at:
  // the paths were stopped above and have to be started again either way.
  run_program({creator}, true);
  // The three numbers agree with the version label set in the constructor, 4.12.18.
  Simulation_paths &restarted = start_simulation_paths(4, 12, 18, "VD_suite");
  restarted.errors = errors;
  restarted.reported_failure = reported;
}

bool Tcrop_calibration_form::run_program(const std::vector<std::string> &argv, bool wait) {
  // A program that is not installed is told apart from one that fails to run, so the user gets the
  // more exact message. argv must hold at least the program's path, since its front is read
  // without a test.
  if (const std::optional<std::string> missing = VD::missing_outside_program(argv.front())) {
    forms::message_box(*missing, "Program not started");
    return false;
  }
  // For a call that does not wait, true covers the start alone; what the program does afterwards
  // is not reported here.
  if (program_runner(argv, wait)) return true;
  forms::message_box("The program " + VD::outside_program_title(argv.front()) + " (" +
                         program_path_shown(argv.front()) + ") could not be started or did not end normally.",
                     "Program not started");
  return false;
}

namespace {
// Why an existing calibration file cannot be read, empty when it reads.
std::string calibration_file_fault(const std::string &name, Crop_calibration::Parameters &record) {
  // The tests run from cheap and general to specific, and the first that fails gives the cause.
  // The probe comes before the reading, so an unsuitable input is named without its contents being
  // loaded.
  if (const std::optional<std::string> cause = platform::os::probe_input(name)) return *cause;
  const std::optional<std::string> bytes = platform::os::read_file(name);
  if (!bytes) return platform::os::last_failure().text;
  // An empty file (or one of blank lines) holds nothing to keep.
  if (bytes->find_first_not_of(" \t\r\n") == std::string::npos) return {};
  // Binary data is tested before the text checks, so a database chosen by mistake gets a message
  // that says so.
  if (bytes->find('\0') != std::string::npos)
    return "it holds binary data (NUL bytes): it is no crop parameter file, perhaps a weather database";
  // The reader takes any text (prose reads as a file without entries): a
  // letter or a table is no crop file, and would be replaced by one.
  if (const std::optional<std::string> foreign =
          ORVEX::foreign_document_reason(name, record.get_primary_section_name()))
    return *foreign;
  // Reading fills the caller's record, so a successful check also loads the file. A blank file
  // returns earlier and leaves the record with the values it had.
  if (!record.read_file(name)) return "it holds no line a crop parameter file has";
  return {};
}

// Why a new name for a calibration whose file could not be read is refused:
// it names the calibration's weather database or the file that could not be
// read (by any name), or an existing file that is no calibration file. None
// for a new file or a calibration file.
std::optional<std::string> new_calibration_name_refusal(const std::string &name, const std::string &unread_file,
                                                        const std::string &weather_database) {
  // The struct members are references to the arguments, so no names are copied; they are used only
  // within this call.
  const struct {
    const std::string &file;
    const char *what;
  } inputs[] = {{weather_database, "the calibration's weather database"},
                {unread_file, "the calibration file that could not be read"}};
  // Both inputs are compared before the existence test, so a name that reaches one of them is
  // refused with the reason that matters rather than judged by its contents.
  for (const auto &input : inputs)
    if (const std::optional<std::string> refusal = platform::os::Run_inputs{input.file}.refusal(name))
      return *refusal + ", " + input.what;
  if (!platform::os::exists(name)) return std::nullopt;
  // The check reads into a record of its own, because calibration_file_fault would otherwise
  // overwrite the values the user is trying to save.
  Crop_calibration::Parameters record;
  const std::string cause = calibration_file_fault(name, record);
  if (cause.empty()) return std::nullopt;
  return "it is no calibration file (" + cause + ")";
}
}  // namespace

// Makes name the current calibration file, fills the record from it and binds the window to the
// result. The record must hold default values on entry, as a missing or blank file adds nothing to
// it.
void Tcrop_calibration_form::open_calibration_file(const std::string &name) {
  calibration_file_text = name;
  calibration_filename = std::make_unique<ORVEX::Smart_file_name>(name);
  // The folder is set before the weather entry is looked at, as a relative weather name is taken
  // from it.
  parameters->set_file_folder_of(name);
  calibration_file_unreadable = false;
  // A name that does not exist yet is no fault: the defaults stay and the first save can create
  // the file.
  if (platform::os::exists(name)) {
    const std::string cause = calibration_file_fault(name, *parameters);
    if (!cause.empty()) {
      // The file is kept as it is: nothing is written over it.
      calibration_file_unreadable = true;
      forms::message_box("The calibration file " + name + " could not be read: " + cause +
                             ". It is not changed; the calibration starts from the default values and is saved only "
                             "under a new file name.",
                         "Calibration file not read");
    }
  }
  // The calibration is made after the reading, and also when the reading failed, so the window has
  // a record and a calibration to work with in both cases.
  bind_to_calibration(std::make_unique<Crop_calibration>(*parameters));
  // A weather database that is no file is told at once (the calibrations refuse it too); nothing is read from it.
  if (const std::string problem = calibration->weather_entry_problem(); !problem.empty())
    forms::message_box(problem, "Weather could not be loaded");
}

void Tcrop_calibration_form::clear_season_pages() {
  // The forms first, then their tabs and page controls.
  season_forms_.clear();
  results_forms_.clear();
  destroy_pages(phenology_pagecontrol, season_tabs_);
  destroy_pages(season_graphics_pagecontrol, results_tabs_);
  // These are plain pointers to tabs owned by season_tabs_, so they are set to null once the tabs
  // are destroyed; bind_to_calibration tests the summary one before using it.
  typical_season_tabsheet = nullptr;
  summary_text_tabsheet = nullptr;
}

void Tcrop_calibration_form::copy_ZEB_name_to_record() {
  const std::string name = ZEB_file_name.text();
  // This runs on each change of the bar and again before storing and calibrating. Returning early
  // for an unchanged name keeps the weather already loaded, which would otherwise be forgotten on
  // every call.
  if (name == parameters->ZEB_filename.text()) return;
  parameters->ZEB_filename.set(name);
  // Another database: the weather of the old one is not used again.
  if (calibration) calibration->forget_weather();
}

// Attaches the window to a new calibration and to the record in parameters, which must already be
// filled. The old pages go first, then the calibration is taken over, then the controls are bound
// and their handlers run.
void Tcrop_calibration_form::bind_to_calibration(std::unique_ptr<Crop_calibration> new_calibration) {
  set_caption(std::string("Crop calibration") + ": " + calibration_file_text);
  forms::set_application_title(caption());
  graphics_tabsheet.set_tab_visible(false);
  // The season forms hold pointers to seasons of the record, so they are removed before new
  // bindings are made.
  clear_season_pages();
  calibration = std::move(new_calibration);
  Crop_calibration::Parameters &record = *parameters;
  // The bar edits a copy in g/MJ, not the record's own field; store_calibration converts it back.
  RUE_g_per_MJ = record.get_light_to_biomass_g_per_MJ();
  RUE_g_MJ_editbar.bind_to(&RUE_g_per_MJ, 2, help("attainable_growth.htm#light_biomass_conv"));
  // When the page cannot be opened, the browser shows a short text with its name, escaped because
  // it is placed inside markup.
  if (!suite_paths || !instructions_browser.navigate(suite_paths->calibrator_instructions_page()))
    instructions_browser.set_html("<p>The calibrator's instructions page " +
                                  html_text(suite_paths ? suite_paths->calibrator_instructions_page() : std::string()) +
                                  " is not installed.</p>");
  // The bar gets the name as written in the record. Since both texts are then equal,
  // copy_ZEB_name_to_record does nothing until the user changes it.
  ZEB_file_name.set(record.ZEB_filename.text());
  ZEB_filebar.bind_to(&ZEB_file_name, "Daily weather data file (ZEB format)", nullptr, nullptr, nullptr);
  if (suite_paths) ZEB_filebar.set_editor(suite_paths->Glimmerholt_program().c_str(), "");
  bind_phenology();

  // Biomass and leaf area.
  auto valid_float = [&record](float &variable) {
    // The cast gives null when the record has no validated number for this variable or one of
    // another type. bind_float then binds the bare float with two decimals instead of failing.
    return dynamic_cast<ORVEX::Valid_float32 *>(const_cast<ORVEX::Valid_number *>(record.find_valid_number(&variable)));
  };
  auto bind_float = [&](Plexadane::TAutoFloat32EditBar &bar, float &variable, const char *page) {
    if (auto *valid = valid_float(variable))
      bar.bind_to(valid, help(page));
    else
      bar.bind_to(&variable, 2, help(page));
  };
  bind_float(specific_leaf_area_edit, record.canopy_growth_LAI_based.specific_leaf_area, "leaf.htm#spec_leaf_area");
  bind_float(stem_leaf_partition_edit, record.canopy_growth_LAI_based.stem_leaf_partition, "leaf.htm#leaf_stem_part");
  biomass_LAI_calibrate_radiogroup.bind_to(&record.biomass_LAI_calibration_mode, "");
  // The handler is called directly so that the pages match the mode just bound, without waiting
  // for a click.
  biomass_LAI_calibrate_radiogroup_onclick();
  show_observations();

  // Production.
  if (!record.harvest_index) record.harvest_index = std::make_unique<Crop_parameters::Harvest_index>();
  bind_float(harvest_index_editbar, record.harvest_index->unstressed, "harvest.htm#harvest_ndx");
  bind_float(bio_transp_coef_editbar, record.biomass_transpiration_coef[0], "attainable_growth.htm#k_Tanner_Sinclair");
  bind_float(optimum_temperature_growth_edit, record.early_growth_limit_temp, "growth.htm#opt_temp");
  bind_float(deg_day_leaf_duration_edit, record.canopy_growth_LAI_based.duration, "senescence.htm#duration");
  show_productions();
  new_production_grid.set_column_count(3);

  if (summary_text_tabsheet) summary_text_tabsheet->set_tab_visible(false);
  ins_del_row_count_edit.bind_to(&ins_del_row_count, nullptr);
  // Both radio handlers are run once the pages exist, so that the controls depending on them
  // follow the bound choices from the start.
  observed_data_mode_radiogroupClick();
  resolution_radiogroup_onclick();
}

// Builds the season pages and the summary tab from the record. clear_season_pages must have run
// before, since pages are appended to season_tabs_ and season_forms_ without emptying them.
void Tcrop_calibration_form::bind_phenology() {
  Crop_calibration::Parameters &record = *parameters;
  observed_data_mode_radiogroup.bind_to(&record.observed_data_mode, help("calibrator.htm#observed_data_mode"));
  resolution_radiogroup.bind_to(&record.thermal_time.resolution,
                                help("thermal_time_accumulation.htm#thermal_time_accumulation_mode"));
  // As with bind_float, a validated number is preferred to the bare variable, but here the
  // fallback shows one decimal.
  auto bind_temperature = [&](Plexadane::TAutoFloat32EditBar &bar, float &variable, const char *page) {
    if (auto *valid = dynamic_cast<ORVEX::Valid_float32 *>(
            const_cast<ORVEX::Valid_number *>(record.find_valid_number(&variable))))
      bar.bind_to(valid, help(page));
    else
      bar.bind_to(&variable, 1, help(page));
  };
  bind_temperature(base_temp_edit, record.thermal_time.base_temp, "thermal_time_accumulation.htm#base_temp");
  bind_temperature(cutoff_temp_edit, record.thermal_time.cutoff_temp, "thermal_time_accumulation.htm#cutoff_temp");
  bind_temperature(opt_temp_edit, record.thermal_time.optimal_temp, "thermal_time_accumulation.htm#opt_temp");
  bind_temperature(max_temp_edit, record.thermal_time.maximum_temp, "thermal_time_accumulation.htm#max_temp");

  // A new page control is made for each calibration, because clear_season_pages takes the former
  // one down with its tabs.
  phenology_pagecontrol = std::make_unique<forms::Page_control>();
  phenology_pagecontrol->set_name("phenology_pagecontrol");
  phenology_holder.add(*phenology_pagecontrol, 1);
  phenology_pagecontrol->on_changing = [this](bool &) { phenology_pagecontrol_onchanging(); };
  const uint8_t part = uint8_t(record.harvested_part.get());
  auto add_season_page = [&](Crop_calibration::Season_phenology &season, const std::string &caption, bool typical) {
    auto tab = std::make_unique<forms::Tab_sheet>(caption);
    phenology_pagecontrol->add_page(*tab);
    auto form = std::make_unique<Tdegree_days_form>();
    form->bind_to_season(&season, part, typical ? nullptr : tab.get());
    // The form only marks its season here. Deleting at once would destroy the form while its own
    // callback is still running.
    form->on_delete = [this](Crop_calibration::Season_phenology *season) { pending_season_deletion = season; };
    form->embed_in(*tab);
    form->show();
    // The raw pointer is taken before the move; moving a unique_ptr leaves the tab itself in
    // place, so the pointer stays good for as long as season_tabs_ keeps the tab.
    if (typical) typical_season_tabsheet = tab.get();
    season_tabs_.push_back(std::move(tab));
    season_forms_.push_back(std::move(form));
  };
  // The typical season comes first, so it is entry 0 of season_forms_ and of season_tabs_. The
  // observed seasons follow in list order, and a null item gets no page.
  add_season_page(record.typical_season, "Typical season", true);
  for (uint32_t i = 0; i < record.phenology_observed.count(); ++i)
    if (auto *season = item_at<Crop_calibration::Season_phenology>(record.phenology_observed, i))
      add_season_page(*season, std::to_string(season->maturity_date.get_year()), false);

  // Summary and test.
  auto summary = std::make_unique<forms::Tab_sheet>("Summary and test", Arrangement::grid);
  summary_text_tabsheet = summary.get();
  phenology_pagecontrol->add_page(*summary);
  Phenology_parameters &phenology = record.phenology;
  const char *requirement_help = "phenology.htm#thermal_time_req";
  for (int row = 0; row < 7; ++row) {
    Summary_row &r = summary_rows[row];
    summary->add(r.label, row + 1, 0);
    // Rapid fruit growth and maturity are bound as floats. Sending them here also keeps row below
    // 5 in the other branch, where it indexes an array of five pointers.
    if (row == 5 || row == 6) {
      r.float_requirement.bind_to(row == 5 ? &phenology.rapid_fruit_growth : &phenology.maturity, 0,
                                  help(requirement_help));
      summary->add(r.float_requirement, row + 1, 1);
    } else {
      int16_t *requirements[5] = {&phenology.emergence, &phenology.tuber_init, &phenology.peak_LAI,
                                  &phenology.flowering, &phenology.filling};
      r.int_requirement.bind_to(requirements[row], help(requirement_help));
      summary->add(r.int_requirement, row + 1, 1);
    }
    // The DOY error is shown with one decimal, the standard deviation with two and the values
    // between them as whole numbers. Output k goes to column k + 2, so the error stands in column
    // 2 and the deviation in column 6.
    const uint8_t decimals[5] = {1, 0, 0, 0, 2};
    Plexadane::TAutoFloat32Edit *outputs[5] = {&r.DOY_error, &r.mean, &r.minimum, &r.maximum, &r.std_dev};
    for (int k = 0; k < 5; ++k) {
      // The outputs are bound to r.shown, storage of the form itself, so the computed figures do
      // not become part of the crop record.
      outputs[k]->bind_to(&r.shown[k], decimals[k], help("calibrator.htm#phenology_summary"));
      outputs[k]->set_read_only(true);
      summary->add(*outputs[k], row + 1, k + 2);
    }
  }
  // The seven stages take rows 1 to 7 under the headings, so the buttons start at row 8.
  summary->add(phenology_test_button, 8, 0);
  summary->add(minimize_DOY_error_button, 8, 1);
  summary->add(label_phenology_DOY_error_minimized, 8, 2, 1, 3);
  summary->add(adjust_note, 9, 0, 1, 7);
  summary->add(mean_values_note, 10, 0, 1, 7);
  summary->add(Label1, 11, 0, 1, 7);
  calibration_notes.set_word_wrap(true);
  calibration_notes.set_font_color(forms::clRed);
  summary->add(calibration_notes, 12, 0, 1, 7);
  summary->add_stretch_row();  // the notes stay together under the table
  mean_DOY_error_panel.set_fixed_height(24);
  summary->add(mean_DOY_error_panel, 0, 2);
  const char *headings[5] = {"Thermal time requirements", "Mean", "Minimum", "Maximum", "Std Dev"};
  // Column 2 is left out because mean_DOY_error_panel takes its place in the heading row, above
  // the DOY errors.
  const int heading_columns[5] = {1, 3, 4, 5, 6};
  for (int k = 0; k < 5; ++k) {
    summary_headings[k].set_caption(headings[k]);
    summary->add(summary_headings[k], 0, heading_columns[k]);
  }
  summary_headings[0].set_color(forms::clYellow);
  // The summary is kept with the season tabs so that it is destroyed with them. It has no season
  // form, which leaves season_tabs_ one entry longer than season_forms_.
  season_tabs_.push_back(std::move(summary));
  const bool tuber = part == crop_labels::tuber, fruit = part == crop_labels::fruit_part;
  // Whole rows are hidden rather than left out, so the remaining stages keep their grid positions.
  // Tuber initiation shows for a tuber crop and rapid fruit growth for a fruit crop.
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &summary_rows[1].label, &summary_rows[1].int_requirement, &summary_rows[1].DOY_error, &summary_rows[1].mean,
           &summary_rows[1].minimum, &summary_rows[1].maximum, &summary_rows[1].std_dev})
    control->set_visible(tuber);
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &summary_rows[5].label, &summary_rows[5].float_requirement, &summary_rows[5].DOY_error,
           &summary_rows[5].mean, &summary_rows[5].minimum, &summary_rows[5].maximum, &summary_rows[5].std_dev})
    control->set_visible(fruit);
  refresh_phenology_summary(false);
  summary_text_tabsheet->set_tab_visible(false);
}

// Asks for a file name and moves the calibration to it. False means that the user cancelled or the
// name was refused, and the file name, caption and unreadable mark are then as before, so a later
// save asks again.
bool Tcrop_calibration_form::choose_new_calibration_file() {
  forms::File_dialog_options options;
  options.title = "Save the calibration under a new name (" + calibration_file_text + " could not be read and is kept)";
  options.filter = "Crop calibration file (*.crp)|*.crp|All files (*)|*";
  options.default_extension = "crp";
  options.initial_folder = parameters->file_folder;
  const std::optional<std::string> chosen = forms::save_file_dialog(options);
  if (!chosen || chosen->empty()) return false;
  // The refusal is tested before the question about replacing, so the user is not asked to confirm
  // a name that cannot be taken.
  if (const std::optional<std::string> refusal =
          new_calibration_name_refusal(*chosen, calibration_file_text, parameters->ZEB_path())) {
    forms::message_box("The calibration is not saved as " + *chosen + ": " + *refusal + ". " + *chosen +
                           " is left as it was; choose another name.",
                       "Calibration file not saved");
    return false;
  }
  // Another calibration file is replaced only when the user says so.
  if (platform::os::exists(*chosen) &&
      forms::message_box("The file " + *chosen + " exists. Replace it with this calibration?",
                         "Replace the calibration file",
                         forms::Message_buttons::replace_cancel) != forms::Modal_result::yes)
    return false;
  // The weather named relative to the folder of the file that could not be
  // read reaches the same database from the new name's folder.
  if (const std::string weather = parameters->ZEB_filename.text();
      !weather.empty() && !std::filesystem::path(weather).is_absolute()) {
    std::error_code error;
    // An empty folder stands for the current directory. Making both folders absolute gives them a
    // common base, and the normal form removes dot steps from the text alone, without following
    // links on disk.
    const std::filesystem::path from =
        std::filesystem::absolute(parameters->file_folder.empty() ? "." : parameters->file_folder, error);
    const std::filesystem::path to = std::filesystem::absolute(*chosen, error).parent_path();
    const std::string rebased =
        ORVEX::rebased_name(weather, from.lexically_normal().string(), to.lexically_normal().string());
    parameters->ZEB_filename.set(rebased);
    // The record and the bar's copy get the same text. If the copy kept the old name, the next
    // copy_ZEB_name_to_record would put it back into the record and drop the loaded weather.
    ZEB_file_name.set(rebased);
    ZEB_filebar.Update();
  }
  // The form takes on the new name only here, after the last point at which the user can refuse.
  // Clearing the mark lets later saves go to this file without asking again.
  calibration_file_text = *chosen;
  calibration_filename = std::make_unique<ORVEX::Smart_file_name>(*chosen);
  calibration_file_unreadable = false;
  set_caption(std::string("Crop calibration") + ": " + calibration_file_text);
  forms::set_application_title(caption());
  return true;
}

// Gathers what the controls hold into the record and writes it. True means the file was written,
// and callers close the window or start another program on the strength of it.
bool Tcrop_calibration_form::store_calibration() {
  // Cells that are no number are named, and nothing is written until
  // they are corrected.
  // Both grids are read, and each one's unread cells named.
  const bool observations_unread = report_unread_cells(copy_observations_from_grid(), "biomass and GAI");
  // The call stands on its own line because joining the two with || would skip this grid whenever
  // the first one had unread cells.
  const bool productions_unread = report_unread_cells(copy_productions_from_grid(), "production");
  const bool unread = observations_unread || productions_unread;
  copy_ZEB_name_to_record();
  // The bar's g/MJ become kg/MJ: 3.0 is stored as 0.003.
  parameters->light_to_biomass = RUE_g_per_MJ * 0.001f;
  for (auto &form : season_forms_) form->store_dates();
  // The record has taken the readable values by now even if nothing gets written; returning false
  // leaves the file alone and the window open for corrections.
  if (!calibration_filename || unread) return false;
  // A file that could not be read is never replaced by these values.
  if (calibration_file_unreadable && !choose_new_calibration_file()) return false;
  const std::string path = calibration_filename->text();
  // The window never waits for another program's lock.
  Crop_calibration::Parameters::Save_options options;
  options.lock_without_waiting = true;
  // The loop goes round again only after the user chose to retry or to replace. The options live
  // outside it, so a consent to replace a changed file still holds if the next attempt finds the
  // file in use.
  for (;;) {
    const Crop_calibration::Parameters::Save_outcome outcome = parameters->save_file(path, options);
    if (outcome.written) {
      // The rows are tagged after a successful save, so that the grid refers to the elements as
      // they now stand in the file.
      tag_rows_as_saved();
      return true;
    }
    // Cancel keeps the edit in the window and the file as it is.
    if (outcome.held_by_another_program) {
      if (forms::message_box("The file " + path +
                                 " is in use by another program (it is reading or saving it), so it is not saved.\n\n"
                                 "Retry once the other program is done, or Cancel to go on editing.",
                             "File in use", forms::Message_buttons::retry_cancel) == forms::Modal_result::retry)
        continue;
      return false;
    }
    // Once replacing has been agreed, this branch is closed: an outcome that still fails falls
    // through to the general message instead of asking the same question again.
    if (outcome.changed_since_read && !options.replace_changed_file) {
      if (forms::message_box("The file " + path +
                                 " was changed since it was opened (by another program or window). Replace it with "
                                 "this window's document?",
                             "File changed", forms::Message_buttons::replace_cancel) == forms::Modal_result::yes) {
        options.replace_changed_file = true;
        continue;
      }
      return false;
    }
    // The reported failure is preferred. Without one the cause is a guess from whether the path
    // exists, hence the "may be" in both texts.
    const std::string cause = !outcome.failure.empty()     ? outcome.failure
                              : platform::os::exists(path) ? std::string("it may be read-only")
                                                           : std::string("its folder may be missing");
    forms::message_box("The calibration file " + path + " is not saved (" + cause + ").", "Calibration file not saved");
    return false;
  }
}

// Relies on observation_rows_ and production_rows_ from the last reading of the grids, so no rows
// may be inserted or deleted between that reading and this call.
void Tcrop_calibration_form::tag_rows_as_saved() {
  const uint32_t reading = parameters->get_rows_numbered_reading();
  tag_rows_by_elements(new_biomass_GAI_grid, parameters->observations, observation_rows_, reading);
  tag_rows_by_elements(new_production_grid, parameters->production, production_rows_, reading);
}

bool Tcrop_calibration_form::weather_available() {
  // The name is copied first, so the check concerns the file the bar shows now and not an earlier
  // one.
  copy_ZEB_name_to_record();
  const std::string problem = calibration ? calibration->weather_problem() : std::string("No calibration is open.");
  if (problem.empty()) return true;
  // The page with the weather file bar is brought up before the message, so the user sees where to
  // correct the entry once the message is closed.
  calibrator_page_control.set_active_page_index(1);
  forms::message_box("A ZEB file with valid daily weather data must be selected.\n" + problem,
                     "Weather could not be loaded");
  return false;
}

void Tcrop_calibration_form::check_default_type() {
  // The start-up choice is made once, and only when no file has been opened before the window is
  // shown. An opened file thus leaves standalone_mode as it was.
  if (!calibration_filename && !activated_) {
    // Set before the modal selector opens, so a further call during the dialog does not start a
    // second one.
    activated_ = true;
    standalone_mode = true;
    Simulation_paths *paths = simulation_paths();
    const std::string crop_folder = paths ? paths->database_paths.crop : std::string();
    auto target = std::make_unique<ORVEX::Smart_file_name>(join_path(crop_folder, "noname.crp"));
    if (paths && std::filesystem::is_directory(paths->default_crop_directory)) {
      Tdefault_selector_form selector;
      selector.bind_to_target(target.get(), paths->default_crop_directory);
      selector.show_modal();
      // The target file's existence decides, not the dialog's result: the selector is expected to
      // leave the chosen file under the name held in target.
      if (platform::os::exists(target->text()))
        open_calibration_file(target->text());
      else
        close();
    } else {
      const std::string creator = suite_paths ? suite_paths->simulation_directory_creator() : "Yambrothel";
      const std::string folder = paths ? paths->default_crop_directory : std::string("Database/Crop/default");
      std::string text = "Crop calibration requires default crop parameter files in the folder " + folder +
                         ", which does not exist. To create this database, run " + VD::outside_program_title(creator);
      // A creator without a slash is a bare program name, such as the one used when there are no
      // suite paths, so nothing can be said of where it is installed and the sentence simply ends.
      if (creator.find('/') == std::string::npos)
        text += ".";
      else if (VD::missing_outside_program(creator))
        text += ", which is not part of this suite: it is not installed as " + program_path_shown(creator) + ".";
      else
        text += " (" + program_path_shown(creator) + ").";
      forms::message_box(text, "Default crop folder not found");
      close();
    }
  }
  activated_ = true;
  edit_crop_button.set_visible(standalone_mode);
}

void Tcrop_calibration_form::OK_buttonClick() {
  // A failed or cancelled save keeps the window open, so the user's edits are not lost with it.
  if (store_calibration()) close();
}

void Tcrop_calibration_form::next_button_onclick() {
  const int count = calibrator_page_control.page_count();
  int index = calibrator_page_control.active_page_index();
  // The index wraps round and at most count steps are made, so the loop ends even if no tab is
  // visible. From page 4 of six with page 5 hidden, it goes 5, then 0, and stops at the
  // instructions.
  for (int step = 0; step < count; ++step) {
    index = (index + 1) % count;
    if (calibrator_page_control.page(index).tab_visible()) break;
  }
  calibrator_page_control.set_active_page_index(index);
}

void Tcrop_calibration_form::FormKeyPress(char &key) {
  if (key != '\r') return;
  // Setting the key to 0 consumes it, so the focused control does not also receive the Enter.
  key = 0;
  focus_next_control();
}

void Tcrop_calibration_form::edit_location_button_onclick() {
  // The editor opens a relative name from the calibration file's folder;
  // the record keeps the name as written.
  copy_ZEB_name_to_record();
  const std::string written = ZEB_file_name.text();
  ZEB_file_name.set(parameters->ZEB_path());
  ZEB_filebar.edit_button_clicked();
  ZEB_file_name.set(written);
}

void Tcrop_calibration_form::edit_crop_button_onclick() {
  // The crop editor works on the file, so the window's values must be on disk first. If they could
  // not be saved, the editor is not started.
  if (!store_calibration()) return;
  if (!standalone_mode || !calibration_filename || !suite_paths) return;
  // Read after storing, since store_calibration may have moved the calibration to a new file name.
  const std::string name = calibration_file_text;
  // The call waits for the editor to end, because the file is read again right below. This happens
  // whatever the call returns, so the window shows what the file holds.
  run_program({suite_paths->Quorvane_program(), platform::os::native_path(calibration_filename->text()), "crop"}, true);
  // Every page is bound anew to a fresh record read from the edited file;
  // the old pages go before the old record and calibration.
  clear_season_pages();
  // The calibration was built on the old record, so it is released before that record is replaced.
  calibration.reset();
  parameters = std::make_unique<Crop_calibration::Parameters>();
  open_calibration_file(name);
}

}  // namespace Tollimer
