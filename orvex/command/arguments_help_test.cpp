// Help, option descriptions, the summarising command line and interactive
// prompting of the arguments record. Prompting runs in a child process whose
// standard input is a pseudo-terminal or a pipe.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/command/arguments.h"
#include "orvex/command/command_test_support.h"
#include "orvex/command/path_discovery.h"
#include "platform/os/file_system.h"

namespace {

using namespace command_test;

// A tool's record: the common options and a section "job" of its own.
class Job_arguments : public ORVEX::Arguments {
public:
  bool expect_structure(bool for_write) override {
    const bool common = Arguments::expect_structure(for_write);
    set_current_section("job");
    const bool own = expect_string("name", name, 80, "Job name", "any text") &&
                     expect_int32("count", count, "Number of runs") &&
                     expect_directory_entry_name("table", table, 1024, "Points table");
    set_current_section(get_primary_section_name());
    return common && own;
  }
  bool get_author(std::string &text) const override {
    text = "maintainers of the job tools";
    return true;
  }
  bool requires_prompting() const override { return name.empty(); }
  bool get_end() override { return get_end_result = Arguments::get_end(); }

  bool get_end_result = false;
  std::string name;
  int32_t count = 7;
  ORVEX::OS::Directory_entry_name_concrete table{"", ORVEX::OS::entry_type_file};
};

class Console_test : public ::testing::Test {
protected:
  No_console_input no_console;
};
using write_help = Console_test;
using write_option_descriptions = Console_test;
using compose_command_line = Console_test;
using prompt_for_missing = Console_test;

TEST_F(write_help, HelpMatchesGoldenText) {
  Job_arguments arguments;
  arguments.expect_structure(false);
  arguments.verbosity = 3;
  std::ostringstream help;
  EXPECT_TRUE(arguments.write_help(help));
  EXPECT_EQ(help.str(), read_file(TESTDATA_DIR "/help.txt"));
}

TEST_F(write_help, HelpWithoutAuthorStartsWithTheGeneralOptions) {
  ORVEX::Arguments arguments;
  arguments.expect_structure(false);
  std::ostringstream help;
  arguments.write_help(help);
  EXPECT_EQ(help.str().rfind("general options:\n", 0), 0u);
}

TEST_F(write_option_descriptions, OptionDescriptionsMatchGoldenText) {
  // Only the "arguments" section is described; declared for writing, so the
  // depth aliases are left out.
  Job_arguments arguments;
  arguments.expect_structure(true);
  arguments.success_file_name = "done.flag";
  std::ostringstream descriptions;
  EXPECT_TRUE(arguments.write_option_descriptions(descriptions));
  EXPECT_EQ(descriptions.str(), read_file(TESTDATA_DIR "/option_descriptions.txt"));
}

TEST_F(write_option_descriptions, WizardWordWritesTheDescriptionsToStandardOutput) {
  ORVEX::Arguments arguments;
  Capture output(std::cout);
  read_words(arguments, {"--wizard", "-q"});
  EXPECT_EQ(output.str().rfind("[--verbose]\ncaption:en=Verbose log\ndefault=0\n[-v]\n", 0), 0u);
}

TEST_F(compose_command_line, ComposedCommandLineNamesSectionsOnlyWhenThereAreSeveral) {
  {
    ORVEX::Arguments arguments;
    arguments.expect_structure(true);
    arguments.force = true;
    std::string line;
    const uint32_t count = arguments.compose_command_line(line);
    EXPECT_EQ(line.rfind("--verbose=0 -v=0 --recursive=0 ", 0), 0u);
    EXPECT_NE(line.find(" --force=1 -f=1 "), std::string::npos);
    EXPECT_EQ(line.find('['), std::string::npos);
    EXPECT_EQ(count, 28u);
  }
  {
    // A path discovery brings its own section.
    ORVEX::OS::FS::Path_discovery_parameters parameters;
    parameters.initial_pattern = "*.csv";
    ORVEX::Arguments arguments;
    arguments.add_path_discovery(std::make_unique<ORVEX::OS::FS::Path_discovery_cowl>(parameters, "points"));
    arguments.expect_structure(true);
    std::string line;
    arguments.compose_command_line(line);
    EXPECT_EQ(line.rfind("[arguments] --verbose=0 ", 0), 0u);
    EXPECT_NE(line.find(" pointss= points= [points] --recursion= --maxextent=255 --minextent=0 "), std::string::npos);
  }
}

// ---- Prompting in a child process ---------------------------------------------

struct Child_result {
  int exit_code = -1;
  std::string output;  // standard output and standard error, as written
};

// Reads everything the child writes until it closes its end. A child that
// still waits for input after 20 seconds is killed, so that a wrong count of
// answers fails the test instead of hanging it.
std::string drain(int fd, pid_t child) {
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, 20000);
    if (ready == 0) {
      ::kill(child, SIGKILL);
      return text + "\n[child killed: it waited for more input]";
    }
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return text;  // end of file, or EIO once the terminal's last user is gone
  }
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

[[noreturn]] void end_child(const std::function<int()> &body) {
  const int code = body();
  std::cout.flush();
  std::clog.flush();
  std::cerr.flush();
  ::_exit(code);
}

// body runs with standard input, output and error on a pseudo-terminal (raw:
// no echo, no line-end translation); input is typed in advance.
Child_result run_on_terminal(const std::function<int()> &body, const std::string &input) {
  termios raw{};
  ::cfmakeraw(&raw);
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, &raw, nullptr);
  if (pid == 0) end_child(body);
  Child_result result;
  if (pid < 0) return result;
  if (!input.empty()) (void)!::write(master, input.data(), input.size());
  result.output = drain(master, pid);
  ::close(master);
  result.exit_code = wait_for(pid);
  return result;
}

// body runs with standard input from a pipe holding input.
Child_result run_on_pipe(const std::function<int()> &body, const std::string &input) {
  int to_child[2], from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(from_child[1], STDOUT_FILENO);
    ::dup2(from_child[1], STDERR_FILENO);
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
    end_child(body);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // A child that ends without reading its input must not end the test by a
  // broken pipe: the write then just fails.
  std::signal(SIGPIPE, SIG_IGN);
  (void)!::write(to_child[1], input.data(), input.size());
  ::close(to_child[1]);
  Child_result result;
  result.output = drain(from_child[0], pid);
  ::close(from_child[0]);
  result.exit_code = wait_for(pid);
  return result;
}

// Reads the words into a Job_arguments record; prints its values and exits
// 0 when reading ended well.
std::function<int()> job_tool(std::vector<std::string> words) {
  return [words] {
    Job_arguments arguments;
    std::vector<const char *> argv{"job"};
    for (const auto &word : words) argv.push_back(word.c_str());
    ORVEX::Command_options_data_source source(static_cast<int>(argv.size()), argv.data());
    source.get(arguments);
    const bool ended = arguments.get_end_result;
    std::cout << "RESULT name=" << arguments.name << " count=" << arguments.count
              << " table=" << arguments.table.c_str() << std::endl;
    return ended ? 0 : 1;
  };
}

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST_F(prompt_for_missing, PromptsOnATerminalForWhatWasNotGiven) {
  Temporary_folder folder;
  const std::string table = folder.write("points.csv", "ID lat lon\n");
  const std::string response = folder.file("saved.rsp");
  const std::string answers =
      ".\n"              // ends the prompts of section arguments
      "  first job  \n"  // name, blanks trimmed
      "\n"               // count keeps 7
      "missing.csv\n" +  // table: asked again, the file does not exist
      table +
      "\n"                // an existing file ends the prompt
      "\n"                // Press [Enter] to continue
      + response + "\n";  // Enter response file name
  const Child_result child = run_on_terminal(job_tool({}), answers);
  EXPECT_EQ(child.exit_code, 0) << child.output;
  const std::string &out = child.output;
  EXPECT_TRUE(contains(out,
                       "section: arguments\nExpected arguments where not given on the command line or "
                       "response file.\n"));
  EXPECT_TRUE(contains(out,
                       "Enter [.] to stop prompts (the default values will be retained) for the current "
                       "section.\nenter [:] to stop remaining prompts.\n\nDates are entered"));
  EXPECT_TRUE(contains(out, "Verbose log\ndata type:bool\n--verbose=0\nsection: job\n"));
  EXPECT_TRUE(contains(out, "Job name\nany text\ndata type:string\nname=\n"));
  EXPECT_TRUE(contains(out, "Number of runs\ndata type:int32\ncount=7\n\r\n"));
  // The file entry shows no type name and is asked until the file exists.
  EXPECT_TRUE(contains(out, "Points table\ntable=\n"));
  EXPECT_TRUE(contains(out, "\ntable=missing.csv\n"));
  EXPECT_EQ(out.find("data type:", out.find("Points table")), std::string::npos);
  EXPECT_TRUE(contains(out, "These options can be specified on the command line as:\n[arguments] --verbose=0"));
  EXPECT_TRUE(contains(out, "\n\nPress [Enter] to continue\n"));
  EXPECT_TRUE(contains(out,
                       "Write command line and prompted (and loaded response file) options to a response "
                       "file?\nEnter response file name:\n"));
  EXPECT_TRUE(contains(out, "RESULT name=first job count=7 table=" + table + "\n"));
  // The saved options are a response file that restores them.
  const std::string saved = read_file(response);
  EXPECT_EQ(saved.rfind("[arguments]\n--verbose=0\n-v=0\n", 0), 0u) << saved;
  EXPECT_TRUE(contains(saved, "\n[job]\nname=first job\ncount=7\ntable=")) << saved;
  Job_arguments restarted;
  read_words(restarted, {"--response=" + response});
  EXPECT_EQ(restarted.name, "first job");
  EXPECT_EQ(platform::os::native_path(restarted.table.c_str()), table);  // stored with "\\" separators
}

// The offered response file never takes the place of a file the run reads
// or of a file of another kind; an existing response file is replaced only
// when the user says so, and only by the whole new file (a link at the name
// is replaced, not written through).
TEST_F(prompt_for_missing, TheOfferedResponseFileReplacesOnlyAnOptionsFileTheUserAgreesTo) {
  static const char database_start[] = "ZEB\x01\0\0\0\x10 station 17\n\0\0\x7f";
  const std::string database_bytes(database_start, sizeof database_start - 1);
  const std::string old_options = "[arguments]\n--verbose=1\n[job]\nname=before\n";
  struct Row {
    const char *what;
    std::vector<std::string> words;  // before "[job] name=now", with "@" for the folder
    std::string name;                // answered for the response file name
    std::string replace_answer;      // typed after it (none: the question is not asked)
    int exit_code;
    std::string said;  // on the terminal, "@" for the folder
    bool replaced;     // the name holds the new options afterwards
  };
  const std::vector<Row> rows = {
      {"the run's database, named on the command line",
       {"@/valley.ZEB"},
       "valley.ZEB",
       "",
       1,
       "error: the response file @/valley.ZEB is not written: it is the run's input @/valley.ZEB (they are the "
       "same file)\n",
       false},
      {"the run's database through a link",
       {"@/valley.ZEB"},
       "shortcut.ZEB",
       "",
       1,
       "error: the response file @/shortcut.ZEB is not written: it is the run's input @/valley.ZEB",
       false},
      {"the response file the run read",
       {"--response=@/old.rsp"},
       "old.rsp",
       "",
       1,
       "error: the response file @/old.rsp is not written: it is the run's input @/old.rsp",
       false},
      {"a database not named",
       {},
       "valley.ZEB",
       "",
       1,
       "error: the response file @/valley.ZEB is not written: it holds binary data: it is no response file\n",
       false},
      {"a text without the options' section",
       {},
       "notes.txt",
       "",
       1,
       "error: the response file @/notes.txt is not written: it has no section [arguments]: it is no response "
       "file\n",
       false},
      {"a FIFO",
       {},
       "pipe.rsp",
       "",
       1,
       "error: the response file @/pipe.rsp is not written: it is a FIFO, not a response file\n",
       false},
      {"an options file, kept by n",
       {},
       "old.rsp",
       "n\n",
       0,
       "Replace the response file @/old.rsp? [y/N]\nThe response file @/old.rsp is kept as it is.\n",
       false},
      {"an options file, kept by Enter", {}, "old.rsp", "\n", 0, "Replace the response file @/old.rsp? [y/N]\n", false},
      {"an options file, replaced by y", {}, "old.rsp", "y\n", 0, "Replace the response file @/old.rsp? [y/N]\n", true},
      {"a link to an options file, replaced by yes",
       {},
       "link.rsp",
       " yes\n",
       0,
       "Replace the response file @/link.rsp? [y/N]\n",
       true},
      {"a new name", {}, "new.rsp", "", 0, "Enter response file name:\n", true},
  };
  const auto in_folder = [](std::string text, const std::string &folder) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
    return text;
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    Temporary_folder folder;
    const std::string at = folder.path.string();
    folder.write("valley.ZEB", database_bytes);
    folder.write("old.rsp", old_options);
    folder.write("notes.txt", "my notes\n[job]\nname=mine\n");
    folder.write("victim.rsp", old_options);
    ASSERT_TRUE(platform::os::make_link("valley.ZEB", folder.file("shortcut.ZEB"), true));
    ASSERT_TRUE(platform::os::make_link("victim.rsp", folder.file("link.rsp"), true));
    ASSERT_EQ(::mkfifo(folder.file("pipe.rsp").c_str(), 0600), 0);
    std::vector<std::string> words;
    for (const std::string &word : row.words) words.push_back(in_folder(word, at));
    words.insert(words.end(), {"[job]", "name=now"});
    const std::string target = folder.file(row.name);
    struct stat before {};
    ::lstat(target.c_str(), &before);
    const std::string old_bytes = S_ISREG(before.st_mode) || S_ISLNK(before.st_mode) ? read_file(target) : "";

    const Child_result child = run_on_terminal(job_tool(words), target + "\n" + row.replace_answer);
    EXPECT_EQ(child.exit_code, row.exit_code) << child.output;
    EXPECT_TRUE(contains(child.output, in_folder(row.said, at))) << child.output;
    EXPECT_EQ(contains(child.output, "? [y/N]"), !row.replace_answer.empty()) << child.output;

    struct stat after {};
    ASSERT_EQ(::lstat(target.c_str(), &after), 0);
    if (row.replaced) {
      // A regular file of its own at the name, with the options of this run.
      EXPECT_TRUE(S_ISREG(after.st_mode));
      const std::string saved = read_file(target);
      EXPECT_EQ(saved.rfind("[arguments]\n--verbose=0\n", 0), 0u) << saved;
      EXPECT_TRUE(contains(saved, "\n[job]\nname=now\n")) << saved;
      if (!S_ISREG(before.st_mode)) {
        EXPECT_EQ(after.st_mode & 07777, platform::os::new_file_mode());
      }
    } else {
      // The same entry, holding the same bytes.
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      if (S_ISREG(after.st_mode) || S_ISLNK(after.st_mode)) {
        EXPECT_EQ(read_file(target), old_bytes);
      }
    }
    // What the run read and what a link named stay as they were.
    EXPECT_EQ(read_file(folder.file("valley.ZEB")), database_bytes);
    EXPECT_EQ(read_file(folder.file("victim.rsp")), old_options);
    // No working file is left beside.
    for (const auto &entry : std::filesystem::directory_iterator(folder.path))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

TEST_F(prompt_for_missing, ColonEndsAllPromptsAndQuietAsksNothing) {
  struct Case {
    std::vector<std::string> words;
    std::string answers;
    bool job_section_shown;
    bool instructions_shown;
  };
  const std::vector<Case> cases = {
      {{"-f"}, ":\n\n", false, true},
      {{"-f", "--quiet"}, "", false, false},
  };
  for (const auto &c : cases) {
    const Child_result child = run_on_terminal(job_tool(c.words), c.answers);
    EXPECT_EQ(child.exit_code, 0) << child.output;
    EXPECT_EQ(contains(child.output, "section: job"), c.job_section_shown) << child.output;
    EXPECT_EQ(contains(child.output, "Interactive mode will prompt"), c.instructions_shown) << child.output;
    EXPECT_FALSE(contains(child.output, "Enter response file name:"));  // a word was recognized
    EXPECT_TRUE(contains(child.output, "RESULT name= count=7")) << child.output;
  }
}

TEST_F(prompt_for_missing, WithoutATerminalNothingIsAskedAndMissingOptionsFail) {
  const Child_result child = run_on_pipe(job_tool({}), "answer\n\n\n");
  EXPECT_EQ(child.exit_code, 1) << child.output;
  EXPECT_TRUE(contains(child.output, "error: not given on the command line or response file: [job] name\n"))
      << child.output;
  EXPECT_FALSE(contains(child.output, "section: "));
  EXPECT_FALSE(contains(child.output, "Enter response file name:"));
  EXPECT_TRUE(contains(child.output, "RESULT name= count=7"));

  // With the missing option given there is nothing to ask, and a pipe with
  // no recognized word is not asked for a response file name either.
  const Child_result given = run_on_pipe(job_tool({"[job]", "name=second"}), "\n");
  EXPECT_EQ(given.exit_code, 0) << given.output;
  EXPECT_FALSE(contains(given.output, "Enter response file name:"));
  EXPECT_TRUE(contains(given.output, "RESULT name=second count=7"));
}

TEST_F(prompt_for_missing, QuietPromptsNothing) {
  Job_arguments arguments;
  arguments.expect_structure(false);
  arguments.quiet = true;
  Capture log(std::clog);
  std::ostringstream errors;
  arguments.set_errors(errors);
  EXPECT_FALSE(arguments.prompt_for_missing());
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(errors.str(), "");
  EXPECT_FALSE(arguments.prompted);
}

}  // namespace
