#pragma once
// Test helper: the values of an INI-style file as Python's configparser
// reads it (interpolation and strict checking off, keys as written), keyed
// "section/key". The outside reader that a parameter file must satisfy.

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/os/testdata/run_program.h"

namespace test_support {

struct Configparser_values {
  int status = -1;  // the interpreter's exit status (0: the file parsed)
  std::map<std::string, std::string> values;
};

inline Configparser_values read_with_configparser(const std::string &path) {
  const std::string script = path + ".configparser.py";
  std::ofstream(script) << "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='latin-1')\n"
                           "for s in c.sections():\n"
                           "    for k, v in c.items(s):\n"
                           "        print(s + '/' + k + '=' + v)\n";
  const Program_output run = run_program({"/usr/bin/python3", script, path});
  std::remove(script.c_str());
  Configparser_values result;
  result.status = run.status;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equal = line.find('=');
    if (equal != std::string::npos) result.values[line.substr(0, equal)] = line.substr(equal + 1);
  }
  return result;
}

}  // namespace test_support
