/*
 * Finds input files that were not named by looking through the working directory and its ancestors
 * up to the root. list_files lays the matches out from the root downwards, and find_file takes the
 * last one, which is therefore the nearest. find_context climbs by recursion instead and prefers
 * the folder closest to the root. Paths are normalized as text, without following symbolic links.
 */
#include "programs/Bellitrop/engine/file_discovery.h"

#include <algorithm>
#include <filesystem>

#include <ostream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_extension.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

namespace VD {

bool has_extension(std::string_view name, std::string_view extension) {
  return ORVEX::OS::has_extension(name, extension);
}

// The name ../wx.ZEB against /t/x gives /t/wx.ZEB; an absolute name ignores the directory.
std::string qualify(const std::string &name, const std::string &directory) {
  std::filesystem::path path(platform::os::native_path(name));
  if (path.is_relative()) path = std::filesystem::path(directory) / path;
  return path.lexically_normal().string();
}

// The parameter has already been moved from when the context is looked up, so the member is read
// instead; it must stay declared before context_directory.
File_discovery::File_discovery(std::string directory)
    : directory(std::move(directory)), context_directory(find_context(root, this->directory)) {}

std::optional<std::string> File_discovery::find_context(Context kind, const std::string &directory) {
  const std::filesystem::path folder = std::filesystem::path(directory).lexically_normal();
  const std::filesystem::path parent = folder.parent_path();
  if (folder == parent || parent.empty()) {
    if (kind == root) return folder.string();
    return std::nullopt;
  }
  // The ancestors are asked first, so a match nearer the root hides one in this folder. For the
  // root kind the recursion ends with the topmost folder, which is returned unchanged.
  if (auto found = find_context(kind, parent.string())) return found;
  const auto holds = [&](const char *name) { return platform::os::exists((folder / name).string()); };
  const bool is_context = (kind == scenarios && folder.filename() == "Scenarios") ||
                          (kind == project && holds(".VD_project")) || (kind == scenario && holds(".Verdano_scenario"));
  if (is_context) return folder.string();
  return std::nullopt;
}

uint32_t File_discovery::load_parameter_files(ORVEX::Data_record &record, const std::vector<std::string> &files,
                                              std::ostream &log) {
  log << "Loading parameters from files:" << std::endl;
  uint32_t read = 0;
  for (const std::string &name : files) {
    log << name << std::endl;
    ORVEX::VV_File file(name.c_str(), true);
    file.set_errors(log);
    if (file.get(record)) ++read;
    const std::string folder = std::filesystem::path(name).parent_path().string();
    const ORVEX::OS::Directory_entry_name_concrete base(folder.c_str(), ORVEX::OS::entry_type_directory);
    // Done after each file, so that its relative names are bound to its own folder before the next
    // file is read.
    record.resolve_directory_entries(base);
  }
  return read;
}

uint32_t File_discovery::list_files(std::string_view extension, std::vector<std::string> &list) const {
  std::vector<std::filesystem::path> folders;
  for (std::filesystem::path folder = std::filesystem::path(directory).lexically_normal();;
       folder = folder.parent_path()) {
    folders.push_back(folder);
    if (folder == folder.parent_path() || folder.empty()) break;
  }
  uint32_t appended = 0;
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const auto entries = platform::os::list_directory(folder->string(), true);
    // A folder that cannot be listed is passed over, so one closed ancestor does not end the
    // search.
    if (!entries) continue;
    std::vector<std::string> names;
    for (const auto &entry : *entries)
      if (!entry.is_directory && has_extension(entry.name, extension)) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
      list.push_back((*folder / name).string());
      ++appended;
    }
  }
  return appended;
}

std::optional<std::string> File_discovery::find_file(const std::string &target, std::string_view first_extension,
                                                     std::string_view second_extension) const {
  if (!target.empty() && platform::os::entry_type(target) == 8) return std::nullopt;
  std::vector<std::string> list;
  list_files(first_extension, list);
  // The second extension is tried only when the first has no match in the whole line of folders.
  if (list.empty() && !second_extension.empty()) list_files(second_extension, list);
  if (list.empty()) return std::nullopt;
  return list.back();
}

}  // namespace VD
