#pragma once
// The engine of the suite's explorer: a current folder (kept as the process's
// working folder), moves between folders, folder icons and info tips in
// desktop.ini, numbered sub-folders, notes and documentation, pasting files in
// several ways, the explorer's context folders, and starting programs. What a
// folder means and which program edits a file is the derived engine's.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/contextualization.h"
#include "orvex/application/invocation.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/user_settings.h"
#include "orvex/container/unidirectional_list.h"

namespace VD_suite {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Entry_name_owned;

// Paste modes.
enum Paste_mode : std::uint32_t {
  paste_copy = 0,           // a copy of the file (any mode not listed)
  paste_inherit = 1,        // a parameter file inheriting the source
  paste_hard_link = 2,      // a hard link
  paste_symbolic_link = 3,  // a symbolic link
  paste_shortcut = 4,       // the file system engine's shortcut: a symbolic link
};

class Explorer_engine_abstract : public ORVEX::Invocation {
public:
  // None of the four is owned; any may be null.
  Explorer_engine_abstract(ORVEX::User_settings *settings,
                           const ORVEX::OS_FS::Application_data_directory *settings_directory,
                           ORVEX::OS_FS::Program_directory *explorer_program_directory,
                           ORVEX::OS_FS::Suite_directory *suite_directory);
  virtual ~Explorer_engine_abstract();

  // Finds the context folders ("*.context") below the explorer's program
  // folder and the suite's usual explorer folders; whether any was found.
  virtual bool load_contexts();
  // The sub-folder name of the current folder (made when missing) becomes
  // current and is decorated; the settings are written. Its new name.
  virtual Entry_name_owned change_directory(const std::wstring &name);
  Entry_name_owned change_directory_string(const std::string &name);
  // The same for a narrow and a wide C text (null: no name).
  virtual Entry_name_owned change_directory_cstr(const char *name);
  virtual Entry_name_owned change_directory_wide(const wchar_t *name);
  // Opens the file with the shell's edit verb; whether that started.
  virtual bool edit(const std::wstring &path);
  // Writes the folder's desktop.ini: its own icon (IconIndex, IconFile) and
  // info tip (InfoTip) in ".ShellClassInfo", the file's other lines kept, and
  // the icon as "Icon=" in the "Desktop Entry" of its .directory file.
  virtual bool decorate_folder(const Directory_entry_name &folder, std::uint16_t number);
  virtual bool decorate_current_folder();
  // The first free name of base, base1 ... base253 in the current folder,
  // made and entered (decorated when asked); none when all are taken or the
  // decoration failed.
  virtual Entry_name_owned create_subfolder(const std::wstring &base, bool decorate);
  virtual const Directory_entry_name &get_current_directory();
  virtual const Directory_entry_name &get_context_directory();
  virtual bool remember_item(const std::wstring &path);
  virtual bool activate_item(const std::wstring &path);
  // Opens "notes.txt" of the current folder in the text editor.
  virtual bool edit_notes();
  virtual bool update_suite();
  // Opens the document of a kind (0 info ... 6 history): the context folder's
  // "<kind>.*", else the explorer program's document of that kind.
  virtual bool show_documentation(std::uint8_t kind);
  virtual bool set_paste_mode(std::uint32_t mode);
  virtual bool paste_paths(const std::wstring &source, const std::wstring &target);
  // Pastes the source as the target by the paste mode. A copy of a database
  // (.ZEB) is the source's station, put in place only when whole: a target
  // that holds another station, or a source that is no database, is
  // refused and left as it was. A copy of any other file replaces the
  // target only when whole, and a link at its name is replaced, never
  // written through.
  virtual bool paste(const Directory_entry_name &source, const Directory_entry_name &target);
  // Why the last copy pasted (the paste_copy mode) failed, for the user
  // ("Cannot paste S as T: ..."); empty after a paste that succeeded.
  const std::string &paste_failure() const { return last_paste_failure; }
  virtual std::uint32_t compare_databases(const Directory_entry_name &folder, const ORVEX::Container &selection);
  virtual ORVEX::Contextualization &provide_contextualization();
  // The icon file and index, and the info tip, of a folder (the current one
  // when null).
  virtual bool get_icon(const Directory_entry_name *folder, std::wstring &icon_file, std::int32_t &icon_index);
  virtual bool get_info_tip(const Directory_entry_name *folder, std::string &text);
  virtual std::uint32_t list_context_files(ORVEX::Container &out);
  virtual bool is_second_letter_upper(const std::wstring &text) const;

  // The path becomes the current folder; the explorer's settings are read,
  // their recent context set to the path, and written whole.
  bool set_current_folder(const std::wstring &path);
  bool set_current_folder(const std::string &path);
  // Starts the program on the file (or <current folder>/<file>.<extension>
  // when the file does not exist); false when there is no program or it did
  // not start.
  bool open_with_program(const std::wstring &file, const std::wstring &extension, const Directory_entry_name *program,
                         const std::wstring &options);
  std::uint32_t collect_explorer_locations();
  std::uint32_t find_in_locations(const std::wstring &extension, ORVEX::Container &out);
  std::uint32_t get_paste_mode() const { return paste_mode; }
  const ORVEX::Container &get_context_files() const { return context_files; }

  // The command that opens a text file in the user's editor ($VISUAL, else
  // $EDITOR, else the desktop's opener); a graphical program may put its
  // desktop's viewer here.
  std::function<std::vector<std::string>(const std::string &file)> text_editor_command;
  // The shell's verbs ("open", "edit") on a document; whether a program started.
  std::function<bool(const Directory_entry_name &document, const std::string &verb)> shell;

protected:
  // Writes the settings (section "position"), read first so that nothing
  // else stored there is lost; with recent, its recent context becomes that.
  void write_settings(const std::string *recent);
  // Starts the text editor on the file, without waiting; the command line
  // goes into the history.
  bool open_in_text_editor(const std::string &file);
  // The copy paste of one file (native paths); its failure in last_paste_failure.
  bool paste_a_copy(const std::string &source, const std::string &target);

  std::unique_ptr<ORVEX::Contextualization> contextualization;
  ORVEX::User_settings *settings;
  const ORVEX::OS_FS::Application_data_directory *settings_directory;
  ORVEX::OS_FS::Program_directory *explorer_program_directory;
  ORVEX::OS_FS::Suite_directory *suite_directory;
  ORVEX::Unidirectional_list explorer_locations;
  ORVEX::Unidirectional_list context_files;
  const ORVEX::OS::File_system_logical::Directory *icon_directory = nullptr;
  std::uint32_t paste_mode = paste_copy;
  std::string last_paste_failure;
};

}  // namespace VD_suite
