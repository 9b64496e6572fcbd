#pragma once
// Helpers of the command-line framework's tests: temporary folders, reading a
// whole file, capturing a standard stream, and running a record over words.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/command/arguments.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/command/text_helpers.h"
#include "platform/os/testdata/temporary_folder.h"

namespace command_test {

// The shared temporary folder, with its path as a plain member.
class Temporary_folder : public test_support::Temporary_folder {
public:
  const std::filesystem::path &path = test_support::Temporary_folder::path();
  std::string file(const std::string &name) const { return (path / name).string(); }
};

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using test_support::Working_folder;

// Sends a standard stream into a string while it lives.
class Capture {
public:
  explicit Capture(std::ostream &stream) : stream(stream), saved(stream.rdbuf(text.rdbuf())) {}
  ~Capture() { stream.rdbuf(saved); }
  std::string str() const { return text.str(); }

private:
  std::ostream &stream;
  std::ostringstream text;
  std::streambuf *saved;
};

// Standard input is /dev/null while it lives, so that nothing can wait for
// an answer however the tests are started.
class No_console_input {
public:
  No_console_input() : saved(::dup(STDIN_FILENO)) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  ~No_console_input() {
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    std::cin.clear();
  }

private:
  int saved;
};

// Fills the record from a command line "tool" followed by the words.
inline void read_words(ORVEX::Data_record &record, const std::vector<std::string> &words) {
  std::vector<const char *> argv{"tool"};
  for (const auto &word : words) argv.push_back(word.c_str());
  ORVEX::Command_options_data_source source(static_cast<int>(argv.size()), argv.data());
  source.get(record);
}

using ORVEX::texts_of;

}  // namespace command_test
