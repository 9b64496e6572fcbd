#include "orvex/command/arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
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

std::size_t occurrences(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Every word nothing took is kept as unrecognised, no more of them than
// words were given, and each kept option word or key=value word is named
// once on the errors stream.
void expect_words_taken_or_named(ORVEX::Arguments &arguments, std::ostringstream &errors, std::size_t words,
                                 const std::string &text) {
  SCOPED_TRACE(text);
  EXPECT_LE(arguments.unrecognized_words.count(), words);
  std::size_t option_words = 0;
  auto it = arguments.unrecognized_words.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    std::string word;
    item->append_to_string(word);
    if ((word.size() >= 2 && word.front() == '-') || word.find('=') != std::string::npos) ++option_words;
  }
  errors.str("");
  // A response file that was refused (said as it was read) refuses the run as well.
  EXPECT_EQ(arguments.refuse_unrecognized_options(), option_words == 0 && !arguments.response_file_refused());
  EXPECT_EQ(occurrences(errors.str(), " is no option of this program\n"), option_words);
}

// Command lines whose words are damaged, and damaged response files, read
// into the arguments.
TEST(Command_options_data_source, DamagedCommandLinesAndResponseFilesAreTakenOrNamed) {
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
    std::ostringstream errors;
    arguments.set_errors(errors);
    EXPECT_TRUE(ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(arguments));
    expect_words_taken_or_named(arguments, errors, words.size(), text);
  }
  for (const std::string &text : damage.variants(response_file, 150)) {
    const std::string damaged = folder.write("damaged.rsp", text);
    ORVEX::Arguments arguments;
    std::ostringstream errors;
    arguments.set_errors(errors);
    arguments.expect_structure(false);
    arguments.read_response_file(ORVEX::OS::Directory_entry_name_concrete(damaged));
    ORVEX::Command_options_data_source source{ORVEX::OS::Directory_entry_name_concrete(damaged), errors};
    EXPECT_TRUE(source.get(arguments));
    // Read twice: as a parameter file falling back to its words, then as words.
    expect_words_taken_or_named(arguments, errors, 2 * split_words(text).size(), text);
  }
}

// Command lines and response files damaged at a known place: each gives one
// message naming the damage, and what is whole is still read.
TEST(Command_options_data_source, ACommandLineDamagedAtAKnownPlaceGivesItsError) {
  test_support::Temporary_folder folder;
  const std::string missing = folder / "none.rsp";
  const std::string cut = folder.write("cut.rsp", "[arguments]\n--verbosity=5\n--fo");
  const std::string unknown_key = folder.write("key.rsp", "[arguments]\n--verbosity=5\nbogus_key=1\n");
  const std::string long_line =
      folder.write("long.rsp", "[arguments]\n--verbosity=5\n-u=" + std::string(std::size_t{1} << 20, '1'));
  const std::string nul = folder.write("nul.rsp", std::string("[arguments]\n--verbosity=5\n--fo\0rce=1\n", 37));
  struct Case {
    const char *what;
    std::vector<std::string> words;
    std::string errors;
    uint8_t verbosity;
  };
  const Case cases[] = {
      {"the response file missing",
       {"--verbosity=2", "--response=" + missing},
       "error: response file not found: " + missing + ": No such file or directory\n",
       2},
      {"an option word cut", {"--verbosity=2", "--forc"}, "error: --forc is no option of this program\n", 2},
      {"a response file that is a folder",
       {"--verbosity=2", "--response=" + folder.path().string()},
       "error: response file is not a regular file: " + folder.path().string() + "\n",
       2},
      // A line too long, or one holding a NUL byte, refuses the whole file
      // (said once): nothing of it is taken.
      {"a response file line beyond the bound",
       {"--response=" + long_line},
       "error: line 3 of " + long_line + " is longer than 1048576 bytes; the response file is not read.\n",
       0},
      {"a NUL byte inside a response file line",
       {"--response=" + nul},
       "error: line 3 of " + nul + " holds a NUL byte; the response file is not read.\n",
       0},
      // A line cut before its "=" is taken as the word it is, and refused
      // by its line when nothing takes it.
      {"a response file cut inside its last line",
       {"--response=" + cut},
       "error: line 3 of " + cut + ": \"--fo\" is nothing this program takes\n",
       5},
      // A key nothing declares is refused as on the command line.
      {"a response file key this program does not take",
       {"--response=" + unknown_key},
       "error: line 3 of " + unknown_key + ": \"bogus_key=1\" is nothing this program takes\n",
       5},
      {"a key this program does not take",
       {"--verbosity=2", "layer=3"},
       "error: layer=3 is no option of this program\n",
       2},
  };
  Quiet_console quiet;
  for (const Case &c : cases) {
    std::vector<const char *> argv{"tool"};
    for (const std::string &word : c.words) argv.push_back(word.c_str());
    ORVEX::Arguments arguments;
    std::ostringstream errors;
    arguments.set_errors(errors);
    EXPECT_TRUE(ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(arguments));
    // Each of them refuses the run.
    EXPECT_FALSE(arguments.refuse_unrecognized_options()) << c.what;
    EXPECT_EQ(errors.str(), c.errors) << c.what;
    EXPECT_EQ(arguments.verbosity, c.verbosity) << c.what;
    EXPECT_FALSE(arguments.force) << c.what;
  }
}

}  // namespace
