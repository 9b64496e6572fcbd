#pragma once
// Test helper: the value of a key of an INI-shaped file as the standard
// library's INI reader of /usr/bin/python3 sees it (ini_value.py beside this file).

#include <string>

#include "platform/os/testdata/run_program.h"

namespace test_support {

inline std::string outside_ini_value(const std::string &file, const std::string &section, const std::string &key) {
  const std::string script = SUITE_SOURCE_DIR "/orvex/application/testdata/ini_value.py";
  std::string output = run_program({"/usr/bin/python3", script, file, section, key}).output;
  if (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

}  // namespace test_support
