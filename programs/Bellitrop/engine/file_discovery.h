#pragma once
// Finding the input files that a run needs and that were not named: a file
// of a given extension in the working directory or the nearest ancestor that
// holds one.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ORVEX {
class Data_record;
}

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

  // Kinds of context directory.
  enum Context : uint8_t { scenario = 0, scenarios = 1, project = 2, root = 3 };
  // The context of the kind closest to the root among the directory and its
  // ancestors (a scenario folder holds ".Verdano_scenario", a project folder
  // ".VD_project", a scenarios folder is named "Scenarios"); the root itself
  // for kind 3; none when there is none.
  static std::optional<std::string> find_context(Context kind, const std::string &directory);
  // Reads the files into the record in order, each file's relative file-name
  // entries qualified against its folder; how many were read. The names go
  // to log.
  static uint32_t load_parameter_files(ORVEX::Data_record &record, const std::vector<std::string> &files,
                                       std::ostream &log);

  const std::string &get_directory() const { return directory; }
  const std::optional<std::string> &get_context_directory() const { return context_directory; }

private:
  std::string directory;
  std::optional<std::string> context_directory;  // kind 3 of the directory
};

// Whether the file name's extension is the given one, ignoring case.
bool has_extension(std::string_view name, std::string_view extension);
// The name qualified against the directory, with "." and ".." resolved.
std::string qualify(const std::string &name, const std::string &directory);

}  // namespace VD
