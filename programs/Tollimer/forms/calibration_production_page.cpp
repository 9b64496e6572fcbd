/*
 * Runs the production page: it moves yearly biomass and yield between grid and parameters,
 * calibrates and tests production, and builds one results page per simulated season. Record i of
 * the production list is shown in grid row i + 1, below the header, and the filling loops rely on
 * that. Both the calibrate and the test button end in rebuild_graphics_page, which draws
 * calibration->season_results as the last test left them. Each early return has to switch the
 * working display off again.
 */
#include "programs/Tollimer/forms/calibrator_forms.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "programs/Tollimer/forms/calibration_form_parts.h"

namespace Tollimer {

using namespace calibration_form_parts;

// ---- production page

std::vector<std::string> Tcrop_calibration_form::copy_productions_from_grid() {
  std::vector<std::string> unread;
  // production_rows_ is passed here by pointer and read by the numbering call that follows, so the
  // two calls cannot change places.
  productions_from_rows(rows_of(new_production_grid, 3), parameters->production, &unread, &production_rows_);
  number_elements_by_rows(parameters->production, production_rows_, new_production_grid,
                          parameters->get_rows_numbered_reading());
  return unread;
}

bool Tcrop_calibration_form::report_unread_cells(const std::vector<std::string> &unread, const char *grid) {
  if (unread.empty()) return false;
  std::string text = std::string("These cells of the ") + grid + " grid are not read, so their rows are not stored:";
  // At most 12 cells are listed to keep the message short; with 15 unread cells the text ends in
  // "... and 3 more".
  for (std::size_t i = 0; i < unread.size() && i < 12; ++i) text += "\n" + unread[i];
  if (unread.size() > 12) text += "\n... and " + std::to_string(unread.size() - 12) + " more";
  forms::message_box(text + "\nCorrect them and save again.", "Cells not read");
  return true;
}

void Tcrop_calibration_form::show_productions() {
  const ORVEX::Enumeration_list &production = parameters->production;
  // One row for the header and one blank row for a new entry: three records give five rows, with
  // records in rows 1 to 3 and row 4 blank. That last row is cleared because it may hold an
  // earlier record's text.
  new_production_grid.set_row_count(int(production.count()) + 2);
  for (int column = 0; column < 8; ++column)
    new_production_grid.set_cell(column, new_production_grid.row_count() - 1, "");
  production_rows_.clear();
  // After a full redisplay the rows and the elements run in the same order, so entry i is simply
  // i.
  for (uint32_t i = 0; i < production.count(); ++i) production_rows_.push_back(i);
  tag_rows_by_elements(new_production_grid, production, production_rows_, parameters->get_rows_numbered_reading());
  for (uint32_t i = 0; i < production.count(); ++i) {
    auto *record = item_at<Crop_calibration::Season_production>(production, i);
    if (!record) continue;
    const int row = int(i) + 1;
    new_production_grid.set_cell(0, row, std::to_string(record->year));
    new_production_grid.set_cell(1, row, fixed_text(record->biomass_at_maturity, 1));
    new_production_grid.set_cell(2, row, fixed_text(record->yield, 1));
    for (int column = 3; column < 8; ++column) new_production_grid.set_cell_color(column, row, white);
  }
}

namespace {
// Lets the engine report progress without knowing the form. It keeps only a reference, so the bar
// has to outlive it, and step handles pending messages so that the window can repaint during a
// long run.
class Progress_bar_indicator : public Progress_indicator {
public:
  explicit Progress_bar_indicator(forms::Progress_bar &bar) : bar_(bar) {}
  void set_maximum(uint32_t maximum) override {
    // A maximum of 0 is raised to 1, so the bar does not get an empty range.
    bar_.set_range(0, int(std::max<uint32_t>(maximum, 1)));
    bar_.set_position(0);
    bar_.set_step(1);
  }
  void step() override {
    bar_.step_it();
    forms::process_messages();
  }

private:
  forms::Progress_bar &bar_;
};
}  // namespace

void Tcrop_calibration_form::calibrate_production_button_onclick() {
  if (!calibration) return;
  show_working(true);
  store_calibration();
  // Nothing runs, and nothing is filled, without weather or a usable year.
  if (!weather_available()) {
    show_working(false);
    return;
  }
  // An empty string means that production can be calibrated; otherwise the text is the first part
  // of the message.
  if (const std::string problem = calibration->production_problem(); !problem.empty()) {
    show_working(false);
    forms::message_box(problem + " The harvest index and the biomass transpiration coefficient are not changed.",
                       "Production not calibrated");
    return;
  }
  progress_bm_calibrate.set_visible(true);
  Progress_bar_indicator progress(progress_bm_calibrate);
  calibration->calibrate_production(&progress);
  progress_bm_calibrate.set_visible(false);
  harvest_index_editbar.Update();
  bio_transp_coef_editbar.Update();
  new_production_grid.set_column_count(8);
  test_results_label.set_visible(false);
  calibration_results_label.set_visible(true);
  test_production_button.set_visible(true);
  test_button_note.set_visible(true);
  const ORVEX::Enumeration_list &production = parameters->production;
  for (uint32_t i = 0; i < production.count(); ++i) {
    auto *record = item_at<Crop_calibration::Season_production>(production, i);
    if (!record) continue;
    const int row = int(i) + 1;
    for (int column = 3; column < 8; ++column) new_production_grid.set_cell_color(column, row, white);
    new_production_grid.set_cell(3, row, fixed_text(record->harvest_index, 2));
    // A year without its own coefficient shows words here, so that a leftover number is not taken
    // for a result.
    new_production_grid.set_cell(4, row,
                                 record->coefficient_calibrated ? fixed_text(record->biomass_transpiration_coef, 2)
                                                                : std::string("not calibrated"));
    new_production_grid.set_cell(6, row, fixed_text(record->simulated_biomass_at_maturity, 1));
    new_production_grid.set_cell(7, row, fixed_text(record->simulated_yield, 1));
  }
  show_working(false);
  // A mean is taken only of the years calibrated; without one the crop keeps its coefficient.
  if (!calibration->failure.empty() && calibration->calibrated_years > 0)
    forms::message_box(calibration->failure + " The crop's coefficient is the mean of the calibrated years only.",
                       "Production partly calibrated");
  else if (!calibration->failure.empty())
    forms::message_box(calibration->failure + " No year was calibrated, so the crop's coefficient is kept (" +
                           fixed_text(parameters->biomass_transpiration_coef[0], 2) + ").",
                       "Coefficient not calibrated");
  // The grid was filled before this test, so it keeps the values the calibration left, while the
  // graphics page is built from season_results as they stand after the test.
  calibration->test_production();
  rebuild_graphics_page();
  if (graphics_tabsheet.tab_visible()) calibrator_page_control.set_active_page_index(5);
}

void Tcrop_calibration_form::test_production_button_onclick() {
  show_working(true);
  calibration_results_label.set_visible(false);
  if (calibration) {
    if (!weather_available()) {
      show_working(false);
      return;
    }
    calibration->test_production();
    const ORVEX::Enumeration_list &production = parameters->production;
    for (uint32_t i = 0; i < production.count(); ++i) {
      auto *record = item_at<Crop_calibration::Season_production>(production, i);
      if (!record) continue;
      // A test renews just the simulated biomass and yield; the harvest index and coefficient
      // columns keep what the last calibration wrote.
      new_production_grid.set_cell(6, int(i) + 1, fixed_text(record->simulated_biomass_at_maturity, 1));
      new_production_grid.set_cell(7, int(i) + 1, fixed_text(record->simulated_yield, 1));
    }
    new_production_grid.set_column_count(8);
  }
  show_working(false);
  test_results_label.set_visible(true);
  rebuild_graphics_page();
  if (graphics_tabsheet.tab_visible()) calibrator_page_control.set_active_page_index(5);
}

void Tcrop_calibration_form::append_row_button_onclick() {
  new_production_grid.set_row_count(new_production_grid.row_count() + 1);
}

void Tcrop_calibration_form::rebuild_graphics_page() {
  // The callers read this visibility afterwards to decide whether to turn to the graphics page.
  graphics_tabsheet.set_tab_visible(calibration && calibration->season_results.count() > 0);
  // The forms are embedded in the tabs, so they are destroyed before the tabs and their page
  // control.
  results_forms_.clear();
  destroy_pages(season_graphics_pagecontrol, results_tabs_);
  if (!calibration) return;
  season_graphics_pagecontrol = std::make_unique<forms::Page_control>();
  season_graphics_pagecontrol->set_name("season_graphics_pagecontrol");
  graphics_holder.add(*season_graphics_pagecontrol, 1);
  for (uint32_t i = 0; i < calibration->season_results.count(); ++i) {
    auto *results = item_at<Crop_calibration::Season_results>(calibration->season_results, i);
    if (!results) continue;
    auto tab = std::make_unique<forms::Tab_sheet>(std::to_string(results->year));
    season_graphics_pagecontrol->add_page(*tab);
    auto form = std::make_unique<Tcalibrated_results_form>();
    // Results are matched to their season by year. If no season is found the page is still added,
    // with its form unfilled.
    if (Crop_calibration::Season_phenology *season = calibration->season_phenology_of_year(results->year))
      form->fill_results(*results, *season, parameters->observations);
    form->embed_in(*tab);
    form->show();
    results_tabs_.push_back(std::move(tab));
    results_forms_.push_back(std::move(form));
  }
}

}  // namespace Tollimer
