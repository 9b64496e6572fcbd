#pragma once
// The host form as the older graphical parameter editors have it (the report
// format editor among them): a Documentation panel with the details address,
// no Inherit page, a save dialog for any file, the document's folder named
// like the file without its extension, holding "status.txt",
// "explaination.html" and a backup copy made each time the document is
// opened; and the recent-file selector of the same editors.
#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "orvex/application/installation_directories.h"
#include "platform/os/process.h"

namespace VD_suite {

class Trecent_file_selector_form;

// What a build of the older host form does besides the report format
// editor's (the default).
struct Older_host_features {
  // Without a document the file-name step asks through the recent-file
  // selector (Cancel: no document, bind_older answers false).
  bool recent_file_selector = false;
  // Details ("details.htm") and Notes ("notes.txt") pages of the document's
  // folder; a details address is shown as a link, opened on request.
  bool details_and_notes_pages = false;
  // The Status and Explaination pages are always shown.
  bool companion_pages_always = false;
  // The application is titled with the file's name without folder and
  // extension (else its whole path).
  bool title_with_bare_name = false;
  // The project editor's Details page: its "External editor" page shown
  // first, holding the details address edit under "External documentation
  // URL:" (no Documentation panel); entering "Edit details" reloads the
  // file, leaving it writes the memo only when it holds a line; "View local
  // details" clears the address. Given at construction.
  bool project_editor_details = false;
  // Each translation tick translates every caption of the host and editor
  // forms (else one of each).
  bool translate_all_captions = false;
  // The "Explaination" page of the document's folder.
  bool explanation_page = true;
  // The Run button names its program when it could not be started.
  bool run_button_reports_failure = false;
  // The Documentation panel (details address, View, HTML, Text) and the
  // Notes button beside the description.
  bool documentation_panel = true;
};
inline constexpr Older_host_features report_format_editor_host_features{};
inline constexpr Older_host_features biomatter_editor_host_features{true,  true, true,  true, false,
                                                                    false, true, false, false};
inline constexpr Older_host_features project_editor_host_features{false, true, true, false, true, true, false, true};

class Older_parameter_file_form : public Tparameter_file_form {
public:
  explicit Older_parameter_file_form(const std::vector<std::string> &program_arguments = {});
  Older_parameter_file_form(const std::vector<std::string> &program_arguments, const Older_host_features &features);
  ~Older_parameter_file_form() override;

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
  // The languages of this build's list; "(Other)" takes the code typed
  // beside the list.
  void select_target_language() override;

  // ---- Documentation of this build (installation folders of the older
  // library generation)
  // The program whose documentation folder the installed buttons open: the
  // running program unless set.
  void set_documentation_program(const std::string &executable);
  // The web documentation: the running program's documentation folder moved
  // from the local installation prefix (the suite's path) to the web root;
  // a null or empty root removes it. Refreshes the buttons.
  void set_web_documentation(const char *web_root, const char *suite_path);
  // Each installed button shows while its document exists, each web button
  // while a web root is set and the computer is connected.
  void setup_older_documentation();
  // Opens a document of the subject; false when there is none to open.
  bool open_documentation(legacy::ORVEX::Documentation_directory::Subject subject, bool web);
  legacy::ORVEX::Program_directory &documentation_program() { return *program_folder_; }

  forms::Panel Documentation{"", Arrangement::horizontal};
  forms::Label documentation_label{"Documentation"};
  Plexadane::TQXAutoStringEdit edit_details_URL;
  forms::Panel details_panel{"", Arrangement::horizontal};
  forms::Label details_label{"Details:"};
  forms::Bit_button BitBtn1{forms::Bit_button::Kind::custom, "View"};
  forms::Button button_edit_details_HTML{"HTML"};
  forms::Button button_edit_details_text{"Text"};
  forms::Label translation_charset_note{
      "Russian, Uzbek and Arabic text will not display correctly unless Cyrillic or Arabic is the default character "
      "set on the computer."};

  // ---- Features of the build (before bind_older)
  void set_features(const Older_host_features &features);
  const Older_host_features &features() const { return features_; }
  // The selector's file kind: its list shows the recent files of this
  // pattern ("*.VD_biomatter"); required hides its Cancel button.
  void set_recent_file_kind(const std::string &pattern, bool required);
  // Details: "details.htm" of the document's folder into the viewer; a
  // details address becomes the link beside it. False when neither exists.
  bool load_details();
  // The details memo into "details.htm" (the folder made when missing),
  // written whole; a failure is told with the file and its cause.
  bool save_details();
  // The notes memo into "notes.txt" when it holds a line and was modified.
  bool save_notes();
  // Opens the details address with the desktop's opener: http(s) only.
  bool open_details_URL();
  // Notes, Text and HTML: opens the file of the document's folder with the
  // desktop's opener, made first (with the content given) when missing. The
  // document itself is not saved. A failure is told with the program and
  // its cause.
  bool open_companion(const std::string &name, const std::string &new_content);
  // The selector shown by the file-name step (tests drive it).
  Trecent_file_selector_form *recent_file_selector() { return selector_.get(); }
  // For the program's --screenshot option (before bind_older): without a
  // document the selector shows only until its screenshot is saved, and
  // bind_older answers false; screenshot_status() is then the program's exit
  // status (0 saved, 1 not, the file named on errors behind `program`).
  void set_screenshot(const std::string &path, const std::string &program, std::ostream &errors);
  std::optional<int> screenshot_status() const { return screenshot_status_; }

  forms::Tab_sheet tabsheet_details{"Details"};
  forms::Page_control details_pages;
  forms::Tab_sheet tabsheet_details_view{"Details"};
  forms::Html_view details_html_viewer;
  forms::Panel details_URL_panel{"", Arrangement::horizontal};
  forms::Label details_URL_link;
  forms::Button button_open_details_URL{"Open address"};
  forms::Tab_sheet tabsheet_details_edit{"Edit details"};
  forms::Memo details_edit_memo;
  forms::Tab_sheet tabsheet_details_external{"External editor"};
  forms::Button button_details_HTML_editor{"Edit details with HTML editor"};
  forms::Button button_details_text_editor{"Edit details with text editor"};
  forms::Button button_details_reload{"Reload details text (after edit)"};
  forms::Button button_details_local{"View local details associated with this file."};
  forms::Label details_URL_label{"External documentation URL:"};
  forms::Tab_sheet tabsheet_notes{"Notes"};
  forms::Memo notes_memo;

  // Starts a program with its arguments without waiting (tests replace it).
  std::function<bool(const std::string &program, const std::vector<std::string> &arguments)> start_program;

private:
  // The four installed or web documentation buttons with their subjects.
  std::array<std::pair<forms::Button *, legacy::ORVEX::Documentation_directory::Subject>, 4> documentation_buttons(
      bool web);
  void build_details_and_notes();
  // The side page entered (project editor's build).
  void details_page_entered();
  bool write_companion(const std::string &name, const std::string &text);
  std::string explorer;
  Older_host_features features_;
  std::string recent_pattern_ = "*";
  bool recent_required_ = false;
  std::string details_address_;
  std::string *details_URL_ = nullptr;
  bool details_built_ = false;
  std::unique_ptr<ORVEX::Smart_file_name> selected_name_;
  std::unique_ptr<Trecent_file_selector_form> selector_;
  std::string screenshot_, screenshot_program_;
  std::ostream *screenshot_errors_ = nullptr;
  std::optional<int> screenshot_status_;
  std::unique_ptr<legacy::ORVEX::Program_directory> program_folder_;
  std::unique_ptr<legacy::ORVEX::Documentation_directory> web_folder_;
};

// Asks for the file to edit: a file bar and OK / Cancel; the editors that
// list recent files also show the desktop's recently used files that exist.
class Trecent_file_selector_form : public forms::Form {
public:
  explicit Trecent_file_selector_form(ORVEX::Smart_file_name &file_name, bool list_recent_files = false);
  void Update() override;
  // A recent file chosen: it becomes the file name and the form closes (OK).
  void choose_recent(const std::string &path);
  // Lists the desktop's recently used files that exist, last used first.
  void refill_recent_files();
  // The recent-file kind: the list shows only files of the pattern ("*" or
  // "*.<extension>", letter case ignored); required shows the note and
  // hides Cancel.
  void setup(const std::string &pattern, bool required, const char *help_folder);
  // For a program's --screenshot option: shows the selector as a modal form
  // until, `delay_ms` later, what the display shows of it is saved to `path`
  // (its folder made first), and closes it with Cancel. False when the file
  // could not be saved, named on standard error behind `program`.
  bool show_for_screenshot(const std::string &path, const std::string &program, int delay_ms, std::ostream &errors);

  // The recently used files; shown only when asked for. A double click
  // chooses one.
  forms::List_box recent_shelllistview;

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
  std::string pattern_ = "*";
};

}  // namespace VD_suite
