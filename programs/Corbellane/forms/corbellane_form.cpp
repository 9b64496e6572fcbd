/*
 * Shows the result tables in four sortable grids, one to a tab, and lets the user copy them or
 * open a scenario in an editor. Binding a project starts a first load without recovery dynamics,
 * and the reload button runs the same load with them. A load lists the scenario files once, then
 * makes three passes over that list, each filling its grids and moving the shared progress bar.
 * Every grid is refilled in the same order: columns are settled where their number varies, rows
 * are written, and the user's sort is applied again. Loading needs bound parameters, while a
 * missing folder simply counts as no scenarios.
 */
#include "programs/Corbellane/forms/corbellane_form.h"

#include <string>
#include <variant>

#include "Verdano/source/project_directory.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "platform/forms/color.h"
#include "platform/os/process.h"

namespace Corbellane {

namespace {

// The index is the grid column, so the order must match the cells of a plot row: name, exit code
// or days, then the 14 figures.
const char *const plot_headings[16] = {"Scenario",
                                       "Exit code\nor days not viable",
                                       "Total graze rate  kg BM/ha/period",
                                       "Total requirements rate kg BM/ha/period",
                                       "Soil carbon storage profile kg C/ha at end",
                                       "Soil carbon storage 30cm kg C/ha at end",
                                       "Mean graze rate kg BM/ha/yr",
                                       "Mean requirements rate kg BM/ha/yr",
                                       "Mean ungrazed rate kg BM/ha/yr",
                                       "Total grazed kg BM",
                                       "Total required kg BM",
                                       "Soil carbon storage profile kg C",
                                       "Soil carbon storage 30cm kg C",
                                       "Mean grazed kg BM",
                                       "Mean requirements kg BM",
                                       "Mean ungrazed kg BM"};

// The first 16 follow a pasture row's name, days and 14 figures; the last three head the values
// computed from them, in the order the loader appends them.
const char *const pasture_headings[19] = {"Scenario",
                                          "Days not viable",
                                          "Total graze rate  kg BM/ha/period",
                                          "Total requirements rate kg BM/ha/period",
                                          "Soil carbon storage profile kg C/ha/period",
                                          "Soil carbon storage 30cm kg C/ha/period",
                                          "Mean graze rate kg BM/ha/yr",
                                          "Mean requirements rate kg BM/ha/yr",
                                          "Mean ungrazed rate kg BM/ha/yr",
                                          "Total grazed kg BM",
                                          "Total required kg BM",
                                          "Soil carbon storage profile kg C",
                                          "Soil carbon storage 30cm kg C",
                                          "Mean grazed kg BM",
                                          "Mean requirements kg BM",
                                          "Mean ungrazed kg BM",
                                          "Mean total production rate kg BM/ha/yr",
                                          "Grazing efficiency %",
                                          "Est. sustain. stocking rate animals/ha"};

// Long headings shown on a few lines of the tall heading row.
std::string wrapped(const std::string &heading, std::size_t width = 16) {
  std::string text;
  std::size_t line = 0;
  std::size_t start = 0;
  while (start < heading.size()) {
    std::size_t end = heading.find_first_of(" \n", start);
    if (end == std::string::npos) end = heading.size();
    const std::string word = heading.substr(start, end - start);
    // Two spaces in a row give an empty word here, which is dropped, so doubled spaces in a
    // heading shrink to one.
    if (!word.empty()) {
      // The extra 1 is the joining space. At width 16, "Mean graze rate kg BM/ha/yr" fills 15
      // characters with its first three words; "kg" would make 18, so it opens a second line. A
      // single word longer than the width is not split.
      if (line > 0 && line + 1 + word.size() > width) {
        text += '\n';
        line = 0;
      } else if (line > 0) {
        text += ' ';
        ++line;
      }
      text += word;
      line += word.size();
    }
    // A line break already in the heading is kept, and the zero count lets the next word start
    // without a space before it.
    if (end < heading.size() && heading[end] == '\n') {
      text += '\n';
      line = 0;
    }
    start = end + 1;
  }
  return text;
}

// The last branch relies on Cell having just three alternatives: std::get throws if a fourth type
// is added without its own branch here.
void write_cell(forms::String_grid &grid, int column, int row, const Cell &cell) {
  if (const auto *text = std::get_if<std::string>(&cell))
    grid.set_cell(column, row, *text);
  else if (const auto *whole = std::get_if<std::int32_t>(&cell))
    grid.set_cell(column, row, std::to_string(*whole));
  else
    grid.set_float(column, row, double(std::get<float>(cell)));
}

// Rows below the heading replaced by the table's; cells past a row's end
// emptied.
void write_rows(forms::String_grid &grid, const std::vector<Table_row> &rows) {
  // One row more than the table has, for the heading in row 0; table row r goes to grid row r + 1.
  grid.set_row_count(int(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < grid.column_count(); ++c) {
      // The grid's column count, not the row's length, sets how many cells are written. Callers
      // whose width varies must set it beforehand, or the cells beyond it are left out.
      if (std::size_t(c) < rows[r].size())
        write_cell(grid, c, int(r) + 1, rows[r][std::size_t(c)]);
      else
        grid.set_cell(c, int(r) + 1, "");
    }
}

void setup_grid(forms::String_grid &grid, forms::Grid_sorting &sorting, bool blanks_last) {
  grid.set_fixed_rows(1);
  grid.set_editable(false);
  grid.set_default_row_height(21);
  sorting.blanks_last = blanks_last;
}

// Sorted again on the grid's current sort columns.
void resort(forms::Grid_sorting &sorting) {
  // Fresh rows arrive in the order of the scenario list, so without this a reload would drop the
  // order the user chose by clicking the headers.
  const std::vector<forms::Grid_sorting::Key> keys = sorting.keys();
  sorting.sort(keys);
}

void copy_columns(forms::String_grid &grid, int columns) {
  // Row 0 is part of the selection, so the headings are copied along with the data. The selection
  // is not put back afterwards.
  grid.set_selection({0, 0, columns - 1, grid.row_count() - 1});
  grid.copy_selection_to_clipboard();
}

}  // namespace

Tcorbellane_form::Tcorbellane_form() : forms::Form("Carbon sequestration and grazing regimen viewer") {
  set_name("corbellane_form");
  set_size(1045, 514);
  results_pagecontrol.set_hint(
      "Click on column headers to sort by the column.  Hold shift key to select secondary sort columns. (Click twice "
      "to reverse sort order)");

  setup_grid(plot_ranking_grid, plot_sorting, true);
  plot_ranking_grid.set_fixed_columns(1);
  plot_ranking_grid.set_column_width(0, 150);
  plot_ranking_grid.set_row_height(0, 84);
  plot_ranking_grid.set_default_column_width(110);
  plot_ranking_grid.set_stretch_column(0);
  for (int c = 0; c < 16; ++c) plot_ranking_grid.set_cell(c, 0, wrapped(plot_headings[c]));
  plot_ranking_grid.set_row_count(1);

  setup_grid(pasture_ranking_grid, pasture_sorting, true);
  pasture_ranking_grid.set_fixed_columns(0);
  pasture_ranking_grid.set_row_height(0, 84);
  pasture_ranking_grid.set_default_column_width(110);
  pasture_ranking_grid.set_column_width(0, 150);
  pasture_ranking_grid.set_stretch_column(0);
  for (int c = 0; c < 19; ++c) pasture_ranking_grid.set_cell(c, 0, wrapped(pasture_headings[c]));

  setup_grid(recovery_dynamics_grid, recovery_sorting, false);
  recovery_dynamics_grid.set_fixed_columns(1);
  recovery_dynamics_grid.set_column_width(0, 150);
  recovery_dynamics_grid.set_cell(0, 0, "Scenario");
  recovery_dynamics_grid.set_cell(1, 0, "Biomass\ngrazed %");
  recovery_dynamics_grid.set_row_height(0, 42);
  // Hidden until the reload button asks for recovery dynamics, because the first load does not
  // compute them; the note stands on the tab meanwhile.
  recovery_dynamics_grid.set_visible(false);

  setup_grid(requirements_satisfaction_grid, requirements_sorting, true);
  requirements_satisfaction_grid.set_fixed_columns(1);
  requirements_satisfaction_grid.set_column_width(0, 337);
  requirements_satisfaction_grid.set_row_height(0, 42);
  requirements_satisfaction_grid.set_cell(0, 0, "Scenario");
  // The text has 32 characters, so width 40 keeps it on one line where the default 16 would break
  // it.
  requirements_satisfaction_grid.set_cell(1, 0, wrapped("% Satisfied (avg of all seasons)", 40));
  requirements_satisfaction_grid.fit_to_row(0);

  recovery_dyn_days_after_emergence_label.set_font_bold(true);
  recovery_dynamics_note.set_font_color(forms::clRed);
  recovery_dynamics_note.set_font_bold(true);
  recovery_dynamics_note.set_font_height(16);
  daily_grazing_note.set_color(forms::clInfoBk);
  daily_grazing_note.set_word_wrap(true);
  progress_bar.set_step(1);
  progress_bar.set_visible(false);

  plot_buttons.add(opt_C_seq_open_scenario_button);
  plot_buttons.add(opt_C_seq_clip_plot_grid_button);
  plot_buttons.add_stretch();
  TabSheet1.add(plot_ranking_grid, 1);
  TabSheet1.add(plot_buttons);
  pasture_buttons.add(opt_C_seq_clip_pasture_grid_button);
  pasture_buttons.add_stretch();
  TabSheet2.add(pasture_ranking_grid, 1);
  TabSheet2.add(pasture_buttons);
  recovery_buttons.add(BitBtn2);
  recovery_buttons.add_stretch();
  recovery_dynamics_tabsheet.add(recovery_dyn_days_after_emergence_label);
  recovery_dynamics_tabsheet.add(recovery_dynamics_note);
  recovery_dynamics_tabsheet.add(recovery_dynamics_grid, 1);
  recovery_dynamics_tabsheet.add(recovery_buttons);
  requirement_buttons.add(opt_C_seq_clip_requirements_grid_button);
  requirement_buttons.add_stretch();
  TabSheet3.add(requirements_satisfaction_grid, 1);
  TabSheet3.add(daily_grazing_note);
  TabSheet3.add(requirement_buttons);
  results_pagecontrol.add_page(TabSheet1);
  results_pagecontrol.add_page(TabSheet2);
  results_pagecontrol.add_page(recovery_dynamics_tabsheet);
  results_pagecontrol.add_page(TabSheet3);
  // Index 1 is the pasture tab, by the order of the add_page calls above; moving a page changes
  // which tab opens first.
  results_pagecontrol.set_active_page_index(1);
  bottom_row.add(progress_bar, 1);
  bottom_row.add(carbon_seq_reload_button);
  bottom_row.add(BitBtn1);
  add(results_pagecontrol, 1);
  add(bottom_row);

  // The handlers capture this, so the form must stay at the same address for as long as its
  // buttons can be clicked.
  carbon_seq_reload_button.on_click = [this] { carbon_seq_reload_buttonClick(); };
  opt_C_seq_clip_plot_grid_button.on_click = [this] { opt_C_seq_clip_plot_grid_button_onclick(); };
  opt_C_seq_clip_pasture_grid_button.on_click = [this] { opt_C_seq_clip_pasture_grid_button_onclick(); };
  BitBtn2.on_click = [this] { opt_C_seq_clip_recovery_dynamics_button_onclick(); };
  opt_C_seq_clip_requirements_grid_button.on_click = [this] { opt_C_seq_clip_requirements_grid_buttonClick(); };
  opt_C_seq_open_scenario_button.on_click = [this] { opt_C_seq_open_scenario_button_onclick(); };
}

Tcorbellane_form::~Tcorbellane_form() = default;

// Both objects are kept by address and read again on later loads, so they must outlive their use
// by the form. The directory may be null, which leaves the form without a folder; the parameters
// are a reference and must exist.
void Tcorbellane_form::bind_project(Verdano_Kestrane_parameters &project_parameters,
                                    legacy::Verdano_project_directory *project_directory) {
  parameters = &project_parameters;
  directory = project_directory;
  load_results(false);
}

// An empty path means that no project folder is known. Callers test for it before listing files or
// joining a name to it.
std::filesystem::path Tcorbellane_form::optimisation_folder() const {
  if (!directory || directory->text().empty()) return {};
  return std::filesystem::path(directory->Carbon_sequestration_optimization(false).text());
}

// Dereferences parameters without a test; load_results returns early while they are unset, and the
// passes that call this run after that check.
Grazing_settings Tcorbellane_form::settings() const {
  const Carbon_sequestration_optimization_parameters &carbon = parameters->carbon_sequestration;
  return {carbon.begin_grazing, carbon.grazing_season_duration, carbon.dry_matter_requirements};
}

void Tcorbellane_form::step_progress() { progress_bar.step_it(); }

void Tcorbellane_form::load_results(bool with_recovery_dynamics) {
  if (!parameters) return;
  const std::filesystem::path folder = optimisation_folder();
  // An empty folder path gives an empty list and the passes still run, so rows of an earlier
  // project are replaced in the plot, pasture and requirement grids.
  const std::vector<std::filesystem::path> scenarios =
      folder.empty() ? std::vector<std::filesystem::path>{} : list_scenarios(folder);
  // The range is the number of scenarios, and each pass sets the position back to 0 and steps once
  // per scenario, so the bar fills three times in one load.
  progress_bar.set_range(0, int(scenarios.size()));
  progress_bar.set_visible(true);
  load_results_by_plot(scenarios, with_recovery_dynamics);
  load_results_by_pasture(scenarios);
  load_requirement_satisfaction(scenarios);
  progress_bar.set_visible(false);
}

void Tcorbellane_form::load_results_by_plot(const std::vector<std::filesystem::path> &scenarios,
                                            bool with_recovery_dynamics) {
  progress_bar.set_position(0);
  const Grazing_settings grazing = settings();
  // The namespace must be spelled out: inside the class the plain name finds the member function,
  // which hides the free one that does the reading.
  const Plot_tables tables =
      Corbellane::load_results_by_plot(scenarios, grazing, with_recovery_dynamics, [this] { step_progress(); });
  {
    // The inner braces end this grid's update before the recovery grid's begins.
    forms::String_grid::Update_scope update(plot_ranking_grid);
    write_rows(plot_ranking_grid, tables.plots);
    resort(plot_sorting);
  }
  const std::int32_t N = grazing.recovery_days();
  forms::String_grid::Update_scope update(recovery_dynamics_grid);
  // Comes before the headings and rows, since N follows the project's settings and may differ from
  // the last load. With N = 280 there are 285 columns, and days 1 to 280 head columns 2 to 281.
  recovery_dynamics_grid.set_column_count(tables.recovery_columns);
  for (std::int32_t d = 1; d <= N; ++d) recovery_dynamics_grid.set_cell(d + 1, 0, std::to_string(d));
  // The day headings above are set on every load, but the rows are written only when the dynamics
  // were computed; otherwise tables.recovery is empty.
  if (with_recovery_dynamics) {
    write_rows(recovery_dynamics_grid, tables.recovery);
    resort(recovery_sorting);
    recovery_dynamics_grid.fit_to_row(0);
  }
}

void Tcorbellane_form::load_results_by_pasture(const std::vector<std::filesystem::path> &scenarios) {
  progress_bar.set_position(0);
  const std::vector<Table_row> rows =
      Corbellane::load_results_by_pasture(scenarios, settings(), [this] { step_progress(); });
  forms::String_grid::Update_scope update(pasture_ranking_grid);
  write_rows(pasture_ranking_grid, rows);
  resort(pasture_sorting);
}

void Tcorbellane_form::load_requirement_satisfaction(const std::vector<std::filesystem::path> &scenarios) {
  progress_bar.set_position(0);
  // No settings are passed, unlike in the other two passes: satisfaction comes from the
  // requirements held in each scenario's own results.
  const Requirement_table table = Corbellane::load_requirement_satisfaction(scenarios, [this] { step_progress(); });
  forms::String_grid::Update_scope update(requirements_satisfaction_grid);
  // Widened to the name, the average and 300 seasons first, because an earlier load may have left
  // the grid narrower and write_rows stops at the column count.
  requirements_satisfaction_grid.set_column_count(302);
  for (int j = 0; j < 300; ++j) requirements_satisfaction_grid.set_cell(j + 2, 0, std::to_string(j));
  write_rows(requirements_satisfaction_grid, table.rows);
  resort(requirements_sorting);
  // Cut back only after writing and sorting. If season 4 is the last with a requirement, the count
  // is 7 and column 6 is the last one shown.
  requirements_satisfaction_grid.set_column_count(table.columns);
  requirements_satisfaction_grid.set_column_width(0, 340);
}

void Tcorbellane_form::carbon_seq_reload_buttonClick() {
  // The grid takes the place of the note before loading starts, and both stay that way for later
  // loads.
  recovery_dynamics_grid.set_visible(true);
  recovery_dynamics_note.set_visible(false);
  load_results(true);
}

void Tcorbellane_form::opt_C_seq_clip_plot_grid_button_onclick() { copy_columns(plot_ranking_grid, 16); }

void Tcorbellane_form::opt_C_seq_clip_pasture_grid_button_onclick() {
  // Takes the count at the time of the click, so a grid whose width changes between loads is
  // copied as it currently stands.
  copy_columns(pasture_ranking_grid, pasture_ranking_grid.column_count());
}

void Tcorbellane_form::opt_C_seq_clip_recovery_dynamics_button_onclick() {
  copy_columns(recovery_dynamics_grid, recovery_dynamics_grid.column_count());
}

void Tcorbellane_form::opt_C_seq_clip_requirements_grid_buttonClick() {
  copy_columns(requirements_satisfaction_grid, requirements_satisfaction_grid.column_count());
}

void Tcorbellane_form::opt_C_seq_open_scenario_button_onclick() {
  const int row = plot_ranking_grid.current_row();
  // Row 0 holds the headings and is no scenario; the upper bound covers a current row beyond the
  // grid's last one.
  if (row < 1 || row >= plot_ranking_grid.row_count()) return;
  // The name is read from the grid, not from a stored list, because sorting moves rows away from
  // the order in which they were loaded. It serves as the file name below, so column 0 must keep
  // the extension.
  const std::string name = plot_ranking_grid.cell(0, row);
  const std::filesystem::path folder = optimisation_folder();
  // Any missing part ends the click without a message: a blank name, no project folder or no
  // editor set.
  if (name.empty() || folder.empty() || scenario_editor.empty()) return;
  // Started, not waited for; an editor that does not start is not reported.
  platform::os::start_process({scenario_editor, (folder / name).string()});
}

}  // namespace Corbellane
