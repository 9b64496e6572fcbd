#pragma once
// Test helpers of the web importers' program tests: the service double as
// the proxy of every plain-http host, a run of the program in a folder with
// its standard error kept, and what outside readers (Python's urllib and
// csv, xlrd) make of the requests and the written tables.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/web/testdata/service_double.h"
#include "platform/os/testdata/run_program.h"

namespace test_support {

inline std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the program with the words in the folder; its exit status. Its
// standard error goes into errors (through the file errors_file).
inline int run_importer(const Service_double &service, const std::string &program,
                        const std::vector<std::string> &words, const std::filesystem::path &folder,
                        const std::string &errors_file, std::string &errors) {
  use_as_proxy(service.port);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), words.begin(), words.end());
  const Program_output ran = run_program(argv, {false, errors_file}, folder.string());
  std::ifstream in(errors_file);
  errors.assign(std::istreambuf_iterator<char>(in), {});
  return ran.status;
}

// outside_readers.py: "query" (the logged requests) or "table" (a text table).
inline std::string outside_reader(const std::string &mode, const std::string &file) {
  return run_program({"/usr/bin/python3", SUITE_SOURCE_DIR "/VD_suite/web/testdata/outside_readers.py", mode, file})
      .output;
}

// The request paths of a service double's log.
inline std::vector<std::string> requested_paths(const std::string &log) {
  std::vector<std::string> paths;
  for (const std::string &line : lines_of(outside_reader("query", log)))
    if (line.rfind("path ", 0) == 0) paths.push_back(line.substr(5));
  return paths;
}

struct Workbook_dump {
  std::string sheets;                        // names, each followed by ";"
  std::map<std::string, std::string> cells;  // "sheet!row,column" to "N value" or "T text"
};

// What xlrd reads from an .xls file.
inline Workbook_dump xls_cells(const std::string &file) {
  Workbook_dump dump;
  std::istringstream in(
      run_program({"/usr/bin/python3", SUITE_SOURCE_DIR "/platform/xls/testdata/dump_xls.py", file}).output);
  std::string sheet;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("sheet ", 0) == 0) {
      sheet = line.substr(6);
      dump.sheets += sheet + ";";
    }
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos && line.find(',') < blank)
      dump.cells[sheet + "!" + line.substr(0, blank)] = line.substr(blank + 1);
  }
  return dump;
}

}  // namespace test_support
