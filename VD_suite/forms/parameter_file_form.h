#pragma once
// The window in which every parameter editor of the suite shows one parameter
// document: the editor's own form embedded on the Parameters page, the
// description line, saving and closing, the commands run from the editor,
// the documentation links, the inherited files and the documents kept beside
// the parameter file.
//
// The document is saved only on request (Save/Close, Save as, a program run),
// and the form closes only when the document was saved or the user chose to
// discard the edits (Cancel).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvex/parameters/file_name_entries.h"

#include "Plexadane/bound_controls.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/translations_phrases.h"
#include "orvex/application/user_settings.h"
#include "orvex/parameters/common_parameters.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/opener.h"
#include "platform/forms/panel_controls.h"
#include "platform/os/network.h"
#include "platform/os/process.h"
#include "platform/os/run_inputs.h"

namespace ORVEX::OS_FS {
class Program_directory;
class Documentation_directory;
class Suite_directory;
}  // namespace ORVEX::OS_FS

namespace VD_suite {

namespace forms = platform::forms;

// A kind of document file the editor offers in its file dialogs.
struct File_type_description {
  std::string type_name;      // "Verdano_scenario"
  std::string caption;        // "Verdano scenario"
  std::string dialog_filter;  // "*.Verdano_scenario", or patterns "*.rot;*.VD_rotation"
  // The extension of the (first) pattern, without the dot.
  std::string extension() const;
  // "caption (pattern)|pattern|".
  std::string filter_text() const;
};

class Tparameter_file_form : public forms::Form {
public:
  // The program's own command line (the program path first) starts the
  // command history.
  explicit Tparameter_file_form(const std::vector<std::string> &program_arguments = {});
  ~Tparameter_file_form() override;

  // ---- Binding
  void set_program_directory(const ORVEX::OS_FS::Program_directory *directory) { program_directory = directory; }
  // Documentation published on the web (not owned; none by default, which
  // keeps the web column hidden).
  ORVEX::OS_FS::Documentation_directory *web_documentation = nullptr;
  // Whether the computer is connected (the system's routing table; tests
  // replace it).
  std::function<bool()> connected_to_internet = platform::os::has_internet_connection;
  void set_suite_directory(const ORVEX::OS_FS::Suite_directory *directory) { suite_directory = directory; }
  void set_explorer_program(const std::string &program) { explorer_program = program; }
  // The document kind that the file-name request names; empty: the record's
  // primary section name.
  std::string record_type_label;
  // Loads the document into the record, embeds the editor form and shows the
  // host form; false when the user refused to give a file name.
  bool bind_to(forms::Form &editor, Common_parameters_data_record &record, const std::string &file_name,
               const std::vector<File_type_description> *file_types, forms::Page_control *editor_pages,
               bool file_name_given, const ORVEX::OS_FS::Application_data_directory *settings_folder,
               const char *native_language);
  // The document's name as the editor sees it (the document folder's file).
  const std::string &file_name() const { return file_name_; }
  // The name under which the document is loaded and saved; asks for one
  // when none is known (the answer may still be empty).
  std::string get_document_file_name();

  // ---- Document operations
  // Reads the document into the record (a missing file leaves it unchanged).
  void load();
  // Writes the record to the document; true when it was written. A file
  // that was not loaded as a document of this kind is replaced only when the
  // user confirms, and so is one that another program or window changed
  // since it was read (Replace or Cancel; Cancel writes nothing). A failure
  // says its cause where the writer gives one.
  bool save();
  // Asks for another name and saves under it; true when saved. A name of
  // an existing file that the document reads (the open document through
  // another name or a link, a file it inherits or names) or of a file of
  // another kind (a database, a file that is no document of this kind) is
  // refused by name before anything is written or copied. The
  // document's own folder (ORVEX::OS_FS::document_own_folder) is copied to
  // the new name's, and nothing else; a target folder that holds files is
  // named in a question first (No saves nothing). Every relative name then
  // reaches from the new place the file it reached: its copy when the copy
  // took it along, else the file itself.
  bool save_as();
  // Saves and closes; stays open when the document was not saved.
  void save_and_close();
  // Closes without saving.
  void cancel();
  // A program whose documents keep their user's lines as written (a
  // response file) names its own writer of the record into the file, in
  // place of the parameter format's rewrite: name is the file written,
  // lines_of the file whose lines it keeps (name itself; the document read
  // when it is saved under another name; empty: none, the record written
  // whole, for a new document or a file of another kind replaced). It never
  // waits for another program's lock: held says the file is in use; changed
  // that another program or window changed the file since it was read
  // (nothing written): the save asks, and after Replace calls the writer
  // again with replacing_changed_file() true.
  enum class Document_written : std::uint8_t { written, failed, held, changed };
  std::function<Document_written(const std::string &name, const std::string &lines_of)> document_writer;
  bool replacing_changed_file() const { return replace_changed_file_; }

  // ---- Program runs
  // Saves the document, records the command line on the Commands page and
  // starts the program with the file arguments (the option words before or
  // after them). No program starts while the document is unsaved. True when
  // it was started (and with wait, ran to its end). A working folder other
  // than empty is the program's own current folder. The command line is the
  // quoted program and a blank, each option word as ' "word"', and the quoted
  // files each followed by a blank: split as a command line it gives the
  // words that are started.
  bool run_program(const std::string &program, const std::string &file, const std::string &second_file,
                   const std::vector<std::string> &option_words, bool options_after_files, bool wait,
                   const std::string &working_folder = {});
  // The same with an options text, split once as the rest of a command line
  // and shown as it is given.
  bool run_program(const std::string &program, const std::string &file, const std::string &second_file,
                   const std::string &options, bool options_after_files, bool wait,
                   const std::string &working_folder = {});
  bool run_with_document(const std::string &program, const std::string &second_file, const std::string &options,
                         bool wait, const std::string &working_folder = {});
  bool run_with_document(const std::string &program, const std::string &second_file,
                         const std::vector<std::string> &option_words, bool wait,
                         const std::string &working_folder = {});
  const std::string &get_last_command() const { return last_command; }
  // The Run button runs the program on the document; shown with the
  // caption while a program is named.
  void set_run_button(const std::string &caption, const std::string &program);
  const std::string &run_button_program() const { return run_program_name; }
  // Runs when Save/Close has saved the document, before the form closes;
  // false keeps the form open.
  std::function<bool()> after_save_close;

  // ---- Suite and documents
  // 5 unless derived: the version of the suite the program is installed in,
  // taken once from its path ("uite_4" gives 4, "uite_5" 5, case ignored;
  // a path naming neither leaves it).
  std::uint16_t suite_version();
  void derive_suite_version(const std::string &program_path);
  const ORVEX::OS_FS::Parameters_directory &provide_parameters_directory();
  // Page visibility of the companion pages, then the editor's.
  void Update() override;
  void show_status();
  bool show_explanation();
  void explore_folder();
  void explore_with_suite_explorer();
  void edit_notes();
  void edit_details_text();

  // ---- Inherited files
  void add_inherited_files();
  // The list box's lines become the record's inherited files.
  void write_inherit_list();
  // Lists the inherited files' names, a relative name made to reach from
  // to_folder the file it reaches from from_folder (or its copy, when the
  // folder copy took it along), and gives them to the record.
  void show_inherit_list(const std::vector<std::string> &names, const std::string &from_folder,
                         const std::string &to_folder, const ORVEX::Folder_copy &copied = {});
  // A key on the list (VCL key codes): Insert adds, Delete removes, Home,
  // End, Up and Down move the current line.
  void inherit_key(int key);

  // ---- Translation of the window texts
  virtual void select_target_language();
  // One caption of the host form and one of the editor form per tick (or
  // every caption of both).
  void translate_windows();
  const std::string &get_target_language() const { return target_language; }

  // ---- Help
  void setup_documentation();
  // F1: the page named by the focused control's help keyword, or the help
  // and manual documents; true when the last opening failed.
  bool form_help(const forms::Control *active);
  // Opens a document or folder with the program the desktop associates with
  // it (tests replace it); true when it was handed over. The host's own
  // start_opener says every failure.
  std::function<bool(const std::string &)> open_document;
  // Starts the desktop opener argv on path without waiting, watched: the
  // window goes on, and an opener that cannot be started, or that ends with
  // a status other than 0, is said in the status memo and in a message.
  // True when it started.
  bool start_opener(const std::vector<std::string> &argv, const std::string &path);

  // ---- Focus memory
  void restore_active_control();
  forms::Control *reveal_named_control(forms::Container_control *container, const std::string &name);

  ORVEX::User_settings settings;

  // Controls, by their names in the form.
  forms::Panel panel_description{"Description", Arrangement::horizontal};
  Plexadane::TQXAutoStringEdit edit_description;
  forms::Button button_notes_obsolete{"Notes"};
  forms::Page_control page_control_parameters_etc;
  forms::Tab_sheet tabsheet_parameters{"Parameters"};
  // The editor form scrolls where the window is smaller than it.
  forms::Scroll_box parameters_scroll;
  forms::Panel parameters_panel;
  forms::Tab_sheet tabsheet_inherit{"Inherit"};
  forms::List_box listbox_inherit;
  forms::Memo memo_inherit_instructions;
  forms::Tab_sheet tabsheet_help{"Help"};
  forms::Label documentation_label_installed{"Installed documentation"};
  forms::Label documentation_web_label{"Web documentation"};
  forms::Button documentation_button_help{"&Help"};
  forms::Button documentation_button_FAQ{"&Frequently asked questions"};
  forms::Button documentation_button_manual{"&Manual"};
  forms::Button documentation_button_tutorial{"&Tutorial"};
  forms::Button documentation_button_help_web{"&Help"};
  forms::Button documentation_button_FAQ_web{"&Frequently asked questions"};
  forms::Button documentation_button_manual_web{"&Manual"};
  forms::Button documentation_button_tutorial_web{"&Tutorial"};
  forms::Label documentation_note;
  forms::Tab_sheet tabsheet_commands{"Commands"};
  forms::Label commands_note{
      "This is a record of the commands issued by the parameter editor during this edit session."};
  forms::Memo command_history_memo;
  forms::Tab_sheet tabsheet_status{"Status"};
  forms::Memo status_memo;
  forms::Tab_sheet tabsheet_explaination{"Explaination"};
  forms::Html_view CppWebBrowser_explaination;
  forms::Tab_sheet tabsheet_translation{"Translation"};
  forms::Radio_group radiogroup_translation_target_language{"Target Language"};
  Plexadane::TQXAutoStringEdit edit_translation_other;
  forms::Timer timer_translation;
  forms::Label translation_note{
      "You may need to restart the program if the text is not currently the default native language."};
  forms::Panel panel_buttons{"", Arrangement::horizontal};
  forms::Bit_button button_save_close{forms::Bit_button::Kind::ok, "Save/Close"};
  forms::Bit_button button_cancel{forms::Bit_button::Kind::cancel};
  forms::Button button_save_as{"Save as"};
  forms::Button button_run{"Run"};
  forms::Label label_version{"YYYY-MM-DD"};
  forms::Button button_windows_explore{"Folder"};
  forms::Button button_app_explore{"Explore"};
  Plexadane::TQXAutoCheckBox checkbox_advanced_mode;

  // The save dialog's state: the document's current file name among them.
  forms::File_dialog_options save_dialog;
  forms::File_dialog_options dialog_inherit_select;

protected:
  // Starts argv watched; one that ends with a status other than 0 opened
  // nothing, which is said in the status memo and in a message. False, with
  // the cause, when it could not be started (the caller says it).
  bool start_watched(const std::vector<std::string> &argv);
  // Said, in the status memo and in a message, of an opener of path that
  // could not be started (with the platform's last cause).
  void opener_not_started(const std::vector<std::string> &argv, const std::string &path);
  // Whether phrases are loaded (the Translation page works).
  bool translation_loaded() const { return phrases != nullptr; }
  // Translates into the language from the next tick on, showing its code.
  void translate_into(const std::string &language);
  // Every caption of both forms per tick (else one of each).
  bool translate_every_caption = false;

private:
  // The watched openers: one that ends after the form has gone says nothing.
  forms::Desktop_opener opener_;
  // The record's file and folder names re-based for a save into to_folder
  // (ORVEX::rebase_file_names); the places changed with their texts before.
  std::vector<std::pair<std::string, std::string>> rebase_names(const std::string &from_folder,
                                                                const std::string &to_folder,
                                                                const ORVEX::Folder_copy &copied);
  // Puts the texts rebase_names answered back (a save that failed).
  void restore_names(const std::vector<std::pair<std::string, std::string>> &names);
  void build();
  bool write_document(const std::string &name);
  // The files the document reads, which none of its saves may replace: the
  // files it inherits and those it names (a relative name taken from
  // folder), and with_document the open document itself (a save under
  // another name reaches it only through a link); without, an input that is
  // the open document is left out, as the document is saved back.
  platform::os::Run_inputs document_inputs(const std::string &folder, bool with_document);
  // Why Save as may not write the existing file target (full name): one of
  // document_inputs, or a file that is no document of this kind; none for
  // a new name or the open document's own.
  std::optional<std::string> save_as_refusal(const std::string &target);
  // The last write_document found the file held by another program, or
  // changed since it was read (by another program or window); why it wrote
  // nothing (empty: no cause known).
  bool document_held_ = false;
  bool document_changed_ = false;
  std::string document_failure_;
  // The user chose to replace the changed file: the save's next write does.
  bool replace_changed_file_ = false;
  // Whether the document may be written under the name: asks first when
  // the name is the file that load found to be no document of this kind.
  bool confirm_replacing(const std::string &name);
  // The editor works on the document of this name from now on: its full
  // name, its folder (found again when next asked) and the Save & Close hint.
  void set_document_name(const std::string &name);
  void append_commands_file();
  ORVEX::OS_FS::Documentation_directory *installed_documentation() const;
  bool open_web_document(std::uint8_t kind);
  bool open_installed_document(std::uint8_t kind);
  static const std::uint8_t documentation_kinds[4];

  forms::Form *editor_form = nullptr;
  Common_parameters_data_record *parameters = nullptr;
  std::string file_name_;
  // What a document of this kind is called ("Verdano scenario").
  std::string document_kind_ = "parameter";
  // The loaded file (full name) that is no document of this kind, and why;
  // empty when the file loaded, or was confirmed to be replaced.
  std::string foreign_file_, foreign_reason_;
  // Such a file confirmed to be replaced, until it is written.
  std::string replaced_foreign_file_;
  std::unique_ptr<ORVEX::OS_FS::Parameters_directory> document_folder;
  const ORVEX::OS_FS::Program_directory *program_directory = nullptr;
  const ORVEX::OS_FS::Suite_directory *suite_directory = nullptr;
  const ORVEX::OS_FS::Application_data_directory *settings_directory = nullptr;
  forms::Page_control *editor_page_control = nullptr;
  bool file_name_given = false;
  std::string run_program_name;
  std::string explorer_program;
  std::string last_command;
  // The run of both run_program forms: the options as the Commands page
  // shows them beside the words that are started.
  bool run_shown(const std::string &program, const std::string &file, const std::string &second_file,
                 const std::vector<std::string> &option_words, const std::string &options, bool options_after_files,
                 bool wait, const std::string &working_folder);
  std::uint16_t version = 0;
  forms::Control *focused_control_ = nullptr;
  std::unique_ptr<ORVEX::Translations_phrases> phrases;
  std::string native_language_;
  std::string target_language;
};

}  // namespace VD_suite
