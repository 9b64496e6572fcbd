/*
 * Checks ORVEX::Arguments from the words of a command line to the state they leave behind. Most
 * tests build a record, pass words through read_words and then look at its fields, its
 * unrecognized_words and the messages on the stream given to set_errors. Others cover response
 * files, the redirection of the standard streams, which lasts as long as the record, and path
 * discoveries registered with it. The errors stream has to be set before the words are read,
 * because messages are written during the reading.
 */
#include "orvex/command/arguments.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "orvex/command/command_options_data_source.h"
#include "orvex/command/command_test_support.h"
#include "orvex/command/path_discovery.h"
#include "orvex/command/progress_display.h"
#include "orvex/string/text_line.h"

namespace {

using namespace command_test;
// The fixture has the same name as the record under test, so the record is written
// ORVEX::Arguments throughout.
class Arguments : public ::testing::Test {
protected:
  No_console_input no_console;
};

// A record that counts its get_end calls.
class Counting_arguments : public ORVEX::Arguments {
public:
  // Counts and then forwards, so the record still ends its reading in the usual way.
  bool get_end() override {
    ++ends;
    return ORVEX::Arguments::get_end();
  }
  int ends = 0;
};

// Each row gives words and a check on the resulting record. Unlike the option letters of
// map_tool::Arguments, a dashed word is matched whole here.
TEST_F(Arguments, CommandLineTable) {
  struct Case {
    std::vector<std::string> words;
    std::function<void(const ORVEX::Arguments &)> check;
  };
  const std::string many_words(999, 'x');
  const std::vector<Case> cases = {
      {{"--verbose"},
       [](const ORVEX::Arguments &a) {
         // A bare "--verbose" sets verbosity to 127, which makes level 7 verbose, and it counts as
         // one recognised word.
         EXPECT_TRUE(a.verbose);
         EXPECT_EQ(a.verbosity, 127);
         EXPECT_TRUE(a.is_verbose(7));
         EXPECT_EQ(a.recognized_word_count, 1);
       }},
      {{"-v", "--verbosity=2"},
       [](const ORVEX::Arguments &a) {
         // The later "--verbosity=2" fixes the level without clearing the verbose flag, so level 2
         // is on and level 3 is off.
         EXPECT_TRUE(a.verbose);
         EXPECT_EQ(a.verbosity, 2);
         EXPECT_TRUE(a.is_verbose(2));
         EXPECT_FALSE(a.is_verbose(3));
       }},
      {{"--verbose=true"},
       [](const ORVEX::Arguments &a) {
         EXPECT_TRUE(a.verbose);
         EXPECT_EQ(a.recognized_word_count, 0);  // taken by the line reader
       }},
      {{"--verbosity=3"},
       [](const ORVEX::Arguments &a) {
         EXPECT_EQ(a.verbosity, 3);
         EXPECT_EQ(a.recognized_word_count, 0);
       }},
      {{"-trial"}, [](const ORVEX::Arguments &a) { EXPECT_TRUE(a.dry_run); }},
      {{"--dry-run", "-f", "-u", "-a", "-h", "-debug"},
       [](const ORVEX::Arguments &a) {
         // Each of the six words is counted, and "-debug" is one word despite its single dash.
         EXPECT_TRUE(a.dry_run);
         EXPECT_TRUE(a.force);
         EXPECT_TRUE(a.update);
         EXPECT_TRUE(a.absolute);
         EXPECT_TRUE(a.help);
         EXPECT_TRUE(a.debug);
         EXPECT_EQ(a.recognized_word_count, 6);
       }},
      {{"--trial"},
       [](const ORVEX::Arguments &a) {
         // Only the form with one dash, "-trial", is taken. With two dashes the word changes
         // nothing and is kept as unrecognised.
         EXPECT_FALSE(a.dry_run);
         EXPECT_EQ(texts_of(a.unrecognized_words), std::vector<std::string>{"--trial"});
       }},
      {{"-vq"},
       [](const ORVEX::Arguments &a) {
         // Letters are not split apart: "-vq" sets neither flag and stays whole among the
         // unrecognised words.
         EXPECT_FALSE(a.verbose);
         EXPECT_FALSE(a.quiet);
         EXPECT_EQ(texts_of(a.unrecognized_words), std::vector<std::string>{"-vq"});
       }},
      {{"-maxdepth=3", "--recursive"},
       [](const ORVEX::Arguments &a) {
         // The depth limit takes effect only together with recursion. The same "-maxdepth=3"
         // without "--recursive" leaves the maximum at 255, as the next row shows.
         EXPECT_EQ(a.recursion_maximum, 3);
         EXPECT_EQ(a.recursion_mode, 2);
       }},
      {{"-maxdepth=3"}, [](const ORVEX::Arguments &a) { EXPECT_EQ(a.recursion_maximum, 255); }},
      {{"-maxextent=4", "-mindepth=1", "-R"},
       [](const ORVEX::Arguments &a) {
         EXPECT_TRUE(a.recursive);
         EXPECT_EQ(a.recursion_maximum, 255);  // the depth options win with recursion
         EXPECT_EQ(a.recursion_minimum, 1);
       }},
      {{"-d=2", "-r"}, [](const ORVEX::Arguments &a) { EXPECT_EQ(a.recursion_maximum, 2); }},
      {{"--replace=0"}, [](const ORVEX::Arguments &a) { EXPECT_FALSE(a.replace); }},
      {{"--wizard"},
       [](const ORVEX::Arguments &a) {
         EXPECT_TRUE(a.wizard);
         EXPECT_EQ(a.recognized_word_count, 1);
       }},
      // A section word is never offered to the record; unknown sections take
      // their own lines.
      {{"[arguments]", "-f"},
       [](const ORVEX::Arguments &a) {
         EXPECT_TRUE(a.force);
         EXPECT_TRUE(a.unrecognized_words.is_empty());
       }},
      {{"[other]", "--success=ok.txt", "[arguments]", "--success=done.txt"},
       [](const ORVEX::Arguments &a) {
         // Words after "[other]" belong to that section, so the first "--success" never reaches
         // the record and is left over. "[arguments]" switches back, and the second one is
         // applied.
         EXPECT_EQ(a.success_file_name, "done.txt");
         EXPECT_EQ(texts_of(a.unrecognized_words), std::vector<std::string>{"--success=ok.txt"});
       }},
      {{"value=only", "plain", "-", "--"},
       [](const ORVEX::Arguments &a) {
         // "-" and "--" leave no option letters to refuse.
         EXPECT_EQ(texts_of(a.unrecognized_words), (std::vector<std::string>{"value=only", "plain"}));
         // "-" and "--" count as recognised though they set nothing, which makes two; the other
         // two words are left over.
         EXPECT_EQ(a.recognized_word_count, 2);
       }},
      {{"--language=de,fr"},
       [](const ORVEX::Arguments &a) {
         // One value may hold several languages, split at the comma and kept in the order given.
         EXPECT_EQ(texts_of(a.languages), (std::vector<std::string>{"de", "fr"}));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    ORVEX::Arguments arguments;
    Capture log(std::clog);
    read_words(arguments, c.words);
    c.check(arguments);
  }
}

TEST_F(Arguments, ProgramFileIsWordZeroAndEndRunsWithoutWords) {
  // With argc 0 there is not even a program name, so get_program_file gives null. In both cases
  // get_end must still run exactly once, as a record is finished even when no option was given.
  for (int argc : {0, 1}) {
    Counting_arguments arguments;
    const char *argv[] = {"/opt/tools/convert", nullptr};
    ORVEX::Command_options_data_source source(argc, argv);
    EXPECT_TRUE(source.get(arguments));
    EXPECT_EQ(arguments.ends, 1);
    EXPECT_EQ(arguments.recognized_word_count, 0);
    if (argc == 1) {
      ASSERT_NE(arguments.get_program_file(), nullptr);
      EXPECT_STREQ(arguments.get_program_file()->c_str(), "/opt/tools/convert");
    } else {
      EXPECT_EQ(arguments.get_program_file(), nullptr);
    }
  }
}

TEST_F(Arguments, WordsFromTheThousandthOnAreNotRead) {
  for (std::size_t position : {999u, 1000u}) {
    // Position counts from 1: 998 fillers put "--force" at the 999th word, which is read, and 999
    // fillers put it at the 1000th, which is not.
    std::vector<std::string> words(position - 1, "filler");
    words.push_back("--force");
    ORVEX::Arguments arguments;
    read_words(arguments, words);
    EXPECT_EQ(arguments.force, position == 999) << position;
  }
}

// Compares the three level questions for the same verbosity. At verbosity 0, level 0 is enabled
// but not verbose. 0x23 at level 2 answers yes to all three, while 3 at level 3 lacks the detail.
// In the rows with 0x80 set, 0x83 and 0xA7, all three answers are no.
TEST_F(Arguments, VerbosityTests) {
  struct Case {
    uint8_t verbosity;
    uint8_t level;
    bool verbose, enabled, detail;
  };
  const std::vector<Case> cases = {
      {0, 0, false, true, false},  {0, 1, false, false, false},    {3, 3, true, true, false},
      {3, 4, false, false, false}, {0x23, 2, true, true, true},    {0x83, 1, false, false, false},
      {127, 7, true, true, true},  {0xA7, 0, false, false, false},
  };
  for (const auto &c : cases) {
    ORVEX::Arguments arguments;
    arguments.verbosity = c.verbosity;
    // The casts to int make the message show numbers, since a uint8_t would be printed as a
    // character.
    EXPECT_EQ(arguments.is_verbose(c.level), c.verbose) << int(c.verbosity) << " " << int(c.level);
    EXPECT_EQ(arguments.is_level_enabled(c.level), c.enabled) << int(c.verbosity) << " " << int(c.level);
    EXPECT_EQ(arguments.is_detail_enabled(c.level), c.detail) << int(c.verbosity) << " " << int(c.level);
  }
}

// The collator's listing of the folder's response files takes their
// extension in any letter case, and a name that is only the extension is
// no response file.
TEST_F(Arguments, TheFoldersResponseFilesAreFoundInAnyLetterCase) {
  Temporary_folder folder;
  folder.write("JOB.RSP", "[arguments]\r\n--force=1\r\n");
  folder.write(".rsp", "[arguments]\r\n--verbosity=5\r\n");
  // The search for "--responses" begins at the working folder, so the test enters the folder
  // first. Declared after folder, this object is destroyed before it.
  const Working_folder inside(folder.path);
  ORVEX::Arguments arguments(ORVEX::Arguments::Option_table::collator);
  read_words(arguments, {"--responses"});
  EXPECT_TRUE(arguments.force);
  // The file named just ".rsp" would set verbosity to 5, so any other value shows that it was
  // passed over.
  EXPECT_NE(arguments.verbosity, 5);
}

TEST_F(Arguments, ResponseFileOverridesTheCommandLine) {
  Temporary_folder folder;
  const std::string response = folder.write("job.rsp",
                                            "# settings of the job\r\n"
                                            "[arguments]\r\n"
                                            "--verbosity=5\r\n"
                                            "--force=1\r\n");
  ORVEX::Arguments arguments;
  // The response file is the later word, so its 5 replaces the 2 already set. The comment line and
  // the CR LF ends leave no trace in the values.
  read_words(arguments, {"--verbosity=2", "--response=" + response});
  EXPECT_EQ(arguments.verbosity, 5);
  EXPECT_TRUE(arguments.force);
}

TEST_F(Arguments, ResponseFileOfKeyLinesIsReadAsParameterLines) {
  Temporary_folder folder;
  // There is no section header here, but the "=" makes this a parameter line, so it is read as a
  // key with a value and not as a plain word.
  const std::string assignments = folder.write("assign.rsp", "--verbose=true\n");
  ORVEX::Arguments arguments;
  read_words(arguments, {"--response=" + assignments});
  EXPECT_TRUE(arguments.verbose);
}

// A response file without a section header and without a key line holds a
// command line's words: each is taken as the same word on the command line,
// whatever blanks, tabs and line ends stand between them, the first word and
// words nothing takes included.
TEST_F(Arguments, AResponseFileOfWordsAloneGivesWhatTheSameWordsOnTheCommandLineGive) {
  Temporary_folder folder;
  const struct {
    const char *form;
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"one line", "--verbose --force\n", {"--verbose", "--force"}},
      {"a word a line, CR LF", "-f\r\n-u\r\n", {"-f", "-u"}},
      {"tabs, CR CR LF", "-f\t-u\t\r\r\n\t-a\n", {"-f", "-u", "-a"}},
      {"a plain word first", "plain -f\n", {"plain", "-f"}},
      {"words nothing takes", "-f --bogus\nother=1 -vq\n", {"-f", "--bogus", "other=1", "-vq"}},
      {"a comment", "# -u\n-f # keep it forced\n", {"-f"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.form);
    // This record is the measure: the same words given directly. The records filled from the file
    // are compared with it field by field, so the table needs no expected values of its own.
    ORVEX::Arguments on_command_line;
    read_words(on_command_line, c.words);
    const std::string response = folder.write("words.rsp", c.text);
    // The file is read in two ways: named by "--response" while the words are being read, and
    // passed to read_response_file after the reading has ended.
    for (const bool named : {true, false}) {
      ORVEX::Arguments from_file;
      std::ostringstream errors;
      from_file.set_errors(errors);
      if (named) {
        read_words(from_file, {"--response=" + response});
      } else {
        read_words(from_file, {});
        EXPECT_TRUE(from_file.read_response_file(ORVEX::OS::Directory_entry_name_concrete(response)));
      }
      EXPECT_EQ(from_file.verbose, on_command_line.verbose);
      // Read after the end (not named), the file's --verbose gives no verbosity of its own.
      if (named) {
        EXPECT_EQ(from_file.verbosity, on_command_line.verbosity);
      }
      EXPECT_EQ(from_file.force, on_command_line.force);
      EXPECT_EQ(from_file.update, on_command_line.update);
      EXPECT_EQ(from_file.absolute, on_command_line.absolute);
      EXPECT_EQ(from_file.quiet, on_command_line.quiet);
      // Words that nothing takes must be left over in the same order from either source. They are
      // no refusal of the file and give no message at this stage, so the errors stream stays
      // empty.
      EXPECT_EQ(texts_of(from_file.unrecognized_words), texts_of(on_command_line.unrecognized_words));
      EXPECT_FALSE(from_file.response_file_refused());
      EXPECT_EQ(errors.str(), "");
    }
  }
}

TEST_F(Arguments, MissingResponseFileIsReportedAndLeavesTheCommandLine) {
  Temporary_folder folder;
  ORVEX::Arguments arguments;
  std::ostringstream errors;
  arguments.set_errors(errors);
  // "-f" comes before the missing file and must keep its effect: the failure is reported without
  // undoing what was read.
  read_words(arguments, {"-f", "--response=" + folder.file("none.rsp")});
  EXPECT_TRUE(arguments.force);
  EXPECT_NE(
      errors.str().find("error: response file not found: " + folder.file("none.rsp") + ": No such file or directory\n"),
      std::string::npos)
      << errors.str();
}

TEST_F(Arguments, WhatAResponseFileInheritsIsReportedOnTheRecordsStream) {
  Temporary_folder folder;
  // The inherited name is relative and is resolved against the folder of job.rsp, as the expected
  // message shows. Its absence does not stop the "[arguments]" section from being read.
  const std::string response = folder.write("job.rsp", "[inherit]\n0=gone.rsp\n[arguments]\n-f=1\n");
  ORVEX::Arguments arguments;
  std::ostringstream errors;
  arguments.set_errors(errors);
  read_words(arguments, {"--response=" + response});
  EXPECT_TRUE(arguments.force);
  EXPECT_NE(errors.str().find("error: name=gone.rsp\n resolved to=" + folder.file("gone.rsp") + "\n not found.\n"),
            std::string::npos)
      << errors.str();
}

TEST_F(Arguments, ResponseFilesAreReadOnlyFromRegularFiles) {
  Temporary_folder folder;
  const std::string fifo = folder.file("pipe.rsp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // None of these can be read to an end: the two devices supply bytes forever, and a pipe without
  // a writer blocks on opening. The test finishes only if they are refused beforehand.
  for (const std::string &device : {std::string("/dev/zero"), std::string("/dev/urandom"), fifo}) {
    ORVEX::Arguments arguments;
    std::ostringstream errors;
    arguments.set_errors(errors);
    read_words(arguments, {"-f", "--response=" + device});
    EXPECT_TRUE(arguments.force) << device;
    EXPECT_NE(errors.str().find("error: response file is not a regular file: " + device), std::string::npos)
        << errors.str();
    // The same path is also given straight to the data source. It returns true even here, so a
    // refused file cannot be told from this result.
    EXPECT_TRUE(
        ORVEX::Command_options_data_source(ORVEX::OS::Directory_entry_name_concrete(device), std::cerr).get(arguments));
  }
}

TEST_F(Arguments, AResponseFileLineLongerThanTheBoundStopsTheReading) {
  Temporary_folder folder;
  // "-u=" and the digits make a line three bytes over the bound. The "-f=1" after it would set
  // force if the reading went on past that line.
  const std::string response =
      folder.write("long.rsp", "-u=" + std::string(ORVEX::longest_text_line, '1') + "\n-f=1\n");
  ORVEX::Arguments arguments;
  std::ostringstream errors;
  arguments.set_errors(errors);
  read_words(arguments, {"--response=" + response});
  EXPECT_FALSE(arguments.force);
  EXPECT_NE(errors.str().find("is longer than 1048576 bytes"), std::string::npos) << errors.str();
}

TEST_F(Arguments, FileNameIsReadOnlyWithTheResponseFileExtension) {
  Temporary_folder folder;
  const std::string with_extension = folder.write("run.RSP", "-u=1\n");
  // Both files hold the same line, so only the name can make the difference. The upper-case ".RSP"
  // counts as the response file extension.
  const std::string other = folder.write("run.txt", "-u=1\n");
  ORVEX::Arguments arguments;
  read_words(arguments, {});
  EXPECT_FALSE(arguments.take_file_name(ORVEX::OS::Directory_entry_name_concrete(other)));
  EXPECT_FALSE(arguments.update);
  EXPECT_TRUE(arguments.take_file_name(ORVEX::OS::Directory_entry_name_concrete(with_extension)));
  EXPECT_TRUE(arguments.update);
}

TEST_F(Arguments, OutputRedirectionIsRestoredAfterwards) {
  Temporary_folder folder;
  const std::string output = folder.file("out.txt");
  std::streambuf *const original = std::cout.rdbuf();
  {
    ORVEX::Arguments arguments;
    read_words(arguments, {"-o=" + output});
    EXPECT_NE(std::cout.rdbuf(), original);
    std::cout << "redirected line" << std::endl;
  }
  EXPECT_EQ(std::cout.rdbuf(), original);
  EXPECT_EQ(read_file(output), "redirected line\n");
}

TEST_F(Arguments, InputRedirectionIsRestoredAfterwards) {
  Temporary_folder folder;
  const std::string input = folder.write("in.txt", "first answer\n");
  // Remembered before the record exists, so the check after the block shows that std::cin has its
  // own buffer again and not one that ended with the record.
  std::streambuf *const original = std::cin.rdbuf();
  {
    ORVEX::Arguments arguments;
    read_words(arguments, {"-i=" + input});
    std::string line;
    std::getline(std::cin, line);
    EXPECT_EQ(line, "first answer");
  }
  EXPECT_EQ(std::cin.rdbuf(), original);
}

TEST_F(Arguments, UnopenableRedirectionFilesLeaveTheStreamsAndAreNamedWithTheirCause) {
  Temporary_folder folder;
  const std::string missing_folder = folder.file("missing/folder");
  // Each row names one file and leaves the other empty, so exactly one message is expected and the
  // streams must stay untouched. The causes are a missing folder for output, a folder in place of
  // the output file, and a missing input file.
  struct Case {
    std::string output, input, message;
  } cases[] = {
      {missing_folder + "/out.txt", "",
       "error: could not open output file " + missing_folder + "/out.txt: cannot write in the folder " +
           missing_folder + ": No such file or directory\n"},
      {folder.make_folder("out"), "", "error: could not open output file " + folder.file("out") + ": Is a directory\n"},
      {"", missing_folder + "/in.txt",
       "error: could not open input file " + missing_folder + "/in.txt: No such file or directory\n"},
  };
  std::streambuf *const output = std::cout.rdbuf();
  std::streambuf *const input = std::cin.rdbuf();
  for (const Case &c : cases) {
    ORVEX::Arguments arguments;
    std::ostringstream errors;
    arguments.set_errors(errors);
    // No words are read in this test: the structure is declared and the names are set by hand, and
    // get_end alone tries to open the files.
    arguments.expect_structure(false);
    arguments.output_file_name = c.output;
    arguments.input_file_name = c.input;
    EXPECT_FALSE(arguments.get_end()) << c.message;
    EXPECT_EQ(std::cout.rdbuf(), output);
    EXPECT_EQ(std::cin.rdbuf(), input);
    EXPECT_EQ(errors.str(), c.message);
  }
}

TEST_F(Arguments, ProgressWordsReachTheDisplay) {
  ORVEX::Arguments arguments;
  // The display is shared by the whole process, so earlier tests may have added elements. The
  // check is relative to this count and stops at 8: from 3 it expects 4, from 8 still 8.
  const auto before = ORVEX::provide_progress_display().element_count;
  read_words(arguments, {"--progress=percent", "--progress-frequency=7", "-progress"});
  const auto &display = ORVEX::provide_progress_display();
  EXPECT_EQ(display.element_count, std::min<int>(before + 1, 8));
  EXPECT_TRUE(display.element_set & ORVEX::layout_element::percent);
  EXPECT_EQ(display.frequency, 7u);
  // All three words count as recognised, the two with values included, unlike "--verbosity=3" in
  // the table above, which is taken without being counted.
  EXPECT_EQ(arguments.recognized_word_count, 3);
}

TEST_F(Arguments, WordListKeepsUniqueWords) {
  ORVEX::Arguments arguments;
  // The double blank gives no empty word, and the second "b" is dropped, so the order is that of
  // first mention.
  EXPECT_TRUE(arguments.take_word_list("b a  b c"));
  EXPECT_EQ(texts_of(arguments.word_list), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(Arguments, NamesAreQualifiedAgainstTheStartDirectory) {
  // A derived record with a file name entry.
  class Tool_arguments : public ORVEX::Arguments {
  public:
    bool expect_structure(bool for_write) override {
      // The derived record declares its own entry and then calls the base, which is needed for the
      // common options to be declared as well.
      expect_directory_entry_name("--table", table, 1024);
      return ORVEX::Arguments::expect_structure(for_write);
    }
    ORVEX::OS::Directory_entry_name_concrete table{"", ORVEX::OS::entry_type_file};
  };
  Temporary_folder folder;
  Tool_arguments arguments;
  // Must be set before the words are read, as the relative name is completed against it during the
  // reading. "stations.dbf" does not exist here; qualifying a name does not require the file.
  arguments.start_directory.set_string(folder.path.string());
  read_words(arguments, {"--table=stations.dbf"});
  EXPECT_EQ(std::string(arguments.table.c_str()), (folder.path / "stations.dbf").string());
}

TEST_F(Arguments, GlobalArgumentsIsClearedWhenItsRecordEnds) {
  {
    ORVEX::Arguments arguments;
    // Points at a local record that ends with this block. The pointer must be null afterwards, or
    // later code would follow it to a destroyed object.
    ORVEX::global_arguments = &arguments;
  }
  EXPECT_EQ(ORVEX::global_arguments, nullptr);
}

}  // namespace

namespace {

TEST_F(Arguments, RegisteredDiscoveryTakesLeftOverWordsAndDiscovers) {
  Temporary_folder folder;
  folder.write("in/listed.csv", "");
  // The discovery writes the options of its section into this very object, which the checks below
  // read back. Declared before the record, it outlives the discovery that the record comes to own.
  ORVEX::OS::FS::Path_discovery_parameters parameters;
  parameters.entry_kinds = ORVEX::OS::FS::Path_discovery_parameters::kind_files;
  parameters.initial_pattern = "*.csv";
  ORVEX::Arguments arguments;
  arguments.start_directory.set_string((folder.path / "in").string());
  ORVEX::global_arguments = &arguments;
  auto discovery = std::make_unique<ORVEX::OS::FS::Path_discovery_cowl>(parameters, "points");
  // Ownership moves to the record in add_path_discovery, so this plain pointer is kept for the
  // checks. It is valid as long as the record lives.
  auto *points = discovery.get();
  arguments.add_path_discovery(std::move(discovery));
  // The first two words go to the record, which offers what it cannot use to the discovery. The
  // words after "[points]" set the options of the discovery with that name.
  read_words(arguments, {"stations.CSV", "notes.txt", "[points]", "--recursion=ascend", "--maxextent=0"});
  EXPECT_EQ(parameters.flags & ORVEX::OS::FS::Path_discovery_parameters::flag_descend, 1);
  EXPECT_EQ(parameters.maximum_extent, 0);
  const auto found = texts_of(points->get_found());
  ASSERT_EQ(found.size(), 2u);
  // The word comes first and is kept as typed; it matches "*.csv" in spite of its upper-case
  // extension. The file discovered in the start folder follows with its full path.
  EXPECT_EQ(found[0], "stations.CSV");
  EXPECT_EQ(found[1], (folder.path / "in" / "listed.csv").string());
  // "notes.txt" does not match the pattern, so the discovery leaves it among the unrecognised
  // words.
  EXPECT_EQ(texts_of(arguments.unrecognized_words), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(arguments.recognized_word_count, 1);
}

}  // namespace
