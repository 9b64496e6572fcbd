#include "convert/convertor_arguments.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "orvex/command/command_options_data_source.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ZEB {
namespace {

// Reads the words in the folder (an empty one of its own when none is given).
void fill(Convertor_arguments &arguments, const std::vector<std::string> &words,
          const std::filesystem::path &folder = {}) {
  std::optional<test_support::Temporary_folder> empty;
  if (folder.empty()) empty.emplace();
  test_support::Working_folder inside(folder.empty() ? empty->path() : folder);
  std::vector<const char *> argv{"convertor", "--quiet"};
  for (const std::string &word : words) argv.push_back(word.c_str());
  ORVEX::Command_options_data_source source(static_cast<int>(argv.size()), argv.data());
  source.get(arguments);
}

TEST(Convertor_arguments, KeepsTheGivenOperationAndRefusesUnknownOnes) {
  struct Case {
    std::vector<std::string> words;
    const char *operation;
    bool runs;
  };
  const Case cases[] = {
      {{"operation=export", "station.ZEB", "table.txt"}, "export", true},  // kept, not turned into an import
      {{"operation=import", "table.txt", "station.ZEB"}, "import", true},
      {{"command=import", "table.txt"}, "import", true},
      {{"table.txt"}, "export", true},                                  // none given: export
      {{"operation=import", "export", "station.ZEB"}, "export", true},  // the word wins
      {{"import", "export"}, "export", true},                           // "export" is looked for last
      {{"operation=convert"}, "convert", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.words.front());
    Convertor_arguments arguments;
    fill(arguments, c.words);
    EXPECT_EQ(arguments.operation, c.operation);
    EXPECT_EQ(arguments.problem.empty(), c.runs) << arguments.problem;
  }
}

TEST(Convertor_arguments, AssignsTheFilesAndCompletesThePeriod) {
  Convertor_arguments exporting;
  fill(exporting, {"a.ZEB", "b.zeb", "out.txt", "layout.TDF"});
  EXPECT_EQ(exporting.ZEB_files, (std::vector<std::string>{"a.ZEB", "b.zeb"}));
  EXPECT_EQ(exporting.target_file, "out.txt");
  EXPECT_EQ(exporting.format_file(), "layout.TDF");
  EXPECT_EQ(exporting.earliest_date_time, 1.0);  // 0 is read as 1.0

  Convertor_arguments importing;
  fill(importing, {"import", "in.txt", "station"});
  EXPECT_EQ(importing.target_file, "in.txt");
  EXPECT_EQ(importing.ZEB_files, (std::vector<std::string>{"station"}));  // the second file of an import
  EXPECT_FALSE(importing.format_file().has_value());
}

void fill_keys(Convertor_arguments &arguments, const std::vector<std::string> &words) { fill(arguments, words); }

TEST(Convertor_arguments, FileNameKeysNameTheFiles) {
  using Naming = Convertor_arguments::File_naming;
  struct Case {
    std::vector<std::string> words;
    const char *operation;
    std::vector<std::string> databases;
    const char *target;  // "" for none
    const char *format;
  };
  const Case cases[] = {
      {{"export", "station.ZEB", "format.TDF", "target_filename=out.txt"},
       "export",
       {"station.ZEB"},
       "out.txt",
       "format.TDF"},
      // No operation word: an export; the last operation word wins.
      {{"station.ZEB", "format.TDF", "target_filename=out.txt"}, "export", {"station.ZEB"}, "out.txt", "format.TDF"},
      {{"export", "station.Zeb", "format.tdf", "import", "target_filename=in.txt"},
       "import",
       {"station.Zeb"},
       "in.txt",
       "format.tdf"},
      // The foreign file is named only by its key; a plain word is ignored.
      {{"station.ZEB", "data.txt"}, "export", {"station.ZEB"}, "", ""},
      // An import without a database goes to the one named after the table, in the working folder.
      {{"import", "target_filename=C:\\data\\station7.txt"}, "import", {"station7.ZEB"}, "C:\\data\\station7.txt", ""},
      {{"import", "ZEB_filename=out.ZEB", "target_filename=/data/station7.txt"},
       "import",
       {"out.ZEB"},
       "/data/station7.txt",
       ""},
      {{"ZEB_filenames=a.ZEB, b.ZEB", "ZEB_filename=c.ZEB"}, "export", {"a.ZEB", "b.ZEB"}, "", ""},
      // A key=value word is a parameter line, never a file name.
      {{"a=b.ZEB"}, "export", {}, "", ""},
      // A section word stays in force.
      {{"[years]", "target_filename=out.txt"}, "export", {}, "", ""},
      {{"[years]", "earliest=1990", "[convert]", "target_filename=out.txt"}, "export", {}, "out.txt", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.words.back());
    Convertor_arguments arguments(Naming::keys);
    fill_keys(arguments, c.words);
    EXPECT_EQ(arguments.operation, c.operation);
    EXPECT_EQ(arguments.ZEB_files, c.databases);
    EXPECT_EQ(arguments.target_file.value_or(""), c.target);
    EXPECT_EQ(arguments.format_file().value_or(""), c.format);
    EXPECT_TRUE(arguments.problem.empty()) << arguments.problem;
  }
}

TEST(Convertor_arguments, FileNameKeysReadThePeriodAndRefuseOtherOperations) {
  using Naming = Convertor_arguments::File_naming;
  Convertor_arguments period(Naming::keys);
  fill_keys(period, {"[years]", "earliest=1990", "[date_times]", "latest=1999365"});
  EXPECT_EQ(period.earliest_year, 1990);
  EXPECT_EQ(period.earliest_date_time, 1.0);  // 0 is read as 1.0
  EXPECT_EQ(period.latest_date_time, 1999365.0);
  Convertor_arguments no_section(Naming::keys);
  fill_keys(no_section, {"earliest=1990"});
  EXPECT_EQ(no_section.earliest_year, 0);  // "convert" declares no such key
  for (const char *operation : {"operation=Import", "command=convert", "operation=EXPORT"}) {
    Convertor_arguments refused(Naming::keys);
    fill_keys(refused, {operation, "target_filename=t.txt"});
    EXPECT_FALSE(refused.problem.empty()) << operation;
  }
}

// What is not named is looked for in the working folder: the one regular
// "*.ZEB" or "*.TDF" file there; several are refused by name, and a folder,
// FIFO or device is never taken.
TEST(Convertor_arguments, FindsTheFilesNotNamedInTheWorkingFolder) {
  using Naming = Convertor_arguments::File_naming;
  struct Case {
    const char *what;
    std::vector<std::string> entries;  // "name/" a folder, "name|" a FIFO, "name>" a link to /dev/null
    Naming naming;
    std::vector<std::string> words;
    std::vector<std::string> databases;
    const char *format;
    const char *problem;  // a part of it; "" for none
  };
  const Case cases[] = {
      {"one of each",
       {"a.ZEB", "f.TDF", "data.txt"},
       Naming::keys,
       {"target_filename=out.txt"},
       {"a.ZEB"},
       "f.TDF",
       ""},
      {"a lower-case extension", {"b.zeb", "g.tdf"}, Naming::words, {"out.txt"}, {"b.zeb"}, "g.tdf", ""},
      {"two databases",
       {"b.ZEB", "a.ZEB", "f.TDF"},
       Naming::keys,
       {"target_filename=out.txt"},
       {},
       "f.TDF",
       "more than one ZEB database (*.ZEB): a.ZEB, b.ZEB; name the one to use"},
      {"two descriptions",
       {"a.ZEB", "f.TDF", "e.TDF"},
       Naming::words,
       {"out.txt"},
       {"a.ZEB"},
       "",
       "more than one format description (*.TDF): e.TDF, f.TDF"},
      {"named ones are not looked for",
       {"a.ZEB", "b.ZEB", "e.TDF", "f.TDF"},
       Naming::keys,
       {"ZEB_filename=b.ZEB", "format_filename=e.TDF", "target_filename=out.txt"},
       {"b.ZEB"},
       "e.TDF",
       ""},
      {"named by words",
       {"a.ZEB", "b.ZEB", "e.TDF", "f.TDF"},
       Naming::words,
       {"b.ZEB", "f.TDF", "out.txt"},
       {"b.ZEB"},
       "f.TDF",
       ""},
      {"named by the format key", {"e.TDF", "f.TDF"}, Naming::words, {"format=f.TDF", "out.txt"}, {}, "f.TDF", ""},
      {"no folder, FIFO or device",
       {"folder.ZEB/", "fifo.ZEB|", "null.ZEB>", "a.ZEB", "folder.TDF/", "fifo.TDF|", "null.TDF>"},
       Naming::keys,
       {"target_filename=out.txt"},
       {"a.ZEB"},
       "",
       ""},
      {"only the working folder", {"sub/a.ZEB", "sub/f.TDF"}, Naming::keys, {"target_filename=out.txt"}, {}, "", ""},
      // An import goes to the database named after its foreign file, never to another one there.
      {"an import by keys",
       {"other.ZEB", "f.TDF"},
       Naming::keys,
       {"import", "target_filename=in.txt"},
       {"in.ZEB"},
       "f.TDF",
       ""},
      {"an import by words", {"s.ZEB", "f.TDF"}, Naming::words, {"import", "in.txt"}, {"s.ZEB"}, "f.TDF", ""},
      {"keys by words",
       {"a.ZEB"},
       Naming::words,
       {"ZEB_filenames=x.ZEB,y.ZEB", "target_filename=t.txt"},
       {"x.ZEB", "y.ZEB"},
       "",
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    test_support::Temporary_folder folder;
    for (std::string entry : c.entries) {
      const char kind = entry.back();
      if (kind == '/' || kind == '|' || kind == '>') entry.pop_back();
      if (kind == '/')
        folder.make_folder(entry);
      else if (kind == '|')
        ASSERT_EQ(::mkfifo((folder / entry).c_str(), 0600), 0);
      else if (kind == '>')
        std::filesystem::create_symlink("/dev/null", folder / entry);
      else
        folder.write(entry, "x\n");
    }
    Convertor_arguments arguments(c.naming);
    fill(arguments, c.words, folder.path());
    const test_support::Working_folder inside(folder.path());  // the "format" key names a file there
    EXPECT_EQ(arguments.ZEB_files, c.databases);
    EXPECT_EQ(arguments.format_file().value_or(""), c.format);
    if (*c.problem)
      EXPECT_NE(arguments.problem.find(c.problem), std::string::npos) << arguments.problem;
    else
      EXPECT_EQ(arguments.problem, "");
  }
}

// What a run is told, as far as the words below tell it.
struct Told {
  std::string operation;
  int verbosity;
  std::vector<bool> depth_first;  // of the three searches
  std::vector<std::string> databases, unrecognized;
  std::string target, problem;
  bool response_file_refused;
  bool operator==(const Told &) const = default;
};

Told told(const Convertor_arguments &arguments) {
  return {arguments.operation,
          arguments.verbosity,
          {arguments.ZEB_discovery.depth_first, arguments.target_discovery.depth_first,
           arguments.format_discovery.depth_first},
          arguments.ZEB_files,
          arguments.unrecognized_word_texts(),
          arguments.target_file.value_or(""),
          arguments.problem,
          arguments.response_file_refused()};
}

void PrintTo(const Told &t, std::ostream *out) {
  *out << "operation " << t.operation << ", verbosity " << t.verbosity << ", depth first";
  for (const bool first : t.depth_first) *out << ' ' << first;
  *out << ", databases";
  for (const std::string &name : t.databases) *out << ' ' << name;
  *out << ", unrecognized";
  for (const std::string &word : t.unrecognized) *out << " \"" << word << '"';
  *out << ", target \"" << t.target << "\", problem \"" << t.problem << "\", refused " << t.response_file_refused;
}

// A response file that holds only words gives the run what the same words
// give on the command line, named by "--response=" or as a word of its own.
TEST(Convertor_arguments, TheWordsOfAResponseFileAreTakenAsOnTheCommandLine) {
  using Naming = Convertor_arguments::File_naming;
  struct Case {
    const char *text;  // the response file
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"export\n", {"export"}},
      {"import\n", {"import"}},
      {"--depth\n", {"--depth"}},
      {"export --verbose\n", {"export", "--verbose"}},
      {"export\r\n--verbose\r\n", {"export", "--verbose"}},
      {"-d import\n", {"-d", "import"}},
      // A parameter line among the words is read as on the command line.
      {"import target_filename=in.txt\n", {"import", "target_filename=in.txt"}},
      // A comment and a byte-order mark are no words.
      {"# the weekly export\nexport\n", {"export"}},
      {"\xEF\xBB\xBF"
       "export\n",
       {"export"}},
  };
  test_support::Temporary_folder folder;
  for (const Naming naming : {Naming::keys, Naming::words}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.text);
      const std::string response = folder.write("words.rsp", c.text);
      Convertor_arguments on_the_command_line(naming);
      fill(on_the_command_line, c.words);
      const Told expected = told(on_the_command_line);
      EXPECT_TRUE(expected.unrecognized.empty());
      // With file words a plain word is the foreign file, so only the key names the response file there.
      std::vector<std::vector<std::string>> namings{{"--response=" + response}};
      if (naming == Naming::keys) namings.push_back({response});
      for (const std::vector<std::string> &named : namings) {
        SCOPED_TRACE(named.front());
        Convertor_arguments from_the_file(naming);
        fill(from_the_file, named);
        EXPECT_EQ(told(from_the_file), expected);
      }
    }
  }
}

}  // namespace
}  // namespace ZEB
