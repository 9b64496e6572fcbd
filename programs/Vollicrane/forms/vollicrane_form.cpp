/*
 * Builds the import wizard's pages and turns what the user sets on them into an import run.
 * Picking a standardized format or a Tabular Data Format file decides the route (format_mode), the
 * file filter and which later pages are shown. The import click reads the edits and page indices
 * into choices, asks for the source files and hands both to a local Import_run, which reports back
 * through callbacks. The settings are shared with the caller by reference; choices and the last
 * response file stay in the form between runs. Handlers address pages by number, so the order in
 * which the constructor adds them matters.
 */
#include "programs/Vollicrane/forms/vollicrane_form.h"

#include <algorithm>
#include <filesystem>

#include "orvex/OS/file_extension.h"
#include "orvex/application/outside_programs.h"
#include "orvex/geocoordinates/geolocation.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Vollicrane {

namespace fs = std::filesystem;

namespace {

// The agency pages of the page control (the two never shown are left out).
int sheet_of(Agency_page page) {
  // The numbers are positions in reporting_agency_pagecontrol, so they must follow the order in
  // which the constructor adds the sheets. A page without a sheet of its own falls to 0, the
  // "Unknown" sheet.
  switch (page) {
    case agency_NCDC:
      return 1;
    case agency_Canadian:
      return 2;
    case agency_Spanish:
      return 3;
    case agency_UCAR:
      return 4;
    default:
      return 0;
  }
}
// Indexed by the sheet number that sheet_of gives; the value is the station network passed to
// region_list and the catalogue. Sheet 2 gives network 4, for example. 0 means that the sheet has
// no region list to fill, as with the unknown and the Spanish sheet.
constexpr int network_of_sheet[] = {0, 1, 4, 0, 6};

// Turns an edit's text into a year without ever throwing: text with no leading number, or a number
// that does not fit 16 bits, gives the fallback.
int16_t year_text(const std::string &text, int16_t fallback) {
  try {
    // std::stoi stops at the first character that is not part of the number, so "1990x" gives
    // 1990; it throws for "" and "abc", and for numbers too large for int.
    const int value = std::stoi(text);
    // The range is tested before the cast because a narrowed value could pass for a real year:
    // "40000" is above 32767 and gives the fallback instead of a negative number.
    if (value >= INT16_MIN && value <= INT16_MAX) return static_cast<int16_t>(value);
  } catch (...) {}
  return fallback;
}

}  // namespace

// Fills the controls first, then sets the start-up state, then attaches the handlers, and shows
// the database name last. settings_ is kept as a reference, so the caller's object must outlive
// the form.
TZEB_Vollicrane_form::TZEB_Vollicrane_form(std::string ZEB_folder_, std::string convert_folder_,
                                           Nimbrel_Settings &settings_)
    : forms::Form("ZEB import utility"),
      ZEB_folder(std::move(ZEB_folder_)),
      convert_folder(std::move(convert_folder_)),
      settings(settings_) {
  // Defaults for the two replaceable actions. The import click reads run_waiting when it builds
  // its services, so a replacement given after construction takes effect from the next click.
  run_waiting = [](const std::vector<std::string> &argv) { return forms::run_program_waiting_told(argv); };
  open_document = [](const std::string &file) { platform::os::start_process(forms::shell::open_command(file)); };
  set_name("ZEB_Vollicrane_form");
  set_client_size(760, 560);
  set_position(Position::screen_center);

  // Import file types.
  std::string outside;  // the formats whose convertor is not part of this suite
  // Rows are added in the order of standard_formats, and the row number is later used as the index
  // into that table and as the format number of the run. Sorting or filtering the list would break
  // both.
  for (const Standard_format &format : standard_formats) {
    complex_format_list_box.add_item(format.entry);
    // Joins the names with commas: the first is added bare and later ones after ", ", so two
    // convertors A and B give "A, B".
    if (VD::outside_program(format.convertor)) outside += std::string(outside.empty() ? "" : ", ") + format.convertor;
  }
  complex_format_list_box.set_name("complex_format_list_box");
  // Appends to the caption set in the class, which therefore stays the first line of the note.
  complex_note.set_caption(complex_note.caption() + "\nThe convertors " + outside +
                           " are not part of this suite: their formats import only where a user has installed them.");
  complex_note.set_word_wrap(true);
  complex_tabsheet.add(complex_note);
  complex_tabsheet.add(complex_format_list_box, 1);
  TDF_filelistbox.set_name("TDF_filelistbox");
  TDF_filelistbox.set_mask("*.TDF");
  TDF_filelistbox.set_directory(convert_folder + "/formats");
  define_format_button.set_name("define_format_button");
  define_format_button.set_enabled(false);
  // Looked up once, here; a Mirrowdale file that appears in the convert folder later does not
  // bring the button up in this form.
  define_format_button.set_visible(platform::os::is_regular_file(convert_folder + "/Mirrowdale"));
  TDF_editor_panel.add(define_format_button);
  TDF_editor_panel.add(edit_create_label);
  TDF_editor_panel.add_stretch();
  TDF_filebar.set_name("TDF_filebar");
  TDF_tabsheet.add(TDF_filelistbox, 1);
  TDF_tabsheet.add(TDF_editor_panel);
  TDF_tabsheet.add(TDF_filebar);
  formats_pagecontrol.set_name("formats_pagecontrol");
  formats_pagecontrol.add_page(complex_tabsheet);
  formats_pagecontrol.add_page(TDF_tabsheet);
  label_format_not_listed_note.set_name("label_format_not_listed_note");
  label_format_not_listed_note.set_word_wrap(true);
  units_system_radiogroup.set_name("units_system_radiogroup");
  units_system_radiogroup.set_items({"Metric", "US Customary / English / Imperial"});
  units_option_groupbox.set_name("units_option_groupbox");
  units_option_groupbox.add(units_system_radiogroup);
  units_option_groupbox.add(units_note);
  units_option_groupbox.set_visible(false);
  button_view_format_description.set_name("button_view_format_description");
  button_view_format_description.set_visible(false);
  import_page.set_name("import_page");
  import_page.add(import_format_label);
  import_page.add(formats_pagecontrol, 1);
  import_page.add(label_format_not_listed_note);
  import_page.add(units_option_groupbox);
  import_page.add(button_view_format_description);

  // Years.
  earliest_year_edit.set_name("earliest_year_edit");
  latest_year_edit.set_name("latest_year_edit");
  Y2K_year_edit.set_name("Y2K_year_edit");
  // The edits start from the defaults in choices, so an untouched page gives the same years back
  // when the import click reads the texts.
  earliest_year_edit.set_text(std::to_string(choices.earliest_year));
  latest_year_edit.set_text(std::to_string(choices.latest_year));
  Y2K_year_edit.set_text(std::to_string(choices.year_offset));
  Y2K_year_edit.set_hint("0: no offset, two-digit years 69-99 are 1969-1999 and 00-68 are 2000-2068");
  years_tabsheet.set_name("years_tabsheet");
  years_tabsheet.add(earliest_year_label);
  years_tabsheet.add(earliest_year_edit);
  years_tabsheet.add(latest_year_label);
  years_tabsheet.add(latest_year_edit);
  Y2K_groupbox.add(Y2K_label);
  Y2K_groupbox.add(Y2K_year_edit);
  Y2K_groupbox.set_visible(false);
  years_tabsheet.add(Y2K_groupbox);
  years_tabsheet.add_stretch();

  // Stations.
  NCDC_state_combobox.set_name("NCDC_state_combobox");
  env_canada_province_combobox.set_name("env_canada_province_combobox");
  UCAR_country_combobox.set_name("UCAR_country_combobox");
  agency_unknown_sheet.add(agency_unknown_note);
  agency_NCDC_sheet.add(NCDC_state_combobox);
  agency_Canadian_sheet.add(env_canada_province_combobox);
  agency_Spanish_sheet.add(agency_Spanish_note);
  agency_UCAR_sheet.add(UCAR_country_combobox);
  reporting_agency_pagecontrol.set_name("reporting_agency_pagecontrol");
  // This order gives the sheets the numbers 0 to 4 that sheet_of and network_of_sheet rely on; a
  // new agency needs a place in all three.
  for (forms::Tab_sheet *sheet :
       {&agency_unknown_sheet, &agency_NCDC_sheet, &agency_Canadian_sheet, &agency_Spanish_sheet, &agency_UCAR_sheet}) {
    sheet->add_stretch();
    reporting_agency_pagecontrol.add_page(*sheet);
  }
  reporting_agency_pagecontrol.set_visible(false);
  station_ID_edit.set_name("station_ID_edit");
  single_station_combobox.set_name("single_station_combobox");
  one_station_sheet.add(station_ID_edit);
  one_station_sheet.add(single_station_combobox);
  one_station_sheet.add_stretch();
  station_IDs_edit.set_name("station_IDs_edit");
  checkbox_station_select_multiple_all.set_name("checkbox_station_select_multiple_all");
  multi_station_checklistbox.set_name("multi_station_checklistbox");
  multi_station_checklistbox.set_multi_select(true);
  multi_station_checklistbox.set_visible(false);
  station_IDs_note.set_word_wrap(true);
  multiple_stations_sheet.add(station_IDs_note);
  multiple_stations_sheet.add(station_IDs_edit);
  multiple_stations_sheet.add(checkbox_station_select_multiple_all);
  multiple_stations_sheet.add(multi_station_checklistbox, 1);
  all_stations_sheet.add(all_stations_note);
  all_stations_sheet.add_stretch();
  import_stations_pagecontrol.set_name("import_stations_pagecontrol");
  // The import click reads the active page as the station choice: 0 is all stations, 1 is one and
  // 2 is multiple.
  import_stations_pagecontrol.add_page(all_stations_sheet);
  import_stations_pagecontrol.add_page(one_station_sheet);
  import_stations_pagecontrol.add_page(multiple_stations_sheet);
  station_tabsheet.set_name("station_tabsheet");
  station_tabsheet.add(reporting_agency_pagecontrol);
  station_tabsheet.add(import_stations_pagecontrol, 1);

  // Output database.
  use_station_name_checkbox.set_name("use_station_name_checkbox");
  no_database_sheet.add(use_station_name_checkbox);
  no_database_sheet.add(no_database_note);
  no_database_sheet.add_stretch();
  ZEB_file_bar.set_name("ZEB_file_bar");
  existing_database_box.set_name("existing_database_box");
  clear_database_button.set_name("clear_database_button");
  existing_database_box.add(clear_database_button);
  existing_database_box.set_visible(false);
  database_required_sheet.add(ZEB_file_bar);
  database_required_sheet.add(existing_database_box);
  database_required_sheet.add_stretch();
  // Page 0 serves the standardized formats and page 1 the tabular route; the two format handlers
  // show one and hide the other by these numbers.
  database_pages.add_page(no_database_sheet);
  database_pages.add_page(database_required_sheet);
  database_tabsheet.set_name("database_tabsheet");
  database_tabsheet.add(database_pages, 1);

  // Import status.
  imported_files_listbox.set_name("imported_files_listbox");
  progress_bar.set_name("progress_bar");
  progress_bar.set_range(0, 100);
  progress_bar.set_visible(false);
  import_complete_message.set_name("import_complete_message");
  import_complete_message.set_visible(false);
  import_command_line.set_name("import_command_line");
  import_command_line.set_read_only(true);
  import_status_page.set_name("import_status_page");
  import_status_page.add(imported_files_label);
  import_status_page.add(imported_files_listbox, 1);
  import_status_page.add(progress_bar);
  import_status_page.add(import_complete_message);
  import_status_page.add(import_command_line);

  // Geolocation.
  no_geolocation_found_output.set_name("no_geolocation_found_output");
  no_geolocation_found_output.set_word_wrap(true);
  no_geolocation_found_output.set_color(forms::clYellow);
  output_filelistview.set_name("output_filelistview");
  output_filelistview.set_mask("*.ZEB");
  geolocation_tabsheet.set_name("geolocation_tabsheet");
  geolocation_tabsheet.add(geolocation_note);
  geolocation_tabsheet.add(no_geolocation_found_output);
  geolocation_tabsheet.add(output_filelistview, 1);

  Vollicrane_pages.set_name("Vollicrane_pages");
  Vollicrane_pages.set_multi_line(true);
  // The handlers jump to pages by their place in this list: 1 is the years page and 4 the import
  // status. Hidden tabs keep their number, so inserting a page means changing those calls.
  for (forms::Tab_sheet *sheet : {&import_page, &years_tabsheet, &station_tabsheet, &database_tabsheet,
                                  &import_status_page, &geolocation_tabsheet})
    Vollicrane_pages.add_page(*sheet);
  add(Vollicrane_pages, 1);

  editdir_target_ZEB_output.set_name("editdir_target_ZEB_output");
  select_and_import_button.set_name("select_and_import_button");
  close_button.set_name("close_button");
  help_button.set_name("help_button");
  bottom_panel.add(target_label);
  bottom_panel.add(editdir_target_ZEB_output, 1);
  bottom_panel.add(select_and_import_button);
  bottom_panel.add(close_button);
  bottom_panel.add(help_button);
  add(bottom_panel);

  // Start-up state: the first page, no format, the later pages hidden.
  for (forms::Tab_sheet *sheet : {&station_tabsheet, &database_tabsheet, &import_status_page, &geolocation_tabsheet})
    sheet->set_tab_visible(false);
  // Stays hidden until a format or a description file is chosen, since the run takes its format
  // and file filter from that choice.
  select_and_import_button.set_visible(false);
  Vollicrane_pages.set_active_page_index(0);

  // Attached after the controls are filled, so nothing set above runs a handler on a half-built
  // form.
  complex_format_list_box.on_click = [this] { complex_import_format_click(); };
  select_and_import_button.on_click = [this] { select_and_import_button_click(); };
  // Page 0 holds the standardized formats. Turning to the other page is enough to select the
  // tabular route for the next import.
  formats_pagecontrol.on_change = [this] { format_mode = formats_pagecontrol.active_page_index() == 0; };
  TDF_filelistbox.on_change = [this] { TDF_filelistboxItemSelected(); };
  TDF_filebar.on_change = [this] {
    // Covers a description file named in the bar rather than picked in the list. format_mode needs
    // no change here, because opening this page has already made it false.
    choices.TDF_filename = TDF_filebar.text();
    select_and_import_button.set_visible(true);
    source_filter = tabular_filter;
  };
  reporting_agency_pagecontrol.on_change = [this] { reporting_agency_pagecontrol_onchange(); };
  // The numbers 1, 4 and 6 are the networks of network_of_sheet for the sheet that holds the combo
  // box.
  NCDC_state_combobox.on_change = [this] { list_known_stations(1); };
  env_canada_province_combobox.on_change = [this] { list_known_stations(4); };
  UCAR_country_combobox.on_change = [this] { list_known_stations(6); };
  single_station_combobox.on_change = [this] { single_station_combobox_onchange(); };
  multi_station_checklistbox.on_click_check = [this] { multi_station_checklistbox_update_IDs_edit(); };
  checkbox_station_select_multiple_all.on_click = [this] { checkbox_station_select_multiple_allClick(); };
  import_stations_pagecontrol.on_change = [this] { import_stations_pagecontrolChange(); };
  // A name the user gives (or the program's argument) is the database of the
  // tabular route; the names the form shows itself are not.
  ZEB_file_bar.on_change = [this] {
    // The name goes to both places: the settings are what the form shows and saves, while
    // choices.database marks it as given by the user for the tabular route.
    settings.database = ZEB_file_bar.text();
    choices.database = settings.database;
    ZEB_file_barExit();
  };
  clear_database_button.on_click = [this] { clear_database_click(); };
  use_station_name_checkbox.on_click = [this] { choices.use_station_name = use_station_name_checkbox.checked(); };
  editdir_target_ZEB_output.on_change = [this] { choices.target_output_folder = editdir_target_ZEB_output.text(); };
  button_view_format_description.on_click = [this] {
    // The hint doubles as the place where complex_import_format_click leaves the path of the
    // format's page; it is empty when none was found.
    if (!button_view_format_description.hint().empty()) open_document(button_view_format_description.hint());
  };
  output_filelistview.on_dbl_click = [this] {
    const int row = output_filelistview.item_index();
    if (row >= 0) open_document(output_filelistview.path(row));
  };
  close_button.on_click = [this] { close(); };
  help_button.on_click = [this] {
    // The pointer is set from outside after construction and may still be null; help then does
    // nothing.
    if (!program_directory) return;
    if (const std::optional<std::string> manual = find_manual(*program_directory)) open_document(*manual);
  };

  // An extension other than zeb is replaced, not added to: "/data/stations.txt" becomes
  // "/data/stations.zeb".
  if (!ORVEX::OS::has_extension(settings.database, "zeb", {.leading_dot_in_name = true}))
    settings.database = fs::path(settings.database).replace_extension("zeb").string();
  show_database();
}

// Members are destroyed in reverse order of declaration, so the catalogue and the lists go before
// the page controls whose handlers use them. The handlers are emptied here while everything still
// exists.
TZEB_Vollicrane_form::~TZEB_Vollicrane_form() {
  // Pages removed while the form is taken apart raise no handlers.
  for (forms::Page_control *pages : {&reporting_agency_pagecontrol, &import_stations_pagecontrol, &formats_pagecontrol,
                                     &database_pages, &Vollicrane_pages})
    pages->on_change = [] {};
}

// Must run after construction, because it relies on the bars' on_change handlers to carry the
// texts into choices. A path that does not exist yet is accepted, as it may name output still to
// be made.
void TZEB_Vollicrane_form::apply_argument(const std::string &argument) {
  // A target there that is neither a folder nor a regular file is named with the cause and not taken.
  if (platform::os::exists(argument) && platform::os::entry_type(argument) != 4 &&
      !platform::os::is_regular_file(argument)) {
    forms::message_box("The target " + argument + " cannot be used: " + platform::os::last_failure().text + ".",
                       "ZEB import utility");
    // Leaves before anything is set, so the earlier target and database stay in force.
    return;
  }
  // choices.target_output_folder is filled by this bar's on_change handler, not here.
  editdir_target_ZEB_output.set_text(argument);
  if (ORVEX::OS::has_extension(argument, "zeb", {.leading_dot_in_name = true})) {
    settings.database = argument;
    // Unlike show_database, this sets the bar without a guard, so the handler runs and the
    // argument counts as a name the user gave.
    ZEB_file_bar.set_text(argument);
  }
}

// Leaves sheet 0, "Unknown", as it is and shows at most one agency beside it; for agency_unknown
// the others are hidden.
void TZEB_Vollicrane_form::show_agency(Agency_page page) {
  const int shown = sheet_of(page);
  for (int sheet = 1; sheet < reporting_agency_pagecontrol.page_count(); ++sheet)
    reporting_agency_pagecontrol.page(sheet).set_tab_visible(sheet == shown);
  reporting_agency_pagecontrol.set_active_page_index(shown);
  // Called directly so that the region list and the station lists are right even when the active
  // sheet did not change. A repeated call is harmless, as a filled combo box is left alone.
  reporting_agency_pagecontrol_onchange();
}

// Switches the form to the standardized route. What an earlier choice may have left behind
// (station page, year offset box, units box, database page) is put back first, then the chosen
// format turns on what it needs.
void TZEB_Vollicrane_form::complex_import_format_click() {
  const int index = complex_format_list_box.item_index();
  database_tabsheet.set_tab_visible(true);
  // Back to importing all stations. The station tab may be hidden further down, yet the import
  // click still reads this page, so an old choice of one station would otherwise stay in force
  // unseen.
  import_stations_pagecontrol.set_active_page_index(0);
  reporting_agency_pagecontrol.set_active_page_index(0);
  format_mode = true;
  Y2K_groupbox.set_visible(false);
  units_option_groupbox.set_visible(false);
  select_and_import_button.set_visible(true);
  // The convertor names the output on this route. Just the settings' name is dropped;
  // choices.database keeps the name given for the tabular route.
  settings.database.clear();
  database_pages.page(1).set_tab_visible(false);
  database_pages.page(0).set_tab_visible(true);
  database_pages.set_active_page_index(0);
  // With no row selected the form falls back to the widest setting: station page shown, agency
  // unknown, no description button. The table must not be indexed with -1.
  if (index < 0 || index >= int(standard_formats.size())) {
    station_tabsheet.set_tab_visible(true);
    button_view_format_description.set_visible(false);
    source_filter = no_entry_filter;
    show_agency(agency_unknown);
    return;
  }
  const Standard_format &format = standard_formats[std::size_t(index)];
  // The units box appears for this one format, with Metric preselected so that the import click
  // finds a valid item index. Its visibility also decides whether units are passed on.
  if (index == format_units_choice) {
    units_option_groupbox.set_visible(true);
    units_system_radiogroup.set_item_index(0);
  }
  if (index == format_Y2K) {
    Y2K_groupbox.set_visible(true);
    // Opens the years page at once, since the offset is set there and could be overlooked.
    Vollicrane_pages.set_active_page_index(1);
  }
  // An absent page gives an empty hint and a hidden button, so the page of the format chosen
  // before cannot be opened by mistake.
  const std::optional<std::string> help = find_help_page(ZEB_folder, format.help_page);
  button_view_format_description.set_hint(help.value_or(""));
  button_view_format_description.set_visible(bool(help));
  station_tabsheet.set_tab_visible(format.station_page);
  show_agency(format.agency);
  source_filter = format.filter;
}

// Switches the form to the tabular route, the counterpart of complex_import_format_click: here one
// output database has to be named, so database page 1 replaces page 0.
void TZEB_Vollicrane_form::TDF_filelistboxItemSelected() {
  const int row = TDF_filelistbox.item_index();
  // A change of the list can leave no row selected; the earlier choice is then kept.
  if (row < 0) return;
  select_and_import_button.set_visible(true);
  TDF_filebar.set_text(TDF_filelistbox.path(row));
  choices.TDF_filename = TDF_filelistbox.path(row);
  import_stations_pagecontrol.set_active_page_index(0);
  format_mode = false;
  database_tabsheet.set_tab_visible(true);
  database_pages.page(1).set_tab_visible(true);
  database_pages.page(0).set_tab_visible(false);
  database_pages.set_active_page_index(1);
  station_tabsheet.set_tab_visible(true);
  show_agency(agency_unknown);
  source_filter = tabular_filter;
}

// Shows the station lists for a known agency and fills its region combo box on first use. Sheet 4,
// for example, gives network 6 and the UCAR countries; sheet 3 gives network 0, so no combo box is
// filled.
void TZEB_Vollicrane_form::reporting_agency_pagecontrol_onchange() {
  const int sheet = reporting_agency_pagecontrol.active_page_index();
  multi_station_checklistbox.set_visible(sheet > 0);
  single_station_combobox.set_visible(sheet > 0);
  // The range test also covers -1, when no page is active.
  const int network = sheet >= 0 && sheet < 5 ? network_of_sheet[sheet] : 0;
  forms::Combo_box *combo = network == 1   ? &NCDC_state_combobox
                            : network == 4 ? &env_canada_province_combobox
                            : network == 6 ? &UCAR_country_combobox
                                           : nullptr;
  // A filled list is kept, which saves the work and leaves the user's selected region in place.
  if (!combo || combo->count() > 0) return;
  if (network == 6) {
    // The UCAR countries come out of the catalogue, so it is needed before a region is chosen; the
    // other networks use region_list and can wait until their stations are listed.
    if (!catalogue) catalogue = std::make_unique<All_known_weather_stations>(ZEB_folder);
    combo->set_items(catalogue->UCAR_countries());
  } else {
    combo->set_items(region_list(network));
  }
}

// Both controls get the same entries, so the lists for one station and for several stay alike.
void TZEB_Vollicrane_form::set_station_entries(const std::vector<std::string> &entries) {
  single_station_combobox.set_items(entries);
  multi_station_checklistbox.set_items(entries);
}

// Replaces the entries of both station lists with the stations of the region chosen for this
// network.
void TZEB_Vollicrane_form::list_known_stations(int network) {
  single_station_combobox.set_color(forms::clYellow);
  multi_station_checklistbox.set_color(forms::clYellow);
  set_station_entries({"Loading geolocation station data. Please wait..."});
  multi_station_checklistbox.set_visible(true);
  // The work below blocks the window, so pending messages are handled now to let the yellow
  // waiting text be drawn first.
  forms::process_messages();
  // For network 1 the region key is just the first two characters of the entry; the other networks
  // use the whole text.
  const std::string region = network == 1   ? NCDC_state_combobox.text().substr(0, 2)
                             : network == 4 ? env_canada_province_combobox.text()
                                            : UCAR_country_combobox.text();
  // Built on first use and kept, so later regions are looked up in the same catalogue.
  if (!catalogue) catalogue = std::make_unique<All_known_weather_stations>(ZEB_folder);
  std::vector<std::string> entries;
  std::string label;
  for (const Geolocation &station : catalogue->stations_of_region(std::uint32_t(network), region))
    entries.push_back(station.label_string(label));
  set_station_entries(entries);
  single_station_combobox.set_color(forms::clWhite);
  multi_station_checklistbox.set_color(forms::clWhite);
  single_station_combobox.set_text("Click here to select a known station");
}

void TZEB_Vollicrane_form::single_station_combobox_onchange() {
  // The identifier is the first word of a list entry; it replaces whatever was typed in the edit.
  station_ID_edit.set_text(first_word(single_station_combobox.text()));
}

// Rebuilds the identifiers from the checked rows. The edit is overwritten, so identifiers typed by
// hand are lost once a row is checked or unchecked.
void TZEB_Vollicrane_form::multi_station_checklistbox_update_IDs_edit() {
  std::vector<std::string> entries;
  std::vector<bool> checked;
  for (int i = 0; i < multi_station_checklistbox.count(); ++i) {
    entries.push_back(multi_station_checklistbox.item(i));
    checked.push_back(multi_station_checklistbox.checked(i));
  }
  station_IDs_edit.set_text(checked_identifiers(entries, checked));
}

// Passes the highlighted rows and the box's state to select_all and applies its answer row by row.
// The edit is refreshed once, after the last row is set.
void TZEB_Vollicrane_form::checkbox_station_select_multiple_allClick() {
  std::vector<bool> highlighted;
  for (int i = 0; i < multi_station_checklistbox.count(); ++i)
    highlighted.push_back(multi_station_checklistbox.selected(i));
  const std::vector<bool> checked = select_all(highlighted, checkbox_station_select_multiple_all.checked());
  for (std::size_t i = 0; i < checked.size(); ++i) multi_station_checklistbox.set_checked(int(i), checked[i]);
  multi_station_checklistbox_update_IDs_edit();
}

void TZEB_Vollicrane_form::import_stations_pagecontrolChange() {
  // The agency matters only for picking stations, so it is hidden on page 0, where all stations
  // are imported.
  reporting_agency_pagecontrol.set_visible(import_stations_pagecontrol.active_page_index() > 0);
}

// Offers the clear button just for a name that is a regular file; an empty name, a folder or a
// missing file hides the box.
void TZEB_Vollicrane_form::ZEB_file_barExit() {
  existing_database_box.set_visible(!settings.database.empty() && platform::os::is_regular_file(settings.database));
}

void TZEB_Vollicrane_form::clear_database_click() {
  // A copy, so that the file deleted is the one asked about even if the settings change while the
  // message box is open.
  const std::string database = settings.database;
  if (database.empty() || !platform::os::exists(database)) return;
  if (forms::message_box("Delete the ZEB database " + database + "?", database, forms::Message_buttons::yes_no) !=
      forms::Modal_result::yes)
    return;
  platform::os::remove_file(database);
  // Success is judged by whether the file is gone.
  if (platform::os::exists(database))
    forms::message_box("Unable to clear the database, try deleting this file using the file manager", database);
  else
    forms::message_box("Database cleared", database);
  ZEB_file_barExit();
}

// Runs one import from start to end inside the click. Everything the pages hold goes into choices
// before the file dialog opens; the status, warning and database name are brought up to date
// afterwards, also when the dialog was cancelled.
void TZEB_Vollicrane_form::select_and_import_button_click() {
  // Unreadable limits open the range: empty edits give 0 to 9999, and an empty offset gives 0, no
  // offset.
  choices.earliest_year = year_text(earliest_year_edit.text(), 0);
  choices.latest_year = year_text(latest_year_edit.text(), 9999);
  choices.year_offset = year_text(Y2K_year_edit.text(), 0);
  choices.station_ID = station_ID_edit.text();
  choices.station_IDs = station_IDs_edit.text();
  const int station_page = import_stations_pagecontrol.active_page_index();
  choices.stations = station_page == 1   ? Station_choice::one
                     : station_page == 2 ? Station_choice::multiple
                                         : Station_choice::all;
  // -1 tells the run that the format asks for no units; otherwise 0 is Metric and 1 is US
  // Customary.
  choices.units_system = units_option_groupbox.visible() ? units_system_radiogroup.item_index() : -1;
  choices.use_station_name = use_station_name_checkbox.checked();
  import_complete_message.set_visible(false);
  import_status_page.set_tab_visible(true);
  Vollicrane_pages.set_active_page_index(4);
  const int format = format_mode ? complex_format_list_box.item_index() : tabular_route;
  // Messages are handled while the run goes on, so a visible button could start a second import
  // inside the first. It comes back after the run.
  select_and_import_button.set_visible(false);

  forms::File_dialog_options options;
  options.filter = source_filter;
  options.initial_folder = settings.import_directory;
  options.multi_select = true;
  options.must_exist = true;
  const std::optional<std::vector<std::string>> files = forms::open_file_dialog(options);
  Import_run::Services services;
  services.inform = [](const std::string &text, const std::string &caption) { forms::message_box(text, caption); };
  services.warn = [](const std::string &text, const std::string &caption) {
    forms::message_box(text, caption, forms::Message_buttons::ok_cancel);
  };
  services.run_waiting = run_waiting;
  services.show_command = [this](const std::string &line) {
    import_command_line.set_text(line);
    // This handler does not return until the run ends; without this call the command line would
    // not be redrawn in time.
    forms::process_messages();
  };
  services.file_done = [this](const std::string &name, std::size_t done) {
    progress_bar.set_position(int(done));
    imported_files_listbox.add_item(name);
    // Scrolls so that the last 17 rows stay in view: with 20 rows the top is row 3, with 10 rows
    // it is 0.
    imported_files_listbox.set_top_index(std::max(0, imported_files_listbox.count() - 17));
    forms::process_messages();
  };
  // Created even when the dialog was cancelled, because the response status is read through it
  // below.
  Import_run run(ZEB_folder, convert_folder + "/Falvenor", settings, services);
  if (files) {
    imported_files_listbox.set_visible(true);
    // One step per file, matching the count that file_done receives.
    progress_bar.set_range(0, int(files->size()));
    progress_bar.set_position(0);
    progress_bar.set_visible(true);
    const bool ran = run.import_files(format, *files, choices);
    progress_bar.set_visible(false);
    // Failures are listed whether or not the run as a whole succeeded.
    for (const std::string &failure : run.failures) imported_files_listbox.add_item(failure);
    if (ran) {
      import_complete_message.set_visible(true);
      // Calling an empty std::function throws, so a form without a save action skips it.
      if (save_settings) save_settings();
      // The folder the databases were written to: that of the database
      // named, else the target folder, else the sources' folder.
      output_filelistview.set_directory(!run.output_folder.empty()              ? run.output_folder
                                        : !choices.target_output_folder.empty() ? choices.target_output_folder
                                                                                : settings.import_directory);
      imported_files_listbox.add_item("Import complete.");
      if (!run.failures.empty())
        imported_files_listbox.add_item(std::to_string(run.failures.size()) + " of " + std::to_string(files->size()) +
                                        " files failed.");
      geolocation_tabsheet.set_tab_visible(true);
      imported_files_listbox.add_item("Click on Geolocation tab and edit the imported ZEB file(s)");
      imported_files_listbox.add_item("to specify and/or verify the geolocation parameters.");
    }
    // Replaced only by a new name, so a run without a response file keeps the earlier one.
    if (!run.response_file.empty()) response_file = run.response_file;
  }
  select_and_import_button.set_visible(true);
  // Hands the remembered name back, so that after a cancelled dialog the status still comes from
  // the last run that left a response file.
  run.response_file = response_file;
  no_geolocation_found_output.set_visible(!run.read_response_status(choices));
  // choices has been through the run and the status read, so the box is set again from what it
  // holds now.
  use_station_name_checkbox.set_checked(choices.use_station_name);
  show_database();
}

void TZEB_Vollicrane_form::show_database() {
  {
    // Holds back on_change for this one set_text; otherwise the shown name would be stored in
    // choices.database. The inner block ends the guard, so later typing is noticed again.
    forms::Event_guard guard(ZEB_file_bar);
    ZEB_file_bar.set_text(settings.database);
  }
  // Called directly because the handler that normally does it was held back.
  ZEB_file_barExit();
}

}  // namespace Vollicrane
