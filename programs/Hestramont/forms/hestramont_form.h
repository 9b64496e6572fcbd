#pragma once
// The export wizard's form: the database, the additional databases, the
// years, and one page per export format with its button.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/panel_controls.h"
#include "programs/Hestramont/engine/export_wizard.h"

namespace ORVEX::OS_FS {
class Program_directory;
}

namespace ZEB {
class Application_directory;
}

namespace Hestramont {

namespace forms = platform::forms;

class TXexport_form : public forms::Form {
public:
  // The convert folder's programs come from the ZEB folder (none: no suite).
  explicit TXexport_form(const ZEB::Application_directory *ZEB_folder);
  ~TXexport_form() override;

  // The database to export (its extension made the ZEB extension), shown
  // in the edit; the exports are enabled while that database exists.
  void set_database(const std::string &database);

  // Runs a convertor and waits (tests replace it): its exit status (or
  // none) and the last line it wrote on its standard error.
  std::function<platform::os::Ended_program(const std::vector<std::string> &argv)> run_waiting;
  // The program's folder, whose documentation folder holds the manual.
  ORVEX::OS_FS::Program_directory *program_directory = nullptr;
  // Opens a file with the desktop's program (tests replace it).
  std::function<void(const std::string &file)> open_document;
  // Shows a folder in the file manager (tests replace it).
  std::function<void(const std::string &folder)> explore_folder;

  // ---- Handlers
  void export_click(Export_format format);
  void directoryedit_multiple_ZEBChange();
  void TDF_filelistboxItemSelected();
  // A name typed into the database edit is taken as typed: the extension
  // rule is applied when the edit is left or an export starts.
  void database_typed();
  void commit_typed_database();
  // The database's folder in the list of databases, its prefix as the prefix.
  void show_database_folder();
  // The database name set_database last showed in the edit.
  std::string shown_database;

  Export_choices choices;
  Export_run run;

  // ---- Controls
  forms::Navigation_bar navbar_ZEB_export;
  forms::Panel instructions_panel;
  forms::Label instructions_label{
      "Step 1: for the formats that take several databases, check the additional databases.\n"
      "Step 2: select the export time period.\n"
      "Step 3: select the format and its options, then press the format's export button.\n"
      "The exported files are written into the folder of the database."};
  forms::Panel step_1_panel;
  forms::File_name_edit database_filename_output{"Database to export"};
  forms::Folder_edit directoryedit_multiple_ZEB;
  forms::File_list checkfilelistbox_ZEB_filenames{true};
  forms::Panel step_2_panel;
  forms::Label start_year_label{"Start year"};
  forms::Edit start_year_edit;
  forms::Label end_year_label{"End year"};
  forms::Edit end_year_edit;
  forms::Label year_offset_label{"Year offset"};
  forms::Edit edit_year_offset;
  forms::Panel step_3_panel;
  forms::Page_control export_pages;

  forms::Tab_sheet verdano_sheet{"Verdano/Nimbrel"};
  forms::Radio_group format_radio_group{"Available formats"};
  forms::Label verdano_prefix_label{"Prefix"};
  forms::Edit verdano_prefix_edit;
  forms::Button verdano_export_button{"Export"};
  forms::Tab_sheet Wendrassil_sheet{"Wendrassil98"};
  forms::Label Wendrassil_note{
      "Writes the daily meteorology file (.MET) and the storm breakpoint-rainfall file (.BRK)."};
  forms::Button Wendrassil_export_button{"Export"};
  forms::Tab_sheet NOAA_sheet{"Orrenvale"};
  forms::Label NOAA_note{"Writes one NOAA daily weather file (.MET)."};
  forms::Button NOAA_export_button{"Export"};
  forms::Tab_sheet CC_sheet{"Nordavell"};
  forms::Label CC_note{"Writes the .DLY04, .HLY15 and .FIF21 files of the Canadian climate archive."};
  forms::Button CC_export_button{"Export"};
  forms::Tab_sheet DYRESM_sheet{"DYRESM"};
  forms::Radio_group DYRESM_radiogroup_vapor_pressure{"Vapour pressure calculation"};
  forms::Radio_group DYRESM_radiogroup_net_radiation{"Long wave net radiation column option"};
  forms::Button DYRESM_export_button{"Export"};
  forms::Tab_sheet Dremmick_sheet{"Dremmick"};
  forms::Label Dremmick_TDF_format_label;
  forms::Button export_button_Dremmick{"Export"};
  forms::Tab_sheet SWAT_sheet{"SWAT"};
  forms::Label SWAT_note{"SWAT takes daily data; the databases checked in step 1 are exported together."};
  forms::Label SWAT_filename_label{"SWAT file name"};
  // The pages whose convertor is not part of this suite say so.
  forms::Label verdano_outside_note, DYRESM_outside_note, SWAT_outside_note;
  forms::Edit edit_SWAT_filename;
  forms::Radio_group radiogroup_SWAT_version_year{"SWAT version year (format)"};
  forms::Button button_export_SWAT{"Export"};
  forms::Tab_sheet TDF_sheet{"Tabular Data Format"};
  forms::File_list TDF_filelistbox;
  forms::File_name_edit TDF_filebar{"Tabular Data Format file"};
  forms::Button export_with_TDF_button{"Export"};

  forms::Panel bottom_panel{"", Arrangement::horizontal};
  forms::Edit command_line_edit;
  forms::Busy_animation run_anim;
  forms::Button button_help{"&Manual"};
  forms::Button close_button{"Close"};

private:
  std::vector<forms::Button *> export_buttons();
  const ZEB::Application_directory *ZEB_folder;
};

}  // namespace Hestramont
