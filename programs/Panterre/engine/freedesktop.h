#pragma once
// The suite in the desktop: its document types (a shared-mime-info package
// and one desktop entry per program with its MimeType list, made the types'
// default), and launchers on the desktop and in a "VD Suite 4" menu.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "programs/Panterre/engine/installation.h"
#include "programs/Panterre/engine/settings.h"

namespace Panterre {

// The user's (or all users') desktop folders.
struct Desktop_folders {
  fs::path data_home;    // $XDG_DATA_HOME or ~/.local/share
  fs::path config_home;  // $XDG_CONFIG_HOME or ~/.config
  fs::path desktop;      // $XDG_DESKTOP_DIR or ~/Desktop; empty: none
  // The current user's folders from the environment.
  static Desktop_folders current_user();
  // All users' folders: the first writable folder of $XDG_DATA_DIRS (menus
  // under the first of $XDG_CONFIG_DIRS); none when no such folder is
  // writable. All users have no common desktop.
  static std::optional<Desktop_folders> all_users();
};

struct File_type {
  std::string key;  // the extension without its dot
  std::string description;
  Slot program;
  Slot icon;
};

// The version's file types in registration order, the common tail last; a
// key written twice is registered once, with its last row.
std::vector<File_type> file_types(const std::string &version);

// The MIME type of a file type key: "application/x-verdano-<key, lower case>".
std::string mime_type(const std::string &key);

// What a registration or a set of launchers did.
struct Desktop_result {
  std::vector<fs::path> written;
  std::vector<std::string> skipped;  // what was left out, and why
  std::string error;                 // empty on success
};

// Writes the MIME package and the programs' entries, updates the MIME
// database and makes each entry its types' default. A type whose program is
// not installed is skipped and listed.
Desktop_result register_file_types(const Path_table &paths, const std::string &version, const Desktop_folders &folders);

// The launchers of the desktop set (four) or the menu set (five, with the
// directory entry and the merged menu file, written only when a launcher
// is). One without a target is skipped and listed.
Desktop_result add_desktop_launchers(const Path_table &paths, const Desktop_folders &folders);
Desktop_result add_menu_launchers(const Path_table &paths, const std::string &version, const Desktop_folders &folders);

// The text of a launcher or program entry.
std::string desktop_entry_text(const std::string &name, const std::string &comment, const std::string &program,
                               const std::string &icon, const std::vector<std::string> &mime_types,
                               const std::string &category);

// The path table of the suite installed in the layout's suite folder (a
// release that an update made, or a plain folder that scripts/install made):
// every program and icon file the suite folder holds, found by its name
// wherever it lies in the folder, whatever control file was read last. A
// link counts when it leads to a file inside the suite folder.
Path_table installed_paths(const Layout &layout);

// Whether a result made a launcher or a program's entry (a ".desktop" file).
bool wrote_an_entry(const Desktop_result &result);

// Registration without a window (the command "reg_file_types"): the file
// types of the suite installed in the settings' program-files folder, else
// in its home folder, for the current user. What it did goes to `out`, a
// failure to `errors`; the exit status, 1 also when nothing was registered
// (no suite, or none of its file types' programs installed).
int register_installed_file_types(const Settings &settings, std::ostream &out, std::ostream &errors);

}  // namespace Panterre
