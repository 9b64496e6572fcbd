#pragma once
// The command lines a response-file program refuses before it reads
// anything, run through the program's entry on its words: no word, an
// unknown option, a response file that is not there. Each is said on the
// error stream (the usage, the option, the file's name), the status is not
// 0, and nothing goes to the output stream. With help_on_out, "--help" puts
// the usage on the output stream and answers 0.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"

namespace zeb_test {

using Program_entry = std::function<int(const std::vector<std::string> &, std::ostream &, std::ostream &)>;

inline void expect_wrong_command_lines_refused(const std::string &program, const Program_entry &run,
                                               bool help_on_out = false) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data_home");
  const std::string missing = folder / "missing.rsp";
  const struct {
    std::vector<std::string> words;
    std::string said;
  } cases[] = {
      {{}, "usage: " + program + " <response file>"},
      {{"--bogus"}, "unknown option --bogus"},
      {{missing}, missing},
  };
  for (const auto &c : cases) {
    std::ostringstream out, err;
    EXPECT_NE(run(c.words, out, err), 0) << c.said;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "") << c.said;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "data_home")) << "a refused command line wrote settings";
  if (!help_on_out) return;
  std::ostringstream out, err;
  EXPECT_EQ(run({"--help"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str().rfind("usage: " + program + " <response file>", 0), 0u) << out.str();
  EXPECT_EQ(err.str(), "");
}

}  // namespace zeb_test
