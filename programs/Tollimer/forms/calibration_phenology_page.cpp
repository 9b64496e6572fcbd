/*
 * Runs the phenology page of the calibration form: seasons are added and removed as tabs, thermal
 * times are fitted to observed stage dates, and the stage requirements are then searched for the
 * smallest mean error in day of year. A calibration goes through show_DOY_errors, which tests and
 * refreshes the summary, into minimize_DOY_error_button_onclick. They share
 * calibration->statistics, where sets 0 to 6 hold thermal times and 14 to 20 the DOY errors, in an
 * order that set_of_row maps to summary rows. The test button and the search clear the old errors
 * before they retest.
 */
#include "programs/Tollimer/forms/calibrator_forms.h"

#include <algorithm>
#include <cmath>

#include "orvex/string/ascii.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/forms/calibration_form_parts.h"

namespace Tollimer {

using namespace calibration_form_parts;

// ---- phenology page

void Tcrop_calibration_form::observed_data_mode_radiogroupClick() {
  if (!calibration) return;
  // Mode 1 is the single typical season; with another value the observed seasons are used and more
  // can be added.
  const bool typical = parameters->observed_data_mode.get() == 1;
  if (typical_season_tabsheet) typical_season_tabsheet->set_tab_visible(typical);
  if (typical && phenology_pagecontrol) phenology_pagecontrol->set_active_page_index(0);
  add_season_button.set_visible(!typical);
}

void Tcrop_calibration_form::resolution_radiogroup_onclick() {
  const bool daily = parameters->thermal_time.resolution.get() == 1;
  cutoff_temp_edit.set_visible(daily);
  opt_temp_edit.set_visible(!daily);
  max_temp_edit.set_visible(!daily);
}

void Tcrop_calibration_form::add_season_buttonClick() {
  if (!phenology_pagecontrol || !calibration) return;
  auto tab = std::make_unique<forms::Tab_sheet>("");
  phenology_pagecontrol->add_page(*tab);
  auto *season = new Crop_calibration::Season_phenology(false, new Phenology_parameters);
  parameters->phenology_observed.append(season);
  auto form = std::make_unique<Tdegree_days_form>();
  form->bind_to_season(season, uint8_t(parameters->harvested_part.get()), tab.get());
  // Delete only records the season here. phenology_pagecontrol_onchanging takes it out later, so
  // the form is not dismantled inside its own button handler.
  form->on_delete = [this](Crop_calibration::Season_phenology *season) { pending_season_deletion = season; };
  form->embed_in(*tab);
  form->show();
  phenology_pagecontrol->set_active_page_index(phenology_pagecontrol->page_count() - 1);
  // Moving the unique_ptr leaves the sheet where it is, so the raw pointer given to bind_to_season
  // stays valid while season_tabs_ holds the sheet.
  season_tabs_.push_back(std::move(tab));
  season_forms_.push_back(std::move(form));
}

void Tcrop_calibration_form::phenology_pagecontrol_onchanging() {
  if (!pending_season_deletion || !phenology_pagecontrol) return;
  // The season of the form whose "Delete" was pressed, whatever its dates;
  // its tab goes with it.
  for (auto &form : season_forms_) {
    // A form whose season was removed earlier holds null; it fails the first comparison, so
    // typical is not read through a null pointer.
    if (form->season != pending_season_deletion || form->season->typical) continue;
    Crop_calibration::Season_phenology *season = form->season;
    // Cleared before the season leaves the list: the form stays in season_forms_ and still gets
    // update_layout calls, which return at once on a null season.
    form->season = nullptr;
    parameters->phenology_observed.remove(season);
    if (form->season_tab) form->season_tab->set_tab_visible(false);
    break;
  }
  pending_season_deletion = nullptr;
}

bool Tcrop_calibration_form::stage_shown(int row) const {
  // Row 1 is tuber initiation and row 5 rapid fruit growth, each meant for one harvested part. The
  // search and the notes skip a row that is not shown.
  const int32_t part = parameters->harvested_part.get();
  if (row == 1) return part == crop_labels::tuber;
  if (row == 5) return part == crop_labels::fruit_part;
  return true;
}

void Tcrop_calibration_form::calibrate_phenology_button_onclick() {
  if (!calibration) return;
  show_working(true);
  calibrate_phenology_button.set_enabled(false);
  store_calibration();
  // Without weather that reads whole nothing is fitted, tested or shown.
  const bool calibrated = weather_available() && calibration->calibrate_phenology();
  if (calibrated) {
    show_DOY_errors();
    if (summary_text_tabsheet && phenology_pagecontrol) {
      summary_text_tabsheet->set_tab_visible(true);
      // show_DOY_errors refreshes only after a completed test, so this call brings up the fitted
      // thermal times when the test returned false.
      refresh_phenology_summary(true);
      phenology_pagecontrol->set_active_page_index(phenology_pagecontrol->page_count() - 1);
    }
    for (auto &form : season_forms_) form->update_layout();
    bool reached = false;
    for (const Calibration_stage &stage : calibration_stages)
      reached = reached || calibration->statistics[stage.thermal_time_set].get_count() > 0;
    if (reached)
      minimize_DOY_error_button_onclick();
    else
      forms::message_box(
          "No enabled season reached an observed stage date in the weather data (is a season enabled, and do its "
          "dates lie within the weather file's years?). The thermal time requirements are not changed.",
          "Phenology not calibrated");
  }
  calibrate_phenology_button.set_enabled(true);
  show_working(false);
}

// Tests with the requirements now in the parameters and returns whether the test ran. It does not
// clear earlier errors; a caller that retests calls clear_DOY_errors first.
bool Tcrop_calibration_form::show_DOY_errors() {
  // Without weather the test runs on no day: the summary stays as it was.
  if (!calibration) return false;
  show_working(true);
  const bool tested = calibration->test_phenology();
  if (tested) refresh_phenology_summary(true);
  show_working(false);
  return tested;
}

void Tcrop_calibration_form::phenology_test_button_onclick() {
  if (!calibration || !weather_available()) return;
  calibration->clear_DOY_errors();
  show_DOY_errors();
  for (auto &form : season_forms_) form->update_layout();
  // After a plain test the search is offered again; the end of the search sets these two controls
  // the other way round.
  label_phenology_DOY_error_minimized.set_visible(false);
  minimize_DOY_error_button.set_visible(true);
}

namespace {
// The statistic sets of a summary row: thermal time, simulated DOY, DOY
// error. The sets are in the order emergence, tuber initiation, peak LAI,
// flowering, filling, maturity, rapid fruit growth.
int set_of_row(int row) {
  // The last two rows are swapped against the sets: row 5, rapid fruit growth, reads set 6 and its
  // errors in set 20, while row 6, maturity, reads set 5 and its errors in set 19.
  static constexpr int sets[7] = {0, 1, 2, 3, 4, 6, 5};
  return sets[row];
}
}  // namespace

namespace {
// "no maximum temperature on 2002140–2002144".
std::string weather_gap_text(const Crop_calibration::Season_phenology::Weather_gap &gap) {
  // Callers first check that gap.first is not 0, the mark of no gap. The last branch takes a gap
  // without no_maximum as a missing minimum.
  std::string text = gap.no_maximum && gap.no_minimum ? "no maximum or minimum temperature"
                     : gap.no_maximum                 ? "no maximum temperature"
                                                      : "no minimum temperature";
  text += " on " + std::to_string(gap.first);
  if (gap.last != gap.first) text += "\xE2\x80\x93" + std::to_string(gap.last);
  return text;
}
}  // namespace

std::string Tcrop_calibration_form::stages_after(const Crop_calibration::Season_phenology &season) const {
  // The stage of the latest observed date before the gap: the run recorded
  // the stages up to it.
  int last = -1;
  int32_t last_date = 0;
  for (int row = 0; row < 7; ++row) {
    const int32_t date = (season.*calibration_stages[row].date).get_date32();
    // Unset dates and hidden stages do not count, and on equal dates the later row wins. With a
    // gap from 2002200, emergence on 2002140, flowering on 2002190 and maturity on 2002250,
    // flowering is named; with no date before the gap, "every stage" is returned.
    if (!stage_shown(row) || date == 0 || date >= season.calibration_gap.first || date < last_date) continue;
    last = row;
    last_date = date;
  }
  if (last < 0) return "every stage";
  std::string stage = summary_rows[last].label.caption();
  if (!stage.empty()) stage[0] = ORVEX::ascii::to_lower(stage[0]);
  return "the stages after " + stage;
}

void Tcrop_calibration_form::refresh_phenology_summary(bool recompute) {
  if (!calibration) return;
  auto &statistics = calibration->statistics;
  // A test changes the simulated days and their errors, sets 7 to 20; the thermal times in sets 0
  // to 6 are not recomputed here.
  if (recompute)
    for (int set = 7; set <= 20; ++set) statistics[set].recompute();
  for (int row = 0; row < 7; ++row) {
    Summary_row &r = summary_rows[row];
    auto &thermal = statistics[set_of_row(row)];
    auto &errors = statistics[14 + set_of_row(row)];
    const bool reached = thermal.get_count() > 0;
    r.shown[0] = errors.get_count() ? errors.get_mean() : 0;
    r.shown[1] = reached ? thermal.get_mean() : 0;
    r.shown[2] = reached ? thermal.get_minimum() : 0;
    r.shown[3] = reached ? thermal.get_maximum() : 0;
    r.shown[4] = reached ? thermal.get_standard_deviation() : 0;
    r.int_requirement.Update();
    r.float_requirement.Update();
    for (auto *output : {&r.DOY_error, &r.mean, &r.minimum, &r.maximum, &r.std_dev}) output->Update();
  }
  // What the calibration left out: stages some seasons have no date for,
  // and seasons that did not reach maturity in the test.
  std::string notes;
  for (int row = 0; row < 7; ++row) {
    if (!stage_shown(row)) continue;
    const std::vector<int16_t> years = calibration->seasons_without_date(std::size_t(row));
    if (years.empty()) continue;
    std::string named;
    for (int16_t year : years) named += (named.empty() ? "" : ", ") + std::to_string(year);
    notes += summary_rows[row].label.caption() + ": no observed date in " + named +
             (calibration->statistics[set_of_row(row)].get_count() == 0
                  ? "; no season has one, so its requirement is not calibrated.\n"
                  : "; left out of this stage.\n");
  }
  // Seasons that days without temperatures left out, with the days.
  const auto left_out = [&](const Crop_calibration::Season_phenology &season, const std::string &name) {
    // A calibration gap is reported ahead of a test gap, and a test gap only if the season was not
    // tested. True means a note was written, which keeps the season out of the untested list
    // below.
    if (season.calibration_gap.first != 0) {
      notes += name + ": " + weather_gap_text(season.calibration_gap) + "; left out of " + stages_after(season) + ".\n";
      return true;
    }
    if (season.test_gap.first != 0 && !season.tested) {
      notes += name + ": " + weather_gap_text(season.test_gap) + "; not tested.\n";
      return true;
    }
    return false;
  };
  if (parameters->observed_data_mode.get() != 1) {
    std::string untested;
    for (uint32_t i = 0; i < parameters->phenology_observed.count(); ++i) {
      auto *season = item_at<Crop_calibration::Season_phenology>(parameters->phenology_observed, i);
      if (!season || !season->takes_part()) continue;
      const std::string year = std::to_string(season->maturity_date.get_year());
      if (!left_out(*season, year) && season->matured && !season->tested)
        untested += (untested.empty() ? "" : ", ") + year;
    }
    if (!untested.empty()) notes += "Not tested (no simulated maturity within a year of planting): " + untested + ".\n";
  } else {
    left_out(parameters->typical_season, "Typical season");
  }
  // Each note ends in a newline; the last one is dropped so that the label has no empty line at
  // its end.
  if (!notes.empty()) notes.pop_back();
  calibration_notes.set_caption(notes);
  calibration_notes.set_visible(!notes.empty());
  const bool several = parameters->observed_data_mode.get() != 1 && parameters->phenology_observed.count() > 1;
  mean_DOY_error_panel.set_visible(several);
  adjust_note.set_visible(several);
  phenology_test_button.set_visible(several);
}

// Searches low to high for the whole-number requirement with the smallest mean error. Each
// candidate is written into the live requirement, the errors are cleared and the whole test is
// rerun, so the mean read from errors belongs to that candidate alone.
void Tcrop_calibration_form::minimize_stage_int16(int16_t &requirement, int32_t low, int32_t high,
                                                  ORVEX::Statistical_data_set &errors) {
  phenology_progress_bar.set_visible(true);
  phenology_progress_bar.set_range(low, std::max(low, high));
  phenology_progress_bar.set_position(high);
  const float start_error = errors.get_count() ? errors.get_mean() : 0;
  const int32_t best = minimize_stage(
      requirement, start_error, low, high,
      [&](int32_t value) {
        requirement = int16_t(value);
        calibration->clear_DOY_errors();
        show_DOY_errors();
        return errors.get_count() ? errors.get_mean() : 0.0f;
      },
      [&](int32_t value) {
        forms::process_messages();
        phenology_progress_bar.set_position(value);
      });
  // The last candidate tested need not be the best one. The best is written back and tested once
  // more, so the statistics and the summary match the requirement that is kept.
  requirement = int16_t(best);
  phenology_progress_bar.set_visible(false);
  calibration->clear_DOY_errors();
  show_DOY_errors();
}

void Tcrop_calibration_form::minimize_stage_float32(float &requirement, int32_t low, int32_t high,
                                                    ORVEX::Statistical_data_set &errors) {
  const float start_error = errors.get_count() ? errors.get_mean() : 0;
  // The search runs over whole numbers, so the start loses its fraction (812.7 starts as 812) and
  // the result is whole. No before_candidate callback is passed, so the progress bar does not move
  // here.
  const int32_t best = minimize_stage(int32_t(requirement), start_error, low, high, [&](int32_t value) {
    requirement = float(value);
    calibration->clear_DOY_errors();
    show_DOY_errors();
    return errors.get_count() ? errors.get_mean() : 0.0f;
  });
  requirement = float(best);
  calibration->clear_DOY_errors();
  show_DOY_errors();
}

// Searches the shown stages from the top row down; each result stays in the parameters while later
// rows are tested. The early return comes before the controls are disabled, so they cannot be left
// disabled by it.
void Tcrop_calibration_form::minimize_DOY_error_button_onclick() {
  // Every candidate is retested over the weather: without it nothing is searched.
  if (!calibration || !weather_available()) return;
  // The controls stay disabled while the search runs (it processes pending
  // messages once per candidate).
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &calibrate_phenology_button, &phenology_test_button, &minimize_DOY_error_button, &add_season_button,
           &OK_button, &cancel_button, &next_button, &edit_crop_button, &calibrate_production_button,
           &recalibrate_production_button, &test_production_button, &calibrate_biomass_GAI_button})
    control->set_enabled(false);
  // Blue marks a stage still waiting, fuchsia the one being searched and lime one that is
  // finished.
  for (auto &row : summary_rows) row.DOY_error.set_color(blue);
  Phenology_parameters &phenology = parameters->phenology;
  for (int row = 0; row < 7; ++row) {
    if (!stage_shown(row)) continue;
    Summary_row &r = summary_rows[row];
    r.DOY_error.set_color(fuchsia);
    ORVEX::Statistical_data_set &thermal = calibration->statistics[set_of_row(row)];
    ORVEX::Statistical_data_set &errors = calibration->statistics[14 + set_of_row(row)];
    // A stage that no season reached has no range to search.
    if (thermal.get_count() > 0) {
      // The observed spread of thermal times limits the search. A minimum of 98.6 and a maximum of
      // 112.3 give candidates 98 to 112, at most 15 tests plus the closing one.
      const int32_t low = int32_t(std::trunc(thermal.get_minimum()));
      const int32_t high = int32_t(std::trunc(thermal.get_maximum()));
      int16_t *int_requirements[5] = {&phenology.emergence, &phenology.tuber_init, &phenology.peak_LAI,
                                      &phenology.flowering, &phenology.filling};
      if (row < 5)
        minimize_stage_int16(*int_requirements[row], low, high, errors);
      else
        minimize_stage_float32(row == 5 ? phenology.rapid_fruit_growth : phenology.maturity, low, high, errors);
    }
    r.DOY_error.set_color(lime);
    r.int_requirement.Update();
    r.float_requirement.Update();
    r.DOY_error.Update();
  }
  // This list has to match the one disabled above; a control missing here would stay disabled
  // after the search.
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &calibrate_phenology_button, &phenology_test_button, &minimize_DOY_error_button, &add_season_button,
           &OK_button, &cancel_button, &next_button, &edit_crop_button, &calibrate_production_button,
           &recalibrate_production_button, &test_production_button, &calibrate_biomass_GAI_button})
    control->set_enabled(true);
  label_phenology_DOY_error_minimized.set_visible(true);
  minimize_DOY_error_button.set_visible(false);
}

}  // namespace Tollimer
