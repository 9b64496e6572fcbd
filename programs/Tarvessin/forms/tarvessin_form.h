#pragma once
// The interpolation front end's form, framed by the parameter-file host
// form: the sources, the targets of each mode, the options, and the start
// of the engine once per target.

#include <memory>
#include <optional>
#include <string>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/geolocation_form.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "orvex/container/text_list.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/string_grid.h"
#include "programs/Tarvessin/engine/interpolation_front_end.h"

namespace Tarvessin {

namespace forms = platform::forms;

class TTarvessin_form : public forms::Form {
public:
  TTarvessin_form();
  ~TTarvessin_form() override;

  // Binds the controls to the record (loaded by the host form); the engine
  // is the program started once per target.
  void bind(ZEB_database_interpolate_data_record &record, VD_suite::Tparameter_file_form &host, std::string engine);
  void Update() override;
  forms::Page_control &page_control() { return pagecontrol_main; }

  // Runs the engine and waits (tests replace it): its exit status (or none)
  // and the last line it wrote on its standard error.
  std::function<platform::os::Ended_program(const std::vector<std::string> &argv)> run_waiting;

  // ---- Handlers
  void select_source_ZEB_button_onclick();
  void clear_source_ZEB_button_onclick();
  void start_interpolation_button_onclick();
  void label_check_noneClick();
  void label_check_allClick();
  void radiogroup_source_modeClick();
  void filenameedit_points_tableChange();
  void between_location_update();

  // ---- Controls
  forms::Page_control pagecontrol_main;
  forms::Tab_sheet tabsheet_sources{"Source database files to be included in interpolation"};
  forms::Tab_sheet tabsheet_targets{"Target ZEB database file(s)"};
  forms::Tab_sheet tabsheet_options{"Options"};

  Plexadane::TAutoRadioGroup radiogroup_source_mode{};
  forms::Label label_source_directory{"Source directory"};
  forms::Folder_edit edit_source_directory;
  forms::Group_box groupbox_source_files{"ZEB files to be included as sources of values to be interpolated"};
  forms::List_box source_ZEB_files_listbox;
  forms::Panel panel_source_buttons{"", Arrangement::horizontal};
  forms::Button select_ZEB_button{"Select source ZEB files to be included in the interpolation"};
  forms::Button clear_ZEB_button{"Clear selections"};

  forms::Label label_target_directory{"Target directory"};
  forms::Folder_edit edit_target_directory;
  forms::Page_control pagecontrol_target_ZEB;
  forms::Tab_sheet tabsheet_complete{"Complete existing ZEB files"};
  forms::Tab_sheet tabsheet_create{"Create ZEB files for specific points"};
  forms::Tab_sheet tabsheet_target_instructions{"Instructions"};
  forms::Memo memo_target_instructions;
  forms::Page_control pagecontrol_target_copy_or_update;
  forms::Tab_sheet tabsheet_copy{"Copy source files"};
  forms::Tab_sheet tabsheet_update{"Update targets"};
  forms::Tab_sheet tabsheet_copy_instructions{"Instructions"};
  forms::Memo memo_copy_instructions, memo_update_instructions, memo_copy_or_update_instructions;
  forms::File_list target_ZEB_files_check_listbox{true};
  forms::Panel panel_target_buttons{"", Arrangement::horizontal};
  forms::Button button_include_all_targets{"Include all"};
  forms::Button button_exclude_all_target{"Exclude all"};
  forms::Page_control pagecontrol_target_generate_single_or_multiple;
  forms::Tab_sheet tabsheet_single{"for a single location"};
  forms::Tab_sheet tabsheet_multiple{"for multiple locations"};
  forms::Tab_sheet tabsheet_generate_instructions{"Instructions"};
  forms::Memo memo_generate_instructions;
  forms::Page_control pagecontrol_target_point_creation_mode;
  forms::Tab_sheet tabsheet_at_coordinate{"at geolocation coordinate"};
  forms::Tab_sheet tabsheet_at_center{"at approximate center of source ZEB locations"};
  forms::Tab_sheet tabsheet_point_instructions{"Instructions"};
  forms::Memo memo_point_instructions;
  Nestrival::Geolocation_form geolocation_form;
  forms::File_name_edit edit_between_1{"First station"};
  forms::File_name_edit edit_between_2{"Second station"};
  forms::Label label_single_target_name{"Target name"};
  forms::Edit edit_single_target_name;
  forms::Page_control pagecontrol_target_multiple_location;
  forms::Tab_sheet tabsheet_specific_points{"using specific points"};
  forms::Tab_sheet tabsheet_dBase_points{"loading points from dBase table"};
  forms::Tab_sheet tabsheet_multiple_instructions{"Instructions"};
  forms::Memo memo_multiple_instructions;
  forms::String_grid generate_points_grid;
  forms::File_name_edit filenameedit_points_table{"Points table (dBase)"};
  forms::Label label_point_ID_field{"ID field"}, label_latitude_field{"Latitude field"},
      label_longitude_field{"Longitude field"}, label_elevation_field{"Elevation field"};
  Plexadane::TQXAutoContainerComboBox combobox_point_ID_field, combobox_latitude_field, combobox_longitude_field,
      combobox_elevation_field;
  forms::Label label_prefix{"Target file name prefix (points without identifier)"};
  Plexadane::TQXAutoStringEdit edit_target_ZEB_filename_prefix;

  Plexadane::TQXAutoRadioGroup interpolation_mode_radiogroup;
  forms::Label label_within_radius{"Include stations within radius"};
  Plexadane::TQXAutoIntegerEdit edit_within_radius;
  forms::Label label_kilometers{"kilometers"};
  forms::Label label_years{"Include data of the years"};
  Plexadane::TQXAutoIntegerEdit begin_year_edit, end_year_edit;
  Plexadane::TQXAutoCheckBox checkbox_lapse_rate_adjustement;
  forms::Group_box groupbox_elements{"Weather elements to interpolate"};
  Plexadane::TQXAutoBitCheckListBox checklistbox_selected_elements;
  forms::Panel panel_check{"", Arrangement::horizontal};
  forms::Label label_check_none{"\u2610 none"};
  forms::Label label_check_all{"\u2611 all"};

  forms::Panel panel_start{"", Arrangement::horizontal};
  forms::Check_box show_interpolation_checkbox{"Show interpolation run"};
  forms::Button start_interpolation_button{"Start interpolation"};
  forms::Progress_bar progress_bar;

private:
  void build();
  Front_end make_front_end();
  void show_run(const std::string &target, const std::optional<int> &status);
  void refill_sources();
  void rebind_columns();
  bool is_excluded(const std::string &file) const;
  // The target list's lines selected as the record's exclusions say, and
  // the exclusions taken from the lines the user left unselected.
  void show_target_selection();
  void take_target_selection();
  // The host's writer of the document (Tparameter_file_form::document_writer).
  VD_suite::Tparameter_file_form::Document_written write_document(const std::string &name, const std::string &lines_of);

  ZEB_database_interpolate_data_record *record = nullptr;
  VD_suite::Tparameter_file_form *host = nullptr;
  std::string engine;
  std::string description;
  ORVEX::Text_list points_table_fields;
  std::string first_station = "first", second_station = "second";
  std::vector<const char *> element_captions;
  // The response file as read (or last saved), with the values it held:
  // none before a file is read or written.
  std::unique_ptr<ORVEX::Response_file> as_read;
  // Its text then: another program's or window's change since is seen.
  std::optional<std::string> text_as_read;
};

}  // namespace Tarvessin
