/*
 * Collects the "Database" folders from a start folder up to the root, innermost first, and answers
 * lookups by going through that list. The lookups differ in what wins: those for one exact file or
 * subfolder let a later, outer match overwrite an earlier one, the search by name compares full
 * path texts, and the merged file list keeps one file per stem. The folder listing walks each
 * database breadth-first and tracks real paths, so that links cause neither repeats nor endless
 * descent. File system errors are taken as absence and do not throw.
 */
#include "Verdano/databases/databases.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <string>
#include <system_error>
#include <unordered_set>

namespace VD {

namespace fs = std::filesystem;

bool folder_exists(const fs::path &path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool file_exists(const fs::path &path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

namespace {

std::string stem_of(const fs::path &path) { return path.stem().string(); }

// Whether the real path is the folder's or lies below it (both real paths).
bool is_at_or_below(const std::string &path, const std::string &folder) {
  if (!path.starts_with(folder)) return false;
  // The separator test keeps siblings apart: "/a/bc" starts with "/a/b" but is not below it. The
  // root already ends with a separator, so it is accepted by the middle test.
  return path.size() == folder.size() || folder.ends_with('/') || path[folder.size()] == '/';
}

}  // namespace

Databases::Databases(const fs::path &start_directory, uint8_t verbosity_) : verbosity(verbosity_) {
  std::error_code error;
  fs::path folder = fs::absolute(start_directory, error).lexically_normal();
  // Without dropping a trailing separator, "/a/b/" and then its parent "/a/b" would both add the
  // same database.
  if (!folder.empty() && !folder.has_filename()) folder = folder.parent_path();
  while (true) {
    const fs::path candidate = folder / "Database";
    if (folder_exists(candidate)) directories.emplace_back(candidate);
    // The root is left only after its own "Database" was tried: from "/a" the candidates are
    // "/a/Database" and "/Database".
    const fs::path parent = folder.parent_path();
    if (parent == folder || parent.empty()) break;
    folder = parent;
  }
}

std::optional<fs::path> Databases::find_file_in_subdirectory(const std::string &subdirectory,
                                                             const std::string &file_name,
                                                             const std::string &extension) const {
  std::optional<fs::path> found;
  for (const Database_directory &database : directories) {
    const fs::path candidate = database.get_directory() / subdirectory / (file_name + "." + extension);
    // There is no early exit: the directories run from inner to outer, so the last hit is the
    // outermost.
    if (file_exists(candidate)) found = candidate;
  }
  return found;
}

std::optional<fs::path> Databases::find_subdirectory(const std::string &subdirectory) const {
  std::optional<fs::path> found;
  for (const Database_directory &database : directories) {
    const fs::path candidate = database.get_directory() / subdirectory;
    if (folder_exists(candidate)) found = candidate;
  }
  return found;
}

std::optional<fs::path> Databases::find_file_named(const std::string &subdirectory, const std::string &name) const {
  std::vector<std::string> found;
  for (const Database_directory &database : directories) {
    std::error_code error;
    for (fs::directory_iterator entry(database.get_directory() / subdirectory, error), end; !error && entry != end;
         entry.increment(error)) {
      if (!file_exists(entry->path())) continue;
      const std::string file_name = entry->path().filename().string();
      // "<name>.*": the name, a dot, any extension.
      if (file_name.size() > name.size() && file_name.compare(0, name.size(), name) == 0 &&
          file_name[name.size()] == '.')
        found.push_back(entry->path().string());
    }
  }
  if (found.empty()) return std::nullopt;
  // The comparison covers the whole path, so folder names decide before file names do:
  // "/t/a/b/Database/Soil/x.sil" beats "/t/Database/Soil/x.sil", because "a" sorts after "D".
  // Unlike the lookups above, the outer database does not win as such.
  return fs::path(*std::max_element(found.begin(), found.end()));
}

std::vector<fs::path> Databases::render_subdirectory_files(const std::string &subdirectory) const {
  std::vector<fs::path> result;
  for (const Database_directory &database : directories) {
    // The folder in the database folder or in the nearest ancestor that has one.
    std::optional<fs::path> folder;
    // The search starts in the database folder itself and then leaves it: for "/t/a/Database" it
    // tries "/t/a/Database/Rotation", "/t/a/Rotation", "/t/Rotation" and so on. Two databases can
    // therefore end at the same folder; the stem check below keeps its files from appearing twice.
    for (fs::path at = database.get_directory();; at = at.parent_path()) {
      if (folder_exists(at / subdirectory)) {
        folder = at / subdirectory;
        break;
      }
      if (at.parent_path() == at || at.parent_path().empty()) break;
    }
    if (!folder) continue;
    std::vector<fs::path> listed;
    std::error_code error;
    for (fs::directory_iterator entry(*folder, error), end; !error && entry != end; entry.increment(error))
      if (file_exists(entry->path()) && entry->path().filename().string().find('.') != std::string::npos)
        listed.push_back(entry->path());
    std::sort(listed.begin(), listed.end());
    for (const fs::path &file : listed) {
      const auto same = std::find_if(result.begin(), result.end(),
                                     [&](const fs::path &held) { return stem_of(held) == stem_of(file); });
      // The later file replaces the held one, within a folder as well as across databases:
      // "1234.VD_soil" sorts before "1234.sil", so the latter stays.
      if (same != result.end()) result.erase(same);
      result.push_back(file);
    }
  }
  std::sort(result.begin(), result.end(), [](const fs::path &a, const fs::path &b) { return a.string() < b.string(); });
  return result;
}

// Results are appended: found is not cleared, and the returned size includes what it held before.
// An empty filter admits every folder.
std::size_t Databases::list_subdirectories(std::vector<fs::path> &found, const Filter &filter, bool recursive,
                                           std::ostream *warnings) const {
  // The real folders listed so far: a folder reached again through a link
  // (or a database reached from two start folders) is not listed twice.
  std::unordered_set<std::string> listed;
  const auto real_path = [](const fs::path &path) {
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    // An empty text marks a path that could not be resolved; the callers then skip the duplicate
    // check and still use the folder.
    return error ? std::string() : real.native();
  };
  for (const Database_directory &database : directories) {
    if (verbosity > 2) std::clog << "database: " << database.get_directory().string();
    if (!filter || filter(database.get_directory(), true)) {
      if (verbosity > 2) std::clog << " (included)" << '\n';
      if (const std::string real = real_path(database.get_directory()); !real.empty() && !listed.insert(real).second)
        continue;
      // Breadth-first within a folder, in name order, so listings repeat.
      std::deque<fs::path> pending{database.get_directory()};
      while (!pending.empty()) {
        const fs::path folder = std::move(pending.front());
        pending.pop_front();
        std::vector<fs::path> subfolders;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
          std::error_code unreadable;
          const bool link = entry->is_symlink(unreadable);
          if (link && !fs::exists(entry->status(unreadable))) {
            // Named here for the database itself; its level folders' own
            // entries are named by whoever lists their files.
            if (warnings && folder == database.get_directory())
              *warnings << "warn: the link " << entry->path().string() << " cannot be followed: "
                        << (unreadable ? unreadable.message() : std::string("it names nothing")) << "; skipped"
                        << std::endl;
            continue;
          }
          // A refused folder is never queued, so what lies below it is not reached through it.
          if (!folder_exists(entry->path()) || (filter && !filter(entry->path(), true))) continue;
          subfolders.push_back(entry->path());
        }
        std::sort(subfolders.begin(), subfolders.end());
        for (const fs::path &subfolder : subfolders) {
          const std::string real = real_path(subfolder);
          if (fs::is_symlink(fs::symlink_status(subfolder, error))) {
            // The set of listed folders would miss a link to a folder above the database, which
            // was never listed, and the walk would take in that whole tree. For example, a link in
            // "/t/Database/Soil" that leads to "/t" is caught here, since "/t/Database/Soil" lies
            // below "/t".
            if (!real.empty() && is_at_or_below(real_path(folder), real)) {
              if (warnings)
                *warnings << "warn: the link " << subfolder.string() << " leads back to " << real
                          << ", a folder above it; skipped" << std::endl;
              continue;
            }
          }
          // The first path to reach a real folder is the one reported: if link "A" leads to its
          // sibling "B", "A" is listed and "B" is skipped.
          if (!real.empty() && !listed.insert(real).second) continue;
          found.push_back(subfolder);
          if (recursive) pending.push_back(subfolder);
        }
      }
    } else if (verbosity > 2) {
      std::clog << " (excluded)" << '\n';
    }
  }
  if (verbosity > 3) {
    std::clog << "info: database subdirs=" << '\n';
    for (const fs::path &folder : found) std::clog << folder.string() << '\n';
  }
  return found.size();
}

}  // namespace VD
