/*
 * Makes the suite known to a freedesktop.org desktop: file types with their default programs,
 * launchers on the desktop, and a menu. The path table filled by installed_paths() drives it all,
 * and a type or launcher whose slot is empty is skipped and reported, not treated as an error.
 * Files go through write_file(), which records each one in the result. The first failure ends an
 * operation with its text in the result, and what was written before it stays in place.
 */
#include "programs/Panterre/engine/freedesktop.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "orvex/string/ascii.h"
#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Panterre/engine/update.h"

namespace Panterre {
namespace {

// Unset, empty and relative values all give the fallback: the base directory specification has
// relative paths ignored.
fs::path from_environment(const char *name, const fs::path &otherwise) {
  const char *value = std::getenv(name);
  return value && *value == '/' ? fs::path(value) : otherwise;
}

// An unset or empty variable gives the default list. Relative and empty parts are dropped, so
// "/a::b:/c" gives /a and /c; the result can be empty, which callers must check.
std::vector<fs::path> folder_list(const char *name, const char *otherwise) {
  const char *value = std::getenv(name);
  std::string text = value && *value ? value : otherwise;
  std::vector<fs::path> folders;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ':'))
    if (!part.empty() && part.front() == '/') folders.emplace_back(part);
  return folders;
}

bool writable(const fs::path &folder) { return platform::os::folder_is_writable(folder.string()); }

// A string value of a desktop entry: backslash and line breaks escaped.
std::string entry_value(const std::string &text) {
  // Unescaped, a line break would end the value and let the rest of the text be read as a further
  // key of the entry.
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// Escapes text for use both between tags and inside a double-quoted attribute, such as the glob
// pattern.
std::string xml_text(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// A name usable in a desktop file id: letters, digits and "-" only.
std::string file_id_part(const std::string &name) {
  // "VD explorer" becomes "vd-explorer" and "VD_soil" becomes "vd-soil". Different names can meet
  // in one result, as "a b" and "a_b" do, so names that share a prefix must differ in more than
  // punctuation or case.
  std::string out;
  for (const char c : name) out += ORVEX::ascii::is_alnum(c) ? ORVEX::ascii::to_lower(c) : '-';
  return out;
}

// Writes a file whole through a working file beside it (made anew, so that
// nothing planted at its name is written through), put in place once
// complete; an error text on failure.
std::string write_file(const fs::path &file, const std::string &text, Desktop_result &result) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return "cannot make " + file.parent_path().string() + ": " + ec.message();
  // Reads the last failure when called, not when defined, so it has to run directly after the step
  // that failed.
  const auto cannot_write = [&] { return "cannot write " + file.string() + ": " + platform::os::last_failure().text; };
  const std::optional<std::string> working = platform::os::make_file_beside(file.string());
  if (!working) return cannot_write();
  if (!platform::os::write_file(*working, text)) {
    // Built before the working file is removed, since the removal could overwrite the cause.
    const std::string error = cannot_write();
    platform::os::remove_file(*working);
    return error;
  }
  if (!platform::os::put_in_place(*working, file.string())) return cannot_write();
  // Recorded only once the file stands under its final name, so the list never names a
  // half-written file.
  result.written.push_back(file);
  return {};
}

struct Launcher {
  const char *name;
  Slot target;
  const char *description;
};

// The order matters: callers take a leading part of the table by count. The desktop gets the first
// four and the menu all five, so "update" must stay last to remain in the menu alone.
const Launcher launchers[] = {
    {"VD explorer", VD_explorer_path,
     "Launches VD explorer used to create and manage Verdano and Nimbrel projects, scenarios and parameter files"},
    {"Nimbrel", Nimbrel_path, "Synthetic weather data generator"},
    {"VD suite", VD_suite_path, "Old version Verdano 4 start menu"},
    {"ZEB tools", ZEB_tools_path, "ZEB utilities"},
    {"update", update_path,
     "Update Verdano/Nimbrel suite programs, documentation, and support files. Requires Internet connection"},
};

// Writes the first count launchers, which must not exceed the table. The prefix sets the file
// names of one use apart from others in a shared folder; an empty category leaves the Categories
// key out.
Desktop_result write_launchers(const Path_table &paths, const fs::path &folder, int count, const std::string &prefix,
                               const std::string &category) {
  Desktop_result result;
  for (int i = 0; i < count; ++i) {
    const Launcher &l = launchers[i];
    const std::string &target = paths[l.target];
    if (target.empty()) {
      result.skipped.push_back(std::string(l.name) + ": no program installed for it");
      continue;
    }
    const std::string text = desktop_entry_text(l.name, l.description, target, "", {}, category);
    const std::string error = write_file(folder / (prefix + file_id_part(l.name) + ".desktop"), text, result);
    // Returns what was written so far together with the error.
    if (!error.empty()) {
      result.error = error;
      return result;
    }
  }
  return result;
}

}  // namespace

Desktop_folders Desktop_folders::current_user() {
  const fs::path home = home_folder();
  Desktop_folders folders;
  // These defaults are the ones the base directory specification gives for unset variables.
  folders.data_home = from_environment("XDG_DATA_HOME", home / ".local" / "share");
  folders.config_home = from_environment("XDG_CONFIG_HOME", home / ".config");
  folders.desktop = from_environment("XDG_DESKTOP_DIR", home / "Desktop");
  return folders;
}

// None when the caller may not write to the shared folders. The desktop member is left unset, as
// no one desktop serves all users; add_desktop_launchers() checks for that.
std::optional<Desktop_folders> Desktop_folders::all_users() {
  for (const fs::path &data : folder_list("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
    if (!writable(data)) continue;
    const auto configs = folder_list("XDG_CONFIG_DIRS", "/etc/xdg");
    // Only the first configuration folder is tried, and failing there ends the search; a later
    // data folder is not tried in its place.
    if (configs.empty() || !writable(configs.front())) return std::nullopt;
    Desktop_folders folders;
    folders.data_home = data;
    folders.config_home = configs.front();
    return folders;
  }
  return std::nullopt;
}

// The rows for one version, each key once. Version "4" uses short extensions and any other version
// the long ones; both then take the tail rows.
std::vector<File_type> file_types(const std::string &version) {
  std::vector<File_type> rows;
  if (version == "4")
    rows = {{"vdp", "Verdano Suite project", Kestrane_path, project_icon_path},
            {"loc", "Verdano location", Wimbrestal_path, location_icon_path},
            {"fmt", "Verdano format", Sorrivane_path, report_icon_path},
            {"vdn", "Verdano scenario", Ambrovel_path, scenario_icon_path},
            {"sil", "Verdano soil", Brunnick_path, soil_icon_path},
            {"crp", "Verdano crop", Quorvane_path, crop_icon_path},
            {"mgt", "Verdano management", Vellamour_path, management_icon_path},
            {"rot", "Verdano Cropping system/rotation", Cadrillon_path, rotation_icon_path},
            {"VD_biomatter", "Verdano biomatter", Malquarrie_path, biomatter_icon_path}};
  else
    rows = {{"Verdano_scenario", "Verdano scenario", Ambrovel_path, scenario_icon_path},
            {"VD_soil", "Verdano soil", Brunnick_path, soil_icon_path},
            {"VD_crop", "Verdano crop", Quorvane_path, crop_icon_path},
            {"VD_management", "Verdano management", Vellamour_path, management_icon_path},
            {"VD_rotation", "Verdano Cropping system/rotation", Cadrillon_path, rotation_icon_path}};
  // For version "4", "loc" turns from "Verdano location" into "Nimbrel site" but stays second,
  // "VD_biomatter" is replaced by an equal row, and "ZEB" is added: 9 rows become 10. For other
  // versions all three are added to the 5.
  const std::vector<File_type> tail = {{"loc", "Nimbrel site", Nimbrel_path, location_icon_path},
                                       {"ZEB", "ZEB", Glimmerholt_path, ZEB_icon_path},
                                       {"VD_biomatter", "Verdano biomatter", Malquarrie_path, biomatter_icon_path}};
  // A later row of the same key replaces the earlier one in its place.
  for (const File_type &row : tail) {
    bool replaced = false;
    for (File_type &kept : rows)
      if (kept.key == row.key) {
        // The search may run on after this because a key occurs at most once in the rows.
        kept = row;
        replaced = true;
      }
    if (!replaced) rows.push_back(row);
  }
  return rows;
}

// "VD_soil" gives "application/x-verdano-vd-soil". The type package, the desktop entries and the
// xdg-mime call all take the name from here, so they agree.
std::string mime_type(const std::string &key) { return "application/x-verdano-" + file_id_part(key); }

// Builds both kinds of entry: a launcher when there are no types, else a hidden file handler. The
// category is written as it is, so callers must pass one that needs no escaping.
std::string desktop_entry_text(const std::string &name, const std::string &comment, const std::string &program,
                               const std::string &icon, const std::vector<std::string> &mime_types,
                               const std::string &category) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + entry_value(name) + "\n";
  if (!comment.empty()) text += "Comment=" + entry_value(comment) + "\n";
  // "%f" is where the desktop puts the one file being opened; a launcher is started without a
  // file.
  text += "Exec=" + platform::forms::shell::program_line_start(program) + (mime_types.empty() ? "" : " %f") + "\n";
  if (!icon.empty()) text += "Icon=" + entry_value(icon) + "\n";
  text += "Terminal=false\n";
  if (!mime_types.empty()) {
    // A handler is there to open files, so it is kept out of the menus. Each type ends in ";", the
    // last one too.
    text += "NoDisplay=true\nMimeType=";
    for (const std::string &type : mime_types) text += type + ";";
    text += "\n";
  }
  if (!category.empty()) text += "Categories=" + category + ";\n";
  return text;
}

// Works in a fixed order: the type package, one entry per program, the rebuilt database, then the
// defaults. Nothing is written when no program is installed, and an empty result without an error
// tells the caller so.
Desktop_result register_file_types(const Path_table &paths, const std::string &version,
                                   const Desktop_folders &folders) {
  Desktop_result result;
  const std::string suite = "verdano-suite-" + version;
  std::string package =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  // Each program's types, in registration order.
  std::vector<std::string> programs;
  // The pointers lead into rows below, which must therefore not be changed while they are in use.
  std::map<std::string, std::vector<const File_type *>> types_of;
  const auto rows = file_types(version);
  for (const File_type &row : rows) {
    const std::string &program = paths[row.program];
    if (program.empty()) {
      result.skipped.push_back("." + row.key + " (" + row.description + "): its program is not installed");
      continue;
    }
    package += "  <mime-type type=\"" + mime_type(row.key) + "\">\n    <comment>" + xml_text(row.description) +
               "</comment>\n    <glob pattern=\"*." + xml_text(row.key) + "\"/>\n  </mime-type>\n";
    // Asked before the next line, whose [] creates the program's list and would make it look
    // already known.
    if (!types_of.count(program)) programs.push_back(program);
    types_of[program].push_back(&row);
  }
  package += "</mime-info>\n";
  if (programs.empty()) return result;
  std::string error = write_file(folders.data_home / "mime" / "packages" / (suite + ".xml"), package, result);
  std::vector<std::pair<std::string, std::vector<std::string>>> defaults;
  for (const std::string &program : programs) {
    // Also catches a failure to write the package above, in which case no entry is written.
    if (!error.empty()) break;
    std::vector<std::string> types;
    for (const File_type *row : types_of[program]) types.push_back(mime_type(row->key));
    // A program with several types is described, and given its icon, by the first one registered.
    const File_type &first = *types_of[program].front();
    // Program "Kestrane.exe" of version "4" gives "verdano-suite-4-kestrane-exe.desktop".
    const std::string entry = suite + "-" + file_id_part(fs::path(program).filename().string()) + ".desktop";
    error = write_file(folders.data_home / "applications" / entry,
                       desktop_entry_text(fs::path(program).filename().string(), "Open " + first.description, program,
                                          paths[first.icon], types, ""),
                       result);
    defaults.emplace_back(entry, types);
  }
  if (!error.empty()) {
    result.error = error;
    return result;
  }
  // Run after the package is in place, because the database is built from the files in
  // mime/packages.
  const auto updated = platform::os::run_process({"update-mime-database", (folders.data_home / "mime").string()});
  // An empty result, where there is no exit status, is as much a failure as a status other than 0.
  if (!updated || *updated != 0) {
    result.error = "update-mime-database " + (folders.data_home / "mime").string() + " failed";
    return result;
  }
  for (const auto &[entry, types] : defaults) {
    // One call sets an entry as the default for all its types. If a later call fails, the defaults
    // already set remain.
    std::vector<std::string> argv = {"xdg-mime", "default", entry};
    argv.insert(argv.end(), types.begin(), types.end());
    const auto status = platform::os::run_process(argv);
    if (!status || *status != 0) {
      result.error = "xdg-mime default " + entry + " failed";
      return result;
    }
  }
  return result;
}

Desktop_result add_desktop_launchers(const Path_table &paths, const Desktop_folders &folders) {
  // This is the state all_users() leaves the folders in; without the check the launchers would go
  // to relative paths.
  if (folders.desktop.empty()) {
    Desktop_result result;
    result.error = "there is no desktop folder for all users";
    return result;
  }
  return write_launchers(paths, folders.desktop, 4, "", "");
}

// Writes the launchers, then a directory entry that names the menu, then the menu file that
// gathers the launchers by their category.
Desktop_result add_menu_launchers(const Path_table &paths, const std::string &version, const Desktop_folders &folders) {
  const std::string id = "vd-suite-" + version;
  // The category in the launchers must equal the one in the menu's Include, or the menu stays
  // empty; custom categories need the "X-" prefix. The version in it keeps the menus of two
  // versions apart.
  const std::string category = "X-VD-Suite-" + version;
  Desktop_result result = write_launchers(paths, folders.data_home / "applications", 5, id + "-", category);
  // A menu with no launcher in it is not made.
  if (!result.error.empty() || result.written.empty()) return result;
  // The menu file refers to this entry by its file name, so both are made from the same id.
  std::string error =
      write_file(folders.data_home / "desktop-directories" / (id + ".directory"),
                 "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=VD Suite " + version + "\n", result);
  if (error.empty())
    error = write_file(folders.config_home / "menus" / "applications-merged" / (id + ".menu"),
                       "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>VD Suite " +
                           version + "</Name>\n    <Directory>" + id +
                           ".directory</Directory>\n    <Include>\n      <Category>" + category +
                           "</Category>\n    </Include>\n  </Menu>\n</Menu>\n",
                       result);
  result.error = error;
  return result;
}

// Fills the folder slots from the layout, then the program and icon slots from the files of the
// current release. Without a release the folder slots alone are set, and every launcher or type
// that needs a program is later skipped.
Path_table installed_paths(const Layout &layout) {
  Path_table paths;
  paths[suite_folder_slot] = layout.suite_folder().string();
  paths[base_folder_slot] = layout.base_folder.string();
  paths[program_files_folder_slot] = program_files_folder().string();
  paths[system_folder_slot] = (layout.suite_folder() / "lib").string();
  const fs::path release = current_release(layout);
  if (release.empty()) return paths;
  // In name order, so that of two files of one slot's name the same one wins
  // on every run.
  std::vector<fs::path> files;
  std::error_code ec;
  // Errors go to ec, not an exception: one ends the walk, and the files found until then still
  // count. Links to folders are not entered, which is the iterator's default.
  for (auto it = fs::recursive_directory_iterator(release, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(release);
    std::error_code kind;
    // Asked first because is_regular_file() follows links and would accept one without the check
    // on where it leads.
    if (it->is_symlink(kind)) {
      // Only a link to a file inside the suite: never one that leads out.
      const fs::path target = fs::canonical(it->path(), kind);
      if (kind || !fs::is_regular_file(target, kind)) continue;
      // A target outside comes out with leading "..": /etc/a seen from /s/r is ../../etc/a. The
      // comparison is by path text and the target is canonical, so it relies on the release path
      // being free of links too.
      const fs::path inside = target.lexically_relative(release);
      if (inside.empty() || *inside.begin() == "..") continue;
    } else if (!it->is_regular_file(kind)) {
      continue;
    }
    files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  // The last match takes a slot, so the sort above lets the later name win. Joining to the suite
  // folder, not the release, makes the registered paths run through the suite folder's own name.
  for (const fs::path &relative : files) paths.match(layout.suite_folder() / relative);
  return paths;
}

// Looks for desktop entries in particular, since the type package in the same list opens no file
// by itself.
bool wrote_an_entry(const Desktop_result &result) {
  for (const fs::path &file : result.written)
    if (file.extension() == ".desktop") return true;
  return false;
}

// Returns the exit status: 0 once a suite's types are registered, 1 otherwise. The program files
// folder is tried before the home folder, and the first one with a release decides; if its
// registration fails, the other is not tried.
int register_installed_file_types(const Settings &settings, std::ostream &out, std::ostream &errors) {
  std::vector<std::string> looked;
  for (const auto &base : {settings.program_files_folder, settings.home_folder}) {
    Layout layout;
    layout.base_folder = base;
    looked.push_back(layout.suite_folder().string());
    if (current_release(layout).empty()) continue;
    // Registers for the current user even when the suite lies in the shared program files folder.
    const auto result = register_file_types(installed_paths(layout), layout.version, Desktop_folders::current_user());
    for (const std::string &skipped : result.skipped) out << "Skipped: " << skipped << "\n";
    if (!result.error.empty()) {
      errors << "Panterre: " << result.error << "\n";
      return 1;
    }
    // No error but no entry either means that none of the programs was found, which is reported as
    // a failure.
    if (!wrote_an_entry(result)) {
      errors << "Panterre: nothing was registered: " << layout.suite_folder().string()
             << " holds no program of the suite's file types\n";
      return 1;
    }
    out << "File type registration complete\n";
    return 0;
  }
  errors << "Panterre: nothing was registered: no suite is installed in " << looked.front();
  // Both bases can lead to the same suite folder, which is then named once.
  if (looked.back() != looked.front()) errors << " or " << looked.back();
  errors << " (install it with scripts/install, or with an update)\n";
  return 1;
}

}  // namespace Panterre
