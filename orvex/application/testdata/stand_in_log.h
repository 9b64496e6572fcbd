#pragma once
// Test helper: what the stand-in programs (stand_in_program.sh beside this
// file) wrote into their log, once a number of runs have ended.

#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace test_support {

// The log's text once it holds n lines, or as it is after about 10 s.
inline std::string stand_in_log(const std::string &log, std::size_t n) {
  for (int wait = 0; wait < 1000; ++wait) {
    const std::string text = read_file(log).value_or("");
    if (std::size_t(std::count(text.begin(), text.end(), '\n')) >= n) return text;
    ::usleep(10000);
  }
  return read_file(log).value_or("");
}

}  // namespace test_support
