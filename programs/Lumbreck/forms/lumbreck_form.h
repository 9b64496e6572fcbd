#pragma once
// The project wizard's window: a projects folder and its projects; a new
// project from the skeleton, the example or another project; the selected
// project's scenarios (created, edited, run, explored, their output viewed)
// and its database (new parameter files); the documentation, the suite's web
// page and its updater. Folders and programs go through one explorer engine.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VD_suite/explorer/vd_explorer_engine.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/layout_controls.h"
#include "platform/forms/opener.h"
#include "platform/forms/panel_controls.h"

namespace Lumbreck {

namespace forms = platform::forms;
using Arrangement = forms::Container_control::Arrangement;

class TForm_Lumbreck : public forms::Form {
public:
  // The suite and this program's folder are not owned.
  // What the wizard cannot resolve is said on `errors`.
  TForm_Lumbreck(VD::Suite_Directory &suite, const ORVEX::OS::Directory_entry_name &program_folder,
                 std::ostream &errors);

  void diredit_projectsChange();
  void shelllist_projectsClick();
  void shelllist_projectsChange();
  void shelllist_projectsDblClick() {}
  void button_project_addClick();
  void button_project_create_cancelClick();
  void button_close_projectClick();
  void button_copy_sampleClick();
  void button_project_createClick();
  void button_project_exploreClick();
  void shelllist_project_scenariosClick();
  void shelllist_project_scenariosChange();
  void shelllist_project_scenariosDblClick() { button_editClick(); }
  void button_editClick();
  void button_explorer_scenarioClick();
  void button_scenario_outputClick();
  void button_runClick();
  void button_scenario_createClick();
  void panel_database_add_weatherClick() { add_database_file(VD_suite::context_weather); }
  void panel_database_add_soilClick() { add_database_file(VD_suite::context_soil); }
  void panel_database_add_cropClick() { add_database_file(VD_suite::context_crop); }
  void panel_database_add_managementClick() { add_database_file(VD_suite::context_management); }
  void panel_database_add_rotationClick();
  void image_titleClick();
  void button_updateClick();
  void button_tutorialClick() { open_document(ORVEX::OS_FS::document_tutorial); }
  void button_infoClick() { open_document(ORVEX::OS_FS::document_manual); }
  void button_helpClick() { open_document(ORVEX::OS_FS::document_help); }
  void button_closeClick() { close(); }

  VD_suite::VD_Explorer_engine engine;
  std::string selected_project;
  std::string selected_scenario;
  // Opens a document or web page with the desktop's program (tests put a
  // stand-in here); whether it started. The form's own opener is watched:
  // one that ends with a failure is said in a message, with its status and
  // the last line it wrote, once it has ended.
  std::function<bool(const std::string &)> open_with_desktop;
  // The suite's web page: the setting LUMBRECK_WEB_PAGE.
  std::string web_page_address;

  // Left: the project panel, or the selected project's group.
  forms::Panel left_area{"", Arrangement::vertical};
  forms::Group_box panel_project{"Project"};
  forms::Panel panel_projects_folder{"", Arrangement::horizontal};
  forms::Label label_projects_folder{"Projects folder"};
  forms::Folder_edit diredit_projects;
  forms::Shell_list_view shelllist_projects;
  // Shown while the projects folder does not exist.
  forms::Label label_projects_missing;
  forms::Panel project_buttons{"", Arrangement::horizontal};
  forms::Button button_project_add{"Add project"};
  forms::Button button_project_explore{"Manage project with VD Explorer"};
  forms::Fold_panel panel_creation{"Creation"};
  forms::Label label_project_name{"new project name"};
  forms::Edit edit_project_name;
  forms::Panel project_name_row{"", Arrangement::horizontal};
  forms::Group_box group_project_template{"Copy existing project into new project", Arrangement::horizontal};
  forms::Label label_project_template{"project template"};
  forms::Folder_edit diredit_project_template;
  forms::Button button_copy_sample{"Example project"};
  forms::Panel creation_buttons{"", Arrangement::horizontal};
  forms::Button button_project_create{"Create project"};
  forms::Button button_project_create_cancel{"Cancel"};

  forms::Group_box groupbox_project_selected{"Selected project", Arrangement::horizontal};
  forms::Panel scenarios_column{"", Arrangement::vertical};
  forms::Panel scenarios_heading{"", Arrangement::horizontal};
  forms::Label label_scenarios{"Scenarios"};
  forms::Speed_button button_close_project{"X"};
  forms::Shell_list_view shelllist_project_scenarios;
  forms::Panel panel_scenario_functions{"", Arrangement::horizontal};
  forms::Button button_run{"Run"};
  forms::Button button_edit{"Edit"};
  forms::Button button_explorer_scenario{"Explore"};
  forms::Button button_scenario_output{"View Output"};
  forms::Panel scenario_creation{"", Arrangement::horizontal};
  forms::Label label_scenario_name{"Name"};
  forms::Edit edit_scenario_name;
  forms::Button button_scenario_create{"Create"};
  forms::Panel panel_database{""};
  forms::Label label_database{"Database"};
  forms::Shell_tree_view shelltree_database;
  forms::Label label_add_filename{"New file name"};
  forms::Edit edit_add_filename;
  forms::Group_box group_environment{"Environment", Arrangement::horizontal};
  forms::Group_box group_cropping_system{"Cropping system", Arrangement::horizontal};
  forms::Panel panel_database_add_weather{"Weather"}, panel_database_add_soil{"Soil"}, panel_database_add_crop{"Crop"},
      panel_database_add_management{"Management"}, panel_database_add_rotation{"Rotation"};
  forms::Image image_database_add_weather, image_database_add_soil, image_database_add_crop,
      image_database_add_management, image_database_add_rotation;
  forms::Combo_box combo_box_database_weather, combo_box_database_soil, combo_box_database_crop,
      combo_box_database_management, combo_box_database_rotation;

  // Right: the title, documentation, update and closing.
  forms::Panel right_column{"", Arrangement::vertical};
  forms::Label image_title{"Verdano"};
  forms::Speed_button button_tutorial{"Tutorials"};
  forms::Speed_button button_info{"Manuals"};
  forms::Speed_button button_help{"Help"};
  forms::Speed_button button_update{"Update"};
  forms::Button button_VD_explorer{"VD Explorer"};
  forms::Button button_close{"&Close"};

private:
  void build();
  void show_project(const std::string &project);
  void show_selected_group(bool shown);
  void add_database_file(std::uint8_t context);
  // A folder name with its leading designator resolved (the name itself
  // without one); none when the designator names no folder.
  std::optional<std::string> designated_folder(const std::string &text) const;
  // Whether the folder is a project folder (a folder the explorer engine
  // recognises as one).
  bool is_project(const std::string &folder);
  // Makes a project folder the selected project and the engine's folder
  // (true); a folder that is no project clears the selection (false).
  bool select_project_folder(const std::string &folder);
  // Whether a project is selected; when none is, says so.
  bool project_chosen();
  // The document of the kind there, or a message that it is not installed.
  void open_document(std::uint8_t kind);
  // Starts a program on a target without waiting; a program that does not
  // start is named in a message.
  void start_on(const ORVEX::OS::Directory_entry_name &program, const std::string &target);
  void report_failed_start();

  VD::Suite_Directory &suite;
  std::string program_folder;
  std::ostream &errors;
  // The form's own openers: one that ends after the form has gone says nothing.
  forms::Desktop_opener opener;
};

}  // namespace Lumbreck
