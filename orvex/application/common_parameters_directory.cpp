#include "orvex/application/common_parameters_directory.h"

#include <memory>
#include <vector>

#include "orvex/application/parameters_directory.h"
#include "platform/os/file_system.h"

namespace legacy::ORVEX {

namespace {

std::string without_extension_and_dots(const std::string &text) {
  File_name name(text);
  name.set_extension("");
  std::string stripped = name.text();
  while (!stripped.empty() && stripped.back() == '.') stripped.pop_back();
  return stripped;
}

}  // namespace

Common_parameters_directory::Common_parameters_directory(const Smart_file_name *file, bool owns_file, std::uint8_t mode,
                                                         bool create_folder)
    : Smart_directory_name(std::string()), directory_mode(mode), parameter_file(file), owns(owns_file) {
  if (file) {
    Smart_file_name qualified(*file);
    qualified.qualify();
    const bool exists_now = qualified.exists();
    switch (mode) {
      case 0:
        if (exists_now) set(qualified.get_path(false));
        break;
      case 1:
      case 2:
        if (exists_now || create_folder) set(without_extension_and_dots(qualified.text()));
        break;
      case 3:
        set(qualified.get_path(true));
        break;
      default:
        break;
    }
  }
  if (create_folder && !empty()) create();
}

Common_parameters_directory::Common_parameters_directory(const Directory_entry_name &folder, std::uint8_t mode,
                                                         bool create_folder)
    : Smart_directory_name(folder.text()), directory_mode(mode) {
  if (create_folder && !empty()) create();
}

Common_parameters_directory::~Common_parameters_directory() {
  if (owns) delete parameter_file;
}

bool Common_parameters_directory::document_filename(const char *document, File_name &result, bool must_exist) const {
  const std::string name = document ? document : "";
  result.set_name(name);
  if (directory_mode != 0) {
    result.set_path(*this);
  } else if (parameter_file) {
    result.set_name(parameter_file->get_name(true) + "_" + name);
  }
  return must_exist && Smart_file_name(result.text()).exists();
}

bool Common_parameters_directory::backup_filename(File_name &result, bool must_exist) const {
  return document_filename(("backup" + copy_extension_with_dot()).c_str(), result, must_exist);
}

bool Common_parameters_directory::notes_filename(File_name &result, bool must_exist) const {
  return document_filename("notes.txt", result, must_exist);
}

bool Common_parameters_directory::details_filename(File_name &result, bool must_exist) const {
  return document_filename("details.htm", result, must_exist);
}

bool Common_parameters_directory::status_filename(File_name &result, bool must_exist) const {
  return document_filename("status.txt", result, must_exist);
}

bool Common_parameters_directory::explanation_filename(File_name &result, bool must_exist) const {
  return document_filename("explaination.html", result, must_exist);
}

File_name &Common_parameters_directory::get_folder_icon_filename(File_name &icon, std::int32_t &index) const {
  index = 0;
  return icon;
}

bool Common_parameters_directory::is_associated_with(const char *file_name) const {
  return without_extension_and_dots(file_name ? file_name : "") == text();
}

bool Common_parameters_directory::find_enclosing(Common_parameters_directory &candidate) const {
  std::string folder = text();
  for (;;) {
    Directory_entry_name here(folder);
    const std::string parent = here.get_path(true);
    if (parent.empty() || parent == folder) return false;
    candidate.set(parent);
    if (candidate.is_applicable()) return true;
    if (Directory_entry_name(parent).is_root()) return false;
    folder = parent;
  }
}

bool Common_parameters_directory::get_parameters_filename(File_name &result) const {
  if (!parameter_file) return false;
  result.set(parameter_file->text());
  return true;
}

bool Common_parameters_directory::write_folder_icon() const {
  File_name icon;
  std::int32_t index = 0;
  get_folder_icon_filename(icon, index);
  if (icon.empty() || !icon.exists()) return false;
  icon.qualify();
  File_name desktop_entry;
  compose_into(".directory", desktop_entry);
  const std::string path = platform::os::native_path(desktop_entry.text());
  std::vector<std::string> lines;
  if (const std::optional<std::string> old = platform::os::read_file(path)) {
    std::string line;
    for (const char c : *old) {
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  ::ORVEX::OS_FS::set_profile_string(lines, "Desktop Entry", "Icon", platform::os::native_path(icon.text()));
  std::string contents;
  for (const std::string &line : lines) contents += line + "\n";
  return platform::os::replace_file(path, contents);
}

bool copy_file(const char *source, const char *target) {
  if (!source || !target || !*target) return false;
  const std::optional<std::string> contents = platform::os::read_file(platform::os::native_path(source));
  if (!contents) return false;
  return platform::os::replace_file(platform::os::native_path(target), *contents);
}

bool make_directory_path(const char *path) {
  if (!path || !*path) return false;
  Smart_directory_name folder(path);
  return folder.create();
}

bool copy_directory_tree(const char *source, const char *target) {
  if (!source || !target || !make_directory_path(target)) return false;
  const std::string from = platform::os::native_path(source);
  if (platform::os::entry_type(from) != 4) return false;
  return platform::os::copy_tree(from, platform::os::native_path(target));
}

}  // namespace legacy::ORVEX
