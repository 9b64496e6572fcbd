/*
 * Holds the helpers and the smaller forms of the calibrator: reading numbers from grid cells, the
 * one-dimensional search for a stage requirement, the season form, the default crop selector and
 * the results form. The season form edits copies of the dates, which store_dates writes back to
 * the season, while its requirement bars are bound straight to the season's phenology. It
 * therefore has to be bound before it shows anything, and its methods do nothing while no season
 * is set. The results form fills its grid first and then draws the main chart from the grid's
 * cells.
 */
#include "programs/Tollimer/forms/calibrator_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/ascii.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"
#include "programs/Tollimer/forms/calibration_form_parts.h"

namespace Tollimer {

using namespace calibration_form_parts;

namespace {
// The blanks around a cell and between groups of digits: space, tab and
// the no-break spaces (UTF-8 U+00A0 and U+202F, Windows-1252 0xA0).
std::size_t blank_at(const std::string &text, std::size_t i) {
  // Returns how many bytes the blank at i takes, or 0 if there is none or i is past the end, so a
  // caller can step over it by adding the result.
  if (i >= text.size()) return 0;
  if (text[i] == ' ' || text[i] == '\t' || text[i] == '\xA0') return 1;
  if (text.compare(i, 2, "\xC2\xA0") == 0) return 2;
  if (text.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
  return 0;
}
// The bounds check lets the parser look several characters ahead without testing the length
// itself.
bool digit_at(const std::string &text, std::size_t i) { return i < text.size() && ORVEX::ascii::is_digit(text[i]); }
}  // namespace

// Reads a whole cell as one number, or returns nullopt; nothing is read in part. It checks the
// form by hand and collects a plain copy without group separators for strtod. "1,234.5" gives
// 1234.5, while "3,5" is refused because a comma counts as a group separator and needs three
// digits after it.
std::optional<double> cell_number(const std::string &text) {
  std::size_t i = 0, end = text.size();
  while (std::size_t n = blank_at(text, i)) i += n;
  while (end > i) {
    // The widest match has to win, so the loop does not stop at the first. For a trailing UTF-8
    // no-break space width 1 matches its second byte and width 2 the whole pair; removing one byte
    // would leave a stray 0xC2 and the cell would be refused.
    std::size_t n = 0;
    for (std::size_t width : {1u, 2u, 3u})
      if (end >= i + width && blank_at(text, end - width) == width) n = width;
    if (n == 0) break;
    end -= n;
  }
  const std::string cell = text.substr(i, end - i);
  std::string plain;  // the number without its group separators
  std::size_t k = 0;
  if (k < cell.size() && (cell[k] == '-' || cell[k] == '+')) plain += cell[k++];
  // group counts the digits since the last separator and groups the separators so far.
  std::size_t group = 0, groups = 0;
  char separator = 0;
  while (k < cell.size()) {
    if (digit_at(cell, k)) {
      plain += cell[k++];
      ++group;
      continue;
    }
    const std::size_t blank = blank_at(cell, k);
    // The different kinds of blank count as one separator, so a space and a no-break space may be
    // mixed in a number, but a blank and a comma may not.
    const char here = blank ? ' ' : cell[k];
    if (here != ',' && here != ' ') break;
    // A group separator follows one to three digits (three after the
    // first group), is the same throughout and has three digits after it.
    if (group == 0 || group > 3 || (groups > 0 && group != 3) || (separator && separator != here)) return std::nullopt;
    const std::size_t next = k + (blank ? blank : 1);
    if (!(digit_at(cell, next) && digit_at(cell, next + 1) && digit_at(cell, next + 2))) return std::nullopt;
    separator = here;
    ++groups;
    group = 0;
    k = next;
  }
  // The look-ahead ensured at least three digits after the last separator; this refuses more, as
  // in "1,2345", where group has reached 4.
  if (groups > 0 && group != 3) return std::nullopt;
  // The digits before the decimal point, without the sign: "-12" has three characters and gives 2,
  // an empty text gives 0.
  const std::size_t whole_digits = plain.size() - (plain.empty() || digit_at(plain, 0) ? 0 : 1);
  if (k < cell.size() && cell[k] == '.') {
    plain += cell[k++];
    while (digit_at(cell, k)) plain += cell[k++];
  }
  // Without whole digits there must be a decimal digit: ".5" passes, while an empty cell, "-" and
  // "." are refused. "5." passes because it has a whole digit.
  if (whole_digits == 0 && (plain.empty() || plain.back() == '.' || plain.back() == '-' || plain.back() == '+'))
    return std::nullopt;
  // An exponent is read only in a number without group separators. "1e3" gives 1000; in "1,000e3"
  // the e is left over and the check for the cell's end refuses it.
  if (k < cell.size() && groups == 0 && (cell[k] == 'e' || cell[k] == 'E')) {
    std::size_t e = k + 1;
    if (e < cell.size() && (cell[e] == '-' || cell[e] == '+')) ++e;
    if (!digit_at(cell, e)) return std::nullopt;
    plain += cell.substr(k, e - k);
    for (k = e; digit_at(cell, k); ++k) plain += cell[k];
  }
  // Leftover characters refuse the cell, so "12kg" is not read as 12.
  if (k != cell.size() || plain.empty()) return std::nullopt;
  const double value = std::strtod(plain.c_str(), nullptr);
  // A number too large for a double, such as "1e999", comes back from strtod as infinity and
  // counts as unreadable.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Gives 0 for a cell that cannot be read, so a caller that must tell 0 from an unreadable cell
// needs cell_number. The limit lies just under the largest float, because converting a larger
// double would be undefined.
float cell_decimal(const std::string &text) {
  const std::optional<double> value = cell_number(text);
  return value && std::fabs(*value) <= 3.4e38 ? float(*value) : 0.0f;
}

std::string fixed_text(double value, int decimals) {
  char buffer[64];
  // snprintf cuts the text at 63 characters, so an extremely large value loses its end but cannot
  // overrun the buffer.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Tries each whole number from low to high and returns the one with the smallest absolute error,
// or start if none beats start_error. With start 105 at error 3 and errors 5, 2, -1.5 and 0 for 98
// to 101, the best moves to 99, 100 and 101, and 102 is not tested. An empty range returns start.
// test may change the caller's state, which afterwards belongs to the last candidate and not
// necessarily to the best.
int32_t minimize_stage(int32_t start, float start_error, int32_t low, int32_t high,
                       const std::function<float(int32_t)> &test,
                       const std::function<void(int32_t)> &before_candidate) {
  int32_t best = start;
  float best_error = std::fabs(start_error);
  bool done = false;
  for (int32_t value = low; value <= high && !done; ++value) {
    if (before_candidate) before_candidate(value);
    const float e = test(value);
    // Strictly smaller, so on a tie the start or the earlier, lower candidate is kept.
    if (std::fabs(e) < best_error) {
      best = value;
      best_error = std::fabs(e);
    }
    // An error this close to zero cannot be usefully improved, so the search ends early and saves
    // the remaining tests.
    done = e > -0.00001f && e < 0.00001f;
  }
  return best;
}

float calibrated_GAI(float biomass_kg_ha, float S, float p) {
  // One hectare is 10000 square metres, so this turns kg/ha into kg per square metre. With 5000
  // kg/ha, S = 10 and p = 2, x is 0.5 and the result 5 / 2 = 2.5; for positive p the curve levels
  // off towards S / p, here 5.
  const float x = biomass_kg_ha * 0.0001f;
  return S * x / (p * x + 1);
}

std::string results_date_text(const ORVEX::Date_const &date) {
  char buffer[32];
  // Day and month are padded with a blank and the year keeps two digits: 5 March 2002 gives " 5/
  // 3/02". Adding 100 before the second remainder keeps a negative year from giving a negative
  // number.
  std::snprintf(buffer, sizeof buffer, "%2d/%2d/%02d", int(date.get_DOM()), int(date.get_month()),
                int(date.get_year() % 100 + 100) % 100);
  return buffer;
}

// ---------------------------------------------------------------- season form

namespace {
const char *const date_captions[Tdegree_days_form::stage_count] = {
    "Planting date",        "Emergence date",           "Tuber initiation date", "Peak LAI date",
    "Begin flowering date", "Begin grain filling date", "Veraison date",         "Physiological maturity date"};
const char *const stage_texts[Tdegree_days_form::stage_count] = {
    "Planting",        "Emergence",           "Tuber initiation", "End of new leaf growth",
    "Begin flowering", "Begin grain filling", "Veraison",         "Maturity"};
// The stage each date is checked against (planting: none).
constexpr int reference_stage[Tdegree_days_form::stage_count] = {-1, 0, 1, 1, 3, 4, 4, 4};
// The order update_successive_dates checks them: emergence, tuber
// initiation, end of new leaf growth, flowering, filling, rapid fruit
// growth, maturity (tuber initiation against emergence).
}  // namespace

Tdegree_days_form::Tdegree_days_form()
    : forms::Form("Tdegree_days_form", Arrangement::grid),
      enabled_checkbox(),
      delete_season_button(forms::Bit_button::Kind::custom, "Delete") {
  set_name("degree_days_form");
  enabled_checkbox.set_caption("Include this season in calibration");
  const char *names[stage_count] = {"planting",  "emergence", "tuber_init",         "peak_LAI",
                                    "flowering", "filling",   "rapid_fruit_growth", "maturity"};
  // The stage number is also the grid row: label, date button, requirement bar and error output
  // stand in columns 0 to 3. Planting is given and not simulated, so it has no bar or output, and
  // DOY_outputs is indexed by stage - 1.
  for (int stage = 0; stage < stage_count; ++stage) {
    stage_labels[stage].set_caption(stage_texts[stage]);
    date_buttons[stage].set_name(std::string(names[stage]) + "_datebutton");
    date_buttons[stage].set_click_after_calendar(true);
    add(stage_labels[stage], stage, 0);
    add(date_buttons[stage], stage, 1);
    if (stage > 0) {
      add(bar(stage), stage, 2);
      bar(stage).set_visible(false);
      auto &output = DOY_outputs[stage - 1];
      output.set_color(forms::clSilver);
      output.set_alignment(forms::Alignment::right);
      output.set_read_only(true);
      output.set_fixed_width(50);
      output.set_visible(false);
      add(output, stage, 3);
    }
    // Leaving a button, or a calendar closed without a change, changes
    // nothing and writes nothing.
    auto stage_exit = [this, stage] {
      if (!dates_changed()) return;
      store_dates();
      // A new maturity date renews the tab's caption, which shows its year; a change to one of the
      // other dates runs the check along the chain of stages.
      if (stage == stage_count - 1)
        maturity_datebutton_onexit();
      else
        update_successive_dates();
    };
    date_buttons[stage].on_exit.after = stage_exit;
    date_buttons[stage].on_click = stage_exit;
  }
  emergence_deg_day_edit.set_Description_label("Emergence");
  tuber_init_deg_day_edit.set_Description_label("Tuber initiation");
  peak_LAI_deg_day_edit.set_Description_label("End of new leaf growth");
  peak_LAI_deg_day_edit.set_hint("Peak LAI");
  flowering_deg_day_edit.set_Description_label("Begin flowering");
  filling_deg_day_edit.set_Description_label("Begin grain filling");
  rapid_fruit_growth_deg_day_edit.set_Description_label("Begin rapid fruit growth (veraison for grapes)");
  maturity_deg_day_edit.set_Description_label("Maturity");
  for (auto *int_bar : {&emergence_deg_day_edit, &tuber_init_deg_day_edit, &peak_LAI_deg_day_edit,
                        &flowering_deg_day_edit, &filling_deg_day_edit}) {
    int_bar->set_profile(calibrator_bar_profile);
    int_bar->set_Units_label("°C days");
  }
  for (auto *float_bar : {&rapid_fruit_growth_deg_day_edit, &maturity_deg_day_edit}) {
    float_bar->set_profile(calibrator_bar_profile);
    float_bar->set_Units_label("°C days");
  }
  stage_labels[6].set_name("rapid_fruit_growth_label");
  stage_labels[2].set_name("tuber_init_label");
  DOY_error_label.set_visible(false);
  add(DOY_error_label, 0, 3);
  add(enabled_checkbox, stage_count, 0, 1, 2);
  add(delete_season_button, stage_count + 1, 0);
  peak_note.set_caption(
      "Thermal time for end of new leaf growth (peak LAI) is typically a few days before flowering for determinate "
      "species and after flowering for indeterminate species.");
  peak_note.set_word_wrap(true);
  dates_note.set_caption(
      "Enter dates (the actual year) that correspond to the development of a healthy, unstressed crop. For typical "
      "season mode, choose a year from the weather data set that would be typical weather.");
  dates_note.set_word_wrap(true);
  add(peak_note, stage_count + 2, 0, 1, 4);
  add(dates_note, stage_count + 3, 0, 1, 4);
  add_stretch_row();  // the notes stay under the dates
  delete_season_button.on_click = [this] { delete_season_buttonClick(); };
  on_show = [this] { update_layout(); };
}

// Maps stages 1 to 7 to their requirement bars, which have two different types and so cannot share
// one array. Stage 0 has no bar but would fall into the default branch, so callers start at 1.
forms::Control &Tdegree_days_form::bar(int stage) {
  switch (stage) {
    case 1:
      return emergence_deg_day_edit;
    case 2:
      return tuber_init_deg_day_edit;
    case 3:
      return peak_LAI_deg_day_edit;
    case 4:
      return flowering_deg_day_edit;
    case 5:
      return filling_deg_day_edit;
    case 6:
      return rapid_fruit_growth_deg_day_edit;
    default:
      return maturity_deg_day_edit;
  }
}

ORVEX::Date_clad_32 *Tdegree_days_form::season_date(int stage) const {
  if (!season) return nullptr;
  // The order has to match date_captions, stage_texts and reference_stage, since one stage number
  // indexes them all. The stage is not range-checked.
  ORVEX::Date_clad_32 *all[stage_count] = {&season->planting_date,
                                           &season->emergence_date,
                                           &season->tuber_initiation_date,
                                           &season->peak_LAI_date,
                                           &season->begin_flowering_date,
                                           &season->begin_grain_filling_date,
                                           &season->begin_rapid_fruit_growth_date,
                                           &season->maturity_date};
  return all[stage];
}

// Connects the form to a season. The dates are copied into dates, which the buttons edit, while
// requirements, errors and the enabled flag are bound to the season's own fields; the season
// therefore has to live as long as the form uses it.
void Tdegree_days_form::bind_to_season(Crop_calibration::Season_phenology *new_season, uint8_t part,
                                       forms::Tab_sheet *tab) {
  season = new_season;
  harvested_part = part;
  season_tab = tab;
  has_tuber_initiation = part == crop_labels::tuber;
  has_rapid_fruit_growth = part == crop_labels::fruit_part;
  if (!season) return;
  delete_season_button.set_visible(!season->typical);
  const char *dates_help = "calibrator.htm#dates";
  for (int stage = 0; stage < stage_count; ++stage) {
    dates[stage] = Plexadane::Date(int32_t(season_date(stage)->get_date32()));
    date_buttons[stage].bind_to(&dates[stage], date_captions[stage], true, dates_help);
  }
  // Dereferenced without a check, so a season bound here must come with its phenology parameters.
  Phenology_parameters &phenology = *season->phenology;
  const char *requirement_help = "phenology.htm#thermal_time_req";
  emergence_deg_day_edit.bind_to(&phenology.emergence, requirement_help);
  tuber_init_deg_day_edit.bind_to(&phenology.tuber_init, requirement_help);
  peak_LAI_deg_day_edit.bind_to(&phenology.peak_LAI, requirement_help);
  flowering_deg_day_edit.bind_to(&phenology.flowering, requirement_help);
  filling_deg_day_edit.bind_to(&phenology.filling, requirement_help);
  rapid_fruit_growth_deg_day_edit.bind_to(&phenology.rapid_fruit_growth, 2, requirement_help);
  maturity_deg_day_edit.bind_to(&phenology.maturity, 2, requirement_help);
  for (int i = 0; i < 7; ++i) DOY_outputs[i].bind_to(&season->DOY_error[i], 0, "calibrator.htm#phenology_summary");
  enabled_checkbox.bind_to(&season->enabled, "calibrator.htm#enable_season");
  // For a tuber crop the date button and label appear at once, so the date can be entered. The bar
  // and the error output start hidden, and update_layout shows them when there are results.
  for (forms::Control *control : std::initializer_list<forms::Control *>{&date_buttons[2], &tuber_init_deg_day_edit,
                                                                         &stage_labels[2], &DOY_outputs[1]})
    control->set_visible(has_tuber_initiation && (control == &date_buttons[2] || control == &stage_labels[2]));
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &date_buttons[6], &rapid_fruit_growth_deg_day_edit, &stage_labels[6], &DOY_outputs[5]})
    control->set_visible(has_rapid_fruit_growth && (control == &date_buttons[6] || control == &stage_labels[6]));
  enabled_checkbox.set_visible(season->typical);
  update_layout();
}

// Shows what the season has results for: requirement bars once it has matured in the calibration,
// DOY errors once it has been tested. It is called again after each calibration or test, and it
// updates the controls even if their visibility does not change.
void Tdegree_days_form::update_layout() {
  if (!season) return;
  has_tuber_initiation = harvested_part == crop_labels::tuber;
  has_rapid_fruit_growth = harvested_part == crop_labels::fruit_part;
  const bool computed = season->matured;
  for (int stage = 1; stage < stage_count; ++stage) {
    // Tuber initiation and rapid fruit growth depend on the harvested part; the other stages are
    // shown for each crop.
    const bool optional_shown = stage == 2 ? has_tuber_initiation : stage == 6 ? has_rapid_fruit_growth : true;
    bar(stage).set_visible(computed && optional_shown);
    bar(stage).Update();
  }
  if (season->tested) {
    DOY_error_label.set_visible(true);
    for (int stage = 1; stage < stage_count; ++stage) {
      bar(stage).set_enabled(true);
      DOY_outputs[stage - 1].set_enabled(true);
      DOY_outputs[stage - 1].set_color(forms::clSilver);
      const bool optional_shown = stage == 2 ? has_tuber_initiation : stage == 6 ? has_rapid_fruit_growth : true;
      DOY_outputs[stage - 1].set_visible(optional_shown);
    }
  }
  for (int stage = 1; stage < stage_count; ++stage) {
    bar(stage).Update();
    DOY_outputs[stage - 1].Update();
  }
  enabled_checkbox.set_visible(season->typical);
}

// The counterpart of the copying in bind_to_season: without this call an edited date stays in the
// form and the calibration does not see it.
void Tdegree_days_form::store_dates() {
  if (!season) return;
  for (int stage = 0; stage < stage_count; ++stage) season_date(stage)->set_date32(dates[stage].code());
}

bool Tdegree_days_form::dates_changed() const {
  if (!season) return false;
  for (int stage = 0; stage < stage_count; ++stage)
    if (dates[stage].code() != season_date(stage)->get_date32()) return true;
  return false;
}

// Keeps the years of the stages in order after a date was changed. Only years are compared, so
// days out of order within one year are left as entered.
void Tdegree_days_form::update_successive_dates() {
  if (!season) return;
  store_dates();
  for (int stage = 1; stage < stage_count; ++stage) {
    Plexadane::Date &date = dates[stage];
    // A stage nobody observed stays unset: it is no observation.
    if (date.code() == 0) continue;
    // The nearest earlier stage of the chain that has a date.
    int reference = reference_stage[stage];
    while (reference > 0 && dates[reference].code() == 0) reference = reference_stage[reference];
    if (reference < 0 || dates[reference].code() == 0) continue;
    // The whole reference date is taken, not just its year: flowering on day 180 of 2001 after
    // emergence on day 130 of 2002 becomes day 130 of 2002. Stages are visited in rising order, so
    // later ones are compared with the corrected date.
    if (date.get_year() < dates[reference].get_year()) date = dates[reference];
    date_buttons[stage].Update();
  }
  // The first store saved the dates as entered; this one saves the corrections.
  store_dates();
}

void Tdegree_days_form::maturity_datebutton_onexit() {
  store_dates();
  // The year is read from the season, so store_dates has to run first. The typical season's tab
  // keeps its own caption.
  if (season && !season->typical && season_tab)
    season_tab->set_caption(std::to_string(season->maturity_date.get_year()));
}

void Tdegree_days_form::delete_season_buttonClick() {
  if (!season) return;
  hide();
  // The form hides itself and reports the season; removing it from the list is left to the owner.
  if (on_delete) on_delete(season);
}

// ---------------------------------------------------------------- default crop selector

Tdefault_selector_form::Tdefault_selector_form() : forms::Form("Tollimer: standalone mode") {
  set_name("default_selector_form");
  set_position(Position::screen_center);
  set_client_size(640, 480);
  PageControl1.add_page(TabSheet1);
  PageControl1.add_page(TabSheet2);
  Label1.set_caption("Select a default crop type from the list of default crop parameter files listed below.");
  Label2.set_caption(
      "The default directory is the Verdano master simulation database crop directory.  You can select a different "
      "target directory using the [Select] button.");
  Label3.set_caption(
      "In this mode a new crop file will be created.  Enter the name of a NEW file to be created below.  (WARNING you "
      "enter the name of an existing file, the existing file parameter values will all be overwritten)");
  Label4.set_caption(
      "Enter the name of the existing crop parameter file to calibrate below.  Use the [Select] button to select a "
      "different file name.");
  Label4.set_font_height(-21);
  for (forms::Label *label : {&Label1, &Label2, &Label3, &Label4}) {
    label->set_color(forms::clInfoBk);
    label->set_word_wrap(true);
  }
  // This pattern stands for "no crop chosen yet". OK_button_onclick compares with the same text,
  // so the two have to change together.
  selected_default_crop_edit.set_text("*.crp");
  selected_default_crop_edit.set_enabled(false);
  selected_default_crop_edit.set_border(false);
  selected_default_crop_edit.set_name("selected_default_crop_edit");
  panel_selected_crop_type.set_caption_alignment(forms::Alignment::left);
  panel_selected_crop_type.add(selected_default_crop_edit, 1);
  TabSheet1.add(Label1);
  TabSheet1.add(default_crop_filelistbox, 1);
  TabSheet1.add(panel_selected_crop_type);
  TabSheet1.add(Label3);
  TabSheet1.add(Label2);
  TabSheet2.add(Label4);
  TabSheet2.add_stretch();
  add(PageControl1, 1);
  crop_filebar.set_profile(calibrator_bar_profile);
  crop_filebar.set_Label("Crop parameter file name");
  crop_filebar.filename_button.set_caption("Select");  // the button the labels name
  add(crop_filebar);
  panel_buttons.add_stretch();
  panel_buttons.add(OK_button);
  panel_buttons.add(BitBtn2);
  add(panel_buttons);
  // A crop chosen by a click or with the arrow keys.
  default_crop_filelistbox.on_change = [this] { default_crop_selected(); };
  OK_button.on_click = [this] { OK_button_onclick(); };
}

void Tdefault_selector_form::bind_to_target(ORVEX::Smart_file_name *target, const std::string &default_crop_folder) {
  target_filename = target;
  default_folder_ = default_crop_folder;
  crop_filebar.bind_to(target, "Crop parameter file name", nullptr, nullptr, nullptr);
  std::vector<std::string> names;
  std::error_code error;
  // With the error code a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto &entry : std::filesystem::directory_iterator(default_crop_folder, error)) {
    const std::string name = entry.path().filename().string();
    // Lower case for the comparison, so that ".CRP" is listed too.
    const std::string extension = ORVEX::ascii::to_lower(entry.path().extension().string());
    if (entry.is_regular_file(error) && extension == ".crp") names.push_back(name);
  }
  // A directory is read in no defined order, so the names are sorted before they are listed.
  std::sort(names.begin(), names.end());
  default_crop_filelistbox.set_items(names);
}

void Tdefault_selector_form::default_crop_selected() {
  const int index = default_crop_filelistbox.item_index();
  // The index is negative when nothing is selected; the earlier choice then stays.
  if (index >= 0) selected_default_crop_edit.set_text(default_crop_filelistbox.item(index));
}

// Copies the chosen default crop to the target file and closes with ok once it is written. A
// refused replacement, a cancelled retry or a failed write returns before close, so the user can
// choose another name.
void Tdefault_selector_form::OK_button_onclick() {
  if (target_filename) {
    // Takes over a name still being typed before the target is read below.
    crop_filebar.filename_edit.update_value();
    const std::string source = join_path(default_folder_, selected_default_crop_edit.text());
    const std::string target = target_filename->text();
    if (selected_default_crop_edit.text() != "*.crp" && platform::os::exists(source) && !target.empty()) {
      bool write = true;
      if (platform::os::exists(target))
        write = forms::message_box("The file " + target + " exists. Replace it with the default crop " +
                                       selected_default_crop_edit.text() + "?",
                                   "Replace the crop file", forms::Message_buttons::yes_no) == forms::Modal_result::yes;
      if (write) {
        // The new crop is the default one whole: the sections and keys
        // this record does not declare (the crop editor's, the model's)
        // and the texts of the values come along from the default file.
        Crop_parameters crop(true, true, true, true);
        // Has to be set before the file is read, or the entries the record does not declare would
        // not be kept.
        crop.set_preserve_unexpected_entries(true);
        ORVEX::VV_File in(source.c_str());
        in.get(crop);
        ORVEX::VV_File out(target.c_str());
        out.keep_unexpected_entries_of(source);
        // The window never waits for another program's lock; the default
        // crop it copies is never replaced.
        ORVEX::Document_save door(platform::os::Run_inputs{source}, ORVEX::Document_save::Waiting::never);
        // Only a file held by another program leads to another attempt, and only if the user asks
        // for it; other failures end the loop at once.
        for (;;) {
          if (door.save(out, crop)) break;
          // Cancel keeps the form open, and the file as it is.
          if (door.held_by_another_program()) {
            if (forms::message_box("The file " + target +
                                       " is in use by another program (it is reading or saving it), so it is not "
                                       "saved.\n\nRetry once the other program is done, or Cancel to go on editing.",
                                   "File in use", forms::Message_buttons::retry_cancel) == forms::Modal_result::retry)
              continue;
            return;
          }
          forms::message_box("The crop file " + target + " could not be written.", "Crop file not written");
          return;  // the form stays open for another name
        }
        set_modal_result(forms::Modal_result::ok);
      } else {
        return;
      }
    } else {
      // Reached when no default crop was chosen, its file does not exist or the target name is
      // empty: nothing is written, and the cancel result tells the caller so.
      set_modal_result(forms::Modal_result::cancel);
    }
  }
  close();
}

// ---------------------------------------------------------------- results form

Tcalibrated_results_form::Tcalibrated_results_form() : forms::Form("calibrated_results_form") {
  set_name("calibrated_results_form");
  results_page_control.set_tab_position(forms::Page_control::Tab_position::right);
  results_page_control.add_page(graph_tabsheet);
  results_page_control.add_page(GAI_vs_biomass_tabsheet);
  results_page_control.add_page(data_tabsheet);
  GAI_vs_biomass_tabsheet.set_tab_visible(false);
  calibration_chart.set_title("Calibration results (unstressed)");
  // GAI is drawn on the left axis and biomass on the right, as their scales differ by thousands.
  // The four series are numbered in the order of grid columns 1 to 4, which fill_results relies
  // on.
  Series1 = calibration_chart.add_series(forms::Chart::Kind::line, "Calibrated GAI", rgb(0, 128, 0));
  Series2 = calibration_chart.add_series(forms::Chart::Kind::point, "Observed GAI", rgb(255, 0, 0));
  Series3 = calibration_chart.add_series(forms::Chart::Kind::line, "Calibrated biomass", rgb(255, 0, 0),
                                         forms::Chart::Axis::right);
  Series4 =
      calibration_chart.add_series(forms::Chart::Kind::point, "Observed biomass", yellow, forms::Chart::Axis::right);
  calibration_chart.set_bottom_axis_labels(0, 365, {});
  calibration_chart.set_axis(forms::Chart::Axis::left, 0, 8, "Green Area Index");
  calibration_chart.set_axis(forms::Chart::Axis::right, 0, 30000, "Biomass (kg/ha)", false);
  graph_tabsheet.add(calibration_chart, 1);
  Series7 = gai_vs_biomass_chart.add_series(forms::Chart::Kind::line, "GAI_vs_biomass_series", blue);
  gai_vs_biomass_chart.set_bottom_axis(0, 30000, "Biomass (kg/ha)");
  gai_vs_biomass_chart.set_axis(forms::Chart::Axis::left, 0, 7, "Green Area Index");
  GAI_vs_biomass_tabsheet.add(gai_vs_biomass_chart, 1);
  calibrated_data_grid.set_fixed_columns(1);
  calibrated_data_grid.set_fixed_rows(1);
  const char *headers[5] = {"Date", "GAI\nCalibrated", "GAI\nObserved", "Biomass\n(kg/ha)\nCalibrated",
                            "Biomass\n(kg/ha)\nObserved"};
  for (int column = 0; column < 5; ++column) calibrated_data_grid.set_cell(column, 0, headers[column]);
  calibrated_data_grid.fit_to_row(0);
  data_tabsheet.add(calibrated_data_grid, 1);
  add(results_page_control, 1);
}

// Writes one grid row per day from planting to maturity, with the calibrated values, any
// observation of that day and a colour for the stage, and then builds the main chart from the
// grid.
void Tcalibrated_results_form::fill_results(Crop_calibration::Season_results &results,
                                            const Crop_calibration::Season_phenology &season,
                                            const ORVEX::Enumeration_list &observations) {
  struct Stage_colour {
    const ORVEX::Date_clad_32 *date;
    forms::Color colour;
  };
  const Stage_colour stages[] = {{&season.planting_date, rgb(255, 204, 0)},
                                 {&season.emergence_date, rgb(204, 255, 102)},
                                 {&season.tuber_initiation_date, rgb(204, 204, 255)},
                                 {&season.peak_LAI_date, rgb(153, 255, 51)},
                                 {&season.begin_flowering_date, rgb(255, 204, 255)},
                                 {&season.begin_grain_filling_date, rgb(255, 255, 204)},
                                 {&season.begin_rapid_fruit_growth_date, rgb(255, 102, 255)},
                                 {&season.maturity_date, rgb(255, 255, 0)}};
  forms::String_grid::Update_scope scope(calibrated_data_grid);
  forms::Color colour = white;
  uint32_t day = 0;
  ORVEX::Date_clad_32 date(int32_t(season.planting_date.get_date32()));
  const int32_t maturity = int32_t(season.maturity_date.get_date32());
  // Resets the grid to the header and one blank row, so a season without any day to show leaves no
  // rows of an earlier one.
  calibrated_data_grid.set_row_count(2);
  for (int column = 0; column < 5; ++column) calibrated_data_grid.set_cell(column, 1, "");
  gai_vs_biomass_chart.clear_series(Series7);
  // The result arrays may be shorter than the walk from planting to maturity; days beyond their
  // end read as 0.
  const auto value_at = [](const ORVEX::Dynamic_float_array &values, uint32_t index) {
    return index < values.get_count() ? values.get(index) : 0.0f;
  };
  // A bounded walk: a damaged season (maturity before planting or years
  // apart) cannot make the grid endless.
  while (int32_t(date.get_date32()) <= maturity && day < 3660) {
    const int row = int(day) + 1;
    calibrated_data_grid.set_row_count(row + 1);
    calibrated_data_grid.set_cell(0, row, results_date_text(date));
    const float GAI = value_at(results.GAI, day);
    const float biomass = value_at(results.biomass, day);
    calibrated_data_grid.set_float(1, row, GAI);
    calibrated_data_grid.set_float(3, row, biomass);
    calibrated_data_grid.set_cell(2, row, "");
    calibrated_data_grid.set_cell(4, row, "");
    // There is no break: the last stage in the list whose date is on or before this day sets the
    // colour. colour is declared outside the day loop, so it also carries over from one row to the
    // next.
    for (const Stage_colour &stage : stages)
      if (int32_t(date.get_date32()) >= int32_t(stage.date->get_date32())) colour = stage.colour;
    for (int column = 0; column < 5; ++column) calibrated_data_grid.set_cell_color(column, row, colour);
    // Only the days before peak LAI go into this curve, so it covers the growth phase and not the
    // later decline of the leaves.
    if (int32_t(date.get_date32()) < int32_t(season.peak_LAI_date.get_date32()))
      gai_vs_biomass_chart.add_xy(Series7, biomass, GAI);
    // Observations are looked up by the day's date code; the cast gives null when there is none or
    // the element has another type, and the observed cells stay blank.
    if (auto *observation =
            dynamic_cast<Crop_calibration::Biomass_GAI_point *>(observations.find(uint32_t(date.get_date32())))) {
      calibrated_data_grid.set_float(2, row, observation->GAI);
      calibrated_data_grid.set_float(4, row, observation->biomass);
    }
    ++day;
    date.inc_day(1);
  }
  // The chart links: the series show grid columns 1 to 4 over the dates,
  // x counting the days from planting; the date axis spans the season
  // (across the year end) labelled with the month every 30 days.
  const int series[4] = {Series1, Series2, Series3, Series4};
  for (int s = 0; s < 4; ++s) calibration_chart.clear_series(series[s]);
  // Without a single day the grid still has its blank row, which the test on day keeps out of the
  // chart.
  for (int row = 1; row < calibrated_data_grid.row_count() && day > 0; ++row)
    for (int s = 0; s < 4; ++s) {
      const std::string text = calibrated_data_grid.cell(s + 1, row);
      // A blank cell means that nothing was observed and gives no point; cell_decimal would turn
      // it into a false 0.
      if (!text.empty()) calibration_chart.add_xy(series[s], row - 1, cell_decimal(text));
    }
  static constexpr const char *month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The axis needs a width, so it ends at 1 at least; a season of 150 days ends at 149.
  const int last = std::max<int>(1, int(day) - 1);
  std::vector<forms::Chart::Axis_label> labels;
  ORVEX::Date_clad_32 labelled(int32_t(season.planting_date.get_date32()));
  // Position and date advance together by 30 days. Planting on 10 April with last = 149 gives
  // labels at 0, 30, 60, 90 and 120: Apr, May, Jun, Jul and Aug. The clamp keeps the month a valid
  // index even for a damaged date.
  for (int x = 0; x <= last; x += 30, labelled.inc_day(30))
    labels.push_back({double(x), month_names[std::clamp(int(labelled.get_month()), 1, 12) - 1]});
  calibration_chart.set_bottom_axis_labels(0, last, labels);
}

}  // namespace Tollimer
