#pragma once
// Test helper: the daily values of a ZEB database as the independent Python
// reader (zeb_struct.py, next to this file) reads them, so that a test checks
// a written database without the suite's own ZEB library.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "platform/os/testdata/run_program.h"

namespace zeb_test {

struct Independent_value {
  float value = 0;
  int quality = 255;
};

// Variable and day (YYYYDDD) to value and quality, of every value of every
// series of the database; source_dir is the suite's source folder.
using Independent_values = std::map<std::pair<std::uint32_t, std::int32_t>, Independent_value>;

inline Independent_values independent_values(const std::string &source_dir, const std::string &database) {
  Independent_values values;
  const std::string python = "/usr/bin/python3";
  if (!std::filesystem::exists(python)) {
    ADD_FAILURE() << "this test needs " << python << " (package python3) to run zeb_struct.py";
    return values;
  }
  const test_support::Program_output read =
      test_support::run_program({python, source_dir + "/zeb/library/testdata/zeb_struct.py", "values", database});
  EXPECT_EQ(read.status, 0) << "zeb_struct.py could not read " << database;
  std::istringstream lines(read.output);
  std::string variable, step, day, seconds, bits;
  int quality = 0;
  while (lines >> variable >> step >> day >> seconds >> bits >> quality) {
    const std::uint32_t word = static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16));
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    values[{static_cast<std::uint32_t>(std::stoul(variable, nullptr, 16)), std::stoi(day)}] = {value, quality};
  }
  return values;
}

}  // namespace zeb_test
