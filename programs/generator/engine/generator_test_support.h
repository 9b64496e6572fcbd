#pragma once
// Helpers of the generator's tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/testdata/run_program.h"

namespace generator_test {

// Writes a dBase table with the fixture writer (fields NAME:TYPE:LENGTH:DECIMALS
// joined by ",", rows of ","-joined values joined by ";"); its path.
inline std::string write_dbf(const std::filesystem::path &file, const std::string &fields, const std::string &rows) {
  EXPECT_EQ(test_support::run_program(
                {"/usr/bin/python3", std::string(TESTDATA_DIR) + "/write_points_dbf.py", file.string(), fields, rows})
                .status,
            0);
  return file.string();
}

}  // namespace generator_test
