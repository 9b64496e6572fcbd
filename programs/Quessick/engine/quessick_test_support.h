#pragma once
// Helpers of the map page tests: a temporary folder, the Python fixture
// writer, and the outside checkers (node, headless chromium).

#include <gtest/gtest.h>
#include "platform/os/process.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quessick_test {

namespace fs = std::filesystem;

inline const char *python = "/usr/bin/python3";

inline std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> page_lines(const std::string &page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < page.size()) {
    const std::size_t end = page.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(page.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(page.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

using Command_result = test_support::Program_output;
using test_support::run_program;

inline bool have_program(const char *name) { return platform::os::find_executable(name).has_value(); }

// The page's own script: the text between the second "<script" line and its end.
inline std::string page_script(const std::string &page) {
  const std::string open = "    <script type=\"text/javascript\">\r\n";
  const std::size_t start = page.find(open);
  const std::size_t end = page.find("    </script>", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  return page.substr(start + open.size(), end - start - open.size());
}

class Temp_folder : public ::testing::Test {
protected:
  // The mixed folder of make_map_fixtures.py.
  void write_fixtures(const fs::path &folder) const {
    ASSERT_TRUE(fs::exists(python)) << "these tests need " << python << " (package python3)";
    const Command_result made =
        run_program({python, "-B", std::string(TESTDATA_DIR) + "/make_map_fixtures.py", folder.string()});
    ASSERT_EQ(made.status, 0) << "make_map_fixtures.py " << folder;
  }

  // Loads the page in headless chromium; its stderr log (console messages
  // included) and the DOM it dumped.
  Command_result load_in_chromium(const fs::path &page, std::string &log) const {
    const fs::path profile = root / "chromium-profile";
    fs::create_directories(profile);
    const fs::path log_file = root / "chromium.log";
    std::vector<std::string> argv{"timeout",
                                  "120",
                                  "chromium",
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--enable-logging=stderr",
                                  "--v=0",
                                  "--user-data-dir=" + profile.string()};
    if (test_support::running_as_superuser()) argv.push_back("--no-sandbox");
    argv.push_back("--dump-dom");
    argv.push_back("file://" + page.string());
    Command_result result = run_program(argv, {false, log_file.string()});
    log = read_file(log_file);
    return result;
  }

  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
};

}  // namespace quessick_test
