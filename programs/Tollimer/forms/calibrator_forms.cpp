#include "programs/Tollimer/forms/calibrator_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "orvex/application/outside_programs.h"
#include "orvex/parameters/parameter_document.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/ascii.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/engine/simulation_paths.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"

namespace Tollimer {

namespace {

constexpr forms::Color rgb(int r, int g, int b) { return forms::Color(r | (g << 8) | (b << 16)); }
constexpr forms::Color lime = rgb(0, 255, 0);
constexpr forms::Color yellow = rgb(255, 255, 0);
constexpr forms::Color white = rgb(255, 255, 255);
constexpr forms::Color blue = rgb(0, 0, 255);
constexpr forms::Color fuchsia = rgb(255, 0, 255);

template <class T>
T *item_at(const ORVEX::Enumeration_list &list, uint32_t index) {
  return dynamic_cast<T *>(list.get_at(index));
}

std::string html_text(const std::string &text) {
  std::string escaped;
  for (char c : text) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
  return escaped;
}

// A program's path as the user finds it: without the ".exe" of the name
// the suite's tables give it.
std::string program_path_shown(std::string path) {
  if (path.size() > 4 && ORVEX::ascii::equal_ignoring_case(std::string_view(path).substr(path.size() - 4), ".exe"))
    path.resize(path.size() - 4);
  return path;
}

}  // namespace

namespace {
// The blanks around a cell and between groups of digits: space, tab and
// the no-break spaces (UTF-8 U+00A0 and U+202F, Windows-1252 0xA0).
std::size_t blank_at(const std::string &text, std::size_t i) {
  if (i >= text.size()) return 0;
  if (text[i] == ' ' || text[i] == '\t' || text[i] == '\xA0') return 1;
  if (text.compare(i, 2, "\xC2\xA0") == 0) return 2;
  if (text.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
  return 0;
}
bool digit_at(const std::string &text, std::size_t i) { return i < text.size() && ORVEX::ascii::is_digit(text[i]); }
}  // namespace

std::optional<double> cell_number(const std::string &text) {
  std::size_t i = 0, end = text.size();
  while (std::size_t n = blank_at(text, i)) i += n;
  while (end > i) {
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
  std::size_t group = 0, groups = 0;
  char separator = 0;
  while (k < cell.size()) {
    if (digit_at(cell, k)) {
      plain += cell[k++];
      ++group;
      continue;
    }
    const std::size_t blank = blank_at(cell, k);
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
  if (groups > 0 && group != 3) return std::nullopt;
  const std::size_t whole_digits = plain.size() - (plain.empty() || digit_at(plain, 0) ? 0 : 1);
  if (k < cell.size() && cell[k] == '.') {
    plain += cell[k++];
    while (digit_at(cell, k)) plain += cell[k++];
  }
  if (whole_digits == 0 && (plain.empty() || plain.back() == '.' || plain.back() == '-' || plain.back() == '+'))
    return std::nullopt;
  if (k < cell.size() && groups == 0 && (cell[k] == 'e' || cell[k] == 'E')) {
    std::size_t e = k + 1;
    if (e < cell.size() && (cell[e] == '-' || cell[e] == '+')) ++e;
    if (!digit_at(cell, e)) return std::nullopt;
    plain += cell.substr(k, e - k);
    for (k = e; digit_at(cell, k); ++k) plain += cell[k];
  }
  if (k != cell.size() || plain.empty()) return std::nullopt;
  const double value = std::strtod(plain.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

float cell_decimal(const std::string &text) {
  const std::optional<double> value = cell_number(text);
  return value && std::fabs(*value) <= 3.4e38 ? float(*value) : 0.0f;
}

std::string fixed_text(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

int32_t minimize_stage(int32_t start, float start_error, int32_t low, int32_t high,
                       const std::function<float(int32_t)> &test,
                       const std::function<void(int32_t)> &before_candidate) {
  int32_t best = start;
  float best_error = std::fabs(start_error);
  bool done = false;
  for (int32_t value = low; value <= high && !done; ++value) {
    if (before_candidate) before_candidate(value);
    const float e = test(value);
    if (std::fabs(e) < best_error) {
      best = value;
      best_error = std::fabs(e);
    }
    done = e > -0.00001f && e < 0.00001f;
  }
  return best;
}

float calibrated_GAI(float biomass_kg_ha, float S, float p) {
  const float x = biomass_kg_ha * 0.0001f;
  return S * x / (p * x + 1);
}

std::string results_date_text(const ORVEX::Date_const &date) {
  char buffer[32];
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
  for (forms::Control *control : std::initializer_list<forms::Control *>{&date_buttons[2], &tuber_init_deg_day_edit,
                                                                         &stage_labels[2], &DOY_outputs[1]})
    control->set_visible(has_tuber_initiation && (control == &date_buttons[2] || control == &stage_labels[2]));
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &date_buttons[6], &rapid_fruit_growth_deg_day_edit, &stage_labels[6], &DOY_outputs[5]})
    control->set_visible(has_rapid_fruit_growth && (control == &date_buttons[6] || control == &stage_labels[6]));
  enabled_checkbox.set_visible(season->typical);
  update_layout();
}

void Tdegree_days_form::update_layout() {
  if (!season) return;
  has_tuber_initiation = harvested_part == crop_labels::tuber;
  has_rapid_fruit_growth = harvested_part == crop_labels::fruit_part;
  const bool computed = season->matured;
  for (int stage = 1; stage < stage_count; ++stage) {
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
    if (date.get_year() < dates[reference].get_year()) date = dates[reference];
    date_buttons[stage].Update();
  }
  store_dates();
}

void Tdegree_days_form::maturity_datebutton_onexit() {
  store_dates();
  if (season && !season->typical && season_tab)
    season_tab->set_caption(std::to_string(season->maturity_date.get_year()));
}

void Tdegree_days_form::delete_season_buttonClick() {
  if (!season) return;
  hide();
  if (on_delete) on_delete(season->maturity_date.get_year());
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
  for (const auto &entry : std::filesystem::directory_iterator(default_crop_folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = ORVEX::ascii::to_lower(entry.path().extension().string());
    if (entry.is_regular_file(error) && extension == ".crp") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  default_crop_filelistbox.set_items(names);
}

void Tdefault_selector_form::default_crop_selected() {
  const int index = default_crop_filelistbox.item_index();
  if (index >= 0) selected_default_crop_edit.set_text(default_crop_filelistbox.item(index));
}

void Tdefault_selector_form::OK_button_onclick() {
  if (target_filename) {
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
        Crop_parameters crop(true, true, true, true);
        ORVEX::VV_File in(source.c_str());
        in.get(crop);
        ORVEX::VV_File out(target.c_str());
        if (!out.set(crop, false)) {
          forms::message_box("The crop file " + target + " could not be written.", "Crop file not written");
          return;  // the form stays open for another name
        }
        set_modal_result(forms::Modal_result::ok);
      } else {
        return;
      }
    } else {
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
  calibrated_data_grid.set_row_count(2);
  for (int column = 0; column < 5; ++column) calibrated_data_grid.set_cell(column, 1, "");
  gai_vs_biomass_chart.clear_series(Series7);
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
    for (const Stage_colour &stage : stages)
      if (int32_t(date.get_date32()) >= int32_t(stage.date->get_date32())) colour = stage.colour;
    for (int column = 0; column < 5; ++column) calibrated_data_grid.set_cell_color(column, row, colour);
    if (int32_t(date.get_date32()) < int32_t(season.peak_LAI_date.get_date32()))
      gai_vs_biomass_chart.add_xy(Series7, biomass, GAI);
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
  for (int row = 1; row < calibrated_data_grid.row_count() && day > 0; ++row)
    for (int s = 0; s < 4; ++s) {
      const std::string text = calibrated_data_grid.cell(s + 1, row);
      if (!text.empty()) calibration_chart.add_xy(series[s], row - 1, cell_decimal(text));
    }
  static constexpr const char *month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int last = std::max<int>(1, int(day) - 1);
  std::vector<forms::Chart::Axis_label> labels;
  ORVEX::Date_clad_32 labelled(int32_t(season.planting_date.get_date32()));
  for (int x = 0; x <= last; x += 30, labelled.inc_day(30))
    labels.push_back({double(x), month_names[std::clamp(int(labelled.get_month()), 1, 12) - 1]});
  calibration_chart.set_bottom_axis_labels(0, last, labels);
}

// ---------------------------------------------------------------- main form

Tcrop_calibration_form::Tcrop_calibration_form()
    : forms::Form("Crop calibration"), parameters(std::make_unique<Crop_calibration::Parameters>()) {
  set_name("crop_calibration_form");
  set_position(Position::screen_center);
  set_key_preview(true);
  set_client_size(900, 680);
  on_key_press = [this](char &key) { FormKeyPress(key); };
  program_runner = [](const std::vector<std::string> &argv, bool wait) {
    if (!wait) return platform::os::start_process(argv);
    return forms::run_program_waiting(argv).has_value();
  };
  pick_grid_date = [this](Plexadane::Date &date) {
    Plexadane::TAutoCalendar_form calendar;
    calendar.bind_to(&date, "Grid row date", false, help("calibrator.htm#dates"));
    return calendar.show_modal() == forms::Modal_result::ok;
  };

  calibrator_page_control.set_name("calibrator_page_control");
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
  graphics_tabsheet.set_tab_visible(false);
}

Tcrop_calibration_form::~Tcrop_calibration_form() { clear_season_pages(); }

const char *Tcrop_calibration_form::help(const char *page) {
  return suite_paths ? suite_paths->parameter_help_reference(page).c_str() : page;
}

void Tcrop_calibration_form::show_working(bool shown) { working_label.set_visible(shown); }

namespace {
// A paste wider than its grid: the cells right of the last column are not
// taken, and the user is told.
void say_paste_left_out(int cells) {
  forms::message_box(std::to_string(cells) + " pasted cell" + (cells == 1 ? " lies" : "s lie") +
                         " to the right of the grid's last column and " + (cells == 1 ? "was" : "were") + " not taken.",
                     "Paste not taken whole");
}
}  // namespace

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
  biomass_LAI_calibrate_radiogroup.on_click = [this] { biomass_LAI_calibrate_radiogroup_onclick(); };

  new_biomass_GAI_grid.set_fixed_rows(1);
  new_biomass_GAI_grid.set_fixed_columns(0);
  new_biomass_GAI_grid.set_editable(true);
  new_biomass_GAI_grid.set_row_editing(true);
  new_biomass_GAI_grid.set_paste_adds_rows(true);
  new_biomass_GAI_grid.on_paste_left_out = [](int cells) { say_paste_left_out(cells); };
  const char *headers[4] = {"Year", "DOY", "biomass (kg/ha)", "GAI"};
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
  recalibrate_production_button.on_click = [this] { calibrate_production_button_onclick(); };
  test_production_button.on_click = [this] { test_production_button_onclick(); };
  add_row_button.on_click = [this] { append_row_button_onclick(); };
}

// ---- start-up, files and programs

void Tcrop_calibration_form::check_master_simulation_directory() {
  Simulation_paths *paths = simulation_paths();
  if (!paths || !suite_paths) return;
  if (platform::os::exists(paths->Canadian_station_catalogue)) return;
  // The creator is not part of this suite: without it nothing is started
  // and nothing is said (the station catalogue is not bundled, so this
  // would come at every start).
  const std::string creator = suite_paths->simulation_directory_creator();
  if (VD::missing_outside_program(creator)) return;
  std::ostream *errors = paths->errors;
  std::string reported;
  stop_simulation_paths(&reported);
  run_program({creator}, true);
  Simulation_paths &restarted = start_simulation_paths(4, 12, 18, "VD_suite");
  restarted.errors = errors;
  restarted.reported_failure = reported;
}

bool Tcrop_calibration_form::run_program(const std::vector<std::string> &argv, bool wait) {
  if (const std::optional<std::string> missing = VD::missing_outside_program(argv.front())) {
    forms::message_box(*missing, "Program not started");
    return false;
  }
  if (program_runner(argv, wait)) return true;
  forms::message_box("The program " + VD::outside_program_title(argv.front()) + " (" +
                         program_path_shown(argv.front()) + ") could not be started or did not end normally.",
                     "Program not started");
  return false;
}

namespace {
// Why an existing calibration file cannot be read, empty when it reads.
std::string calibration_file_fault(const std::string &name, Crop_calibration::Parameters &record) {
  if (const std::optional<std::string> cause = platform::os::probe_input(name)) return *cause;
  const std::optional<std::string> bytes = platform::os::read_file(name);
  if (!bytes) return platform::os::last_failure().text;
  // An empty file (or one of blank lines) holds nothing to keep.
  if (bytes->find_first_not_of(" \t\r\n") == std::string::npos) return {};
  if (bytes->find('\0') != std::string::npos)
    return "it holds binary data (NUL bytes): it is no crop parameter file, perhaps a weather database";
  // The reader takes any text (prose reads as a file without entries): a
  // letter or a table is no crop file, and would be replaced by one.
  if (const std::optional<std::string> foreign =
          ORVEX::foreign_document_reason(name, record.get_primary_section_name()))
    return *foreign;
  if (!record.read_file(name)) return "it holds no line a crop parameter file has";
  return {};
}
}  // namespace

void Tcrop_calibration_form::open_calibration_file(const std::string &name) {
  calibration_file_text = name;
  calibration_filename = std::make_unique<ORVEX::Smart_file_name>(name);
  parameters->set_file_folder_of(name);
  calibration_file_unreadable = false;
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
  bind_to_calibration(std::make_unique<Crop_calibration>(*parameters));
  // A weather database that is no file is told at once (the calibrations refuse it too); nothing is read from it.
  if (const std::string problem = calibration->weather_entry_problem(); !problem.empty())
    forms::message_box(problem, "Weather could not be loaded");
}

namespace {
// Removes a rebuilt page control: its tabs go first, while it raises no
// page-change events (it would name the tabs being destroyed), then it.
void destroy_pages(std::unique_ptr<forms::Page_control> &pages, std::vector<std::unique_ptr<forms::Tab_sheet>> &tabs) {
  if (pages) {
    forms::Event_guard guard(*pages);
    tabs.clear();
  }
  tabs.clear();
  pages.reset();
}
}  // namespace

void Tcrop_calibration_form::clear_season_pages() {
  // The forms first, then their tabs and page controls.
  season_forms_.clear();
  results_forms_.clear();
  destroy_pages(phenology_pagecontrol, season_tabs_);
  destroy_pages(season_graphics_pagecontrol, results_tabs_);
  typical_season_tabsheet = nullptr;
  summary_text_tabsheet = nullptr;
}

void Tcrop_calibration_form::copy_ZEB_name_to_record() {
  const std::string name = ZEB_file_name.text();
  if (name == parameters->ZEB_filename.text()) return;
  parameters->ZEB_filename.set(name);
  // Another database: the weather of the old one is not used again.
  if (calibration) calibration->forget_weather();
}

void Tcrop_calibration_form::bind_to_calibration(std::unique_ptr<Crop_calibration> new_calibration) {
  set_caption(std::string("Crop calibration") + ": " + calibration_file_text);
  forms::set_application_title(caption());
  graphics_tabsheet.set_tab_visible(false);
  clear_season_pages();
  calibration = std::move(new_calibration);
  Crop_calibration::Parameters &record = *parameters;
  RUE_g_per_MJ = record.get_light_to_biomass_g_per_MJ();
  RUE_g_MJ_editbar.bind_to(&RUE_g_per_MJ, 2, help("attainable_growth.htm#light_biomass_conv"));
  if (!suite_paths || !instructions_browser.navigate(suite_paths->calibrator_instructions_page()))
    instructions_browser.set_html("<p>The calibrator's instructions page " +
                                  html_text(suite_paths ? suite_paths->calibrator_instructions_page() : std::string()) +
                                  " is not installed.</p>");
  ZEB_file_name.set(record.ZEB_filename.text());
  ZEB_filebar.bind_to(&ZEB_file_name, "Daily weather data file (ZEB format)", nullptr, nullptr, nullptr);
  if (suite_paths) ZEB_filebar.set_editor(suite_paths->Glimmerholt_program().c_str(), "");
  bind_phenology();

  // Biomass and leaf area.
  auto valid_float = [&record](float &variable) {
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
  observed_data_mode_radiogroupClick();
  resolution_radiogroup_onclick();
}

void Tcrop_calibration_form::bind_phenology() {
  Crop_calibration::Parameters &record = *parameters;
  observed_data_mode_radiogroup.bind_to(&record.observed_data_mode, help("calibrator.htm#observed_data_mode"));
  resolution_radiogroup.bind_to(&record.thermal_time.resolution,
                                help("thermal_time_accumulation.htm#thermal_time_accumulation_mode"));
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
    form->on_delete = [this](int16_t year) { pending_season_deletion = year; };
    form->embed_in(*tab);
    form->show();
    if (typical) typical_season_tabsheet = tab.get();
    season_tabs_.push_back(std::move(tab));
    season_forms_.push_back(std::move(form));
  };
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
    const uint8_t decimals[5] = {1, 0, 0, 0, 2};
    Plexadane::TAutoFloat32Edit *outputs[5] = {&r.DOY_error, &r.mean, &r.minimum, &r.maximum, &r.std_dev};
    for (int k = 0; k < 5; ++k) {
      outputs[k]->bind_to(&r.shown[k], decimals[k], help("calibrator.htm#phenology_summary"));
      outputs[k]->set_read_only(true);
      summary->add(*outputs[k], row + 1, k + 2);
    }
  }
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
  const int heading_columns[5] = {1, 3, 4, 5, 6};
  for (int k = 0; k < 5; ++k) {
    summary_headings[k].set_caption(headings[k]);
    summary->add(summary_headings[k], 0, heading_columns[k]);
  }
  summary_headings[0].set_color(forms::clYellow);
  season_tabs_.push_back(std::move(summary));
  const bool tuber = part == crop_labels::tuber, fruit = part == crop_labels::fruit_part;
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

bool Tcrop_calibration_form::choose_new_calibration_file() {
  forms::File_dialog_options options;
  options.title = "Save the calibration under a new name (" + calibration_file_text + " could not be read and is kept)";
  options.filter = "Crop calibration file (*.crp)|*.crp|All files (*)|*";
  options.default_extension = "crp";
  options.initial_folder = parameters->file_folder;
  const std::optional<std::string> chosen = forms::save_file_dialog(options);
  if (!chosen || chosen->empty()) return false;
  calibration_file_text = *chosen;
  calibration_filename = std::make_unique<ORVEX::Smart_file_name>(*chosen);
  calibration_file_unreadable = false;
  set_caption(std::string("Crop calibration") + ": " + calibration_file_text);
  forms::set_application_title(caption());
  return true;
}

bool Tcrop_calibration_form::store_calibration() {
  // Cells that are no number are named, and nothing is written until
  // they are corrected.
  const bool unread = report_unread_cells(copy_observations_from_grid(), "biomass and GAI") |
                      report_unread_cells(copy_productions_from_grid(), "production");
  copy_ZEB_name_to_record();
  parameters->light_to_biomass = RUE_g_per_MJ * 0.001f;
  for (auto &form : season_forms_) form->store_dates();
  if (!calibration_filename || unread) return false;
  // A file that could not be read is never replaced by these values.
  if (calibration_file_unreadable && !choose_new_calibration_file()) return false;
  const std::string path = calibration_filename->text();
  if (!parameters->write_file(path)) {
    forms::message_box("The calibration file " + path + " could not be written (" +
                           (platform::os::exists(path) ? "it may be read-only" : "its folder may be missing") + ").",
                       "Calibration file not saved");
    return false;
  }
  return true;
}

bool Tcrop_calibration_form::weather_available() {
  copy_ZEB_name_to_record();
  const std::string problem = calibration ? calibration->weather_problem() : std::string("No calibration is open.");
  if (problem.empty()) return true;
  calibrator_page_control.set_active_page_index(1);
  forms::message_box("A ZEB file with valid daily weather data must be selected.\n" + problem,
                     "Weather could not be loaded");
  return false;
}

void Tcrop_calibration_form::check_default_type() {
  if (!calibration_filename && !activated_) {
    activated_ = true;
    standalone_mode = true;
    Simulation_paths *paths = simulation_paths();
    const std::string crop_folder = paths ? paths->database_paths.crop : std::string();
    auto target = std::make_unique<ORVEX::Smart_file_name>(join_path(crop_folder, "noname.crp"));
    if (paths && std::filesystem::is_directory(paths->default_crop_directory)) {
      Tdefault_selector_form selector;
      selector.bind_to_target(target.get(), paths->default_crop_directory);
      selector.show_modal();
      if (platform::os::exists(target->text()))
        open_calibration_file(target->text());
      else
        close();
    } else {
      const std::string creator = suite_paths ? suite_paths->simulation_directory_creator() : "Yambrothel";
      const std::string folder = paths ? paths->default_crop_directory : std::string("Database/Crop/default");
      std::string text = "Crop calibration requires default crop parameter files in the folder " + folder +
                         ", which does not exist. To create this database, run " + VD::outside_program_title(creator);
      if (creator.find('/') == std::string::npos)
        text += ".";
      else if (VD::missing_outside_program(creator))
        text += ", which is not part of this suite: it is not installed as " + program_path_shown(creator) + ".";
      else
        text += " (" + program_path_shown(creator) + ").";
      forms::message_box(text, "Simulation\\Database\\Crop\\Default not found");
      close();
    }
  }
  activated_ = true;
  edit_crop_button.set_visible(standalone_mode);
}

void Tcrop_calibration_form::OK_buttonClick() {
  if (store_calibration()) close();
}

void Tcrop_calibration_form::next_button_onclick() {
  const int count = calibrator_page_control.page_count();
  int index = calibrator_page_control.active_page_index();
  for (int step = 0; step < count; ++step) {
    index = (index + 1) % count;
    if (calibrator_page_control.page(index).tab_visible()) break;
  }
  calibrator_page_control.set_active_page_index(index);
}

void Tcrop_calibration_form::FormKeyPress(char &key) {
  if (key != '\r') return;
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
  if (!store_calibration()) return;
  if (!standalone_mode || !calibration_filename || !suite_paths) return;
  const std::string name = calibration_file_text;
  run_program({suite_paths->Quorvane_program(), platform::os::native_path(calibration_filename->text()), "crop"}, true);
  // Every page is bound anew to a fresh record read from the edited file;
  // the old pages go before the old record and calibration.
  clear_season_pages();
  calibration.reset();
  parameters = std::make_unique<Crop_calibration::Parameters>();
  open_calibration_file(name);
}

// ---- phenology page

void Tcrop_calibration_form::observed_data_mode_radiogroupClick() {
  if (!calibration) return;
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
  form->on_delete = [this](int16_t year) { pending_season_deletion = year; };
  form->embed_in(*tab);
  form->show();
  phenology_pagecontrol->set_active_page_index(phenology_pagecontrol->page_count() - 1);
  season_tabs_.push_back(std::move(tab));
  season_forms_.push_back(std::move(form));
}

void Tcrop_calibration_form::phenology_pagecontrol_onchanging() {
  if (!pending_season_deletion || !phenology_pagecontrol) return;
  const int active = phenology_pagecontrol->active_page_index();
  forms::Tab_sheet *leaving = active >= 0 ? &phenology_pagecontrol->page(active) : nullptr;
  // The season of the form on the tab being left (the one whose "Delete"
  // was pressed), not merely the first of that maturity year.
  for (auto it = season_forms_.begin(); it != season_forms_.end(); ++it) {
    Tdegree_days_form &form = **it;
    if (form.season_tab != leaving || !form.season || form.season->typical) continue;
    if (form.season->maturity_date.get_year() != pending_season_deletion) continue;
    Crop_calibration::Season_phenology *season = form.season;
    form.season = nullptr;
    parameters->phenology_observed.remove(season);
    break;
  }
  if (leaving) leaving->set_tab_visible(false);
  pending_season_deletion = 0;
}

bool Tcrop_calibration_form::stage_shown(int row) const {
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
  label_phenology_DOY_error_minimized.set_visible(false);
  minimize_DOY_error_button.set_visible(true);
}

namespace {
// The statistic sets of a summary row: thermal time, simulated DOY, DOY
// error. The sets are in the order emergence, tuber initiation, peak LAI,
// flowering, filling, maturity, rapid fruit growth.
int set_of_row(int row) {
  static constexpr int sets[7] = {0, 1, 2, 3, 4, 6, 5};
  return sets[row];
}
}  // namespace

namespace {
// "no maximum temperature on 2002140–2002144".
std::string weather_gap_text(const Crop_calibration::Season_phenology::Weather_gap &gap) {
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
      if (!season || !season->enabled) continue;
      const std::string year = std::to_string(season->maturity_date.get_year());
      if (!left_out(*season, year) && season->matured && !season->tested)
        untested += (untested.empty() ? "" : ", ") + year;
    }
    if (!untested.empty()) notes += "Not tested (no simulated maturity within a year of planting): " + untested + ".\n";
  } else {
    left_out(parameters->typical_season, "Typical season");
  }
  if (!notes.empty()) notes.pop_back();
  calibration_notes.set_caption(notes);
  calibration_notes.set_visible(!notes.empty());
  const bool several = parameters->observed_data_mode.get() != 1 && parameters->phenology_observed.count() > 1;
  mean_DOY_error_panel.set_visible(several);
  adjust_note.set_visible(several);
  phenology_test_button.set_visible(several);
}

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
  requirement = int16_t(best);
  phenology_progress_bar.set_visible(false);
  calibration->clear_DOY_errors();
  show_DOY_errors();
}

void Tcrop_calibration_form::minimize_stage_float32(float &requirement, int32_t low, int32_t high,
                                                    ORVEX::Statistical_data_set &errors) {
  const float start_error = errors.get_count() ? errors.get_mean() : 0;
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
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &calibrate_phenology_button, &phenology_test_button, &minimize_DOY_error_button, &add_season_button,
           &OK_button, &cancel_button, &next_button, &edit_crop_button, &calibrate_production_button,
           &recalibrate_production_button, &test_production_button, &calibrate_biomass_GAI_button})
    control->set_enabled(true);
  label_phenology_DOY_error_minimized.set_visible(true);
  minimize_DOY_error_button.set_visible(false);
}

// ---- biomass and GAI page

void Tcrop_calibration_form::biomass_LAI_calibrate_radiogroup_onclick() {
  biomass_LAI_pagecontrol.set_visible(parameters->biomass_LAI_calibration_mode.get() != 0);
}

void Tcrop_calibration_form::insert_biomass_LAI_button_onclick() {
  const int row = std::max(1, new_biomass_GAI_grid.current_row());
  for (int i = 0; i < ins_del_row_count; ++i) new_biomass_GAI_grid.insert_row(row);
}

void Tcrop_calibration_form::append_biomass_LAI_buttonClick() {
  new_biomass_GAI_grid.set_row_count(new_biomass_GAI_grid.row_count() + std::max<int>(0, ins_del_row_count));
}

void Tcrop_calibration_form::delete_biomass_LAI_button_onclick() {
  const int row = std::max(1, new_biomass_GAI_grid.current_row());
  for (int i = 0; i < ins_del_row_count; ++i)
    if (!new_biomass_GAI_grid.delete_row(row)) break;
}

void Tcrop_calibration_form::delete_biomass_LAI_all_button_onclick() {
  for (int row = 1; row < new_biomass_GAI_grid.row_count(); ++row)
    for (int column = 0; column < 4; ++column) new_biomass_GAI_grid.set_cell(column, row, "");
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
  return column < rows[row].size() ? rows[row][column] : std::string();
}

Cell_rows rows_of(const forms::String_grid &grid, int columns) {
  Cell_rows rows;
  for (int row = 1; row < grid.row_count(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < columns; ++column) rows.back().push_back(grid.cell(column, row));
  }
  return rows;
}
}  // namespace

namespace {
// The numbers of a row's cells; a cell that is no number is named, and
// then the row is not stored. The first whole_columns take only whole
// numbers; the first zero_when_empty read an empty cell as 0 (the row is
// then skipped), the others name it: it holds no measured value. The
// columns from whole_columns on are amounts, which are never below 0.
struct Row_numbers {
  std::vector<double> values;
  bool empty = true;  // nothing in any cell
  bool read = true;   // every cell a number
};
Row_numbers read_row(const Cell_rows &rows, std::size_t row, const std::vector<const char *> &columns,
                     std::size_t whole_columns, std::size_t zero_when_empty, std::vector<std::string> *unread) {
  Row_numbers numbers;
  std::vector<std::string> problems;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const std::string text = cell_of(rows, row, column);
    const bool blank = text.find_first_not_of(" \t") == std::string::npos;
    if (!blank) numbers.empty = false;
    const std::optional<double> value = cell_number(text);
    numbers.values.push_back(value.value_or(0));
    const bool amount = column >= whole_columns;
    if (value && (amount ? *value >= 0 : *value == std::trunc(*value))) continue;
    if (blank && column < zero_when_empty) continue;
    numbers.read = false;
    problems.push_back("row " + std::to_string(row + 1) + ", " + columns[column] + ": " +
                       (blank    ? std::string("empty")
                        : !value ? "\"" + text + "\" is no number"
                        : amount ? "\"" + text + "\" is below 0"
                                 : "\"" + text + "\" is no whole number"));
  }
  if (unread && !numbers.empty) unread->insert(unread->end(), problems.begin(), problems.end());
  return numbers;
}
}  // namespace

void observations_from_rows(const Cell_rows &rows, ORVEX::Enumeration_list &observations,
                            ORVEX::Enumeration_list &active_growth_observations, std::vector<std::string> *unread) {
  observations.delete_all_items();
  active_growth_observations.delete_all_items();
  int32_t previous_year = 0;
  float previous_GAI = 0;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const Row_numbers numbers = read_row(rows, row, {"Year", "DOY", "biomass (kg/ha)", "GAI"}, 2, 2, unread);
    const double year = numbers.values[0], day = numbers.values[1];
    const auto biomass = float(numbers.values[2]), GAI = float(numbers.values[3]);
    // A date the calendar can hold: a year of int16 and a day of the year.
    if (numbers.read && year != 0 && day != 0 && year >= INT16_MIN && year <= INT16_MAX && day > 0 && day <= 366) {
      observations.append(new Crop_calibration::Biomass_GAI_point(int16_t(year), uint16_t(day), biomass, GAI));
      if (GAI > previous_GAI || year != previous_year)
        active_growth_observations.append(
            new Crop_calibration::Biomass_GAI_point(int16_t(year), uint16_t(day), biomass, GAI));
    }
    previous_year = int32_t(std::clamp(year, -1e9, 1e9));
    previous_GAI = GAI;
  }
}

void productions_from_rows(const Cell_rows &rows, ORVEX::Enumeration_list &production,
                           std::vector<std::string> *unread) {
  production.delete_all_items();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const Row_numbers numbers =
        read_row(rows, row, {"Harvest year", "Biomass at maturity (kg/ha)", "Yield (kg/ha)"}, 1, 3, unread);
    const double year = numbers.values[0];
    const auto biomass = float(numbers.values[1]), yield = float(numbers.values[2]);
    if (numbers.read && year != 0 && year >= INT16_MIN && year <= INT16_MAX && biomass != 0 && yield != 0) {
      auto *record = new Crop_calibration::Season_production;
      record->year = int16_t(year);
      record->biomass_at_maturity = biomass;
      record->yield = yield;
      production.append(record);
    }
  }
}

std::vector<std::string> Tcrop_calibration_form::copy_observations_from_grid() {
  std::vector<std::string> unread;
  observations_from_rows(rows_of(new_biomass_GAI_grid, 4), parameters->observations,
                         parameters->active_growth_observations, &unread);
  return unread;
}

void Tcrop_calibration_form::show_observations() {
  const ORVEX::Enumeration_list &observations = parameters->observations;
  forms::String_grid::Update_scope scope(new_biomass_GAI_grid);
  new_biomass_GAI_grid.set_row_count(int(observations.count()) + 2);
  for (int column = 0; column < 4; ++column)
    new_biomass_GAI_grid.set_cell(column, new_biomass_GAI_grid.row_count() - 1, "");
  if (observed_GAI_series >= 0)
    Chart1.clear_series(observed_GAI_series);
  else
    observed_GAI_series = Chart1.add_series(forms::Chart::Kind::point, "observed", fuchsia);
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
  for (int B = 0; B <= 30000; B += 1000)
    Chart1.add_xy(calibrated_GAI_series, B,
                  calibrated_GAI(float(B), parameters->canopy_growth_LAI_based.specific_leaf_area,
                                 parameters->canopy_growth_LAI_based.stem_leaf_partition));
}

void Tcrop_calibration_form::calibrate_biomass_GAI_button_onclick() {
  show_working(true);
  if (calibration) {
    report_unread_cells(copy_observations_from_grid(), "biomass and GAI");
    if (weather_available()) {
      auto &canopy = parameters->canopy_growth_LAI_based;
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
  biomass_LAI_pagecontrol.set_active_page_index(1);
}

// ---- production page

std::vector<std::string> Tcrop_calibration_form::copy_productions_from_grid() {
  std::vector<std::string> unread;
  productions_from_rows(rows_of(new_production_grid, 3), parameters->production, &unread);
  return unread;
}

bool Tcrop_calibration_form::report_unread_cells(const std::vector<std::string> &unread, const char *grid) {
  if (unread.empty()) return false;
  std::string text = std::string("These cells of the ") + grid + " grid are not read, so their rows are not stored:";
  for (std::size_t i = 0; i < unread.size() && i < 12; ++i) text += "\n" + unread[i];
  if (unread.size() > 12) text += "\n... and " + std::to_string(unread.size() - 12) + " more";
  forms::message_box(text + "\nCorrect them and save again.", "Cells not read");
  return true;
}

void Tcrop_calibration_form::show_productions() {
  const ORVEX::Enumeration_list &production = parameters->production;
  new_production_grid.set_row_count(int(production.count()) + 2);
  for (int column = 0; column < 8; ++column)
    new_production_grid.set_cell(column, new_production_grid.row_count() - 1, "");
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
class Progress_bar_indicator : public Progress_indicator {
public:
  explicit Progress_bar_indicator(forms::Progress_bar &bar) : bar_(bar) {}
  void set_maximum(uint32_t maximum) override {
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
    new_production_grid.set_cell(4, row,
                                 record->coefficient_calibrated ? fixed_text(record->biomass_transpiration_coef, 2)
                                                                : std::string("not calibrated"));
    new_production_grid.set_cell(6, row, fixed_text(record->simulated_biomass_at_maturity, 1));
    new_production_grid.set_cell(7, row, fixed_text(record->simulated_yield, 1));
  }
  show_working(false);
  if (!calibration->failure.empty())
    forms::message_box(calibration->failure + " The crop's coefficient is the mean of the calibrated years only.",
                       "Production partly calibrated");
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
  graphics_tabsheet.set_tab_visible(calibration && calibration->season_results.count() > 0);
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
    if (Crop_calibration::Season_phenology *season = calibration->season_phenology_of_year(results->year))
      form->fill_results(*results, *season, parameters->observations);
    form->embed_in(*tab);
    form->show();
    results_tabs_.push_back(std::move(tab));
    results_forms_.push_back(std::move(form));
  }
}

}  // namespace Tollimer
