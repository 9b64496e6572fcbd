#pragma once
// The crop calibrator's forms: the wizard of calibration pages over one
// calibration file, the per-season phenology dates form, the default crop
// selector of the standalone start and the calibrated results of a season.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "platform/forms/chart.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/string_grid.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"

namespace Tollimer {

namespace forms = platform::forms;

// The bars as the calibrator links them: plain caption and units labels; a
// bar bound to a plain variable shows it again on every refresh; binding
// only hides the help button; a dropped file is taken and an editor that
// cannot start is reported.
inline constexpr Plexadane::Bar_profile calibrator_bar_profile{.accepts_dropped_files = true,
                                                               .int_bar_updates_bare_value = true,
                                                               .reports_failed_editor_start = true,
                                                               .bind_only_hides_help = true};

// A cell's number as spreadsheets copy it: a sign, digits that may be
// grouped by thousands ("2,097", "2 097", "53,207.5"), a decimal point and
// an exponent, the whole text but for blanks around it. None for an empty
// cell or one that is no number ("12abc", "2,5").
std::optional<double> cell_number(const std::string &text);
// The cell's number, 0 for none.
float cell_decimal(const std::string &text);
// Grid rows (below the header) into the record's lists: observations (year,
// day of year, biomass, GAI) into all and active-growth ones, and
// productions (year, biomass at maturity, yield). Rows without a year or a
// day, or productions without biomass or yield, are not stored; nor is a
// row with a cell that is no number or a biomass, yield or GAI below 0 (or
// an observation without biomass or GAI), which unread names by row, column
// and text. stored_rows gets the row (an index of rows) each element of
// observations or production came from.
using Cell_rows = std::vector<std::vector<std::string>>;
void observations_from_rows(const Cell_rows &rows, ORVEX::Enumeration_list &observations,
                            ORVEX::Enumeration_list &active_growth_observations,
                            std::vector<std::string> *unread = nullptr,
                            std::vector<std::size_t> *stored_rows = nullptr);
void productions_from_rows(const Cell_rows &rows, ORVEX::Enumeration_list &production,
                           std::vector<std::string> *unread = nullptr, std::vector<std::size_t> *stored_rows = nullptr);
// A number with the given decimals ("%.*f").
std::string fixed_text(double value, int decimals);

// The one-stage search of the day-of-year error minimisation: tries every
// whole value from low to high, keeps the first with the smallest absolute
// mean error (test answers the mean DOY error of a candidate) and stops at a
// mean within 0.00001 of zero. start is the requirement before the search,
// start_error the absolute mean error it gave. Answers the value to keep.
int32_t minimize_stage(int32_t start, float start_error, int32_t low, int32_t high,
                       const std::function<float(int32_t)> &test,
                       const std::function<void(int32_t)> &before_candidate = {});

// The calibrated GAI of a biomass (kg/ha) for a specific leaf area S (m2/kg)
// and a stem/leaf partition p.
float calibrated_GAI(float biomass_kg_ha, float S, float p);

// A date as the results grid writes it: " d/ m/yy".
std::string results_date_text(const ORVEX::Date_const &date);

// ---- Season phenology dates

class Tdegree_days_form : public forms::Form {
public:
  Tdegree_days_form();
  void bind_to_season(Crop_calibration::Season_phenology *season, uint8_t harvested_part, forms::Tab_sheet *tab);
  void update_layout();
  // A set date whose year lies before that of the nearest earlier stage
  // with a date takes that date; an unset date stays unset.
  void update_successive_dates();
  // Whether the dates shown differ from the season's.
  bool dates_changed() const;
  void maturity_datebutton_onexit();
  void delete_season_buttonClick();
  // The dates shown, back into the season.
  void store_dates();

  static constexpr int stage_count = 8;  // planting to maturity
  Plexadane::TAutoDateButton date_buttons[stage_count];
  Plexadane::Date dates[stage_count];
  forms::Label stage_labels[stage_count];
  Plexadane::TAutoInt16EditBar emergence_deg_day_edit, tuber_init_deg_day_edit, peak_LAI_deg_day_edit,
      flowering_deg_day_edit, filling_deg_day_edit;
  Plexadane::TAutoFloat32EditBar rapid_fruit_growth_deg_day_edit, maturity_deg_day_edit;
  Plexadane::TAutoFloat32Edit DOY_outputs[7];
  Plexadane::TAutoCheckBox enabled_checkbox;
  forms::Bit_button delete_season_button;
  forms::Label DOY_error_label{"DOY error"};
  forms::Label peak_note, dates_note;

  Crop_calibration::Season_phenology *season = nullptr;
  uint8_t harvested_part = 0;
  bool has_tuber_initiation = false;
  bool has_rapid_fruit_growth = false;
  forms::Tab_sheet *season_tab = nullptr;
  // Raised by "Delete" with the season the form shows, whatever its dates.
  std::function<void(Crop_calibration::Season_phenology *)> on_delete;

private:
  ORVEX::Date_clad_32 *season_date(int stage) const;
  forms::Control &bar(int stage);
};

// ---- Default crop selector

class Tdefault_selector_form : public forms::Form {
public:
  Tdefault_selector_form();
  void bind_to_target(ORVEX::Smart_file_name *target, const std::string &default_crop_folder);
  void OK_button_onclick();
  // The chosen default crop file (the list's selection) into the edit.
  void default_crop_selected();

  Plexadane::TAutoFileEditBar crop_filebar;
  forms::Page_control PageControl1;
  forms::Tab_sheet TabSheet1{"Create and calibrate a new crop"}, TabSheet2{"Calibrate an existing crop"};
  forms::Label Label1, Label2, Label3, Label4;
  forms::List_box default_crop_filelistbox;
  forms::Panel panel_selected_crop_type{"Selected crop type:", Arrangement::horizontal};
  forms::Edit selected_default_crop_edit;
  forms::Panel panel_buttons{"", Arrangement::horizontal};
  forms::Bit_button OK_button{forms::Bit_button::Kind::ok}, BitBtn2{forms::Bit_button::Kind::cancel};

  ORVEX::Smart_file_name *target_filename = nullptr;

private:
  std::string default_folder_;
};

// ---- Calibrated results of one season

class Tcalibrated_results_form : public forms::Form {
public:
  Tcalibrated_results_form();
  void fill_results(Crop_calibration::Season_results &results, const Crop_calibration::Season_phenology &season,
                    const ORVEX::Enumeration_list &observations);

  forms::Page_control results_page_control;
  forms::Tab_sheet graph_tabsheet{"GAI and Biomass"}, GAI_vs_biomass_tabsheet{"GAI vs Biomass"}, data_tabsheet{"Data"};
  forms::Chart calibration_chart, gai_vs_biomass_chart;
  forms::String_grid calibrated_data_grid{2, 5};
  int Series1 = 0, Series2 = 0, Series3 = 0, Series4 = 0, Series7 = 0;
};

// ---- The main calibration form

class Tcrop_calibration_form : public forms::Form {
public:
  // Starting other programs: an argument vector; answers whether it started
  // (and, when waited for, ended normally). Tests replace it.
  using Program_runner = std::function<bool(const std::vector<std::string> &argv, bool wait)>;

  Tcrop_calibration_form();
  ~Tcrop_calibration_form() override;

  void open_calibration_file(const std::string &name);
  void bind_to_calibration(std::unique_ptr<Crop_calibration> new_calibration);
  // Whether the file was written (a failure is reported). A file that
  // could not be read is written only under a new name the user chooses.
  bool store_calibration();
  bool choose_new_calibration_file();
  bool weather_available();
  bool run_program(const std::vector<std::string> &argv, bool wait);
  void check_master_simulation_directory();
  void check_default_type();
  void OK_buttonClick();
  void next_button_onclick();
  void FormKeyPress(char &key);
  void edit_location_button_onclick();
  void edit_crop_button_onclick();

  // Phenology.
  void observed_data_mode_radiogroupClick();
  void resolution_radiogroup_onclick();
  void add_season_buttonClick();
  void phenology_pagecontrol_onchanging();
  void calibrate_phenology_button_onclick();
  void phenology_test_button_onclick();
  void minimize_DOY_error_button_onclick();
  // Retests the phenology and shows the errors; false (the summary kept)
  // without weather.
  bool show_DOY_errors();
  void refresh_phenology_summary(bool recompute);

  // Biomass and GAI.
  void biomass_LAI_calibrate_radiogroup_onclick();
  void insert_biomass_LAI_button_onclick();
  void append_biomass_LAI_buttonClick();
  void delete_biomass_LAI_button_onclick();
  void delete_biomass_LAI_all_button_onclick();
  void biomass_GAI_set_date_button_onclick();
  void calibrate_biomass_GAI_button_onclick();
  // The cells not read (see observations_from_rows). Each element made
  // from a row takes the number of the row's sections in the file (the
  // row's tag), so that the row's keys the record does not declare stay
  // with it whatever its cells now hold.
  std::vector<std::string> copy_observations_from_grid();
  void show_observations();
  void colour_observation_rows();
  void draw_calibrated_curve();

  // Production.
  void calibrate_production_button_onclick();
  void test_production_button_onclick();
  void append_row_button_onclick();
  std::vector<std::string> copy_productions_from_grid();
  // Names the cells not read of a grid; whether there were any.
  bool report_unread_cells(const std::vector<std::string> &unread, const char *grid);
  void show_productions();
  void rebuild_graphics_page();

  // The season forms of the phenology page: the typical season's first.
  const std::vector<std::unique_ptr<Tdegree_days_form>> &season_forms() const { return season_forms_; }

  Program_runner program_runner;
  // The calendar of the date button of the biomass grid (tests replace it):
  // edits the date, answers whether it was accepted.
  std::function<bool(Plexadane::Date &)> pick_grid_date;

  std::unique_ptr<Crop_calibration> calibration;
  std::unique_ptr<Crop_calibration::Parameters> parameters;
  std::unique_ptr<ORVEX::Smart_file_name> calibration_filename;
  std::string calibration_file_text;  // as passed
  // The file exists but could not be read: it is never written over.
  bool calibration_file_unreadable = false;
  bool standalone_mode = false;
  float RUE_g_per_MJ = 0;
  int16_t ins_del_row_count = 1;
  // The season whose "Delete" was pressed, removed as its tab is left; not
  // owned, none when no Delete is pending.
  Crop_calibration::Season_phenology *pending_season_deletion = nullptr;
  ORVEX::Smart_file_name ZEB_file_name;  // the record's ZEB_filename, as the file bar edits it

  forms::Page_control calibrator_page_control;
  forms::Tab_sheet instructions_sheet{"Instructions"}, location_tabsheet{"Location/Weather"},
      phenology_tabsheet{"Phenology"}, LAI_biomass_tabsheet{"Biomass and LAI evolution"},
      yield_tabsheet{"Biomass growth and yield"}, graphics_tabsheet{"Graphics"};
  forms::Html_view instructions_browser;
  forms::Label location_info;
  Plexadane::TAutoFileEditBar ZEB_filebar;
  forms::Button edit_weather_button{"Create/Edit weather file named above"};
  forms::Panel bottom_panel{"", Arrangement::horizontal};
  forms::Button OK_button{"OK"};
  forms::Bit_button cancel_button{forms::Bit_button::Kind::cancel};
  forms::Button edit_crop_button{"Edit crop parameters"};
  forms::Label version_label{"Version:"}, version_number_label, working_label{"Working, please wait ..."};
  forms::Button next_button{"Next"};

  // Phenology page.
  forms::Page_control PageControl1;
  forms::Tab_sheet accumulation_mode_tabsheet{"Accumulation mode"}, calibration_tabsheet{"Calibration"};
  Plexadane::TAutoRadioGroup observed_data_mode_radiogroup, resolution_radiogroup;
  forms::Group_box limiting_temperatures{"Limiting temperatures"};
  Plexadane::TAutoFloat32EditBar base_temp_edit, cutoff_temp_edit, opt_temp_edit, max_temp_edit;
  forms::Panel phenology_holder;  // holds the rebuilt page control of the seasons
  std::unique_ptr<forms::Page_control> phenology_pagecontrol;
  forms::Tab_sheet *typical_season_tabsheet = nullptr;
  forms::Tab_sheet *summary_text_tabsheet = nullptr;
  forms::Panel panel_calibration_buttons{"", Arrangement::horizontal};
  forms::Button add_season_button{"Add season"}, calibrate_phenology_button{"Calibrate"};
  forms::Progress_bar phenology_progress_bar;
  // Summary rows in the order emergence, tuber initiation, end of new leaf
  // growth, flowering, filling, rapid fruit growth, maturity.
  struct Summary_row {
    forms::Label label;
    Plexadane::TAutoInt16Edit int_requirement;
    Plexadane::TAutoFloat32Edit float_requirement;
    Plexadane::TAutoFloat32Edit DOY_error, mean, minimum, maximum, std_dev;
    float shown[5] = {0, 0, 0, 0, 0};  // DOY error, mean, min, max, std dev
  };
  Summary_row summary_rows[7];
  forms::Button phenology_test_button{"Retest"}, minimize_DOY_error_button{"Minimize DOY error"};
  forms::Label label_phenology_DOY_error_minimized{"mean DOY error has been minimized"};
  forms::Label adjust_note, mean_values_note, Label1;
  forms::Label calibration_notes;  // stages and seasons the calibration left out
  forms::Panel mean_DOY_error_panel{"mean DOY error"};
  // Column headings: requirements, then the statistics.
  forms::Label summary_headings[5];

  // Biomass and LAI page.
  Plexadane::TAutoFloat32EditBar specific_leaf_area_edit, stem_leaf_partition_edit;
  Plexadane::TAutoRadioGroup biomass_LAI_calibrate_radiogroup;
  forms::Label no_biomass_LAI_calib_note;
  forms::Page_control biomass_LAI_pagecontrol;
  forms::Tab_sheet biomass_data_tabsheet{"Observed data for a healthy unstressed crop"},
      biomass_graphics_tabsheet{"Graphics"};
  forms::String_grid new_biomass_GAI_grid{100, 4};
  forms::Button biomass_GAI_set_date_button{"Set calendar date (for active row)"},
      insert_biomass_LAI_button{"Insert row"}, append_biomass_LAI_button{"Append row"},
      delete_biomass_LAI_button{"Delete row"}, delete_biomass_LAI_all_button{"Delete all"},
      calibrate_biomass_GAI_button{"Calibrate"};
  Plexadane::TAutoInt16Edit ins_del_row_count_edit;
  forms::Panel row_count_panel{"", Arrangement::horizontal};
  forms::Label row_count_label{"Number of rows to insert/delete"};
  forms::Label grid_notes, active_legend{"Observations during active leaf growth"},
      inactive_legend{"Observations after the end of new leaf growth"};
  forms::Chart Chart1;
  int observed_GAI_series = -1, calibrated_GAI_series = -1;

  // Production page.
  forms::String_grid new_production_grid{51, 8};
  Plexadane::TAutoFloat32EditBar harvest_index_editbar, bio_transp_coef_editbar, optimum_temperature_growth_edit,
      deg_day_leaf_duration_edit, RUE_g_MJ_editbar;
  forms::Button calibrate_production_button{"Calibrate"}, recalibrate_production_button{"Recalibrate"},
      test_production_button{"Test"}, add_row_button{"Append row"};
  forms::Progress_bar progress_bm_calibrate;
  forms::Label production_notes, trial_note, RUE_note, test_results_label{"Test results"},
      calibration_results_label{"Calibration results"}, test_button_note;

  // Graphics page: rebuilt per calibration run.
  forms::Panel graphics_holder;
  std::unique_ptr<forms::Page_control> season_graphics_pagecontrol;

private:
  void build_phenology_page();
  void build_biomass_page();
  void build_production_page();
  void bind_phenology();
  void clear_season_pages();
  void minimize_stage_int16(int16_t &requirement, int32_t low, int32_t high, ORVEX::Statistical_data_set &errors);
  void minimize_stage_float32(float &requirement, int32_t low, int32_t high, ORVEX::Statistical_data_set &errors);
  bool stage_shown(int row) const;
  // "the stages after emergence": what a gap in the weather left out of a
  // season's calibration.
  std::string stages_after(const Crop_calibration::Season_phenology &season) const;
  void show_working(bool shown);
  const char *help(const char *page);
  void copy_ZEB_name_to_record();
  // After the file was written: each grid row's tag becomes the number of
  // its element's sections there (none for a row that gave no element).
  void tag_rows_as_saved();

  // The grid row (below the header, from 0) each element of the record's
  // observations and productions came from or is shown in.
  std::vector<std::size_t> observation_rows_, production_rows_;

  // Season pages of the phenology page and the tabs of the Graphics page:
  // made anew at each binding; forms first, then their tabs, then the page
  // control go.
  std::vector<std::unique_ptr<Tdegree_days_form>> season_forms_;
  std::vector<std::unique_ptr<forms::Tab_sheet>> season_tabs_;
  std::vector<std::unique_ptr<Tcalibrated_results_form>> results_forms_;
  std::vector<std::unique_ptr<forms::Tab_sheet>> results_tabs_;
  bool activated_ = false;
};

}  // namespace Tollimer
