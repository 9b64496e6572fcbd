#pragma once
// Test helper: what Python's configparser (delimiter "=", no interpolation,
// keys as written) reads from a parameter file, one "section/key=value" line
// each (the way outside programs read the suite's parameter files).

#include <string>

#include "platform/os/testdata/run_program.h"

namespace test_support {

inline std::string configparser_dump(const std::string &path) {
  const std::string script =
      "import configparser, sys\n"
      "p = configparser.ConfigParser(delimiters=('=',), interpolation=None)\n"
      "p.optionxform = str\n"
      "p.read(sys.argv[1], encoding='latin-1')\n"
      "for s in p.sections():\n"
      "    for k, v in p.items(s):\n"
      "        print(s + '/' + k + '=' + v)\n";
  return run_program({"/usr/bin/python3", "-c", script, path}).output;
}

}  // namespace test_support
