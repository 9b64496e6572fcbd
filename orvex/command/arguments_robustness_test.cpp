#include "orvex/command/arguments.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/command/command_options_data_source.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Standard input empty and the console streams captured for the scope.
class Quiet_console {
public:
  Quiet_console()
      : input(std::cin.rdbuf(empty.rdbuf())),
        output(std::cout.rdbuf(sink.rdbuf())),
        errors(std::cerr.rdbuf(sink.rdbuf())) {}
  ~Quiet_console() {
    std::cin.rdbuf(input);
    std::cout.rdbuf(output);
    std::cerr.rdbuf(errors);
  }

private:
  std::istringstream empty;
  std::ostringstream sink;
  std::streambuf *input, *output, *errors;
};

std::vector<std::string> split_words(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Command lines whose words are damaged, and damaged response files, read
// into the arguments.
TEST(Arguments_robustness, DamagedCommandLinesAndResponseFilesAreReadWithoutFault) {
  test_support::Temporary_folder folder;
  const std::string response_file = "# job\r\n[arguments]\r\n--verbosity=5\r\n--force=1\r\n--progress=2\r\n";
  const std::string response = folder.write("job.rsp", response_file);
  const std::string line = "--verbosity=3 -v --force -q --response=" + response +
                           " [arguments] --progress_interval=10 name=x --dry-run=true -" + " --";
  test_support::Damaged_input damage(20261219);
  Quiet_console quiet;
  for (const std::string &text : damage.variants(line, 200)) {
    // Words split at blanks, and the damaged text as one word with its NULs.
    std::vector<std::string> words = split_words(text);
    words.push_back(text);
    std::vector<const char *> argv{"tool"};
    for (const std::string &word : words) argv.push_back(word.c_str());
    ORVEX::Arguments arguments;
    ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(arguments);
  }
  for (const std::string &text : damage.variants(response_file, 150)) {
    const std::string damaged = folder.write("damaged.rsp", text);
    ORVEX::Arguments arguments;
    arguments.read_response_file(ORVEX::OS::Directory_entry_name_concrete(damaged));
    ORVEX::Command_options_data_source{ORVEX::OS::Directory_entry_name_concrete(damaged), std::cerr}.get(arguments);
  }
}

}  // namespace
