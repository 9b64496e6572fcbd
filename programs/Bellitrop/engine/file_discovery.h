#pragma once
// Finding the input files that a run needs and that were not named: a file
// of a given extension in the working directory or the nearest ancestor that
// holds one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VD {

class File_discovery {
public:
  // directory: the absolute working directory.
  explicit File_discovery(std::string directory);

  // Nothing when target names an existing file. Otherwise the file of the
  // first extension (else of the second) nearest the directory; within one
  // directory the last in name order. None when there is none.
  std::optional<std::string> find_file(const std::string &target, std::string_view first_extension,
                                       std::string_view second_extension = {}) const;
  // Appends every file of the extension (compared ignoring case) in the
  // directory and its ancestors, ancestors first; how many were appended.
  uint32_t list_files(std::string_view extension, std::vector<std::string> &list) const;

  const std::string &get_directory() const { return directory; }

private:
  std::string directory;
};

// Whether the file name's extension is the given one, ignoring case.
bool has_extension(std::string_view name, std::string_view extension);
// The name qualified against the directory, with "." and ".." resolved.
std::string qualify(const std::string &name, const std::string &directory);

}  // namespace VD
