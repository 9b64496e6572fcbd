// The folders of the target tree and of the Database folders, listed, and
// the names of paths the engine's parts share.

#include "programs/generator/engine/scenarios_generator_engine_parts.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <system_error>
#include <unordered_set>

#include "orvex/string/ascii.h"

namespace VD::generator_engine_parts {

namespace fs = std::filesystem;

bool path_exists(const fs::path &path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool extension_is(const fs::path &file, std::string_view extension) {
  const std::string text = file.extension().string();
  return text.size() == extension.size() + 1 &&
         ORVEX::ascii::equal_ignoring_case(std::string_view(text).substr(1), extension);
}

std::vector<std::string> components_of(const fs::path &path) {
  std::vector<std::string> components;
  for (const fs::path &part : path)
    if (part != "/" && !part.empty()) components.push_back(part.string());
  return components;
}

void list_folder(const fs::path &folder, std::vector<fs::path> *files, std::vector<fs::path> *folders) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->is_symlink(error)) continue;
    if (entry->is_directory(error)) {
      if (folders) folders->push_back(entry->path());
    } else if (entry->is_regular_file(error) && files) {
      files->push_back(entry->path());
    }
  }
  // Entries of one folder order as their names do.
  const auto by_name = [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); };
  if (files) std::sort(files->begin(), files->end(), by_name);
  if (folders) std::sort(folders->begin(), folders->end(), by_name);
}

std::string real_path_of(const fs::path &path) {
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  return error ? std::string() : real.native();
}

void list_database_folder(const fs::path &folder, std::vector<fs::path> *files, std::vector<fs::path> *folders,
                          std::ostream *warnings) {
  std::error_code error;
  std::vector<fs::path> found;
  bool linked = false;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code unreadable;
    bool directory = false, regular = false;
    if (entry->is_symlink(unreadable)) {
      const fs::file_status status = entry->status(unreadable);
      if (!fs::exists(status)) {
        if (warnings)
          *warnings << "warn: the link " << entry->path().string()
                    << " cannot be followed: " << (unreadable ? unreadable.message() : std::string("it names nothing"))
                    << "; skipped" << std::endl;
        continue;
      }
      directory = fs::is_directory(status);
      regular = fs::is_regular_file(status);
      linked = linked || regular;
    } else {
      directory = entry->is_directory(unreadable);
      regular = !directory && entry->is_regular_file(unreadable);
    }
    if (directory && folders) folders->push_back(entry->path());
    if (regular && files) found.push_back(entry->path());
  }
  const auto by_name = [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); };
  if (folders) std::sort(folders->begin(), folders->end(), by_name);
  if (!files) return;
  std::sort(found.begin(), found.end(), by_name);
  if (linked) {
    std::unordered_set<std::string> taken;
    std::erase_if(found, [&](const fs::path &file) {
      const std::string real = real_path_of(file);
      return !real.empty() && !taken.insert(real).second;
    });
  }
  files->insert(files->end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

void list_folders_recursively(const fs::path &folder, const ORVEX::Seclusion &filter, const fs::path &base,
                              const std::function<bool(const fs::path &)> &generated, std::vector<fs::path> &found) {
  std::vector<fs::path> folders;
  list_folder(folder, nullptr, &folders);
  for (const fs::path &subfolder : folders) {
    if (!filter.is_included_path(subfolder.lexically_relative(base).generic_string(), true, true)) continue;
    if (generated(subfolder)) continue;
    found.push_back(subfolder);
    list_folders_recursively(subfolder, filter, base, generated, found);
  }
}

void list_files_recursively(const fs::path &folder, const ORVEX::Seclusion &filter, const fs::path &base,
                            const std::function<bool(const fs::path &)> &generated, std::vector<fs::path> &found) {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  list_folder(folder, &files, &folders);
  for (const fs::path &file : files)
    if (filter.is_included_path(file.lexically_relative(base).generic_string(), false, true)) found.push_back(file);
  for (const fs::path &subfolder : folders)
    if (filter.is_included_path(subfolder.lexically_relative(base).generic_string(), true, true) &&
        !generated(subfolder))
      list_files_recursively(subfolder, filter, base, generated, found);
}

std::string level_name(const fs::path &subfolder) {
  std::vector<std::string> components = components_of(subfolder);
  while (std::find(components.begin(), components.end(), "Database") != components.end())
    components.erase(components.begin());
  return components.empty() ? std::string() : components.front();
}

std::string joined(const fs::path &folder, std::string_view name) {
  std::string path = folder.native();
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

}  // namespace VD::generator_engine_parts
