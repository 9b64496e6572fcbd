/*
 * Declares the wizard window, with its controls as plain members next to the handlers that work on
 * them. A format choice sets the route and the file filter, the pages after it collect years,
 * stations and output, and the import click gathers these into choices and runs the convertors.
 * What has to last from one click to the next (choices, response file, route, filter, station
 * catalogue) is held in the form. The actions that reach outside it, such as running programs,
 * opening documents and saving settings, are replaceable functions, so the window can be driven
 * without them.
 */
#pragma once
// The import wizard's form: the format, years, station and output database
// pages, the import run with its status, and the geolocation page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/nimbrel_settings.h"
#include "convert/stations/all_known_weather_stations.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "programs/Vollicrane/engine/import_wizard.h"

namespace Vollicrane {

namespace forms = platform::forms;

// The controls and handlers are public, so code outside can set a control and call the handler
// directly. The initial captions are given here, names and layout in the constructor. Declaration
// order also fixes the order of destruction, which the destructor allows for.
class TZEB_Vollicrane_form : public forms::Form {
public:
  // The suite's ZEB folder (convertors, format pages and station lists below
  // it) and its convert folder; the settings that the runs use and change.
  TZEB_Vollicrane_form(std::string ZEB_folder, std::string convert_folder, Nimbrel_Settings &settings);
  // Empties the page controls' handlers before the members are destroyed.
  ~TZEB_Vollicrane_form() override;

  // The command-line argument: the target output folder (and the database
  // when it has the ZEB extension).
  void apply_argument(const std::string &argument);

  // Runs a convertor and waits (tests replace it): its exit status (or
  // none) and the last line it wrote on its standard error.
  std::function<platform::os::Ended_program(const std::vector<std::string> &argv)> run_waiting;
  // Saves the settings after every run (the program gives it).
  std::function<void()> save_settings;
  // The program's folder, whose documentation folder holds the manual.
  ORVEX::OS_FS::Program_directory *program_directory = nullptr;
  // Opens a file with the desktop's program (tests replace it).
  std::function<void(const std::string &file)> open_document;

  // ---- Handlers
  void complex_import_format_click();
  // Returns after the whole run is over, handling window messages in between.
  void select_and_import_button_click();
  void TDF_filelistboxItemSelected();
  // Also called by show_agency, not just when the user turns the page.
  void reporting_agency_pagecontrol_onchange();
  // network is 1, 4 or 6; any other value would take its region from the UCAR combo box.
  void list_known_stations(int network);
  void single_station_combobox_onchange();
  // Checked rows to the text of station_IDs_edit; there is no way back from typed identifiers to
  // checks.
  void multi_station_checklistbox_update_IDs_edit();
  void checkbox_station_select_multiple_allClick();
  void import_stations_pagecontrolChange();
  // Shows or hides the box for an existing database. It runs on changes of the bar and after a
  // deletion as well.
  void ZEB_file_barExit();
  void clear_database_click();

  // Holds the run's options between clicks. Its default years fill the edits in the constructor,
  // and the edits are read back at the import click.
  Import_choices choices;
  // The last response file a run reported; empty until then. It outlives the Import_run, which is
  // local to the click.
  std::string response_file;

  // ---- Controls
  forms::Page_control Vollicrane_pages;
  // Captions only; the page's number comes from the order in which the constructor adds it.
  forms::Tab_sheet import_page{"Import file types and file selection"};
  forms::Label import_format_label{"Select the format of the files to be imported"};
  forms::Page_control formats_pagecontrol;
  forms::Tab_sheet complex_tabsheet{"Standardized format"};
  forms::Label complex_note{"Select one of the standardized formats below."};
  forms::List_box complex_format_list_box;
  forms::Tab_sheet TDF_tabsheet{"Regular/uniform format with Text, dBase, Excel with Tabular Data Format description"};
  forms::File_list TDF_filelistbox;
  forms::Panel TDF_editor_panel{"", Arrangement::horizontal};
  forms::Button define_format_button{"Define a new format (not yet implemented)"};
  forms::Label edit_create_label{"<-- Edit/Create"};
  forms::File_name_edit TDF_filebar{"Tabular Data Format description file"};
  forms::Label label_format_not_listed_note{
      "If the format of your files is not listed, describe it with a Tabular Data Format description file."};
  forms::Group_box units_option_groupbox{""};
  forms::Radio_group units_system_radiogroup{"Units system"};
  forms::Label units_note{"The selected format could be either english or metric units. You must specify which."};
  forms::Button button_view_format_description{"View format description"};

  forms::Tab_sheet years_tabsheet{"Years"};
  forms::Label earliest_year_label{"Earliest year to import"};
  forms::Edit earliest_year_edit;
  forms::Label latest_year_label{"Latest year to import"};
  forms::Edit latest_year_edit;
  forms::Group_box Y2K_groupbox{"Year 2000 (Y2K) correction "};
  forms::Label Y2K_label{"Year offset"};
  forms::Edit Y2K_year_edit;

  forms::Tab_sheet station_tabsheet{"Station selection"};
  // Hidden while all stations are imported. Its sheet numbers select the station network.
  forms::Page_control reporting_agency_pagecontrol;
  forms::Tab_sheet agency_unknown_sheet{"Unknown"};
  forms::Label agency_unknown_note{"The reporting agency of the stations is not known."};
  forms::Tab_sheet agency_NCDC_sheet{"NCDC (also Galvorran)"};
  forms::Combo_box NCDC_state_combobox;
  forms::Tab_sheet agency_Canadian_sheet{"Nordavell"};
  forms::Combo_box env_canada_province_combobox;
  forms::Tab_sheet agency_Spanish_sheet{"Ostrel-Espana"};
  forms::Label agency_Spanish_note{"Stations of the Spanish meteorological institute."};
  forms::Tab_sheet agency_UCAR_sheet{"UCAR"};
  forms::Combo_box UCAR_country_combobox;
  // The active page is itself the setting: the import click turns its number into the
  // Station_choice.
  forms::Page_control import_stations_pagecontrol;
  forms::Tab_sheet all_stations_sheet{"Import all weather stations"};
  forms::Label all_stations_note{"Every station found in the selected files is imported."};
  forms::Tab_sheet one_station_sheet{"Import one selected station"};
  forms::Edit station_ID_edit;
  // Picking an entry copies its identifier to station_ID_edit, which is what the run reads.
  forms::Combo_box single_station_combobox;
  forms::Tab_sheet multiple_stations_sheet{"Import multiple selected stations"};
  forms::Label station_IDs_note{"Enter station identifiers separated by blanks, or check stations in the list."};
  forms::Edit station_IDs_edit;
  forms::Check_box checkbox_station_select_multiple_all{
      "Select/Unselect all (Warning, there is a limit of about 20 stations that can imported at one time, no "
      "warning is given)."};
  // Checks decide what is imported. Highlighting is separate and only feeds the select-all box.
  forms::Check_list_box multi_station_checklistbox;

  forms::Tab_sheet database_tabsheet{"Output database"};
  // One of its two pages is shown at a time once a format is chosen, depending on whether the
  // route needs a database name.
  forms::Page_control database_pages;
  forms::Tab_sheet no_database_sheet{"Output database does not need to be specified"};
  forms::Check_box use_station_name_checkbox{
      "Create ZEB files having the station name as the file name instead of the station ID code."};
  forms::Label no_database_note{"The convertor names the output databases after the stations."};
  forms::Tab_sheet database_required_sheet{"Output database filename required"};
  // A change counts as a name the user gave, unless an Event_guard is in force as in
  // show_database.
  forms::File_name_edit ZEB_file_bar{"Target ZEB database file"};
  forms::Group_box existing_database_box{"The selected ZEB file exists"};
  forms::Button clear_database_button{"Clear ZEB database"};

  forms::Tab_sheet import_status_page{"Import status"};
  forms::Label imported_files_label{"Imported files:"};
  // Mixes file names, failures and closing remarks, so its row count is not the number of imported
  // files.
  forms::List_box imported_files_listbox;
  forms::Progress_bar progress_bar;
  forms::Label import_complete_message{"Import complete."};
  forms::Edit import_command_line;

  forms::Tab_sheet geolocation_tabsheet{"Geolocation"};
  forms::Label geolocation_note{"Double click a database to edit its geolocation."};
  // Shown after an import click when the response status could not be confirmed.
  forms::Label no_geolocation_found_output{
      "Geolocation data was not imported into one or more output ZEB files! You should edit the output "
      "database(s) now and supply any additional geolocation data. "};
  // Pointed at the output folder after a successful run; a double click opens the database.
  forms::File_list output_filelistview;

  forms::Panel bottom_panel{"", Arrangement::horizontal};
  forms::Label target_label{"Target ZEB output directory"};
  forms::Folder_edit editdir_target_ZEB_output;
  forms::Button select_and_import_button{"Select files and import"};
  forms::Button close_button{"Close"};
  forms::Button help_button{"Help"};

private:
  // Selects the agency's sheet, hides the other agencies and refreshes the lists.
  void show_agency(Agency_page page);
  // The settings' database in the bar, without taking it as a name the user gave.
  void show_database();
  void set_station_entries(const std::vector<std::string> &entries);
  std::string ZEB_folder, convert_folder;
  // Owned by the caller and changed by the form and its runs, so changes are seen outside at once.
  Nimbrel_Settings &settings;
  // True for a standardized format, false for the tabular route. Page changes and both format
  // handlers set it, and the import click uses it to pick the format number.
  bool format_mode = false;
  // Filter of the source file dialog; it follows the last format choice.
  std::string source_filter = no_entry_filter;
  // Null until a region or the UCAR country list is first needed, then kept for the life of the
  // form.
  std::unique_ptr<All_known_weather_stations> catalogue;
};

}  // namespace Vollicrane
