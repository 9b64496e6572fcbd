/*
 * Checks how map_tool::Arguments takes command line words one at a time through recognize, reads
 * the response files that words name, and finishes in get_end. Record feeds in a program name
 * first and points the console at string streams, so that a test can supply typed input and read
 * what was written. Prompting builds on Record and switches on the hooks under which get_end shows
 * or saves the options. A false result from recognize means that the word as a whole was not
 * taken, though single letters of it may already have had their effect.
 */
#include "orvex/command/arguments_map_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/container/item_string.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Walks the list by its iterator until first or next gives null, so an empty list gives an empty
// vector. Each item gets a new string, because append_to_string adds to what is already there.
std::vector<std::string> texts(const ORVEX::Container &list) {
  std::vector<std::string> result;
  const auto items = list.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next()) {
    std::string text;
    item->append_to_string(text);
    result.push_back(text);
  }
  return result;
}

// A record that has met its program name and keeps stdin and the console apart.
struct Record : map_tool::Arguments {
  Record() {
    // The first word a record meets becomes its program file. Without this call the first word of
    // each test would be swallowed as the program name instead of being read as an option.
    recognize("prog");
    console_out = &console;
    console_in = &input;
  }
  std::ostringstream console;
  std::istringstream input;
};

TEST(map_tool_Arguments, RecognizesFlagsAndAssignments) {
  struct Case {
    std::vector<std::string> words;
    bool taken;  // of the last word
    std::function<void(const Record &)> check;
  };
  const Case cases[] = {
      {{"-vq"},
       true,
       [](const Record &r) {
         // The letters of one dashed word each count: "v" sets verbosity to 1 and "q" sets quiet.
         // Two dashes, as in "--vq", give the same result.
         EXPECT_EQ(r.verbosity, 1);
         EXPECT_TRUE(r.quiet);
       }},
      {{"--vq"},
       true,
       [](const Record &r) {
         EXPECT_EQ(r.verbosity, 1);
         EXPECT_TRUE(r.quiet);
       }},
      {{"-vx"}, false, [](const Record &r) { EXPECT_EQ(r.verbosity, 1); }},
      {{"-"}, true, [](const Record &r) { EXPECT_EQ(r.verbosity, 0); }},
      {{"--"}, true, [](const Record &r) { EXPECT_FALSE(r.quiet); }},
      {{"-h"}, false, [](const Record &r) { EXPECT_FALSE(r.help); }},
      {{"--help"}, true, [](const Record &r) { EXPECT_TRUE(r.help); }},
      {{"--Verbose"}, false, [](const Record &r) { EXPECT_EQ(r.verbosity, 0); }},
      {{"--trial", "--dry-run", "-f", "--debug", "--absolute", "--wizard"},
       true,
       [](const Record &r) {
         // These six words are recognised whole, and "--trial" and "--dry-run" are both taken. The
         // loop keeps only the answer for "--wizard", so the others are proved by their fields.
         EXPECT_TRUE(r.dry_run);
         EXPECT_TRUE(r.force);
         EXPECT_TRUE(r.debug);
         EXPECT_TRUE(r.absolute);
         EXPECT_TRUE(r.wizard);
       }},
      {{"--recursion=superdirectory", "-r"}, true, [](const Record &r) { EXPECT_EQ(r.recursion, 1); }},
      {{"-R", "--recursion=superdirectory"}, true, [](const Record &r) { EXPECT_EQ(r.recursion, 3); }},
      {{"--recursion=exclusive", "--recursion=sideways"}, true, [](const Record &r) { EXPECT_EQ(r.recursion, 4); }},
      {{"--verbose=300"}, true, [](const Record &r) { EXPECT_EQ(r.verbosity, 44); }},
      {{"--verbose=5", "--verbose=abc"}, true, [](const Record &r) { EXPECT_EQ(r.verbosity, 0); }},
      {{"--verbose=5", "--verbose="}, true, [](const Record &r) { EXPECT_EQ(r.verbosity, 0); }},
      {{"--verbose=5", "-v"}, true, [](const Record &r) { EXPECT_EQ(r.verbosity, 1); }},
      {{"--depth=3", "--depth=7"}, true, [](const Record &r) { EXPECT_EQ(r.depth, 7); }},
      {{"--language=fr", "--language=en", "--language=fr"},
       true,
       [](const Record &r) {
         // A language given twice is kept once, at the place of its first mention: fr, en, fr
         // gives fr, en.
         EXPECT_EQ(texts(r.preferred_languages), (std::vector<std::string>{"fr", "en"}));
       }},
      {{"--success=a=b"}, true, [](const Record &r) { EXPECT_EQ(r.success_file_name, "a=b"); }},
      {{"depth=3"},
       false,
       [](const Record &r) {
         // Without leading dashes "depth=3" is no assignment to the record, so depth stays at its
         // starting value. The word is not taken for a response file either.
         EXPECT_EQ(r.depth, 0);
         EXPECT_FALSE(r.response_filename);
       }},
      {{"notes.txt"}, false, [](const Record &r) { EXPECT_FALSE(r.response_filename); }},
  };
  // Each case gets a new record, so nothing carries over between rows. Numbers wrap to eight bits:
  // "--verbose=300" gives 300 - 256 = 44, and text that is no number gives 0. An unknown recursion
  // name is taken but leaves the earlier mode as it was.
  for (const Case &c : cases) {
    Record record;
    bool taken = false;
    // Overwritten on each turn, so only the answer for the last word is compared; the words before
    // it set the scene.
    for (const std::string &word : c.words) taken = record.recognize(word);
    EXPECT_EQ(taken, c.taken) << c.words.back();
    c.check(record);
  }
  EXPECT_EQ(map_tool::Arguments().depth, 0);
}

// Uses a bare record, as Record would already have spent the first word. "-x=y" looks like an
// option and like an assignment, yet it is stored unchanged as the program file, and options are
// read from the second word on.
TEST(map_tool_Arguments, FirstWordIsTheProgramWhateverItLooksLike) {
  map_tool::Arguments record;
  EXPECT_TRUE(record.recognize("-x=y"));
  ASSERT_TRUE(record.program_file);
  EXPECT_EQ(std::string(record.program_file->c_str()), "-x=y");
  EXPECT_TRUE(record.recognize("-q"));
  EXPECT_TRUE(record.quiet);
}

TEST(map_tool_Arguments, RecordedWordsAreTakenAndAssignmentsStillApply) {
  Record record;
  ORVEX::Text_list recorded;
  // While this list is set, a plain option such as "-v" is only stored, so verbosity stays 0. An
  // assignment is stored and applied as well, so depth becomes 3.
  record.recorded_arguments = &recorded;
  EXPECT_TRUE(record.recognize("-v"));
  EXPECT_EQ(record.verbosity, 0);
  EXPECT_TRUE(record.recognize("--depth=3"));
  EXPECT_EQ(record.depth, 3);
  EXPECT_EQ(texts(recorded), (std::vector<std::string>{"-v", "--depth=3"}));
}

TEST(map_tool_Arguments, EveryLetterOfALongDashedWordIsOfferedOnce) {
  struct Counting : Record {
    // Notes each name before passing it on to the real method, so the record behaves as usual
    // while the test counts the offers. "prog" was met while the Record base was being built,
    // before this override was in force.
    bool recognize_option(const std::string &name) override {
      offered.push_back(name);
      return map_tool::Arguments::recognize_option(name);
    }
    std::vector<std::string> offered;
  } record;
  const std::string letters(300, 'z');
  EXPECT_FALSE(record.recognize("-" + letters + "v"));
  // The word without its dash is offered whole first, then letter by letter: 300 times "z" and one
  // "v" make 301 letters, 302 offers in all. The final "v" still sets verbosity although the "z"
  // letters make the word as a whole refused.
  ASSERT_EQ(record.offered.size(), 1u + 301u);
  EXPECT_EQ(record.offered.front(), letters + "v");
  EXPECT_EQ(record.offered.back(), "v");
  EXPECT_EQ(record.verbosity, 1);
}

class map_tool_Arguments_files : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(root / "inner"); }
  test_support::Temporary_folder temporary;
  // Initialised from temporary, so it must stay declared after it: members are built in the order
  // of their declaration.
  const fs::path root = temporary.path();
};

TEST_F(map_tool_Arguments_files, PlainWordsWithTheResponseExtensionAreReadAsResponseFiles) {
  // The unnamed stream is destroyed at the end of the statement, which closes the file, so its
  // text is on disk before recognize reads it.
  std::ofstream(root / "job.rsp") << "-v --depth=3\n";
  std::ofstream(root / "second.rsp") << "[arguments]\n";
  std::ofstream(root / "notes.txt") << "-q\n";
  Record record;
  EXPECT_TRUE(record.recognize((root / "job.rsp").string()));
  EXPECT_EQ(record.verbosity, 1);
  EXPECT_EQ(record.depth, 3);
  ASSERT_TRUE(record.response_filename);
  EXPECT_EQ(std::string(record.response_filename->c_str()), (root / "job.rsp").string());
  // A file holding only a section header sets nothing but still counts as read, and its name
  // replaces that of the first file.
  EXPECT_TRUE(record.recognize((root / "second.rsp").string()));
  EXPECT_EQ(std::string(record.response_filename->c_str()), (root / "second.rsp").string());
  // The extension decides: "notes.txt" is not taken and its "-q" has no effect.
  EXPECT_FALSE(record.recognize((root / "notes.txt").string()));
  EXPECT_FALSE(record.quiet);
  // A missing response file is refused: it is not taken, and the reading fails.
  EXPECT_FALSE(record.recognize((root / "missing.rsp").string()));
  EXPECT_EQ(std::string(record.response_filename->c_str()), (root / "second.rsp").string());
  EXPECT_FALSE(record.get_end());
  // --response reads without keeping the name.
  std::ofstream(root / "quiet.txt") << "-q\n";
  EXPECT_TRUE(record.recognize("--response=" + (root / "quiet.txt").string()));
  EXPECT_TRUE(record.quiet);
  EXPECT_EQ(std::string(record.response_filename->c_str()), (root / "second.rsp").string());

  Record without_extension;
  // With an empty extension no plain word is read as a response file, so even "job.rsp" is refused
  // and its "-v" is not applied.
  without_extension.ref_response_file_extension().clear();
  EXPECT_FALSE(without_extension.recognize((root / "job.rsp").string()));
  EXPECT_EQ(without_extension.verbosity, 0);
}

// A file of words alone: its words are those between blanks and tabs,
// whatever the lines end in, each taken as on the command line.
TEST_F(map_tool_Arguments_files, TheWordsOfAWordsFileAreBetweenBlanksAndTabs) {
  std::ofstream(root / "tabs.rsp") << "-v\t--depth=3\t\r\r\n\t-q\t\n--success=done \t\r\n";
  Record record;
  std::ostringstream errors;
  record.set_errors(errors);
  EXPECT_TRUE(record.recognize("--response=" + (root / "tabs.rsp").string()));
  EXPECT_EQ(record.verbosity, 1);
  EXPECT_EQ(record.depth, 3);
  EXPECT_TRUE(record.quiet);
  EXPECT_EQ(record.success_file_name, "done");
  // An empty word or a stray carriage return split off as a word of its own would turn up here.
  EXPECT_TRUE(record.unrecognized_words.is_empty()) << errors.str();
  EXPECT_EQ(errors.str(), "");
}

// The kind of file has to be checked before any reading: /dev/zero never ends, and opening a pipe
// that has no writer for reading blocks, so either would hang the test.
TEST_F(map_tool_Arguments_files, ResponseFilesAreReadOnlyFromRegularFiles) {
  const std::string fifo = (root / "pipe.rsp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &device : {std::string("/dev/zero"), fifo}) {
    Record record;
    std::ostringstream errors;
    record.set_errors(errors);
    EXPECT_FALSE(record.recognize("--response=" + device)) << device;
    EXPECT_NE(errors.str().find("error: response file is not a regular file: " + device), std::string::npos);
  }
}

TEST_F(map_tool_Arguments_files, AResponseFileThatNamesItselfIsReadOnce) {
  std::ofstream(root / "self.rsp") << "-v --response=" << (root / "self.rsp").string() << "\n";
  std::ofstream(root / "a.rsp") << "--depth=3 --response=" << (root / "b.rsp").string() << "\n";
  std::ofstream(root / "b.rsp") << "-q --response=" << (root / "a.rsp").string() << "\n";
  Record record;
  std::ostringstream stream;
  record.set_errors(stream);
  // The outer file is still taken although the reference back to it is refused. The failure shows
  // on the errors stream and later in get_end, not in this result.
  EXPECT_TRUE(record.recognize("--response=" + (root / "self.rsp").string()));
  EXPECT_TRUE(record.recognize("--response=" + (root / "a.rsp").string()));
  const std::string errors = stream.str();
  EXPECT_EQ(record.verbosity, 1);
  EXPECT_EQ(record.depth, 3);
  EXPECT_TRUE(record.quiet);
  EXPECT_NE(errors.find("error: response file reads itself (cycle refused): " + (root / "self.rsp").string()),
            std::string::npos)
      << errors;
  // In the longer cycle, a.rsp to b.rsp to a.rsp, the message names the file that would be entered
  // a second time, not the one that refers to it.
  EXPECT_NE(errors.find("(cycle refused): " + (root / "a.rsp").string()), std::string::npos) << errors;
  // A cycle refused ends the reading as a response file that cannot be read does.
  EXPECT_FALSE(record.get_end());
}

TEST_F(map_tool_Arguments_files, NearerResponseFilesOverrideOuterOnes) {
  std::ofstream(root / "outer.response") << "--depth=1 --success=outer\n";
  std::ofstream(root / "inner/inner.response") << "--depth=2\n";
  const fs::path previous = fs::current_path();
  // The search starts from the working folder and climbs, so the test must stand in "inner" for
  // both files to be found. The outer one sets depth 1 and the success name; the inner one then
  // sets depth 2 and leaves the name alone.
  fs::current_path(root / "inner");
  Record record;
  EXPECT_TRUE(record.recognize("--responses"));
  // The working folder belongs to the whole process, so it is put back before the checks and
  // before the temporary folder goes away.
  fs::current_path(previous);
  EXPECT_EQ(record.depth, 2);
  EXPECT_EQ(record.success_file_name, "outer");
  EXPECT_EQ(record.responses_mode, 0);
}

// Hooks switched on; prompting itself only records that it ran.
struct Prompting : Record {
  bool is_prompting_enabled() const override { return true; }
  bool is_response_file_offer_enabled() const override { return offer; }
  bool prompt_for_arguments() override {
    prompted = true;
    return true;
  }
  bool offer = false;
};

TEST(map_tool_Arguments_end, BaseHooksWriteNothingAndReadNothing) {
  Record record;
  // The record claims to have prompted and has a raised verbosity, yet with the base hooks get_end
  // prints nothing and leaves the typed line in the input.
  record.prompted = true;
  record.verbosity = 0x47;
  record.input.str("typed\n");
  record.recognize("--language=xx");
  EXPECT_TRUE(record.get_end());
  EXPECT_EQ(record.console.str(), "");
  std::string left;
  std::getline(record.input, left);
  EXPECT_EQ(left, "typed");
}

TEST(map_tool_Arguments_end, PromptingBlockShowsTheCommandLineOnlyWithEntries) {
  Prompting empty;
  empty.prompted = true;
  empty.input.str("line\n");
  empty.get_end();
  EXPECT_EQ(empty.console.str(), "");

  Prompting record;
  record.prompted = true;
  record.expect_structure(false);
  record.get_current_section()->add_entry("a", "1", false);
  // The lone line end answers the "Press [Enter]" pause. In the expected text each entry is
  // followed by a blank, hence "a=1 " before the line break.
  record.input.str("\n");
  record.get_end();
  EXPECT_EQ(record.console.str(),
            "These options can be specified on the command line as:\na=1 \n\nPress [Enter] to continue\n");

  Prompting quiet;
  // Quiet keeps the console empty even though prompting and the offer are both switched on.
  quiet.quiet = true;
  quiet.prompted = true;
  quiet.offer = true;
  quiet.get_end();
  EXPECT_EQ(quiet.console.str(), "");
}

TEST_F(map_tool_Arguments_files, OfferWritesTheOneLineResponseFile) {
  const fs::path file = root / "saved.rsp";
  std::ofstream(file) << "old contents\nmore\n";
  Prompting record;
  record.offer = true;
  record.verbosity = 0x40;
  record.expect_structure(false);
  record.get_current_section()->add_entry("a", "1", false);
  record.get_current_section()->add_entry("b", "x y", false);
  // The typed line is the name of the file to write. That file already has two lines, and the
  // check on its contents shows that they are replaced, not added to.
  record.input.str(file.string() + "\n");
  record.get_end();
  EXPECT_EQ(record.console.str(),
            "Write command line and prompted (and loaded response file) options to a response file?\n"
            "This will allow restarting the program with the same set of options.\n"
            "Enter response file name:\n");
  std::ifstream in(file);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "a=1 b=x y \n");

  Prompting no_name;
  no_name.offer = true;
  no_name.input.str("\n");
  no_name.get_end();
  EXPECT_EQ(no_name.console.str().find("This will allow"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "saved2.rsp"));

  struct Offer_only : Prompting {
    // The offer depends on prompting as well: with is_prompting_enabled false, an enabled offer
    // writes nothing.
    bool is_prompting_enabled() const override { return false; }
  } offer_only;
  offer_only.offer = true;
  offer_only.get_end();
  EXPECT_EQ(offer_only.console.str(), "");
}

TEST(append_primary_language_codes, PrimaryCodesOfTheNamesWithARegion) {
  using namespace std::string_literals;
  // The names are separated by NUL characters or commas. The s suffix keeps the embedded NULs,
  // where building from a plain pointer would stop at the first one. A name without a region, such
  // as "de", gives nothing, and "en-US" with "en-GB" gives "en" once.
  const std::pair<std::wstring, std::vector<std::string>> cases[] = {
      {L"en-US\0fr-FR\0\0"s, {"en", "fr"}}, {L"en-US\0en-GB\0de-DE\0\0"s, {"en", "de"}}, {L"de\0\0"s, {}},
      {L"zh-Hant-TW\0\0"s, {"zh"}},         {L"pt-BR,es-ES\0\0"s, {"pt", "es"}},
  };
  for (const auto &[names, expected] : cases) {
    ORVEX::Unidirectional_list languages(true, true);
    map_tool::append_primary_language_codes(names, languages);
    EXPECT_EQ(texts(languages), expected);
  }
}

TEST(map_tool_Arguments_end, LanguagesGivenOnTheCommandLineAreKept) {
  Record record;
  record.recognize("--language=xx");
  // The end of the reading adds no further languages when the command line has given one.
  record.get_end();
  EXPECT_EQ(texts(record.preferred_languages), (std::vector<std::string>{"xx"}));
}

}  // namespace
