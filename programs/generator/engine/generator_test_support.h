#pragma once
// Helpers of the generator's tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

// Every entry below the folder with its kind, permission bits and bytes (a
// link's target): what a run must leave as it was, or make as one run alone.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path &root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const auto &entry : fs::recursive_directory_iterator(root)) {
    const fs::file_status status = entry.symlink_status();
    std::string state = std::to_string(static_cast<unsigned>(status.permissions())) + " ";
    if (fs::is_symlink(status)) {
      state += "link " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      state += "file " + text.str();
    } else {
      state += "folder";
    }
    entries[entry.path().lexically_relative(root).generic_string()] = state;
  }
  return entries;
}

}  // namespace generator_test
