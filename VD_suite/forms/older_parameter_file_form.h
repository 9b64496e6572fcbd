#pragma once
// The host form as the older graphical parameter editors have it (the report
// format editor among them): a Documentation panel with the details address,
// no Inherit page, a save dialog for any file, the document's folder named
// like the file without its extension, holding "status.txt",
// "explaination.html" and a backup copy made each time the document is
// opened; and the recent-file selector of the same editors.
#include <functional>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/parameter_file_form.h"

namespace VD_suite {

class Older_parameter_file_form : public Tparameter_file_form {
public:
  explicit Older_parameter_file_form(const std::vector<std::string> &program_arguments = {});

  // The host form's binding for the older editors: the file-name request
  // names the record's type label, edit_details_URL shows the record's
  // details address, and keys the record does not declare are kept when the
  // document is saved. False when the user refused to give a file name.
  bool bind_older(forms::Form &editor, Common_parameters_data_record &record, std::string *details_URL,
                  const std::string &type_label, const std::string &file_name, forms::Page_control *editor_pages,
                  bool file_name_given, const ORVEX::OS_FS::Application_data_directory *settings_folder,
                  const char *native_language);
  // The document's folder: its path without the extension.
  std::string associated_folder() const;
  // The Status and Explaination pages only when their files exist.
  void Update() override;
  // The suite explorer on the folder, else the desktop's file manager.
  void explore();
  void set_older_explorer_program(const std::string &program) { explorer = program; }

  forms::Panel Documentation{"", Arrangement::horizontal};
  forms::Label documentation_label{"Documentation"};
  Plexadane::TQXAutoStringEdit edit_details_URL;
  forms::Panel details_panel{"", Arrangement::horizontal};
  forms::Label details_label{"Details:"};
  forms::Bit_button BitBtn1{forms::Bit_button::Kind::custom, "View"};
  forms::Button button_edit_details_HTML{"HTML"};
  forms::Button button_edit_details_text{"Text"};

  // Starts a program with its arguments without waiting (tests replace it).
  std::function<bool(const std::string &program, const std::vector<std::string> &arguments)> start_program;

private:
  std::string explorer;
};

// Asks for the file to edit: a file bar and OK / Cancel.
class Trecent_file_selector_form : public forms::Form {
public:
  explicit Trecent_file_selector_form(ORVEX::Smart_file_name &file_name);
  void Update() override;
  // A recent file chosen: it becomes the file name and the form closes (OK).
  void choose_recent(const std::string &path);

  Plexadane::TAutoFileEditBar selected_fileeditbar;
  forms::Panel bottom_panel{"", Arrangement::vertical};
  forms::Label label_existing{"An existing file name must be selected now."};
  forms::Label label_new{
      "To create a new file enter the filename above (Press [Select] to specify the folder) and press enter."};
  forms::Panel buttons_panel{"", Arrangement::horizontal};
  forms::Bit_button ok_button{forms::Bit_button::Kind::ok};
  forms::Bit_button cancel_button{forms::Bit_button::Kind::cancel};

private:
  ORVEX::Smart_file_name &file_name_;
};

}  // namespace VD_suite
