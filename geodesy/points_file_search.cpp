/*
 * Looks for a points file by extension through three callbacks supplied by the tool, which must be
 * set before run because they are called unchecked. Within one extension an exact name wins over a
 * lone file, and the tool is asked only when several files are listed.
 */
#include "geodesy/points_file_search.h"

namespace geodesy {

std::string Points_file_search::run(std::ostream &log) const {
  log << "info: searching for optional Geocoordinates (points) file.\n"
      << "info: Geocoordinates file was not specified on the command line" << std::endl;
  std::string found = search("dbf", log);
  // Empty text also comes back when the tool declines to choose among several dbf files, so that
  // case goes on to dat as well.
  if (found.empty()) found = search("dat", log);
  if (found.empty()) log << "info: no geocoordinate DBF file found in the path." << std::endl;
  return found;
}

std::string Points_file_search::search(const std::string &extension, std::ostream &log) const {
  log << "info: searching path directories for geocoordinates." << extension << std::endl;
  if (std::string named = find_named("geocoordinates." + extension); !named.empty()) return named;
  log << "info: searching path directories for any file(s) with extension:" << extension << std::endl;
  const std::vector<std::string> files = list_upwards("*." + extension);
  if (files.size() == 1) {
    log << "info: presuming the one file found contains point geocoordinates\nfile: " << files.front() << std::endl;
    return files.front();
  }
  // An index past the end counts as no choice: with two files, index 2 gives empty text.
  if (files.size() > 1)
    if (const std::optional<std::size_t> choice = choose(files); choice && *choice < files.size())
      return files[*choice];
  return {};
}

void list_choices(const std::vector<std::string> &files, std::ostream &log) {
  log << "Multiple potential dbf tables found" << std::endl;
  // Numbers shown start at 1 while choose returns an index from 0, so entry 1 on screen is index
  // 0.
  for (std::size_t i = 0; i < files.size(); ++i) log << i + 1 << '\t' << files[i] << std::endl;
}

}  // namespace geodesy
