#pragma once
// The soil convertor's form: a destination folder, and pages that convert
// ICASA/DSSAT soil files and the state soil survey (STATSGO) tables into the
// model's soil parameter files there. The destination is also the process's
// working directory; conversions write into it by its full name.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"

namespace Brambolet {

namespace forms = platform::forms;

class TBrambolet_form : public forms::Form {
public:
  // program_path: this program's executable (the suite folder holds its
  // folder); output and errors receive the conversions' progress and problems.
  TBrambolet_form(std::string program_path, std::ostream &output, std::ostream &errors);

  void set_destination_folder(const std::string &folder);
  void check_STATSGO_folder();
  void refresh_STATSGO_page();

  void destitation_directory_edit_onchange();
  void STATSGO_directory_editChange();
  void STATSGO_radiobutton_aggregation_optionClick();
  void STATSGO_radiobutton_mapunit_selection_modeClick();
  void STATSGO_sequence_edit_onexit();
  void STATSGO_button_convertClick();
  void IBSNAT_import_button_onclick();
  void button_exploreClick();

  // The argument vector that Explore starts.
  std::vector<std::string> explorer_command() const;

  // Starts a program without waiting (tests put a stand-in here).
  std::function<bool(const std::vector<std::string> &)> start_program;
  // Opens a folder in the desktop's file explorer.
  std::function<void(const std::string &)> explore_folder;

  int32_t sequence_number = 0;

  forms::Label Label4;
  forms::Panel Panel1{"Destination folder", forms::Container_control::Arrangement::horizontal};
  // The captions of the two folder panels, shown in front of their edits.
  forms::Label destination_caption, STATSGO_folder_caption;
  forms::Folder_edit destitation_directory_edit;
  forms::Bit_button button_explore{forms::Bit_button::Kind::custom, "Explore"};
  forms::Page_control format_page_control;
  forms::Tab_sheet TabSheet1{"ICASA /  DSSAT /  IBSNAT /  WISE soil"};
  forms::Label ICASA_label_1, ICASA_label_2;
  forms::Bit_button IBSNAT_import_button{forms::Bit_button::Kind::custom, "Select files and import"};
  forms::Tab_sheet chemflow_tabsheet{"CHEMFLOW"};
  forms::Label chemflow_label{"Not yet implemented"};
  forms::Tab_sheet STATSGO{"STATSGO"};
  forms::Panel panel_statsgo_folder{"Select folder containing STATSGO database",
                                    forms::Container_control::Arrangement::horizontal};
  forms::Folder_edit STATSGO_directory_edit;
  forms::Panel panel_select_state{"Select state", forms::Container_control::Arrangement::horizontal};
  forms::Edit STATSGO_edit_state;
  forms::Group_box STATSGO_groupbox_database_found{"STATSGO database found"};
  forms::Radio_group STATSGO_radiobutton_aggregation_option{"Aggregation option"};
  forms::Radio_group STATSGO_radiobutton_mapunit_selection_mode{"Map unit selection"};
  forms::Group_box STATSGO_groupbox_datum_selection{"Datum selection"};
  forms::Group_box STATSGO_groupbox_mapunit{"Selecting a specific map unit",
                                            forms::Container_control::Arrangement::horizontal};
  forms::Label mapunit_label{"Map unit ID (MUID)"};
  forms::Edit STATSGO_edit_mapunit;
  forms::Group_box STATSGO_sequence_groupbox{"Map unit found, selecting specific soil sequence",
                                             forms::Container_control::Arrangement::horizontal};
  forms::Label sequence_label{"Sequence number"};
  forms::Edit edit_STATSGO_sequence;
  forms::Button STATSGO_button_convert{"Perform conversion"};
  forms::Panel panel_bottom{{}, forms::Container_control::Arrangement::horizontal};
  forms::Label Label5;
  forms::Bit_button close_button{forms::Bit_button::Kind::close};

private:
  const std::string program_path;
  std::ostream &output;
  std::ostream &errors;
};

}  // namespace Brambolet
