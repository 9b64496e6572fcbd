#pragma once
// Test helper of the console programs' entries: a table of command lines,
// each run through the entry in an empty folder of its own (also the home
// folder) with streams of the test, checked for its exit status, a text on
// the stream it goes to and nothing on the other stream.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"

namespace test_support {

struct Entry_case {
  std::vector<std::string> words;  // without the program's name
  int status;
  std::string said;
  bool on_output = false;  // said goes to out (err stays empty), else to err (out stays empty)
};

using Entry = std::function<int(const std::vector<std::string> &, std::ostream &, std::ostream &)>;

// prepare, when given, fills the folder before the run.
inline void expect_entry_cases(const Entry &run, const std::vector<Entry_case> &cases,
                               const std::function<void(const Temporary_folder &)> &prepare = {}) {
  for (const Entry_case &c : cases) {
    std::string line;
    for (const std::string &word : c.words) line += " " + word;
    Temporary_folder folder;
    if (prepare) prepare(folder);
    Environment_override environment;
    environment.set("HOME", folder.path().string());
    Working_folder in(folder.path());
    std::ostringstream out, err;
    EXPECT_EQ(run(c.words, out, err), c.status) << line;
    const std::string said = c.on_output ? out.str() : err.str();
    EXPECT_NE(said.find(c.said), std::string::npos) << line << "\n" << said;
    EXPECT_EQ(c.on_output ? err.str() : out.str(), "") << line;
  }
}

}  // namespace test_support
