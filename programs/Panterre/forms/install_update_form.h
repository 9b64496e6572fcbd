#pragma once
// The installer's window: the choice of component, file sets and installation
// folder, the run (backup offer, checked update, launchers), the desktop setup
// page and the status list.

#include <set>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "programs/Panterre/engine/freedesktop.h"
#include "programs/Panterre/engine/installation.h"
#include "programs/Panterre/engine/settings.h"
#include "programs/Panterre/forms/download_progress_form.h"

namespace Panterre {

namespace forms = platform::forms;

class Tform_install_update : public forms::Form {
public:
  explicit Tform_install_update(Settings settings);

  // The steps behind the buttons.
  void button_updateClick();
  void button_register_file_typesClick();
  void button_add_icons_all_desktopClick();
  void button_add_icons_all_startClick();
  void radiogroup_componentsClick();

  Layout layout() const;
  const Path_table &paths() const { return paths_; }
  bool running() const { return running_; }

  forms::Panel panel_buttons{{}, Arrangement::horizontal};
  forms::Bit_button button_update{forms::Bit_button::Kind::ok, "Begin installation/upgrade"};
  forms::Bit_button BitBtn2{forms::Bit_button::Kind::close};
  forms::Label label_status;
  forms::Page_control PageControl1;
  forms::Tab_sheet TabSheet1{"Download programs and supporting files"};
  forms::Panel panel_component_version{{}, Arrangement::grid};
  forms::Radio_group radio_group_version{"Version"};
  forms::Radio_group radiogroup_components{"Components"};
  forms::Edit edit_source_URL;
  forms::Group_box groupbox_filesets{
      "File sets (applies only to Verdano, Nimbrel is currently only a complete distribution)"};
  forms::Check_box checkbox_programs{"Program files (Includes user interface, simulation model(s) and support files)."};
  forms::Check_box checkbox_documentation{"Documentation (Includes manual, help, FAQs, tutorials)"};
  forms::Label label_documentation;
  forms::Label label_requires_internet;
  forms::Label label_additive;
  forms::Panel panel_installation_directory{{}, Arrangement::horizontal};
  forms::Radio_group radio_group_installation_directory{"Installation directory"};
  forms::Label label_previous_version;
  forms::Label label_system_directory;
  forms::Tab_sheet tabsheet_setup{"Setup for Windows"};
  forms::Label label_setup;
  forms::Group_box groupbox_file_types{"Windows Explorer file type associations"};
  forms::Label label_file_types;
  forms::Button button_register_file_types{"Associate VD suite file extension/icons in Explorer"};
  forms::Group_box groupbox_all_users{"Setup shortcuts for all user accounts on this machine"};
  forms::Button button_add_icons_all_desktop{"Add icons to all users' desktops"};
  forms::Button button_add_icons_all_start{"Add icons to all users' Start / Programs / VD suite X "};
  forms::Label label_administrator;
  forms::Tab_sheet tabsheet_installation_status{"Installation status"};
  forms::List_box listbox_installation_status;
  // Shown while a run fetches files; its Cancel ends the run with nothing installed.
  Tform_download_progress download_progress;

  // Every text the status label shows, as it is shown.
  forms::Event<const std::string &> on_status;

private:
  void status(const std::string &text, bool working);
  // Shows the status page, its tab first shown when hidden.
  void show_status_page();
  // Says a failure in the status label and, on the status page, in the list.
  void failure(const std::string &text);
  void add_line(const std::string &line);
  // Lists the result's skipped entries, each only once in a run (the menu
  // set repeats the desktop set's), and its error.
  void list_skipped(const Desktop_result &result, std::set<std::string> &said);
  std::string control_file() const;
  Path_table known_paths() const;
  std::string version() const { return radio_group_version.item_index() == 0 ? "4" : "5"; }

  Settings settings_;
  Path_table paths_;
  bool running_ = false;
};

}  // namespace Panterre
