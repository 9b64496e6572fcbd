#pragma once
// The suite's "Database" folders of a start folder and of all its ancestors,
// and the lookups of named subfolders and files across them. The start
// folder's database comes first; lookups that keep the last match prefer the
// outermost database.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VD {

// Whether the path is a folder (a file), without throwing.
bool folder_exists(const std::filesystem::path &path);
bool file_exists(const std::filesystem::path &path);

// One "Database" folder.
class Database_directory {
public:
  explicit Database_directory(std::filesystem::path directory_) : directory(std::move(directory_)) {}
  virtual ~Database_directory() = default;
  const std::filesystem::path &get_directory() const { return directory; }
  // The names of its subfolders of soil files, weather databases and
  // management files (not created).
  std::filesystem::path Soil() const { return directory / "Soil"; }
  std::filesystem::path Weather() const { return directory / "Weather"; }
  std::filesystem::path Management() const { return directory / "Management"; }

private:
  std::filesystem::path directory;
};

class Databases {
public:
  // Folders excluded by the filter are not listed (nor descended into).
  using Filter = std::function<bool(const std::filesystem::path &path, bool is_directory)>;

  Databases(const std::filesystem::path &start_directory, uint8_t verbosity);

  // That file of the outermost database that has it.
  std::optional<std::filesystem::path> find_file_in_subdirectory(const std::string &subdirectory,
                                                                 const std::string &file_name,
                                                                 const std::string &extension) const;
  // That subfolder of the outermost database that has it.
  std::optional<std::filesystem::path> find_subdirectory(const std::string &subdirectory) const;
  // Among the files "<name>.*" of the subfolder in every database, the last
  // by full path text; none when there is none.
  std::optional<std::filesystem::path> find_file_named(const std::string &subdirectory, const std::string &name) const;
  // The files of the subfolder across the databases, one per name without
  // extension (an outer database's file replaces an inner one's), ascending
  // by full path.
  std::vector<std::filesystem::path> render_subdirectory_files(const std::string &subdirectory) const;
  // Every subfolder (recursively when recursive) of every included database;
  // the number of folders in found afterwards. Links to folders are followed
  // (a shared archive linked into a database), each real folder listed once;
  // a link that leads back to a folder above it, and one in a database
  // itself that cannot be followed, are named on warnings, when given, and
  // skipped.
  std::size_t list_subdirectories(std::vector<std::filesystem::path> &found, const Filter &filter, bool recursive,
                                  std::ostream *warnings = nullptr) const;

  const std::vector<Database_directory> &get_directories() const { return directories; }
  uint8_t verbosity = 0;

private:
  std::vector<Database_directory> directories;
};

}  // namespace VD
