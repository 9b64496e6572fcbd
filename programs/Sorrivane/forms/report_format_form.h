#pragma once
// The report format editor's form: one page per report (growing season,
// annual, daily) choosing its variables and balances, a page of the
// soil-profile spreadsheets and their dates, and a page that writes the TDF
// descriptions of the report format.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "Verdano/source/report_formats_parameters.h"
#include "orvex/tabular/common_tabular_file_format.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace Sorrivane {

namespace forms = platform::forms;

// Links one report of the record to its two lists: the variables offered
// (a check list, checked while in the report) and the variables selected.
class Variable_list_selector {
public:
  Variable_list_selector(Verdano::Report_options &report, forms::Check_list_box &available, forms::List_box &selected);
  void refresh();
  // Each false when the report already held 100 variables and some were
  // left out.
  bool insert_highlighted();
  bool append_highlighted();
  bool append_all();
  void delete_highlighted();
  void clear();
  void cut();
  void copy();
  bool paste();
  bool append_paste();
  bool clipboard_empty() const { return clipboard.empty(); }

  Verdano::Report_options &report;
  forms::Check_list_box &available;
  forms::List_box &selected;
  std::span<const Verdano::Report_variable> table;
  std::vector<uint32_t> clipboard;  // at most 200 codes

private:
  // Puts the code at the 1-based slot, those from there on (also codes kept
  // behind "count") one slot back; false when the list is full.
  bool insert_code(int16_t slot, uint32_t code);
  bool append_code(uint32_t code) { return insert_code(static_cast<int16_t>(report.used_count() + 1), code); }
  // Removes the code of the slot, those behind it up to "count" one slot
  // forward.
  void remove_slot(int16_t slot);
  int16_t insertion_position() const;
  // The line of the selected list that shows the slot, or -1.
  int line_of_slot(int16_t slot) const;
  // Moves the selected list's focus to the line of the slot, highlighted.
  void focus_slot(int16_t slot);
  std::vector<int> highlighted(const forms::List_box &list) const;
  void copy_highlighted();
  std::vector<bool> in_report;  // per table row
  // The slot of each line of the selected list: codes 0 and codes that no
  // table lists have no line, so lines and slots need not agree.
  std::vector<int16_t> line_slots;
};

// One report page: its two lists, clipboard mark and balances.
struct Report_page {
  explicit Report_page(const std::string &caption)
      : sheet(caption, forms::Container_control::Arrangement::horizontal) {}
  forms::Tab_sheet sheet;
  forms::Group_box select_group{"Select variables"};
  forms::List_box sel_var_listbox;
  forms::Group_box available_group{"Available variables"};
  forms::Check_list_box avail_var_listbox;
  forms::Label clipboard_image{"[clipboard]"};
  forms::Group_box balances_group{"Balances"};
  Plexadane::TAutoCheckBox water_budget_check, nitrogen_budget_check, pesticide_budget_check, salinity_budget_check;
  std::unique_ptr<Variable_list_selector> selector;
};

class Treport_format_form : public forms::Form {
public:
  enum Page { season_page = 0, annual_page, daily_page, soil_profile_page, TDF_page };

  Treport_format_form();
  ~Treport_format_form() override;

  void bind_to(Verdano::Report_formats_parameters &record, VD_suite::Older_parameter_file_form &host,
               const std::string &documentation_folder = {});
  forms::Page_control *get_page_control() { return &reports_pagecontrol; }
  void Update() override;
  // The selector of the active report page, or none.
  Variable_list_selector *active_selector();

  void insert_action_onexecute();
  void append_action_onexecute();
  void all_action_onexecute();
  void delete_action_onexecute();
  void clear_action_onexecute();
  void cut_action_onexecute();
  void copy_action_onexecute();
  void paste_action_onexecute();
  void append_paste_action_onexecute();
  void clear_dates_action_onexecute();
  void enable_actions();
  void create_TDF_button_onclick();
  // Lists the profile dates; removes those highlighted in the list.
  void refill_date_list();
  void remove_highlighted_dates();
  // The text of a profile date in the list: YYYY/MM/DD, year 0 as "0000".
  static std::string date_list_text(int32_t date);

  forms::Page_control reports_pagecontrol;
  Report_page season{"Growing season report"}, annual{"Annual report"}, daily{"Daily report"};
  Plexadane::TAutoInt16EditBar DLY_timestep_edit;

  forms::Tab_sheet soil_profile_tabsheet{"Soil profile", forms::Container_control::Arrangement::horizontal};
  forms::Group_box dates_group{"Date for reporting soil profile variables"};
  forms::List_box profile_date_listbox;
  forms::Frame profile_middle;
  forms::Group_box events_group{"Output on the crop events"};
  Plexadane::TAutoCheckBox at_planting_check, at_emergence_check, at_flowering_check, at_maturity_check,
      at_harvest_check;
  forms::Label profile_timestep_label{"Soil profile spreadsheet output frequency (timestep - days)"};
  Plexadane::TAutoInt16Edit profile_timestep_input;
  forms::Label profile_info1{"To output soil profile data on a specific date, press the [Insert] button."};
  forms::Label profile_info2{"To output on the same date every year, set the date year to 0 when inserting date."};
  forms::Group_box spreadsheets_group{"Available soil profile reports"};
  std::array<Plexadane::TAutoCheckBox, Verdano::profile_spreadsheet_count> spreadsheet_checks;

  forms::Tab_sheet TabSheet1{"Tabular data format convertor"};
  forms::Memo Memo1;
  forms::Label file_type_label{"File type"};
  Plexadane::TAutoLabeledEnumComboBox TDF_file_type_combobox;
  forms::Label TDF_note1{"Use only Excel or Text mode.  The others are not yet implemented."};
  forms::Label TDF_note2{
      "Currently the text format includes a line for column headers and a line for units followed by the detail "
      "line data."};
  forms::Label TDF_note3{"Data values in the text format are comma separated with double quoted text."};
  forms::Button create_TDF_button{"Create tabular data format descriptions (.TDF)"};

  forms::Panel buttons_panel{"", forms::Container_control::Arrangement::horizontal};
  forms::Button insert_button{"Insert"}, append_button{"Append"}, append_all_button{"All"}, delete_button{"Delete"};
  forms::Popup_menu right_mouse_popup;
  forms::Action cut_action, copy_action, paste_action, insert_action, append_action, delete_action, clear_action,
      all_action, clear_dates_action, append_paste_action;
  std::vector<forms::Action *> all_actions() {
    return {&cut_action,    &copy_action,  &paste_action, &insert_action,      &append_action,
            &delete_action, &clear_action, &all_action,   &clear_dates_action, &append_paste_action};
  }
  bool cut_enabled = true, paste_enabled = false;

  // The date dialog's date: kept between dialogs; starts as 1 January 2000.
  Plexadane::Date dialog_date{2000001};
  ORVEX::Format_file_type_clad TDF_file_type{ORVEX::Format_file_type_clad::Excel};
  // What the last TDF creation could not write.
  std::vector<std::string> TDF_failures;

  Verdano::Report_formats_parameters *record = nullptr;
  VD_suite::Older_parameter_file_form *host = nullptr;

private:
  void build();
  void build_report_page(Report_page &page, const char *prefix, const char *clipboard_name);
  void say_full();
  std::string help(const char *anchor) const;
  std::string documentation_folder_;
  std::vector<int32_t> listed_dates;  // the date value of each line of the date list
};

}  // namespace Sorrivane
