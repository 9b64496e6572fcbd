/*
 * Builds the soil editing form and ties its controls to one soil record. The constructor creates
 * the pages and handlers once; bind_to then hands the record to the profile and the controls, and
 * Update shows the record's values again. The layer grid holds text only: edits and pastes go to
 * the profile, which reports changed rows back through callbacks that redraw them. Handlers that
 * write to the record directly return early while none is bound. The form also starts an outside
 * calculator and opens the texture dialog on a working copy of a layer.
 */
#include "programs/Brunnick/forms/brunnick_form.h"

#include <algorithm>
#include <filesystem>

#include "platform/forms/dialogs.h"
#include "platform/forms/shell.h"
#include "platform/os/process.h"
#include "programs/Brunnick/forms/soil_texture_form.h"

namespace Brunnick {

namespace {

namespace fs = std::filesystem;

// Key codes as the grid's key handler receives them, with the numbers of the Windows virtual keys.
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;

// The position in this list is the column number used throughout the form and the profile: 1 is
// the thickness, 6 the wilting point, 10 the narrow blank separator and 15 the exchange capacity.
// Moving a heading means moving its width below, the paste test for column 10 and the targets of
// the jump buttons with it.
const char *const headers[Soil_profile::column_count] = {"Layers",
                                                         "Thickness\nm",
                                                         "Sand\n%",
                                                         "Clay\n%",
                                                         "Silt\n%",
                                                         "Layer\nbypass\n0-1",
                                                         "Permanent\nwilt point\nm³/m³",
                                                         "Field\ncapacity\nm³/m³",
                                                         "Bulk\ndensity\ng/cm³",
                                                         "Water pot\nat FC\nkPa",
                                                         "",
                                                         "Saturated\nhydr.conc.\nm/day",
                                                         "Air entry\npotential\nJ/kg",
                                                         "Campbell\nb",
                                                         "Saturation\nm³/m³\n(Computed)",
                                                         "Cation\nexchange\ncapacity",
                                                         "pH"};
// The texture columns are wider than the original 44, 41 and 34 pixels, so
// that "100.000" shows whole.
const int column_widths[Soil_profile::column_count] = {40, 66, 60, 60, 60, 47, 72, 42, 39,
                                                       67, 4,  68, 62, 63, 70, 51, 33};

// With an error_code the library reports a missing or unreadable path as false instead of
// throwing, so callers can probe paths freely.
bool is_file(const std::string &path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The first file of the name in the folder or below it (the folder's own
// files first), none when there is none.
std::string find_below(const std::string &folder, const std::string &name) {
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return {};
  if (is_file(folder + "/" + name)) return folder + "/" + name;
  std::vector<fs::path> subfolders;
  // Linked folders are left out, so a link that points back up the tree cannot make the recursion
  // endless. The subfolders are collected first because the library gives directory entries in no
  // fixed order.
  for (const fs::directory_entry &entry : fs::directory_iterator(folder, error))
    if (entry.is_directory(error) && !entry.is_symlink(error)) subfolders.push_back(entry.path());
  // Sorting makes the result repeatable when several subfolders hold the name. The search goes
  // depth first: with folders "a" and "b", a match deep inside "a" is returned before one directly
  // in "b".
  std::sort(subfolders.begin(), subfolders.end());
  for (const fs::path &subfolder : subfolders)
    if (std::string found = find_below(subfolder.string(), name); !found.empty()) return found;
  return {};
}

}  // namespace

TBrunnick_form::TBrunnick_form() {
  // Programs are started through this replaceable function, so a caller can put another one in its
  // place and see the command without a process being started.
  start_program = [](const std::vector<std::string> &argv) { return platform::os::start_process(argv); };
  ORVEX::Smart_directory_name programs;
  // When the folder cannot be determined, programs_folder is not assigned, and setup_calculator
  // treats an empty one as no calculator installed.
  if (programs.set_special_folder(0x02)) programs_folder = programs.text();
  build();
}

TBrunnick_form::~TBrunnick_form() {
  // The handler is replaced by one that does nothing before the members are destroyed, so a page
  // change raised during the teardown cannot reach a form that is half gone.
  soil_pagecontrol.on_change = [] {};
}

// Runs once, from the constructor, when no record is bound yet. The handlers set here and in the
// page builders capture this and look up the record when they are called, so binding another
// record needs no new handlers.
void TBrunnick_form::build() {
  set_name("Brunnick_form");
  set_caption("Brunnick:");
  set_client_size(691, 406);
  set_position(Position::screen_center);
  set_key_preview(true);
  // Enter moves to the next control, as Tab would. Setting key to 0 marks the keystroke as used,
  // so that the control does not act on it as well; other keys pass through unchanged.
  on_key_press = [this](char &key) {
    if (key != '\r') return;
    focus_next_control();
    key = 0;
  };
  soil_pagecontrol.set_name("soil_pagecontrol");
  build_profile_page();
  build_other_pages();
  add(soil_pagecontrol, 1);
}

void TBrunnick_form::build_profile_page() {
  profile_tabsheet.set_name("profile_tabsheet");
  texture_grid.set_name("texture_grid");
  // The fixed row holds the headings and the fixed column the layer labels. With one heading row,
  // the grid's row number is also the layer number, which the handlers rely on when they pass a
  // row on as a layer.
  texture_grid.set_fixed_rows(1);
  texture_grid.set_fixed_columns(1);
  texture_grid.set_editable(true);
  texture_grid.set_default_row_height(20);
  texture_grid.set_row_height(0, 44);
  for (int column = 0; column < Soil_profile::column_count; ++column) {
    texture_grid.set_cell(column, 0, headers[column]);
    texture_grid.set_column_width(column, column_widths[column]);
  }
  texture_grid.fit_to_row(0);
  // The profile decides whether a typed text is accepted. After a success the text is read back
  // from the profile, so the cell shows the value in the profile's own form and not as it was
  // typed.
  texture_grid.on_cell_validate = [this](int column, int row, std::string &text, bool &valid) {
    valid = profile.apply_cell(column, row, text);
    if (valid) text = profile.cell(column, row).text;
  };
  // A pasted block lands cell by cell; a cell that is no number is left out.
  texture_grid.on_before_paste_cell = [](int column, int row, std::string &text, bool &allow) {
    // The number itself is thrown away; only whether the text can be read counts here. The
    // headings, the layer labels and the separator column 10 are refused, and the value is stored
    // once the grid has taken the cell, in on_after_paste_cell.
    float value = 0;
    allow = row >= 1 && column >= 1 && column != 10 && read_cell_number(text, value);
  };
  // By now the grid already holds the pasted text. If the profile refuses it, the whole row is
  // drawn again from the profile, so the grid does not go on showing a value that was not stored.
  texture_grid.on_after_paste_cell = [this](int column, int row) {
    if (!profile.apply_cell(column, row, texture_grid.cell(column, row))) show_row(row);
  };
  texture_grid.on_key_down = [this](int &key, forms::Shift_state shift) { texture_grid_key_down(key, shift); };
  // These callbacks are the way back from the profile to the form: a change to one cell can alter
  // others in its row, and inserting or deleting a layer can alter the count.
  profile.on_row_changed = [this](int row) { show_row(row); };
  profile.on_layers_changed = [this] { refresh_layers_edit(); };

  button_texture.set_name("button_texture");
  button_hydro_prop.set_name("button_hydro_prop");
  button_chemistry.set_name("button_chemistry");
  // The jump buttons change the column and keep the current row, so the user stays on the same
  // layer.
  button_texture.on_click = [this] { texture_grid.scroll_to(1, texture_grid.current_row()); };
  button_hydro_prop.on_click = [this] { texture_grid.scroll_to(6, texture_grid.current_row()); };
  button_chemistry.on_click = [this] { texture_grid.scroll_to(15, texture_grid.current_row()); };
  jump_to_button.set_name("jump_to_button");
  edit_soil_layers.set_name("edit_soil_layers");
  edit_soil_layers.set_alignment(forms::Alignment::right);
  edit_soil_layers.set_fixed_width(50);
  edit_soil_layers.on_exit = [this] { edit_soil_layers_onexit(); };
  jump_row.add(button_texture);
  jump_row.add(button_hydro_prop);
  jump_row.add(button_chemistry);
  jump_row.add(jump_to_button);
  jump_row.add_stretch();
  jump_row.add(layers_label);
  jump_row.add(edit_soil_layers);

  // The legend shows the cell colours with their meanings. The struct has no name because it
  // serves this loop alone; the labels themselves are members and outlive the array.
  const struct {
    forms::Label *label;
    const char *name;
    forms::Color color;
  } legend[] = {{&default_label, "default_label", forms::clFuchsia},
                {&estimated_label, "estimated_label", forms::clAqua},
                {&computed_label, "computed_label", forms::clLime},
                {&user_label, "user_label", forms::clYellow}};
  for (const auto &l : legend) {
    l.label->set_name(l.name);
    l.label->set_color(l.color);
    legend_row.add(*l.label);
  }
  estimated_label.set_hint("Click to reset the current cell to the value estimated from texture");
  // This label is a command as well as a legend entry: a click acts on the grid's current cell.
  estimated_label.on_click = [this] { estimated_label_onclick(); };
  legend_row.add_stretch();
  Label3.set_name("Label3");
  Label3.set_font_color(forms::clBlue);
  Label3.set_word_wrap(true);

  button_select_texture_triangle.set_name("button_select_texture_triangle");
  button_select_texture_triangle.on_click = [this] { button_select_texture_triangle_onclick(); };
  button_hydr_prop_calc.set_name("button_hydr_prop_calc");
  button_hydr_prop_calc.set_hint("Launches the Hydraulic Properties Calculator (an outside program)");
  button_hydr_prop_calc.on_click = [this] { button_hydr_prop_calcClick(); };
  label_install_hydr_prop_calc.set_name("label_install_hydr_prop_calc");
  label_install_hydr_prop_calc.set_font_color(forms::clBlue);
  label_install_hydr_prop_calc.on_click = [this] { label_install_hydr_prop_calcClick(); };
  label_fine_soil_basis.set_name("label_fine_soil_basis");
  buttons_row.add(button_select_texture_triangle);
  buttons_row.add(button_hydr_prop_calc);
  buttons_row.add(label_install_hydr_prop_calc);
  buttons_row.add_stretch();

  GroupBox1.set_name("GroupBox1");
  edit_evaporative_layer_thickness_cascade.set_name("edit_evaporative_layer_thickness_cascade");
  edit_evaporative_layer_thickness_finite_difference.set_name("edit_evaporative_layer_thickness_finite_difference");
  GroupBox1.add(Label1, 0, 0);
  GroupBox1.add(edit_evaporative_layer_thickness_cascade, 0, 1);
  GroupBox1.add(Label4, 1, 0);
  GroupBox1.add(edit_evaporative_layer_thickness_finite_difference, 1, 1);
  checkbox_fixed_evap.set_name("checkbox_fixed_evap");
  checkbox_fixed_evap.set_caption(
      "obsolete Layer 1 thickess is a fixed evaporative layer depth (do not subdivide layer 1)");
  checkbox_fixed_evap.set_visible(false);

  profile_tabsheet.add(jump_row);
  profile_tabsheet.add(texture_grid, 1);
  profile_tabsheet.add(legend_row);
  profile_tabsheet.add(Label3);
  profile_tabsheet.add(buttons_row);
  profile_tabsheet.add(label_fine_soil_basis);
  profile_tabsheet.add(GroupBox1);
  profile_tabsheet.add(checkbox_fixed_evap);
  soil_pagecontrol.add_page(profile_tabsheet);
}

// Adds the surface, runoff, erosion and remaining pages, in this order after the profile page.
// Bars of several pages are named and captioned in one table first and placed later, so a bar's
// position in the table says nothing about its page: edit_surface_storage goes to the runoff page
// and edit_steepness to the erosion page.
void TBrunnick_form::build_other_pages() {
  surface_tabsheet.set_name("surface_tabsheet");
  const struct {
    Plexadane::TAutoFloat32EditBar *bar;
    const char *name, *caption, *units;
  } float_bars[] = {
      {&edit_albedo_dry, "edit_albedo_dry", "Albedo dry", "(0-1)"},
      {&edit_albedo_wet, "edit_albedo_wet", "Albedo wet", "(0-1)"},
      {&edit_water_vapor_conductance_atmosphere_adj, "edit_water_vapor_conductance_atmosphere_adj",
       "Water vapor conductance atmosphere adjustment", "(0-1)"},
      {&edit_surface_storage, "edit_surface_storage", "Surface storage", "mm"},
      {&edit_steepness, "edit_steepness", "Steepness", "% (1-100)"},
      {&edit_slope_length, "edit_slope_length", "Slope length", "m"},
      {&edit_SLPF, "edit_SLPF", "SLPF  Soil Photosythesis Factor", "units"},
  };
  for (const auto &b : float_bars) {
    b.bar->set_name(b.name);
    b.bar->set_Description_label(b.caption);
    b.bar->set_Units_label(b.units);
  }
  edit_SLPF.set_hint(
      "An empirical multipliers that adjusts daily canopy photosynthesis due to unknown soil factors such as aluminum "
      "toxicity or phosphorus deficiency.");
  button_albedo_dark.set_name("button_albedo_dark");
  button_albedo_med.set_name("button_albedo_med");
  button_albedo_light.set_name("button_albedo_light");
  button_albedo_dark.on_click = [this] { button_albedo_dark_onclick(); };
  button_albedo_med.on_click = [this] { button_albedo_medclick(); };
  button_albedo_light.on_click = [this] { albedo_light_button_onclick(); };
  albedo_buttons.add(button_albedo_dark);
  albedo_buttons.add(button_albedo_med);
  albedo_buttons.add(button_albedo_light);
  albedo_buttons.add_stretch();
  surface_tabsheet.add(edit_albedo_dry);
  surface_tabsheet.add(edit_albedo_wet);
  surface_tabsheet.add(albedo_buttons);
  surface_tabsheet.add(edit_water_vapor_conductance_atmosphere_adj);
  surface_tabsheet.add(vapor_note);
  surface_tabsheet.add_stretch();
  soil_pagecontrol.add_page(surface_tabsheet);

  runoff_tabsheet.set_name("runoff_tabsheet");
  curve_number_groupbox.set_name("curve_number_groupbox");
  radiogroup_hydro_group.set_name("radiogroup_hydro_group");
  radiogroup_hydro_group.set_caption("Hydrologic group");
  radiogroup_hydro_group.set_items({"A", "B", "C", "D"});
  radiogroup_hydro_group.set_columns(4);
  radiogroup_hydro_condition.set_name("radiogroup_hydro_condition");
  radiogroup_hydro_condition.set_caption("Hydrologic condition");
  radiogroup_hydro_condition.set_items({"Poor", "Fair", "Good"});
  radiogroup_hydro_condition.set_columns(3);
  for (forms::Label *note : {&curve_number_note, &Label2, &numerical_note, &erosion_note}) note->set_word_wrap(true);
  curve_number_note.set_name("curve_number_note");
  edit_fallow_curve.set_name("edit_fallow_curve");
  edit_fallow_curve.description_label.set_caption("SCS curve number for fallow antecedent moisture condition II ");
  edit_fallow_curve.units_label.set_caption("units");
  edit_fallow_curve.set_hint(
      "Note that this overrides the curve number for fallow condition II, in all other cases the curve number is "
      "calculated.");
  edit_override_curve_number.set_name("edit_override_curve_number");
  edit_override_curve_number.description_label.set_caption("SCS curve number override for all other conditions");
  edit_override_curve_number.units_label.set_caption("units");
  // It has no help: its edit lines up with the fallow bar's all the same.
  edit_override_curve_number.help_button.set_keeps_place_when_hidden(true);
  curve_number_groupbox.add(radiogroup_hydro_group);
  curve_number_groupbox.add(radiogroup_hydro_condition);
  curve_number_groupbox.add(curve_number_note);
  curve_number_groupbox.add(Label2);
  curve_number_groupbox.add(edit_fallow_curve);
  curve_number_groupbox.add(edit_override_curve_number);
  numerical_groupbox.set_name("numerical_groupbox");
  checkbox_compute_surface_storage.set_name("checkbox_compute_surface_storage");
  checkbox_compute_surface_storage.set_caption("Compute surface storage");
  checkbox_compute_surface_storage.on_click = [this] { show_surface_storage(); };
  numerical_groupbox.add(numerical_note);
  numerical_groupbox.add(checkbox_compute_surface_storage);
  numerical_groupbox.add(edit_surface_storage);
  runoff_tabsheet.add(curve_number_groupbox);
  runoff_tabsheet.add(numerical_groupbox);
  runoff_tabsheet.add_stretch();
  soil_pagecontrol.add_page(runoff_tabsheet);

  erosion_tabsheet.set_name("erosion_tabsheet");
  RUSLE_label.set_name("RUSLE_label");
  RUSLE_label.set_font_bold(true);
  erosion_tabsheet.add(RUSLE_label);
  erosion_tabsheet.add(edit_steepness);
  erosion_tabsheet.add(edit_slope_length);
  erosion_tabsheet.add(erosion_note);
  erosion_tabsheet.add_stretch();
  soil_pagecontrol.add_page(erosion_tabsheet);

  tabsheet_other.set_name("tabsheet_other");
  tabsheet_other.add(edit_SLPF);
  tabsheet_other.add_stretch();
  soil_pagecontrol.add_page(tabsheet_other);
}

std::string TBrunnick_form::help(const char *page) const { return manual_folder + "/" + page; }

// Ties the form to a record. The form and its profile keep pointers to it, so the record has to
// stay alive as long as the form is in use. manual_folder is set first because help() builds each
// page's address from it, and the grid gets its rows before the profile is bound.
void TBrunnick_form::bind_to(Smart_soil_parameters &record, VD_suite::Tparameter_file_form &host,
                             const std::string &documentation_folder) {
  host_form = &host;
  manual_folder = documentation_folder + "/manual";
  texture_grid.set_row_count(Soil_profile::row_count);
  parameters = &record;
  profile.bind(&record);
  setup_calculator();
  // The layer edit works on this copy and not on the record. It is filled before the edit is bound
  // to its address, and a typed count reaches the record only in edit_soil_layers_onexit, after it
  // has been held to the permitted range.
  layers_shown = int16_t(profile.shown_layers());
  edit_soil_layers.bind_to(&layers_shown, help("texture.htm#layers").c_str());
  radiogroup_hydro_group.bind_to(&record.hydrologic_group, nullptr);
  radiogroup_hydro_condition.bind_to(&record.hydrologic_condition, nullptr);
  checkbox_compute_surface_storage.bind_to(&record.compute_surface_storage, help("texture.htm#evap_layer").c_str());
  edit_evaporative_layer_thickness_cascade.bind_to(&record.evaporative_layer_thickness_cascade, 3,
                                                   help("texture.htm#evap_layer").c_str());
  edit_evaporative_layer_thickness_finite_difference.bind_to(&record.evaporative_layer_thickness_finite_diff, 3,
                                                             help("texture.htm#evap_layer").c_str());
  edit_steepness.bind_to(&record.v_steepness, help("rusle.htm#steepness").c_str());
  edit_slope_length.bind_to(&record.v_slope_length, help("rusle.htm#slope_length").c_str());
  edit_fallow_curve.bind_to(&record.v_fallow_curve_number, help("runoff.htm#fallow_curve_number").c_str());
  edit_override_curve_number.bind_to(&record.v_override_curve_number, nullptr);
  edit_surface_storage.bind_to(&record.v_surface_storage, help("runoff.htm#surface_storage").c_str());
  edit_albedo_dry.bind_to(&record.v_albedo_dry, nullptr);
  edit_albedo_wet.bind_to(&record.v_albedo_wet, nullptr);
  edit_water_vapor_conductance_atmosphere_adj.bind_to(&record.v_water_vapor_conductance_atmosphere_adj, nullptr);
  edit_SLPF.bind_to(&record.v_SLPF, nullptr);
}

// Takes the count from the profile again, which drops whatever was typed but not taken over.
// Without a record the copy keeps its value and the edit just shows it.
void TBrunnick_form::refresh_layers_edit() {
  if (parameters) layers_shown = int16_t(profile.shown_layers());
  edit_soil_layers.Update();
}

// Copies one row of the profile into the grid, text and colour. The scope object spans the whole
// loop, so the cells are set as one update. Column 0 gets its text but no colour, which leaves the
// fixed column's look alone.
void TBrunnick_form::show_row(int row) {
  forms::String_grid::Update_scope scope(texture_grid);
  for (int column = 0; column < Soil_profile::column_count; ++column) {
    const Profile_cell &cell = profile.cell(column, row);
    texture_grid.set_cell(column, row, cell.text);
    if (column > 0) texture_grid.set_cell_color(column, row, cell.color);
  }
}

void TBrunnick_form::Update() {
  // The profile first: it holds the layer count to at most 20.
  profile.after_read();
  refresh_layers_edit();
  // These are the controls that bind_to ties to the record, apart from the layer count refreshed
  // just above. A control bound there later has to be added here too if it is to follow a newly
  // read record.
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &radiogroup_hydro_group, &radiogroup_hydro_condition, &edit_steepness, &edit_slope_length,
           &edit_fallow_curve, &edit_override_curve_number, &checkbox_compute_surface_storage, &edit_surface_storage,
           &edit_albedo_dry, &edit_albedo_wet, &edit_water_vapor_conductance_atmosphere_adj,
           &edit_evaporative_layer_thickness_cascade, &edit_evaporative_layer_thickness_finite_difference, &edit_SLPF})
    control->Update();
  forms::Form::Update();
  // The visibility depends on the record's flag, which may differ from that of the record shown
  // before.
  show_surface_storage();
}

void TBrunnick_form::Invalidate() {
  if (parameters) profile.refresh_grid();
}

// The storage can be typed only when it is not computed, so the bar is hidden while the flag is
// set. It is hidden as well when no record is bound, since the pointer is tested before the flag
// is read.
void TBrunnick_form::show_surface_storage() {
  edit_surface_storage.set_visible(parameters && !parameters->compute_surface_storage);
}

// The three albedo buttons write a pair of values straight into the record and then have the two
// bars read it again. Without the Update calls the bars would go on showing the old numbers. Dark
// soil gets the lowest pair, 0.13 dry and 0.08 wet.
void TBrunnick_form::button_albedo_dark_onclick() {
  if (!parameters) return;
  parameters->albedo_dry = 0.13f;
  parameters->albedo_wet = 0.08f;
  edit_albedo_dry.Update();
  edit_albedo_wet.Update();
}

// The middle pair, between the dark and the light soil; in each of the three the wet albedo is
// below the dry one.
void TBrunnick_form::button_albedo_medclick() {
  if (!parameters) return;
  parameters->albedo_dry = 0.155f;
  parameters->albedo_wet = 0.09f;
  edit_albedo_dry.Update();
  edit_albedo_wet.Update();
}

// The highest pair, 0.18 dry and 0.10 wet.
void TBrunnick_form::albedo_light_button_onclick() {
  if (!parameters) return;
  parameters->albedo_dry = 0.18f;
  parameters->albedo_wet = 0.10f;
  edit_albedo_dry.Update();
  edit_albedo_wet.Update();
}

// Looks for the calculator's folder anew at each bind_to, starting from "not found" so that an
// earlier result does not linger. Just one of the launch button and the installation label is
// visible afterwards. The test is for the folder alone; whether the program in it starts is found
// out on the click.
void TBrunnick_form::setup_calculator() {
  calculator_found = false;
  std::error_code error;
  if (!programs_folder.empty() && fs::is_directory(programs_folder, error)) {
    const std::string folder = programs_folder + "/SPAW Hydrology";
    if (fs::is_directory(folder, error)) {
      calculator_program.set_path(folder);
      calculator_found = true;
    }
  }
  button_hydr_prop_calc.set_visible(calculator_found);
  label_install_hydr_prop_calc.set_visible(!calculator_found);
}

void TBrunnick_form::say_not_opened(const std::string &what, const std::string &path) {
  forms::message_box(what + " could not be opened: " + path, "Brunnick", forms::Message_buttons::ok);
}

void TBrunnick_form::button_hydr_prop_calcClick() {
  if (!calculator_found) return;
  // This is a copy, so cutting the suffix leaves calculator_program as it is. The suffix goes only
  // if the full name is no file and the shortened one is; the size test keeps a bare ".exe" from
  // being cut to an empty name.
  std::string program = calculator_program.text();
  // "X.exe" is the executable "X" on this platform when there is no X.exe.
  if (!is_file(program) && program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0 &&
      is_file(program.substr(0, program.size() - 4)))
    program.resize(program.size() - 4);
  if (!start_program({program})) say_not_opened("The Hydraulic Properties Calculator", program);
}

void TBrunnick_form::label_install_hydr_prop_calcClick() {
  // The search covers program_folder and its subfolders, which is a different member from the
  // programs_folder used to find the calculator. If the note is not there the click does nothing;
  // a message appears only when a note was found but its viewer did not start.
  const std::string note = find_below(program_folder, "hydr_prop_calc_download.htm");
  if (note.empty()) return;
  if (!start_program(forms::shell::viewer_command(note))) say_not_opened("The installation note", note);
}

void TBrunnick_form::button_select_texture_triangle_onclick() {
  const int row = texture_grid.current_row();
  // Row 0 is the heading row and stands for no layer.
  if (row > 0) reselect_texture(row);
}

// Lets the user pick a texture for one layer in a modal dialog. The dialog works on a copy of the
// layer's values, so leaving it by anything but OK leaves the layer's values as they were.
void TBrunnick_form::reselect_texture(int layer) {
  if (!parameters || layer < 1 || layer > Soil_profile::max_layers) return;
  // Declared outside the block because the dialog is bound to its fields and so must be destroyed
  // before it. The inner block ends the dialog's life before the profile is told that the
  // selection is closed.
  Soil_profile::Texture_values working = profile.texture_values(layer);
  {
    Tsoil_texture_form dialog;
    dialog.bind_to(working.field_capacity, working.wilting_point, manual_folder, working.air_entry_pot,
                   working.Campbell_b, working.bulk_density, working.sat_hydraul_cond, working.silt, working.clay,
                   working.sand);
    if (dialog.show_modal() == forms::Modal_result::ok) profile.take_texture_selection(layer, working);
  }
  // Called after OK and after a cancel alike.
  profile.texture_selection_closed(layer);
}

void TBrunnick_form::edit_soil_layers_onexit() {
  if (!parameters) return;
  // The count as shown, left so, is the record's as it was (a profile of no
  // layers shows one).
  const int wanted = std::clamp<int>(layers_shown, 1, Soil_profile::max_layers);
  if (wanted != profile.shown_layers()) parameters->number_layers = uint8_t(wanted);
  // Shows the count actually in force, so an entry that was out of range is replaced on the
  // screen.
  refresh_layers_edit();
  // Goes over all the rows and not just the counted ones, because lowering the count from 8 to 5
  // also affects rows 6 to 8, which are no longer in use.
  for (int layer = 1; layer <= Soil_profile::max_layers; ++layer) profile.colour_layer_row(layer);
}

void TBrunnick_form::estimated_label_onclick() {
  profile.reset_cell_to_estimate(texture_grid.current_column(), texture_grid.current_row());
}

// Insert alone adds a layer row and Ctrl+Delete removes one. Insert with Ctrl or Shift and Delete
// without Ctrl are passed on untouched, so they keep their usual meaning in the grid. A key that
// was handled is set to 0 so that the grid does not act on it again.
void TBrunnick_form::texture_grid_key_down(int &key, forms::Shift_state shift) {
  const int row = texture_grid.current_row();
  if (row < 1) return;
  if (key == VK_INSERT && !shift.control && !shift.shift) {
    profile.insert_layer_row(row);
    key = 0;
  } else if (key == VK_DELETE && shift.control) {
    profile.delete_layer_row(row);
    key = 0;
  }
}

}  // namespace Brunnick
