#pragma once
// Helpers of the phenology tool's tests: a working folder with a crop file
// and a weather database written by the independent ZEB writer.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Bellitrop/engine/bellitrop_program.h"

namespace bellitrop_test {

inline const char *python = "/usr/bin/python3";

struct Run {
  int code = -1;
  std::string out;
  std::string log;
};

class Working_folder {
public:
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  const std::string directory() const { return folder.path().string(); }
  void write(const std::string &name, const std::string &text) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // A database of daily Tmax and Tmin (20 and 10 unless options say
  // otherwise) from FIRST_YEAR on, see testdata/weather_fixture.py.
  void weather(const std::string &name, int first_year, int years, const std::vector<std::string> &options = {}) const {
    if (!std::filesystem::exists(python)) {
      ADD_FAILURE() << "these tests need " << python << " (package python3) to write their weather databases";
      return;
    }
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::vector<std::string> argv{python, std::string(TESTDATA_DIR) + "/weather_fixture.py", path(name),
                                  std::to_string(first_year), std::to_string(years)};
    argv.insert(argv.end(), options.begin(), options.end());
    EXPECT_EQ(test_support::run_program(argv).status, 0) << "weather_fixture.py";
  }
  Run run(const std::vector<std::string> &words, const std::string &subfolder = {}) const {
    std::ostringstream out, log;
    Run result;
    const std::string directory = subfolder.empty() ? this->directory() : path(subfolder);
    result.code = Bellitrop::run(words, directory, out, log);
    result.out = out.str();
    result.log = log.str();
    return result;
  }
  std::string read(const std::string &name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  test_support::Temporary_folder folder;
};

// The value of key in the fragment's [phenology] section, or NaN.
inline double fragment_value(const std::string &fragment, const std::string &key) {
  std::istringstream lines(fragment);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(key + "=", 0) == 0) return std::stod(line.substr(key.size() + 1));
  return std::nan("");
}

}  // namespace bellitrop_test
