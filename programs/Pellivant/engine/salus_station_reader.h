#pragma once
// Reads a SALUS weather file (root element "WDB") one station at a time with
// libxml2's push parser, fed a chunk at a time: each "Stations" element's
// attributes (namespace declarations among them, references replaced by
// their text) and the text of its first "Weather" element (the data lines;
// the text of entities referred to is not part of it). Network access and
// the loading of external entities and DTDs are off.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace SALUS {

struct Station {
  std::map<std::string, std::string> attributes;
  std::string data;             // the data lines
  std::uint32_t line = 0;       // of the station element
  std::uint32_t data_line = 0;  // of the first data line's text
};

class Station_reader {
public:
  // Reads the file (a regular one; another is "cannot be opened").
  explicit Station_reader(const std::string &file_name);
  // Reads bytes held in memory (not copied: they must outlive the reader);
  // name stands for them in messages.
  Station_reader(const char *bytes, std::size_t size, const std::string &name);
  ~Station_reader();
  Station_reader(const Station_reader &) = delete;
  Station_reader &operator=(const Station_reader &) = delete;

  // The next complete station; false at the end of the file or at an error
  // (failed tells), without a station. The stations that end before the
  // first error are given.
  bool next(Station &station);
  bool failed() const { return !problem.empty(); }
  // The parser's message (or why the file is no weather file) and its line.
  const std::string &get_problem() const { return problem; }
  std::uint32_t get_problem_line() const { return problem_line; }

private:
  struct Parser;
  void fail(const std::string &message, std::uint32_t line);
  std::unique_ptr<Parser> parser;
  std::string problem;
  std::uint32_t problem_line = 0;
  bool finished = false;
};

}  // namespace SALUS
