/*
 * Runs word lists through an importer record and checks the resulting fields, untaken words and
 * count. Record directs the console to strings and expects a "*.TDF" name;
 * command_test::read_words then feeds it, and the tests look at the record afterwards. The first
 * test is a table of cases; the others cover response files in a temporary folder, the prompting
 * hooks and separated lists.
 */
#include "orvex/command/arguments_importer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/command/command_test_support.h"

namespace {

namespace fs = std::filesystem;

// A record whose console is a string, with a TDF expected, filled by the
// data source from "tool" and the words.
struct Record : importer::Arguments {
  // The streams and format_name below are already constructed when this body runs, so the pointers
  // and the reference taken here are valid for later reading.
  Record() {
    console_out = &console;
    console_in = &input;
    expect_single_filename(format_name, "*.TDF");
  }
  std::ostringstream console;
  std::istringstream input;
  std::string format_name;
};

std::vector<std::string> unrecognized(const Record &record) {
  return command_test::texts_of(record.unrecognized_words);
}

TEST(importer_Arguments, TakesEachWordAsTheBuildSays) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> untaken;
    std::function<void(const Record &)> check;
  };
  // Later words win for plain values: "--verbose=3" then "-v" ends at 1. The "--recursion" words
  // add bits instead, 1 | 2 = 3, until "-r" assigns 1.
  const Case cases[] = {
      {{"--verbose"}, {}, [](const Record &r) { EXPECT_EQ(r.verbosity, 1); }},
      {{"--verbose=3"}, {}, [](const Record &r) { EXPECT_EQ(r.verbosity, 3); }},
      {{"--verbose=3", "-v"}, {}, [](const Record &r) { EXPECT_EQ(r.verbosity, 1); }},
      {{"--v"}, {}, [](const Record &r) { EXPECT_EQ(r.verbosity, 1); }},
      {{"-vq"},
       {},
       [](const Record &r) {
         EXPECT_EQ(r.verbosity, 1);
         EXPECT_TRUE(r.quiet);
       }},
      // x is no flag: the word is not used, and not being a TDF or a
      // response file it is not taken as a file name either.
      {{"-vx"}, {"-vx"}, [](const Record &r) { EXPECT_EQ(r.verbosity, 1); }},
      {{"--recursion=subdirectory", "--recursion=superdirectory"},
       {},
       [](const Record &r) { EXPECT_EQ(r.recursion, 3); }},
      {{"--recursion=subdirectory", "--recursion=superdirectory", "-r"},
       {},
       [](const Record &r) { EXPECT_EQ(r.recursion, 1); }},
      {{"--update"},
       {},
       [](const Record &r) {
         EXPECT_TRUE(r.replace);
         EXPECT_TRUE(r.update);
       }},
      {{"--replace"}, {}, [](const Record &r) { EXPECT_FALSE(r.update); }},
      {{"-", "--"},
       {},
       [](const Record &r) {
         // Stripping the dashes leaves an empty name with no letters to refuse, so both words
         // count as taken and change nothing.
         EXPECT_EQ(r.verbosity, 0);
         EXPECT_FALSE(r.quiet);
       }},
      // "h" and "-trial" are no flags of this build.
      {{"-h", "---trial"},
       {"-h", "---trial"},
       [](const Record &r) {
         EXPECT_FALSE(r.help);
         EXPECT_FALSE(r.dry_run);
       }},
      {{"--help", "--trial"},
       {},
       [](const Record &r) {
         EXPECT_TRUE(r.help);
         EXPECT_TRUE(r.dry_run);
       }},
      {{"--depth=4", "--success=a=b", "--language=fr", "--language=en", "--language=fr"},
       {},
       [](const Record &r) {
         // The split is at the first "=", so the success value keeps the second one. All five
         // words count as taken though the repeated "fr" adds no entry.
         EXPECT_EQ(r.depth, 4);
         EXPECT_EQ(r.success_file_name, "a=b");
         EXPECT_EQ(command_test::texts_of(r.preferred_languages), (std::vector<std::string>{"fr", "en"}));
       }},
      // An assignment nothing takes is never tried as a file name.
      {{"depth=3.TDF"}, {"depth=3.TDF"}, [](const Record &r) { EXPECT_EQ(r.format_name, ""); }},
      {{"sites.TDF"}, {}, [](const Record &r) { EXPECT_EQ(r.format_name, "sites.TDF"); }},
      {{"first.TDF", "/data/second.TDF"}, {}, [](const Record &r) { EXPECT_EQ(r.format_name, "/data/second.TDF"); }},
      {{"notes.txt", "sites.tdf"}, {"notes.txt", "sites.tdf"}, [](const Record &r) { EXPECT_EQ(r.format_name, ""); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.words.front());
    Record record;
    const command_test::Capture errors(std::cerr);
    command_test::read_words(record, c.words);
    // Compares both ways: the help text must appear when help is set and be absent when it is not.
    EXPECT_EQ(errors.str().find("general options:") != std::string::npos, record.help);
    EXPECT_EQ(unrecognized(record), c.untaken);
    // A word can have an effect and still not count: "-vx" sets verbosity, yet gives 1 - 1 = 0.
    EXPECT_EQ(record.recognized_word_count, static_cast<int>(c.words.size() - c.untaken.size()));
    // The data source names the program; no word becomes its name.
    ASSERT_NE(record.get_program_file(), nullptr);
    EXPECT_STREQ(record.get_program_file()->c_str(), "tool");
    c.check(record);
  }
}

TEST(importer_Arguments, ReadsResponseFilesByNameAndTheWorkingFoldersOnRequest) {
  command_test::Temporary_folder folder;
  fs::create_directories(folder.path / "work");
  // Each temporary stream closes at the end of its statement, so the text is written out before a
  // record reads it.
  std::ofstream(folder.file("work/job.rsp")) << "--quiet\n";
  std::ofstream(folder.file("work/local.response")) << "--debug\n";
  std::ofstream(folder.file("parent.response")) << "--force\n";
  std::ofstream(folder.file("work/format.rsp")) << "--wizard\n";
  const command_test::Working_folder inside(folder.path / "work");
  {
    Record record;
    // job.rsp is read because of its extension; local.response does not match that, and the
    // "*.TDF" filter refuses it, so it stays untaken.
    command_test::read_words(record, {"job.rsp", "local.response"});
    EXPECT_TRUE(record.quiet);
    EXPECT_FALSE(record.debug);
    EXPECT_EQ(unrecognized(record), std::vector<std::string>{"local.response"});
  }
  {
    // Only the working folder's "*.response" files, not its parent's.
    Record record;
    command_test::read_words(record, {"--responses"});
    EXPECT_TRUE(record.debug);
    // parent.response would set force; a search depth of 0 keeps the search from reaching it.
    EXPECT_FALSE(record.force);
  }
  {
    // An expected file name takes a name before it can be read as a
    // response file.
    Record record;
    std::string response_name;
    record.expect_single_filename(response_name, "*.rsp");
    command_test::read_words(record, {"format.rsp"});
    EXPECT_EQ(response_name, "format.rsp");
    EXPECT_FALSE(record.wizard);
  }
}

TEST(importer_Arguments, NeverAsksUnlessADerivedRecordEnablesIt) {
  command_test::No_console_input no_input;
  Record record;
  record.verbosity = 0x40;
  // Naming a language keeps get_end from asking the platform for its languages.
  command_test::read_words(record, {"--language=en"});
  EXPECT_EQ(record.console.str(), "");

  // Both hooks are needed: get_end makes the offer only when prompting is enabled as well.
  struct Asking : Record {
    bool is_prompting_enabled() const override { return true; }
    bool is_response_file_offer_enabled() const override { return true; }
  } asking;
  // input is empty, so reading the file name fails, which counts as no answer, and no file is
  // written.
  command_test::read_words(asking, {"--language=en"});
  EXPECT_EQ(asking.console.str(),
            "Write command line and prompted (and loaded response file) options to a response file?\n"
            "Enter response file name:\n");
}

TEST(importer_Arguments, SeparatedListsFillTheWordList) {
  Record record;
  EXPECT_TRUE(record.set_separated_list("a b  c"));
  EXPECT_EQ(command_test::texts_of(record.word_list), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
