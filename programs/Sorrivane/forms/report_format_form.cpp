/*
 * Edits a report format record in place through list boxes, check boxes and edit fields that are
 * bound to its fields. A selector per report page changes the codes in the record first and then
 * rebuilds its lists from them, so the lists show the record and are not a second copy of it.
 * Buttons, menu items and shortcuts go through the same actions, whose handlers pick the selector
 * of the page in front or, on the soil-profile page, work on the dates. build() sets up the
 * controls without a record; bind_to() has to follow before there is anything to edit.
 */
#include "programs/Sorrivane/forms/report_format_form.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "orvex/chronometry/legacy_date.h"
#include "platform/forms/dialogs.h"
#include "programs/Sorrivane/engine/report_format_TDF_set.h"

namespace Sorrivane {

namespace {

// The most codes that one cut or copy keeps; copy_highlighted() stops when the clipboard has
// reached this size.
constexpr std::size_t clipboard_capacity = 200;

// The text of one variable in both lists. A null or empty label or unit becomes "-", so a row
// labelled "Precipitation" without units reads "Precipitation -".
std::string line_text(const Verdano::Report_variable &row) {
  const std::string label = row.label && *row.label ? row.label : "-";
  const std::string units = row.units_text && *row.units_text ? row.units_text : "-";
  return label + " " + units;
}

}  // namespace

// ---- Variable list selector ---------------------------------------------------------

Variable_list_selector::Variable_list_selector(Verdano::Report_options &report, forms::Check_list_box &available,
                                               forms::List_box &selected)
    : report(report), available(available), selected(selected), table(report.variables()) {
  // The available list is filled here once and refresh() changes nothing but its check marks.
  // Table row 0 is passed over, so line n shows table row n + 1; the code that turns a line into a
  // variable code depends on that shift.
  available.clear();
  for (std::size_t row = 1; row < table.size(); ++row) available.add_item(line_text(table[row]));
  refresh();
}

// Rebuilds what is shown from the report's codes. It clears the selected list, so a caller that
// needs the current line or the highlighted lines has to read them before this call.
void Variable_list_selector::refresh() {
  in_report.assign(table.size(), false);
  line_slots.clear();
  selected.clear();
  for (int16_t slot = 1; slot <= report.used_count(); ++slot) {
    const uint32_t code = report.codes[slot];
    if (code == 0) continue;
    for (std::size_t row = 1; row < table.size(); ++row)
      if (table[row].code == code) {
        selected.add_item(line_text(table[row]));
        line_slots.push_back(slot);
        in_report[row] = true;
        // The first table row with the code settles it, so that a slot never gets more than one
        // line.
        break;
      }
  }
  for (std::size_t row = 1; row < table.size(); ++row) available.set_checked(int(row - 1), in_report[row]);
}

// The line numbers come in rising order; delete_highlighted() and copy_highlighted() walk them
// backwards and count on it.
std::vector<int> Variable_list_selector::highlighted(const forms::List_box &list) const {
  std::vector<int> lines;
  for (int i = 0; i < list.count(); ++i)
    if (list.selected(i)) lines.push_back(i);
  return lines;
}

// Puts a code in front of the one now in the slot and moves the later ones up by one. False means
// that nothing was changed. The lists are left as they are, so that a caller can insert several
// codes and refresh once.
bool Variable_list_selector::insert_code(int16_t slot, uint32_t code) {
  const int16_t count = report.used_count();
  if (count >= Verdano::max_report_variables) return false;
  // Any slot outside the used range is brought to its nearer end; count + 1 is the place right
  // behind the last code, so an insertion leaves no gap.
  slot = std::clamp<int16_t>(slot, 1, static_cast<int16_t>(count + 1));
  // Codes kept behind "count" move back as well, so none is overwritten.
  int16_t last = Verdano::max_report_variables;
  while (last > count && report.codes[last] == 0) --last;
  // The highest slot is taken, so moving up would push its code out. This can happen with the
  // count below the maximum, when a code is kept behind it.
  if (last == Verdano::max_report_variables) return false;
  // Goes from the top down, since each step overwrites the slot above. With a count of 3, a code
  // kept in slot 5 and an insertion at 2, slots 5, 4, 3 and 2 move to 6, 5, 4 and 3, and slot 2 is
  // free for the new code.
  for (int16_t i = last; i >= slot; --i) report.codes[i + 1] = report.codes[i];
  report.codes[slot] = code;
  report.count = static_cast<int16_t>(count + 1);
  return true;
}

// Closes the gap by moving the later used codes down and then zeroes the last used slot. Removing
// slot 2 of 4 moves slots 3 and 4 to 2 and 3, sets slot 4 to 0 and makes the count 3. Codes behind
// the count stay where they are. A slot outside the used range changes nothing.
void Variable_list_selector::remove_slot(int16_t slot) {
  const int16_t count = report.used_count();
  if (slot < 1 || slot > count) return;
  for (int16_t i = slot; i < count; ++i) report.codes[i] = report.codes[i + 1];
  report.codes[count] = 0;
  report.count = static_cast<int16_t>(count - 1);
}

// The slot behind the current line of the selected list, not the line number itself. Without a
// current line it is slot 1, the front of the report.
int16_t Variable_list_selector::insertion_position() const {
  const int line = selected.item_index();
  if (line < 0 || std::size_t(line) >= line_slots.size()) return 1;
  return line_slots[std::size_t(line)];
}

// The way back from a slot to its line; -1 for a slot that has no line because its code is 0 or
// not in the table.
int Variable_list_selector::line_of_slot(int16_t slot) const {
  const auto found = std::find(line_slots.begin(), line_slots.end(), slot);
  return found == line_slots.end() ? -1 : int(found - line_slots.begin());
}

// Makes the line both current and highlighted: insertion_position() reads the current line, while
// insert_highlighted(), cut and delete go by the highlight. A slot without a line leaves the list
// as it is.
void Variable_list_selector::focus_slot(int16_t slot) {
  const int line = line_of_slot(slot);
  if (line < 0) return;
  selected.set_item_index(line);
  selected.set_selected(line, true);
}

bool Variable_list_selector::insert_highlighted() {
  // With no line to insert before, the variables are appended. The second test covers a report
  // whose used slots all hold codes without a line.
  if (report.used_count() == 0 || selected.count() == 0) return append_highlighted();
  // Lines exist but none is highlighted, so there is no place to insert at. Nothing is changed,
  // and true keeps the caller from reporting a full report.
  if (highlighted(selected).empty()) return true;
  const int16_t position = insertion_position();
  bool all_in = true;
  int last = -1;
  for (int line : highlighted(available)) {
    if (!insert_code(position, table[std::size_t(line) + 1].code)) {
      all_in = false;
      break;
    }
    last = line;
  }
  refresh();
  // The position is a slot, so it still holds after the rebuild, whereas a line number might not.
  focus_slot(position);
  if (last >= 0) available.set_item_index(std::min(last + 1, available.count() - 1));
  return all_in;
}

// Adds the highlighted available variables behind the used codes, in list order. It stops at the
// first one refused; those already added stay, and false tells the caller to report it.
bool Variable_list_selector::append_highlighted() {
  bool all_in = true;
  int last = -1;
  for (int line : highlighted(available)) {
    if (!append_code(table[std::size_t(line) + 1].code)) {
      all_in = false;
      break;
    }
    last = line;
  }
  refresh();
  if (last >= 0) available.set_item_index(std::min(last + 1, available.count() - 1));
  return all_in;
}

bool Variable_list_selector::append_all() {
  bool all_in = true;
  // A check mark means that the report held the variable at the last refresh, so those are passed
  // over. The marks are not touched until the loop is done, which keeps this test steady while
  // codes are added.
  for (int line = 0; line < available.count() && all_in; ++line)
    if (!available.checked(line)) all_in = append_code(table[std::size_t(line) + 1].code);
  refresh();
  return all_in;
}

void Variable_list_selector::delete_highlighted() {
  const std::vector<int> lines = highlighted(selected);
  if (lines.empty()) return;
  // From the last line to the first, so that the slots of the lines before
  // stay where they are.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (std::size_t(*line) < line_slots.size()) remove_slot(line_slots[std::size_t(*line)]);
  refresh();
  const int index = std::min(lines.front(), selected.count() - 1);
  selected.set_item_index(index);
  if (index >= 0) selected.set_selected(index, true);
}

// Zeroes the whole array, and with it the codes kept behind the count, which remove_slot() would
// leave.
void Variable_list_selector::clear() {
  report.codes.fill(0);
  report.count = 0;
  refresh();
}

// Stores the codes from the last line to the first because paste() inserts each one at the same
// slot, which turns the order round again. Lines A and B are stored as B, A; pasted at slot 3, B
// goes in first and A then pushes it to slot 4. With nothing highlighted the clipboard ends up
// empty.
void Variable_list_selector::copy_highlighted() {
  const std::vector<int> lines = highlighted(selected);
  clipboard.clear();
  for (auto line = lines.rbegin(); line != lines.rend() && clipboard.size() < clipboard_capacity; ++line)
    if (std::size_t(*line) < line_slots.size()) clipboard.push_back(report.codes[line_slots[std::size_t(*line)]]);
}

void Variable_list_selector::cut() {
  if (highlighted(selected).empty()) {
    clipboard.clear();
    return;
  }
  // The copy has to come first: it reads the codes through line_slots, and the deletion removes
  // the codes and rebuilds that list.
  copy_highlighted();
  delete_highlighted();
}

void Variable_list_selector::copy() { copy_highlighted(); }

bool Variable_list_selector::paste() {
  // Read before anything changes, since refresh() clears the list and its current line with it.
  // The clipboard is not emptied, so the same codes can be pasted again.
  const int16_t position = insertion_position();
  bool all_in = true;
  for (uint32_t code : clipboard)
    if (!insert_code(position, code)) {
      all_in = false;
      break;
    }
  refresh();
  focus_slot(position);
  return all_in;
}

bool Variable_list_selector::append_paste() {
  const int former = selected.count();
  bool all_in = true;
  for (uint32_t code : clipboard)
    if (!append_code(code)) {
      all_in = false;
      break;
    }
  refresh();
  // Makes the line that was last before the paste the current one, just above the added lines; the
  // index is -1 when the list was empty.
  selected.set_item_index(former - 1);
  return all_in;
}

// ---- The form ---------------------------------------------------------------------

Treport_format_form::Treport_format_form()
    : cut_action(*this, "Cut", 16472),
      copy_action(*this, "copy_action", 16451),
      paste_action(*this, "paste_action", 16470),
      insert_action(*this, "insert_action", 45),
      append_action(*this, "append_action", 8237),
      delete_action(*this, "delete_action", 46),
      clear_action(*this, "Clear", 8238),
      all_action(*this, "All", 0),
      // The Delete key is delete_action's alone: on the soil-profile page it
      // removes the highlighted dates. Shared by two actions it would fire
      // neither.
      clear_dates_action(*this, "Clear dates", 0),
      append_paste_action(*this, "Append paste", 16449) {
  // The actions are members and exist by now, which build() needs in order to set their handlers
  // and copy their hints.
  build();
}

Treport_format_form::~Treport_format_form() {
  // The pages go before the page control: no page change is handled then.
  reports_pagecontrol.on_change = [] {};
}

// Sets up one of the three report pages, which differ in their names and, for the daily page, in
// the time step field that build() adds. The water, chemical and salinity checks are hidden, yet
// bind_to() connects them to the record like the visible one.
void Treport_format_form::build_report_page(Report_page &page, const char *prefix, const char *clipboard_name) {
  const std::string p = prefix;
  page.sel_var_listbox.set_name(p + "_sel_var_listbox");
  page.sel_var_listbox.set_multi_select(true);
  page.avail_var_listbox.set_name(p + "_avail_var_listbox");
  page.avail_var_listbox.set_multi_select(true);
  page.clipboard_image.set_name(clipboard_name);
  page.clipboard_image.set_hint("Selected variables have been cut or copied and are ready for paste.");
  page.clipboard_image.set_visible(false);
  page.select_group.add(page.sel_var_listbox, 1);
  page.available_group.add(page.avail_var_listbox, 1);
  page.available_group.add(page.clipboard_image);
  page.water_budget_check.set_caption("Water balance");
  page.water_budget_check.set_visible(false);
  page.nitrogen_budget_check.set_caption("Nitrogen balance");
  page.pesticide_budget_check.set_caption("Chemical balance");
  page.pesticide_budget_check.set_visible(false);
  page.salinity_budget_check.set_caption("Salinity balance");
  page.salinity_budget_check.set_visible(false);
  for (Plexadane::TAutoCheckBox *check : {&page.water_budget_check, &page.nitrogen_budget_check,
                                          &page.pesticide_budget_check, &page.salinity_budget_check})
    page.balances_group.add(*check);
  page.available_group.add(page.balances_group);
  page.sheet.add(page.select_group, 1);
  page.sheet.add(page.available_group, 1);
  // The handlers look up the selector at the moment of the click, because bind_to() makes the
  // selectors later and none exists while the page is being built.
  page.sel_var_listbox.on_dbl_click = [this] {
    if (auto *selector = active_selector()) selector->delete_highlighted();
  };
  page.avail_var_listbox.on_dbl_click = [this] {
    if (auto *selector = active_selector(); selector && !selector->insert_highlighted()) say_full();
  };
  // Ticking a box adds the highlighted lines through the same path as Append; the refresh at its
  // end sets the ticks again from the report, so they show what it holds and not the click.
  page.avail_var_listbox.on_click_check = [this] {
    if (auto *selector = active_selector(); selector && !selector->append_highlighted()) say_full();
  };
  reports_pagecontrol.add_page(page.sheet);
}

// Builds the controls once, without touching a record. The pages are added in the order season,
// annual, daily, soil profile, TDF, and the page constants that active_selector() and the handlers
// compare with have to agree with that order.
void Treport_format_form::build() {
  set_name("report_format_form");
  set_caption("Report format:");
  set_client_size(650, 414);
  set_key_preview(true);
  set_position(Position::screen_center);

  reports_pagecontrol.set_name("reports_pagecontrol");
  season.sheet.set_name("season_tabsheet");
  annual.sheet.set_name("annual_tabsheet");
  daily.sheet.set_name("daily_tabsheet");
  build_report_page(season, "HRV", "season_clipboard_image");
  build_report_page(annual, "YLY", "annual_clipboard_image");
  build_report_page(daily, "DLY", "daily_clipboard_image");
  DLY_timestep_edit.set_name("DLY_timestep_edit");
  DLY_timestep_edit.set_profile(Plexadane::report_format_editor_bar_profile);
  daily.available_group.add(DLY_timestep_edit);

  soil_profile_tabsheet.set_name("soil_profile_tabsheet");
  dates_group.set_hint("To add dates, press the [Insert] or [Append] button.");
  profile_date_listbox.set_name("profile_date_listbox");
  profile_date_listbox.set_multi_select(true);
  profile_date_listbox.set_hint(
      "These dates are in addition to phenologic event dates and daily time step specified to the right. To add "
      "dates, press the [Insert] or [Append] button.");
  dates_group.add(profile_date_listbox, 1);
  events_group.set_hint("Select phenologic crop event date to record output.");
  const std::pair<Plexadane::TAutoCheckBox *, const char *> events[] = {{&at_planting_check, "Planting date"},
                                                                        {&at_emergence_check, "Emergence date"},
                                                                        {&at_flowering_check, "Flowering date"},
                                                                        {&at_maturity_check, "Maturity date"},
                                                                        {&at_harvest_check, "Harvest date"}};
  const char *event_names[] = {"at_planting_check", "at_emergence_check", "at_flowering_check", "at_maturity_check",
                               "at_harvest_check"};
  for (std::size_t i = 0; i < std::size(events); ++i) {
    events[i].first->set_caption(events[i].second);
    events[i].first->set_name(event_names[i]);
    events_group.add(*events[i].first);
  }
  profile_timestep_input.set_name("profile_timestep_input");
  profile_timestep_input.set_text("0");
  profile_middle.add(events_group);
  profile_middle.add(profile_timestep_label);
  profile_middle.add(profile_timestep_input);
  profile_middle.add(profile_info1);
  profile_middle.add(profile_info2);
  profile_middle.add_stretch();
  spreadsheets_group.set_hint("Select variable to print for each layer in the soil profile.");
  // The index i ties three things together: the row of profile_spreadsheets(), the check box here
  // and the flag in record->spreadsheets that bind_to() connects to it. A change of order in one
  // alone would make a box switch another spreadsheet.
  for (int i = 0; i < Verdano::profile_spreadsheet_count; ++i) {
    const Verdano::Profile_spreadsheet &row = Verdano::profile_spreadsheets()[std::size_t(i)];
    spreadsheet_checks[std::size_t(i)].set_caption(row.caption);
    spreadsheet_checks[std::size_t(i)].set_name(std::string(row.key) + "_check");
    spreadsheets_group.add(spreadsheet_checks[std::size_t(i)]);
  }
  soil_profile_tabsheet.add(dates_group, 1);
  soil_profile_tabsheet.add(profile_middle, 1);
  soil_profile_tabsheet.add(spreadsheets_group, 1);
  reports_pagecontrol.add_page(soil_profile_tabsheet);

  TabSheet1.set_name("TabSheet1");
  Memo1.set_name("Memo1");
  Memo1.set_read_only(true);
  // An empty line first, then the text.
  Memo1.set_text(
      "\nThe tabular data format (TDF) will eventually replace the Verdano report format files.\n"
      "This utility creates TDF files that are used by the ZEB export utility to create reports similar to the "
      "current Verdano output \n"
      "spreadsheets.\n"
      "Several TDF files (one for each format) are created in a directory having the same name as this .FMT file,\n"
      "daily.TDF, season.TDF and annual.TDF.");
  TDF_file_type_combobox.set_name("TDF_file_type_combobox");
  TDF_file_type_combobox.set_profile(Plexadane::report_format_editor_bar_profile);
  TDF_file_type_combobox.set_style(forms::Combo_box::Style::drop_down_list);
  create_TDF_button.set_name("create_TDF_button");
  create_TDF_button.on_click = [this] { create_TDF_button_onclick(); };
  TabSheet1.add(Memo1, 1);
  TabSheet1.add(file_type_label);
  TabSheet1.add(TDF_file_type_combobox);
  TabSheet1.add(TDF_note1);
  TabSheet1.add(TDF_note2);
  TabSheet1.add(TDF_note3);
  TabSheet1.add(create_TDF_button);
  reports_pagecontrol.add_page(TabSheet1);
  reports_pagecontrol.set_active_page_index(season_page);
  // Set after the first page has been chosen, so that choice does not run enable_actions() on a
  // half-built form.
  reports_pagecontrol.on_change = [this] { enable_actions(); };
  add(reports_pagecontrol, 1);

  const std::pair<forms::Action *, const char *> hints[] = {
      {&cut_action, "Cut all selected variables (used to rearrange the variable order)"},
      {&copy_action, "Used to rearrange selected variable order"},
      {&paste_action, "Used to rearrange selected variable order"},
      {&insert_action, "Insert available variables into selected variable list before highlighted variable"},
      {&append_action, "Append highlighted available variables to selected variables list"},
      {&delete_action, "Delete higlighted selected variables"},
      {&clear_action, "Delete all selected variables"},
      {&all_action, "Append all available variables to selected variables"},
      {&clear_dates_action, "Delete all selected dates"},
      {&append_paste_action, "Used to move selected variables to the end of the list"}};
  // The hints have to be set before this point is passed: the buttons and the popup menu below
  // take their texts from action->hint().
  for (const auto &[action, hint] : hints) action->set_hint(hint);
  insert_button.set_name("insert_button");
  insert_button.set_hint(insert_action.hint());
  append_button.set_name("append_button");
  append_button.set_hint(append_action.hint());
  append_all_button.set_name("append_all_button");
  append_all_button.set_hint("Append all available variables to selected variables.");
  delete_button.set_name("delete_button");
  delete_button.set_hint(delete_action.hint());
  // The buttons execute the actions and do not call the handlers themselves, so a button, a menu
  // item and a shortcut do the same thing.
  insert_button.on_click = [this] { insert_action.execute(); };
  append_button.on_click = [this] { append_action.execute(); };
  append_all_button.on_click = [this] { all_action.execute(); };
  delete_button.on_click = [this] { delete_action.execute(); };
  buttons_panel.add(insert_button);
  buttons_panel.add(append_button);
  buttons_panel.add(append_all_button);
  buttons_panel.add(delete_button);
  buttons_panel.add_stretch();
  add(buttons_panel);

  cut_action.on_execute = [this] { cut_action_onexecute(); };
  copy_action.on_execute = [this] { copy_action_onexecute(); };
  paste_action.on_execute = [this] { paste_action_onexecute(); };
  insert_action.on_execute = [this] { insert_action_onexecute(); };
  append_action.on_execute = [this] { append_action_onexecute(); };
  delete_action.on_execute = [this] { delete_action_onexecute(); };
  clear_action.on_execute = [this] { clear_action_onexecute(); };
  all_action.on_execute = [this] { all_action_onexecute(); };
  clear_dates_action.on_execute = [this] { clear_dates_action_onexecute(); };
  append_paste_action.on_execute = [this] { append_paste_action_onexecute(); };
  const std::pair<const char *, forms::Action *> items[] = {
      {"Delete", &delete_action}, {"Clear", &clear_action}, {"Cut", &cut_action},
      {"Copy", &copy_action},     {"Paste", &paste_action}, {"Append paste", &append_paste_action}};
  for (const auto &[caption, action] : items)
    right_mouse_popup.add_item(
        caption, [action] { action->execute(); }, action->hint());
}

// Joins the documentation folder given to bind_to() with a place in the report page: for the
// folder "/doc" and "TDF" the result is "/doc/format/report.htm#TDF".
std::string Treport_format_form::help(const char *anchor) const {
  return documentation_folder_ + "/format/report.htm#" + anchor;
}

// Connects the built controls to a record. The form keeps the addresses of the record, its fields
// and the host and copies none of them, so both have to stay in place while the form is in use.
// The selectors are made here, and making them fills the lists.
void Treport_format_form::bind_to(Verdano::Report_formats_parameters &record_,
                                  VD_suite::Older_parameter_file_form &host_, const std::string &documentation_folder) {
  record = &record_;
  host = &host_;
  documentation_folder_ = documentation_folder;
  season.selector = std::make_unique<Variable_list_selector>(record->growing_season, season.avail_var_listbox,
                                                             season.sel_var_listbox);
  annual.selector =
      std::make_unique<Variable_list_selector>(record->annual, annual.avail_var_listbox, annual.sel_var_listbox);
  daily.selector =
      std::make_unique<Variable_list_selector>(record->daily, daily.avail_var_listbox, daily.sel_var_listbox);
  const std::string balances = help("balanceslct");
  const std::pair<Report_page *, Verdano::Report_options *> pages[] = {
      {&season, &record->growing_season}, {&annual, &record->annual}, {&daily, &record->daily}};
  for (const auto &[page, report] : pages) {
    page->water_budget_check.bind_to(&report->water_budget, balances.c_str());
    // The box captioned "Nitrogen balance" edits the field named fertilizer_budget.
    page->nitrogen_budget_check.bind_to(&report->fertilizer_budget, balances.c_str());
    page->pesticide_budget_check.bind_to(&report->pesticide_budget, balances.c_str());
    page->salinity_budget_check.bind_to(&report->salinity_budget, balances.c_str());
  }
  DLY_timestep_edit.bind_to(&record->daily.time_step_description, help("timestep").c_str());
  DLY_timestep_edit.set_Description_label("Output frequency");
  DLY_timestep_edit.set_Units_label("Days");
  const std::string phenologic = help("phenologic");
  at_planting_check.bind_to(&record->at_planting, phenologic.c_str());
  at_emergence_check.bind_to(&record->at_emergence, phenologic.c_str());
  at_flowering_check.bind_to(&record->at_flowering, phenologic.c_str());
  at_maturity_check.bind_to(&record->at_maturity, phenologic.c_str());
  at_harvest_check.bind_to(&record->at_harvest, phenologic.c_str());
  const std::string spreadsheet = help("spreadsheet");
  for (std::size_t i = 0; i < spreadsheet_checks.size(); ++i)
    spreadsheet_checks[i].bind_to(&record->spreadsheets[i], spreadsheet.c_str());
  profile_timestep_input.bind_to(&record->profile_time_step, help("timestep").c_str());
  TDF_file_type_combobox.bind_to(&TDF_file_type, help("TDF").c_str());
  // Comes last because enable_actions() asks the selectors made above whether they hold copied
  // codes.
  refill_date_list();
  enable_actions();
}

// Shows the record's present values again in the controls, for changes that did not come through
// them. The tests for a selector and a record let it run before bind_to() as well.
void Treport_format_form::Update() {
  forms::Form::Update();
  for (Report_page *page : {&season, &annual, &daily}) {
    if (page->selector) page->selector->refresh();
    for (Plexadane::TAutoCheckBox *check : {&page->water_budget_check, &page->nitrogen_budget_check,
                                            &page->pesticide_budget_check, &page->salinity_budget_check})
      check->Update();
  }
  for (Plexadane::TAutoCheckBox *check :
       {&at_planting_check, &at_emergence_check, &at_flowering_check, &at_maturity_check, &at_harvest_check})
    check->Update();
  for (Plexadane::TAutoCheckBox &check : spreadsheet_checks) check.Update();
  DLY_timestep_edit.Update();
  profile_timestep_input.Update();
  TDF_file_type_combobox.Update();
  if (record) refill_date_list();
}

// The selector of the report page in front. It is null on the soil-profile and TDF pages, and on
// every page before bind_to(), so callers have to test it; that test is what makes the actions do
// nothing there.
Variable_list_selector *Treport_format_form::active_selector() {
  switch (reports_pagecontrol.active_page_index()) {
    case season_page:
      return season.selector.get();
    case annual_page:
      return annual.selector.get();
    case daily_page:
      return daily.selector.get();
    default:
      return nullptr;
  }
}

// Shown when an insertion, an append or a paste stopped early; what went in before that stays in
// the report. The 100 in the text is written out and has to be changed together with
// Verdano::max_report_variables.
void Treport_format_form::say_full() {
  forms::message_box("A report holds at most 100 variables; the others were not added.", "Report is full",
                     forms::Message_buttons::ok);
}

void Treport_format_form::insert_action_onexecute() {
  if (reports_pagecontrol.active_page_index() == soil_profile_page) {
    Plexadane::TAutoCalendar_form dialog;
    dialog.bind_to(&dialog_date, "Enter date to print soil profile", false, help("selected_dates").c_str());
    // Only a confirmed dialog adds the date. The list is then filled again from the record, so it
    // shows the dates the record holds, in the record's order.
    if (dialog.show_modal() == forms::Modal_result::ok && record) {
      record->add(dialog_date.code());
      refill_date_list();
    }
    return;
  }
  if (auto *selector = active_selector(); selector && !selector->insert_highlighted()) say_full();
}

void Treport_format_form::append_action_onexecute() {
  // Dates have no position to choose, so Insert, Append and All all open the same date dialog on
  // this page.
  if (reports_pagecontrol.active_page_index() == soil_profile_page) return insert_action_onexecute();
  if (auto *selector = active_selector(); selector && !selector->append_highlighted()) say_full();
}

void Treport_format_form::all_action_onexecute() {
  if (reports_pagecontrol.active_page_index() == soil_profile_page) return insert_action_onexecute();
  if (auto *selector = active_selector(); selector && !selector->append_all()) say_full();
}

void Treport_format_form::delete_action_onexecute() {
  if (reports_pagecontrol.active_page_index() == soil_profile_page) return remove_highlighted_dates();
  if (auto *selector = active_selector()) selector->delete_highlighted();
}

void Treport_format_form::clear_action_onexecute() {
  if (reports_pagecontrol.active_page_index() == soil_profile_page) return clear_dates_action_onexecute();
  if (auto *selector = active_selector()) selector->clear();
}

void Treport_format_form::cut_action_onexecute() {
  if (auto *selector = active_selector()) selector->cut();
  // Needed even if nothing was highlighted: cut() then empties the clipboard, and the paste
  // actions and the page's image have to follow. Pasting leaves the clipboard as it is and does
  // without this call.
  enable_actions();
}

void Treport_format_form::copy_action_onexecute() {
  if (auto *selector = active_selector()) selector->copy();
  enable_actions();
}

void Treport_format_form::paste_action_onexecute() {
  if (auto *selector = active_selector(); selector && !selector->paste()) say_full();
}

void Treport_format_form::append_paste_action_onexecute() {
  if (auto *selector = active_selector(); selector && !selector->append_paste()) say_full();
}

void Treport_format_form::clear_dates_action_onexecute() {
  if (!record) return;
  record->clear();
  refill_date_list();
}

// Brings the clipboard images and the cut, copy and paste actions in line with the page in front.
// It has to run after whatever changes the page or a clipboard. Pasting depends on the active
// page's selector and is off on pages that have none.
void Treport_format_form::enable_actions() {
  for (Report_page *page : {&season, &annual, &daily})
    page->clipboard_image.set_visible(page->selector && !page->selector->clipboard_empty());
  const Variable_list_selector *selector = active_selector();
  cut_enabled = reports_pagecontrol.active_page_index() != soil_profile_page;
  paste_enabled = selector && !selector->clipboard_empty();
  cut_action.set_enabled(cut_enabled);
  copy_action.set_enabled(cut_enabled);
  paste_action.set_enabled(paste_enabled);
  append_paste_action.set_enabled(paste_enabled);
}

// Year, month and day with leading zeros, so that 7 March 2001 reads "2001/03/07".
std::string Treport_format_form::date_list_text(int32_t date) {
  const legacy::ORVEX::Date day(date);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02u/%02u", int(day.get_year()), unsigned(day.get_month()),
                unsigned(day.get_DOM()));
  return text;
}

// Fills the list box and listed_dates in step, so that line n of the one always belongs to entry n
// of the other. A date value of 0 marks an unused entry and gets no line. Without a record both
// end up empty.
void Treport_format_form::refill_date_list() {
  profile_date_listbox.clear();
  listed_dates.clear();
  if (!record) return;
  for (const legacy::ORVEX::Date &date : record->profile_dates)
    if (date.get_date32() != 0) {
      profile_date_listbox.add_item(date_list_text(date.get_date32()));
      listed_dates.push_back(date.get_date32());
    }
}

void Treport_format_form::remove_highlighted_dates() {
  if (!record) return;
  // The value behind each line: a damaged date's text does not read back as
  // the value it shows.
  for (int line = profile_date_listbox.count() - 1; line >= 0; --line)
    if (profile_date_listbox.selected(line) && std::size_t(line) < listed_dates.size())
      record->remove(listed_dates[std::size_t(line)]);
  // The list box is refilled only after the loop, so the line numbers and listed_dates still match
  // while dates are being removed from the record.
  refill_date_list();
}

// Makes the descriptions from the record as it stands in memory, not from the report format file,
// and names the folder after the document's file name. Without a file name nothing is written and
// no message appears. One failed description does not stop the others, so the message lists every
// failure at once.
void Treport_format_form::create_TDF_button_onclick() {
  if (!record || !host) return;
  Report_format_TDF_set set = Sorrivane::build(*record, TDF_file_type.get_int32());
  const std::string file_name = host->get_document_file_name();
  TDF_failures.clear();
  // The window never waits for another program's lock.
  if (!file_name.empty()) TDF_failures = Sorrivane::write(set, file_name, ORVEX::Document_save::Waiting::never);
  if (!TDF_failures.empty()) {
    std::string text = "Some tabular data format descriptions were not written:";
    for (const std::string &failure : TDF_failures) text += "\n" + failure;
    forms::message_box(text, "Tabular data format", forms::Message_buttons::ok);
  }
  // Runs whether or not some of the descriptions failed, since the others may have been written.
  host->explore();
}

}  // namespace Sorrivane
