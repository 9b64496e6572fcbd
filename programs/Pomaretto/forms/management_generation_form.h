#pragma once
// The generation form: the management folder's files on five pages with a
// check box each, the irrigation and fertilization multiplier grids, the
// template and the generation identifier; one press writes a management
// file for every combination into the generation folder and lists them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/opener.h"
#include "platform/forms/string_grid.h"
#include "programs/Pomaretto/engine/management_generation.h"

namespace Pomaretto {

namespace forms = platform::forms;

class Tmanagement_generation_form : public forms::Form {
public:
  using Multiplier_association = ::Pomaretto::Multiplier_association;

  // program_path: the program file, whose documentation folder holds the
  // manual.
  explicit Tmanagement_generation_form(const std::string &program_path);

  void set_management_directory(const std::string &folder);
  const std::string &get_management_directory() const { return management_directory; }
  // The generation folder of the identifier typed now.
  std::string generation_directory() const;
  // Writes the files of every combination; how many were written.
  int16_t generate_management_files();

  // The handlers of the controls.
  void button_generateClick();
  void edit_generation_identifierChange();
  void button_clearClick();
  void button_explore_generatedClick();
  void button_explore_managementClick();
  void BitBtn2Click();

  // How the form opens a folder in the file manager or a page with the
  // desktop's program for it (xdg-open); true when it started. An opener
  // that starts but ends with a failure is said in a message once it ends.
  std::function<bool(const std::string &folder)> explore;
  std::function<bool(const std::string &document)> open_document;
  // The manual the help button opens.
  std::string manual_path() const;

  forms::Panel panel_identifier{{}, Arrangement::horizontal};
  forms::Edit edit_generation_identifier;
  forms::Label label_generation_identifier{"Generation identifier"};
  forms::Page_control pagecontrol_generation;
  forms::Tab_sheet Irrigation{"Irrigation", Arrangement::horizontal};
  forms::Tab_sheet Fertilization{"Fertilization", Arrangement::horizontal};
  forms::Tab_sheet tabsheet_tilage{"Tillage"};
  forms::Tab_sheet tabsheet_residue{"Residue"};
  forms::File_list filelist_irrigation{true};
  forms::File_list filelist_fertilization{true};
  forms::File_list filelist_harvest{true};
  forms::File_list filelist_tillage{true};
  forms::File_list filelist_residue{true};
  forms::Tab_sheet tabsheet_harvest_clipping{"Harvest/Clipping"};
  forms::String_grid stringgrid_irrigation_multiplier{2, 2};
  forms::String_grid stringgrid_fertilization_multiplier{2, 2};
  forms::Panel panel_buttons{{}, Arrangement::horizontal};
  forms::Button button_generate{"Generate management files"};
  forms::Bit_button BitBtn2{forms::Bit_button::Kind::help};
  forms::Panel panel_template{{}, Arrangement::horizontal};
  forms::File_name_edit advfilenameedit_template;
  forms::Label Label1{"Template management file name"};
  forms::Tab_sheet tabsheet_generated{"GENERATED"};
  forms::List_box listbox_generated;
  forms::Button button_clear{"Clear previous generation"};
  forms::Bit_button BitBtn3{forms::Bit_button::Kind::close};
  forms::Panel panel_generated{{}, Arrangement::horizontal};
  forms::Label label_generation_count{"Generated"};
  forms::Button button_explore_management{"Explore"};
  forms::Button button_explore_generated{"Explore"};
  forms::Label label_generated_count{"0"};

  std::string management_directory;
  int16_t generated_count = 0;

private:
  // The request of what the controls hold; a refused multiplier row's
  // problem and its kind (empty when none).
  Generation_request request_from_controls(std::string &problem, std::string &problem_caption) const;
  // The controls a click could change while a generation runs.
  void set_controls_enabled(bool enabled);
  std::string program_path;
  bool generating = false;
  // The form's own openers: one that ends after the form has gone says nothing.
  forms::Desktop_opener opener;
};

}  // namespace Pomaretto
