/*
 * Finds the folder that belongs to a parameter file or a program and names the files kept in it.
 * The names are built on first request and held in mutable pointers, so later calls return the
 * same object. Derived classes supply the parameter extension and the icon through virtual
 * methods; with this class's own answers no icon is set. Setting an icon reads desktop.ini as
 * lines, changes two keys and writes the whole file back, which keeps its other entries.
 */
#include "orvex/application/parameters_directory.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "orvex/OS/file_system_engine.h"
#include "platform/os/file_system.h"

namespace ORVEX::OS_FS {
namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

// An entry that is no folder but has no parent is itself taken as the folder.
Directory_entry_name_concrete folder_of(const Directory_entry_name &entry, bool entry_is_folder) {
  if (!entry_is_folder)
    if (const Directory_entry_name *parent = entry.get_parent_directory())
      return Directory_entry_name_concrete(*parent, ORVEX::OS::Components(255));
  return Directory_entry_name_concrete(std::wstring(entry.w_str()), ORVEX::OS::entry_type_directory);
}

// Keeps the low eight bits of each character, so codes up to 0xFF keep their value.
std::string narrow(const std::wstring &text) {
  std::string result;
  for (wchar_t c : text) result += static_cast<char>(c & 0xFF);
  return result;
}

}  // namespace

// Works on lines without line ends. With [A], x=1, [B], setting y to 2 in section A stops at [B]
// and inserts y=2 before it; setting x replaces the line in place. Section and key must match
// exactly, including letter case, and of several equal keys the first is changed.
void set_profile_string(std::vector<std::string> &lines, const std::string &section, const std::string &key,
                        const std::string &value) {
  const std::string header = "[" + section + "]";
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != header) ++i;
  if (i == lines.size()) {
    lines.push_back(header);
    lines.push_back(key + "=" + value);
    return;
  }
  std::size_t j = i + 1;
  // Comparing the key together with its "=" keeps IconFile from matching a longer key that begins
  // the same way. A lone "[" does not end the section.
  for (; j < lines.size() && !(lines[j].size() > 1 && lines[j][0] == '['); ++j)
    if (lines[j].compare(0, key.size() + 1, key + "=") == 0) {
      lines[j] = key + "=" + value;
      return;
    }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(j), key + "=" + value);
}

Parameters_directory::Parameters_directory(const Directory_entry_name &entry, bool create_now)
    : ORVEX::OS::File_system_logical::Directory(folder_of(entry, entry.is_directory()), create_now) {}

// The given type decides here, without asking the entry whether it is a folder.
Parameters_directory::Parameters_directory(const Directory_entry_name &entry, ORVEX::OS::Entry_type type,
                                           bool create_now)
    : ORVEX::OS::File_system_logical::Directory(folder_of(entry, type == ORVEX::OS::entry_type_directory), create_now) {
}

Parameters_directory::~Parameters_directory() = default;

std::wstring Parameters_directory::parameters_extension() const { return std::wstring(); }

const Directory_entry_name &Parameters_directory::parameters_file() const {
  if (!parameters) {
    const std::wstring extension = parameters_extension();
    parameters =
        std::make_unique<Directory_entry_name_concrete>(*this, std::wstring(), extension, ORVEX::OS::entry_type_file);
    // The second name is taken without a check, so the result may name a file that does not exist.
    // The choice then stays, even if the first file appears later.
    if (!ORVEX::OS::file_system_engine->exists(*parameters))
      parameters =
          std::make_unique<Directory_entry_name_concrete>(*this, extension, std::wstring(), ORVEX::OS::entry_type_file);
  }
  return *parameters;
}

// The file name counts only while the slot is empty, so each document needs a slot of its own.
const Directory_entry_name &Parameters_directory::document(std::unique_ptr<Directory_entry_name> &slot,
                                                           const wchar_t *file_name) const {
  if (!slot)
    slot = std::make_unique<Directory_entry_name_concrete>(*this, std::wstring(file_name), ORVEX::OS::entry_type_file);
  return *slot;
}

const Directory_entry_name &Parameters_directory::details_html() const { return document(details, L"details.html"); }
const Directory_entry_name &Parameters_directory::status_html() const { return document(status, L"status.html"); }
const Directory_entry_name &Parameters_directory::notes_txt() const { return document(notes, L"notes.txt"); }
const Directory_entry_name &Parameters_directory::explaination_html() const {
  return document(explaination, L"explaination.html");
}

void Parameters_directory::provide_icon(std::wstring &icon_file, std::int32_t &icon_index) const {
  icon_file.clear();
  icon_index = 0;
}

bool Parameters_directory::set_folder_icon() const {
  std::wstring icon_file;
  std::int32_t icon_index = 0;
  provide_icon(icon_file, icon_index);
  if (icon_file.empty() ||
      !ORVEX::OS::file_system_engine->exists(Directory_entry_name_concrete(icon_file, ORVEX::OS::entry_type_file)))
    return false;
  const Directory_entry_name_concrete desktop_ini(*this, std::wstring(L"desktop.ini"), ORVEX::OS::entry_type_file);
  const std::string path = platform::os::native_path(desktop_ini.c_str());
  std::vector<std::string> lines;
  {
    // The block closes the input before the same file is opened again and emptied. A missing file
    // yields no lines, and the section is then created from nothing.
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // Without this, a header read from a file with "\r\n" ends would not equal the one searched
      // for, and writing would double the "\r".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  set_profile_string(lines, ".ShellClassInfo", "IconFile", narrow(icon_file));
  set_profile_string(lines, ".ShellClassInfo", "IconIndex", std::to_string(icon_index));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string &line : lines) out << line << "\r\n";
  // Flushing first lets a failed write show in the stream's state that is returned.
  out.flush();
  return static_cast<bool>(out);
}

// ---- Application_data_directory -------------------------------------------

Application_data_directory::Application_data_directory(const Directory_entry_name &program_file)
    : Application_data_directory(program_file, Settings_folder::program_name) {}

namespace {
// For S/ZEB/convert/Gravossin this gives Gravossin or, by the program's folder, convert. Without a
// parent the program's name stays.
std::wstring settings_folder_name(const Directory_entry_name &program_file, Settings_folder folder) {
  std::wstring name = program_file.get_name();
  if (folder == Settings_folder::program_folder_name)
    if (const Directory_entry_name *parent = program_file.get_parent_directory()) parent->get_name_with_extension(name);
  return name;
}
}  // namespace

// The program's name is kept apart from the folder's because the settings file is named after the
// program even in a shared folder, as in convert/Gravossin.ini.
Application_data_directory::Application_data_directory(const Directory_entry_name &program_file, Settings_folder folder)
    : Directory_entry_name_concrete(0x1C, settings_folder_name(program_file, folder), std::wstring(),
                                    ORVEX::OS::entry_type_file),
      program_name(program_file.get_name()) {}

Application_data_directory::~Application_data_directory() = default;

const Directory_entry_name &Application_data_directory::settings_file() const {
  if (!settings)
    settings = std::make_unique<Directory_entry_name_concrete>(*this, program_name, std::wstring(L"ini"),
                                                               ORVEX::OS::entry_type_file);
  return *settings;
}

}  // namespace ORVEX::OS_FS
