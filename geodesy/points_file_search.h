#pragma once
// The search for an optional points (geocoordinates) file when none was
// named: "geocoordinates.dbf" in the start folder or above, else the one
// "*.dbf" file there, else the same for ".dat"; of several files the tool's
// own question chooses. The info lines are the ones every tool writes.

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace geodesy {

struct Points_file_search {
  // The file of this name in the start folder or above that the tool takes;
  // empty: none.
  std::function<std::string(const std::string &name)> find_named;
  // The files matching a name pattern in the start folder and the folders
  // above it, in the order the tool lists them.
  std::function<std::vector<std::string>(const std::string &pattern)> list_upwards;
  // The index of the file chosen among several; none: no file.
  std::function<std::optional<std::size_t>(const std::vector<std::string> &files)> choose;

  // The file found or chosen; empty: none. Writes its progress to log.
  std::string run(std::ostream &log) const;

private:
  std::string search(const std::string &extension, std::ostream &log) const;
};

// Lists the files (tab before each, numbered from 1) under "Multiple
// potential dbf tables found".
void list_choices(const std::vector<std::string> &files, std::ostream &log);

}  // namespace geodesy
