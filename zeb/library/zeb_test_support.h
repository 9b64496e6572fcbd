#pragma once
// Helpers of the ZEB tests: temporary files and the independent Python writer/reader.

#include <gtest/gtest.h>
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zeb_test {

inline const char *python = "/usr/bin/python3";

// A file name in a temporary folder of its own.
using Temp_path = test_support::Temporary_file;

inline std::vector<unsigned char> file_bytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path &path, const std::vector<unsigned char> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the Python writer/reader with the arguments; its standard output.
inline std::string run_struct_script(const std::vector<std::string> &arguments) {
  if (!std::filesystem::exists(python)) {
    ADD_FAILURE() << "these tests need " << python << " (package python3) to run testdata/zeb_struct.py";
    return {};
  }
  std::vector<std::string> argv{python, std::string(TESTDATA_DIR) + "/zeb_struct.py"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const test_support::Program_output result = test_support::run_program(argv);
  EXPECT_EQ(result.status, 0) << "zeb_struct.py " << (arguments.empty() ? "" : arguments.front());
  return result.output;
}

inline std::vector<unsigned char> python_fixture(const std::string &name) {
  Temp_path out("fixture_" + name);
  run_struct_script({"fixture", name, out.str()});
  return file_bytes(out.path);
}

}  // namespace zeb_test
