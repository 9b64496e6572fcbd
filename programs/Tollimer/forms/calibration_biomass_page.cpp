/*
 * Moves biomass and GAI observations between the editable grid and the calibration record, and
 * runs the leaf-area calibration on them. Cell texts are checked row by row, good rows become
 * observation objects, and a second list keeps the points where GAI is still rising. The same
 * rising test later picks the row colours and the chart points. The stored-row lists tie each
 * object to the grid row it came from, so they have to be refilled whenever the objects are
 * rebuilt. Production rows pass through the same checks with looser rules for empty cells.
 */
#include "programs/Tollimer/forms/calibrator_forms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "orvex/chronometry/calendar.h"
#include "programs/Tollimer/forms/calibration_form_parts.h"

namespace Tollimer {

using namespace calibration_form_parts;

// ---- biomass and GAI page

void Tcrop_calibration_form::biomass_LAI_calibrate_radiogroup_onclick() {
  biomass_LAI_pagecontrol.set_visible(parameters->biomass_LAI_calibration_mode.get() != 0);
}

void Tcrop_calibration_form::insert_biomass_LAI_button_onclick() {
  // Row 0 holds the headings, so the row is raised to at least 1. Inserting repeatedly at the same
  // index pushes the old row down by the whole count.
  const int row = std::max(1, new_biomass_GAI_grid.current_row());
  for (int i = 0; i < ins_del_row_count; ++i) new_biomass_GAI_grid.insert_row(row);
}

void Tcrop_calibration_form::append_biomass_LAI_buttonClick() {
  // A negative count is taken as 0, so appending cannot shrink the grid.
  new_biomass_GAI_grid.set_row_count(new_biomass_GAI_grid.row_count() + std::max<int>(0, ins_del_row_count));
}

void Tcrop_calibration_form::delete_biomass_LAI_button_onclick() {
  const int row = std::max(1, new_biomass_GAI_grid.current_row());
  // The following rows move up into the same index, so the index stays fixed; the loop ends as
  // soon as the grid refuses a deletion.
  for (int i = 0; i < ins_del_row_count; ++i)
    if (!new_biomass_GAI_grid.delete_row(row)) break;
}

void Tcrop_calibration_form::delete_biomass_LAI_all_button_onclick() {
  // The rows are deleted: what is typed into them later is a new row's.
  for (int row = 1; row < new_biomass_GAI_grid.row_count(); ++row) {
    for (int column = 0; column < 4; ++column) new_biomass_GAI_grid.set_cell(column, row, "");
    new_biomass_GAI_grid.set_row_tag(row, -1);
  }
}

void Tcrop_calibration_form::biomass_GAI_set_date_button_onclick() {
  Plexadane::Date date(int32_t(ORVEX::Date_clad_32().get_date32()));
  // Only a date the user accepted is written into the row.
  if (!pick_grid_date(date)) return;
  const int row = std::max(1, new_biomass_GAI_grid.current_row());
  new_biomass_GAI_grid.set_cell(0, row, std::to_string(date.get_year()));
  new_biomass_GAI_grid.set_cell(1, row, std::to_string(date.get_DOY()));
}

namespace {
std::string cell_of(const Cell_rows &rows, std::size_t row, std::size_t column) {
  // A row may hold fewer cells than there are columns; the missing ones read as empty text instead
  // of running past the end.
  return column < rows[row].size() ? rows[row][column] : std::string();
}
}  // namespace

namespace {
// The numbers of a row's cells; a cell that is no number is named, and
// then the row is not stored. The first whole_columns take only whole
// numbers; the first zero_when_empty read an empty cell as 0 (the row is
// then skipped), the others name it: it holds no measured value. The
// columns from whole_columns on are amounts, which are never below 0 and
// are kept as floats: one a float cannot hold (beyond its range, or above 0
// but so small that it would become 0) is named too.
struct Row_numbers {
  std::vector<double> values;
  bool empty = true;  // nothing in any cell
  bool read = true;   // every cell a number
};
Row_numbers read_row(const Cell_rows &rows, std::size_t row, const std::vector<const char *> &columns,
                     std::size_t whole_columns, std::size_t zero_when_empty, std::vector<std::string> *unread) {
  Row_numbers numbers;
  // Problems are gathered apart from unread because whether the row is wholly empty is known only
  // after its last column.
  std::vector<std::string> problems;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const std::string text = cell_of(rows, row, column);
    const bool blank = text.find_first_not_of(" \t") == std::string::npos;
    if (!blank) numbers.empty = false;
    const std::optional<double> value = cell_number(text);
    // A value is pushed even for a bad cell, so that values keeps one entry per column and callers
    // can index it before they test read.
    numbers.values.push_back(value.value_or(0));
    const bool amount = column >= whole_columns;
    // The cell is checked as a double before the callers narrow it: 1e39 is beyond the float range
    // and 1e-50 would turn into 0, so both fail, while a typed 0 passes.
    const bool float_holds = !amount || !value || *value == 0 ||
                             (std::fabs(*value) <= std::numeric_limits<float>::max() && float(*value) != 0);
    // Whole-number columns accept a value equal to its truncation: 2001 passes and 2001.5 is
    // named. Amounts need only be 0 or more.
    if (value && float_holds && (amount ? *value >= 0 : *value == std::trunc(*value))) continue;
    // The cell keeps the 0 pushed above and read stays true, so the caller drops the row by its
    // zero test without a message.
    if (blank && column < zero_when_empty) continue;
    numbers.read = false;
    problems.push_back("row " + std::to_string(row + 1) + ", " + columns[column] + ": " +
                       (blank                  ? std::string("empty")
                        : !value               ? "\"" + text + "\" is no number"
                        : amount && *value < 0 ? "\"" + text + "\" is below 0"
                        : amount               ? "\"" + text + "\" is no amount a float holds"
                                               : "\"" + text + "\" is no whole number"));
  }
  // A row with nothing in it reports no problems, so blank rows in the grid do not trouble the
  // user, although read may be false for them.
  if (unread && !numbers.empty) unread->insert(unread->end(), problems.begin(), problems.end());
  return numbers;
}

// Whether the number of a row's column lies within first to last; one
// outside is named as "no <what>", and the row is then not stored.
bool within(const Cell_rows &rows, std::size_t row, std::size_t column, const char *name, double value, double first,
            double last, const char *what, std::vector<std::string> *unread) {
  if (value >= first && value <= last) return true;
  if (unread)
    unread->push_back("row " + std::to_string(row + 1) + ", " + name + ": \"" + cell_of(rows, row, column) +
                      "\" is no " + what);
  return false;
}
}  // namespace

void observations_from_rows(const Cell_rows &rows, ORVEX::Enumeration_list &observations,
                            ORVEX::Enumeration_list &active_growth_observations, std::vector<std::string> *unread,
                            std::vector<std::size_t> *stored_rows) {
  // Both lists are rebuilt from nothing, so results of an earlier reading do not linger when rows
  // have been removed.
  observations.delete_all_items();
  active_growth_observations.delete_all_items();
  if (stored_rows) stored_rows->clear();
  int32_t previous_year = 0;
  float previous_GAI = 0;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const Row_numbers numbers = read_row(rows, row, {"Year", "DOY", "biomass (kg/ha)", "GAI"}, 2, 2, unread);
    const double year = numbers.values[0], day = numbers.values[1];
    const auto biomass = float(numbers.values[2]), GAI = float(numbers.values[3]);
    // A year or day of 0 skips the row; any other must be a date the
    // calendar can hold: a year of int16 and a day of that year (366 only
    // in a leap year).
    if (numbers.read && year != 0 && day != 0 &&
        within(rows, row, 0, "Year", year, INT16_MIN, INT16_MAX, "year of the calendar", unread) &&
        within(rows, row, 1, "DOY", day, 1, ORVEX::date_days_in_year(int16_t(year)), "day of the year", unread)) {
      observations.append(new Crop_calibration::Biomass_GAI_point(int16_t(year), uint16_t(day), biomass, GAI));
      if (stored_rows) stored_rows->push_back(row);
      // Within one year, GAI values 1.2, 2.5 and 2.1 make the first two active and leave out the
      // third. A change of year makes a row active whatever its GAI. The active list gets an
      // object of its own, not a pointer shared with observations.
      if (GAI > previous_GAI || year != previous_year)
        active_growth_observations.append(
            new Crop_calibration::Biomass_GAI_point(int16_t(year), uint16_t(day), biomass, GAI));
    }
    // Skipped rows update these too, so the row after a blank one counts as active. The clamp
    // comes first because converting a double outside the int32_t range is undefined.
    previous_year = int32_t(std::clamp(year, -1e9, 1e9));
    previous_GAI = GAI;
  }
}

void productions_from_rows(const Cell_rows &rows, ORVEX::Enumeration_list &production, std::vector<std::string> *unread,
                           std::vector<std::size_t> *stored_rows) {
  production.delete_all_items();
  if (stored_rows) stored_rows->clear();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // With three columns read as 0 when empty, a half-filled row gives no message; the zero tests
    // below leave it out.
    const Row_numbers numbers =
        read_row(rows, row, {"Harvest year", "Biomass at maturity (kg/ha)", "Yield (kg/ha)"}, 1, 3, unread);
    const double year = numbers.values[0];
    const auto biomass = float(numbers.values[1]), yield = float(numbers.values[2]);
    if (numbers.read && year != 0 &&
        within(rows, row, 0, "Harvest year", year, INT16_MIN, INT16_MAX, "year of the calendar", unread) &&
        biomass != 0 && yield != 0) {
      auto *record = new Crop_calibration::Season_production;
      record->year = int16_t(year);
      record->biomass_at_maturity = biomass;
      record->yield = yield;
      production.append(record);
      if (stored_rows) stored_rows->push_back(row);
    }
  }
}

std::vector<std::string> Tcrop_calibration_form::copy_observations_from_grid() {
  std::vector<std::string> unread;
  // observation_rows_ must be filled by this call before the elements are numbered, since it says
  // which grid row each stored observation came from.
  observations_from_rows(rows_of(new_biomass_GAI_grid, 4), parameters->observations,
                         parameters->active_growth_observations, &unread, &observation_rows_);
  number_elements_by_rows(parameters->observations, observation_rows_, new_biomass_GAI_grid,
                          parameters->get_rows_numbered_reading());
  return unread;
}

void Tcrop_calibration_form::show_observations() {
  const ORVEX::Enumeration_list &observations = parameters->observations;
  forms::String_grid::Update_scope scope(new_biomass_GAI_grid);
  // Two extra rows are the heading and one blank row for typing: three observations give five
  // rows, with the last one cleared below.
  new_biomass_GAI_grid.set_row_count(int(observations.count()) + 2);
  for (int column = 0; column < 4; ++column)
    new_biomass_GAI_grid.set_cell(column, new_biomass_GAI_grid.row_count() - 1, "");
  // A negative index means the series has not been made yet; later calls empty and reuse it rather
  // than adding another.
  if (observed_GAI_series >= 0)
    Chart1.clear_series(observed_GAI_series);
  else
    observed_GAI_series = Chart1.add_series(forms::Chart::Kind::point, "observed", fuchsia);
  observation_rows_.clear();
  // The grid is refilled without gaps, so observation i now belongs to data row i, whatever row it
  // was read from.
  for (uint32_t i = 0; i < observations.count(); ++i) observation_rows_.push_back(i);
  tag_rows_by_elements(new_biomass_GAI_grid, observations, observation_rows_, parameters->get_rows_numbered_reading());
  int32_t previous_year = 0;
  float previous_GAI = 0;
  for (uint32_t i = 0; i < observations.count(); ++i) {
    auto *observation = item_at<Crop_calibration::Biomass_GAI_point>(observations, i);
    if (!observation) continue;
    const int row = int(i) + 1;
    const int32_t year = observation->date.get_year();
    new_biomass_GAI_grid.set_cell(0, row, std::to_string(year));
    new_biomass_GAI_grid.set_cell(1, row, std::to_string(observation->date.get_DOY()));
    new_biomass_GAI_grid.set_float(2, row, observation->biomass);
    new_biomass_GAI_grid.set_float(3, row, observation->GAI);
    // This repeats the test of observations_from_rows, so both must change together. Only active
    // points go to the chart.
    const bool active = observation->GAI > previous_GAI || year != previous_year;
    new_biomass_GAI_grid.set_cell_color(0, row, active ? lime : yellow);
    new_biomass_GAI_grid.set_cell_color(1, row, active ? lime : yellow);
    if (active) Chart1.add_xy(observed_GAI_series, observation->biomass, observation->GAI);
    previous_year = year;
    previous_GAI = observation->GAI;
  }
}

void Tcrop_calibration_form::colour_observation_rows() {
  const ORVEX::Enumeration_list &observations = parameters->observations;
  new_biomass_GAI_grid.set_row_count(int(observations.count()) + 2);
  int32_t previous_year = 0;
  float previous_GAI = 0;
  for (uint32_t i = 0; i < observations.count(); ++i) {
    auto *observation = item_at<Crop_calibration::Biomass_GAI_point>(observations, i);
    if (!observation) continue;
    const int32_t year = observation->date.get_year();
    const bool active = observation->GAI > previous_GAI || year != previous_year;
    for (int column = 0; column < 4; ++column)
      new_biomass_GAI_grid.set_cell_color(column, int(i) + 1, active ? lime : yellow);
    previous_year = year;
    previous_GAI = observation->GAI;
  }
}

void Tcrop_calibration_form::draw_calibrated_curve() {
  if (calibrated_GAI_series >= 0)
    Chart1.clear_series(calibrated_GAI_series);
  else
    calibrated_GAI_series = Chart1.add_series(forms::Chart::Kind::line, "calibrated", blue);
  // The 31 points from 0 to 30000 kg/ha span the bottom axis set in build_biomass_page.
  for (int B = 0; B <= 30000; B += 1000)
    Chart1.add_xy(calibrated_GAI_series, B,
                  calibrated_GAI(float(B), parameters->canopy_growth_LAI_based.specific_leaf_area,
                                 parameters->canopy_growth_LAI_based.stem_leaf_partition));
}

void Tcrop_calibration_form::calibrate_biomass_GAI_button_onclick() {
  show_working(true);
  if (calibration) {
    // Unread cells are reported but do not stop the calibration, which goes on with the rows that
    // were stored.
    report_unread_cells(copy_observations_from_grid(), "biomass and GAI");
    if (weather_available()) {
      auto &canopy = parameters->canopy_growth_LAI_based;
      // The negated comparison also catches NaN, which a plain less-than test would let through.
      if (!(canopy.specific_leaf_area >= 10)) canopy.specific_leaf_area = 20;
      if (!(canopy.stem_leaf_partition >= 2)) canopy.stem_leaf_partition = 2;
      calibration->calibrate_biomass_LAI();
      specific_leaf_area_edit.Update();
      stem_leaf_partition_edit.Update();
      colour_observation_rows();
      draw_calibrated_curve();
      show_observations();
    }
  }
  show_working(false);
  // Page 1 is the graphics tab, the second one added in build_biomass_page.
  biomass_LAI_pagecontrol.set_active_page_index(1);
}

}  // namespace Tollimer
