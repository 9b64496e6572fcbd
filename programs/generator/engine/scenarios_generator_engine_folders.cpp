// The folders of the target tree and of the Database folders, listed, the
// names of paths the engine's parts share, and the lists of generated
// folders kept in a temporary file.

#include "programs/generator/engine/scenarios_generator_engine_parts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

void list_database_folder(const fs::path &folder, Scenarios_generator_engine::File_list *files,
                          std::vector<fs::path> *folders, std::ostream *warnings) {
  std::error_code error;
  Scenarios_generator_engine::File_list found;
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
    if (regular && files) found.push_back(entry->path().native());
  }
  if (folders)
    std::sort(folders->begin(), folders->end(),
              [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); });
  if (!files) return;
  found.sort();
  if (linked) {
    std::unordered_set<std::string> taken;
    found.erase_if([&](std::string_view file) {
      const std::string real = real_path_of(fs::path(file));
      return !real.empty() && !taken.insert(real).second;
    });
  }
  if (files->empty()) {
    *files = std::move(found);
  } else {
    for (const std::string &file : found) files->push_back(file);
  }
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

namespace VD {

void Scenarios_generator_engine::Spooled_names::push_back(std::string_view name) {
  held.append(name);
  ends.push_back(held.size());
  ++count;
}

void Scenarios_generator_engine::Spooled_names::mark(std::size_t i) {
  if (!spooling || i <= first_held) return;
  const std::size_t k = i - first_held;
  if (ends[k - 1] < block_size) return;
  // Each name as its length (four bytes) and its bytes.
  const std::size_t bytes = ends[k - 1];
  std::string block;
  block.reserve(bytes + k * sizeof(std::uint32_t));
  for (std::size_t j = 0, start = 0; j < k; start = ends[j++]) {
    const auto size = static_cast<std::uint32_t>(ends[j] - start);
    block.append(reinterpret_cast<const char *>(&size), sizeof size).append(held, start, size);
  }
  if (!spool.append(block)) {
    spooling = false;
    return;
  }
  held.erase(0, bytes);
  ends.erase(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(k));
  for (std::size_t &end : ends) end -= bytes;
  first_held = i;
}

bool Scenarios_generator_engine::Spooled_names::for_each(const std::function<bool(std::string_view)> &each) const {
  // The temporary file read a piece at a time; a name may span two pieces.
  std::string piece;
  std::size_t at = 0;
  std::uint64_t read = 0;
  const auto have = [&](std::size_t bytes) {
    if (piece.size() - at >= bytes) return true;
    piece.erase(0, at);
    at = 0;
    const std::uint64_t left = spool.size() - read;
    if (left < bytes - piece.size()) return false;
    const std::size_t more = static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max(bytes, block_size)));
    const std::size_t old = piece.size();
    piece.resize(old + more);
    if (!spool.read_at(read, piece.data() + old, more)) return false;
    read += more;
    return true;
  };
  while (read < spool.size() || at < piece.size()) {
    std::uint32_t size = 0;
    if (!have(sizeof size)) return false;
    std::memcpy(&size, piece.data() + at, sizeof size);
    at += sizeof size;
    if (!have(size) || !each(std::string_view(piece).substr(at, size))) return false;
    at += size;
  }
  for (std::size_t i = first_held; i < count; ++i)
    if (!each((*this)[i])) return false;
  return true;
}

}  // namespace VD
