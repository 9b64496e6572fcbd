/*
 * Starts programs through posix_spawn and converts between command lines and lists of words. Each
 * start goes through spawn, which finds the program, arranges the child's descriptors and folder
 * and gives a process id; wait_for then collects the child, in the caller for the run functions
 * and on a detached thread for the start functions. The splitter and the functions that write
 * command lines follow the same quoting rules, so a change to one side must be matched on the
 * other.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include <cerrno>
#include <thread>

#include "platform/os/ascii.h"
#include "platform/os/failure.h"
#include "platform/os/file_system.h"

extern char **environ;

namespace platform::os {
namespace {

// The regular file test is needed because a folder can pass the X_OK check too, where that
// permission means searching it.
bool is_executable_file(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool ends_with_exe(const std::string &name) {
  if (name.size() < 4) return false;
  return ascii::equal_ignoring_case(std::string_view(name).substr(name.size() - 4), ".exe");
}

// A colon in second place is enough to make a name a path, so "C:tool" is not looked up on PATH.
std::optional<std::string> find_one(const std::string &program) {
  if (program.find('/') != std::string::npos || program.find('\\') != std::string::npos ||
      (program.size() >= 2 && program[1] == ':')) {
    std::string path = native_path(program);
    if (is_executable_file(path)) return path;
    return std::nullopt;
  }
  std::string search = environment_variable("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::size_t pos = 0;
  // The test is <= so that an empty last entry is still seen: with "/bin:" pos becomes 5, the
  // size, and the working folder is tried; then pos is 6 and the loop ends.
  while (pos <= search.size()) {
    std::size_t end = search.find(':', pos);
    if (end == std::string::npos) end = search.size();
    // An empty entry of PATH means the working folder.
    std::string candidate = end > pos ? search.substr(pos, end - pos) : std::string(1, '.');
    candidate += '/';
    candidate += program;
    if (is_executable_file(candidate)) return candidate;
    pos = end + 1;
  }
  return std::nullopt;
}

// Spawns without a shell; descriptors above 2 are closed in the child.
std::optional<pid_t> spawn(const std::vector<std::string> &argv, const std::string &output_file = {},
                           const std::string &working_folder = {}, const std::string &error_file = {},
                           int error_descriptor = -1) {
  if (argv.empty() || argv[0].empty()) return internal::record_failure(EINVAL, "no program given"), std::nullopt;
  std::optional<std::string> executable = find_executable(argv[0]);
  if (!executable)
    return internal::record_failure(ENOENT, "no executable program \"" + argv[0] + "\" found"), std::nullopt;
  // A relative program path names the file from the caller's folder.
  if (!working_folder.empty() && (*executable)[0] != '/')
    if (const auto full = real_path(*executable)) executable = *full;
  std::vector<char *> args;
  args.reserve(argv.size() + 1);
  // These pointers reach into argv's own strings, which must stay alive and unchanged until
  // posix_spawn returns.
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (const int rc = posix_spawn_file_actions_init(&actions); rc != 0)
    return internal::record_failure(rc, error_text(rc)), std::nullopt;
  // The child carries out the actions in the order they are added. Both files are opened before
  // the change of folder, so their relative paths count from the caller's folder.
  if (!output_file.empty())
    posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!error_file.empty())
    posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must come before the closing of descriptors from 3 up, which would take the source descriptor
  // away. The copy at 2 does not inherit close-on-exec, so it lasts into the new program.
  if (error_descriptor >= 0) posix_spawn_file_actions_adddup2(&actions, error_descriptor, 2);
  if (!working_folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  // The cause of a failure is the returned number, not errno.
  int rc = ::posix_spawn(&pid, executable->c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return internal::record_failure(rc, error_text(rc)), std::nullopt;
  return pid;
}

// Blocks until the child ends. Collecting the child frees its pid for reuse, so call this only
// once for each child.
std::optional<int> wait_for(pid_t pid) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r != pid) return internal::record_failure(errno, error_text(errno)), std::nullopt;
  if (WIFSIGNALED(status))
    return internal::record_failure(EINTR, "the program ended by signal " + std::to_string(WTERMSIG(status))),
           std::nullopt;
  if (!WIFEXITED(status)) return internal::record_failure(EINTR, "the program did not exit"), std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  const std::size_t n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (i < n && blank(line[i])) ++i;
  if (i >= n) return args;
  // The program: up to the closing quote, or the first blank; no escapes.
  std::string program;
  if (line[i] == '"') {
    ++i;
    while (i < n && line[i] != '"') program += line[i++];
    // Whatever follows the closing quote begins the next word, even without a blank: "a"b gives
    // the words a and b.
    if (i < n) ++i;
  } else {
    while (i < n && !blank(line[i])) program += line[i++];
  }
  args.push_back(program);
  while (true) {
    while (i < n && blank(line[i])) ++i;
    if (i >= n) break;
    std::string arg;
    // Quotes switch this state inside a word and do not end it: a"b c"d is the single word ab cd.
    bool quoted = false;
    while (i < n) {
      char c = line[i];
      if (c == '\\') {
        std::size_t count = 0;
        while (i < n && line[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && line[i] == '"') {
          // Three backslashes and a quote give 3 / 2 = 1 backslash and a literal quote. Two give
          // one backslash and leave the quote unread, so the next turn takes it as an opening or
          // closing one.
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        // Tested before the switch below, which would otherwise close and reopen the quotes and
        // lose the literal quote.
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      if (!quoted && blank(c)) break;
      arg += c;
      ++i;
    }
    // The word may be empty here, when it was written as a bare pair of quotes; such an argument
    // is kept.
    args.push_back(arg);
  }
  return args;
}

namespace {

// An argument needs quotes when empty or holding a blank, a tab or a quote;
// the program only when empty, holding a blank or a tab, or starting with a
// quote (a quote further on is read as it stands).
bool needs_quotes(const std::string &word, bool program) {
  if (word.empty() || word.find_first_of(" \t") != std::string::npos) return true;
  return program ? word.front() == '"' : word.find('"') != std::string::npos;
}

// One argument word in quotes, by the splitter's backslash rule.
void append_quoted_argument(std::string &line, const std::string &word) {
  line += '"';
  // A run of backslashes is held back until the next character is known: one backslash before a
  // quote becomes 2 * 1 + 1 = 3 and then the quote, while before a letter it stays one.
  std::size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote each backslash is doubled and the quote escaped.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');  // they stand before the closing quote
  line += '"';
}

void append_word(std::string &line, const std::string &word, Shown_quoting quoting, bool program) {
  // An empty line means no word has been written yet. That holds even after an empty first word,
  // since it is written as a pair of quotes.
  if (quoting == Shown_quoting::where_needed && !line.empty()) line += ' ';
  if (quoting == Shown_quoting::where_needed && !needs_quotes(word, program))
    line += word;
  else if (program)
    line += '"' + word + '"';
  else
    append_quoted_argument(line, word);
  if (quoting == Shown_quoting::every_word) line += ' ';
}

}  // namespace

std::string shown_command_line(const std::vector<std::string> &words, Shown_quoting quoting) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) append_word(line, words[i], quoting, i == 0);
  return line;
}

std::string shown_arguments(const std::vector<std::string> &words, Shown_quoting quoting) {
  std::string line;
  for (const std::string &word : words) append_word(line, word, quoting, false);
  return line;
}

std::vector<std::string> split_arguments(std::string_view text) {
  // The added "x" takes the program's place, so that the first real word is read by the argument
  // rules, with backslash escapes, and not by the simpler rule for programs.
  std::vector<std::string> words = split_command_line("x " + std::string(text));
  words.erase(words.begin());
  return words;
}

std::optional<std::string> find_executable(const std::string &program) {
  if (program.empty()) return std::nullopt;
  if (auto found = find_one(program)) return found;
  // Tried only after the full name has failed; "Tool.EXE" is then looked for as "Tool".
  if (ends_with_exe(program)) return find_one(program.substr(0, program.size() - 4));
  return std::nullopt;
}

bool start_process(const std::vector<std::string> &argv) { return start_process_in(argv, {}); }

bool start_process_in(const std::vector<std::string> &argv, const std::string &working_folder) {
  // The outer try covers what fails before a child exists and reports it as false. Once the child
  // runs the answer is true, even if no thread could be made to reap it.
  try {
    std::optional<pid_t> pid = spawn(argv, {}, working_folder);
    if (!pid) return false;
    try {
      // Reap the child when it ends, so that no zombie stays behind.
      std::thread([p = *pid] { wait_for(p); }).detach();
    } catch (...) {
      // No thread to spare: the child runs on and is reaped by init when
      // this process ends.
    }
    return true;
  } catch (...) {
    return internal::record_failure(ENOMEM, error_text(ENOMEM));
  }
}

bool start_process_watched(const std::vector<std::string> &argv, std::function<void(const Ended_program &)> ended) {
  int ends[2];
  // Close-on-exec keeps the pipe out of programs started elsewhere in this process; a write end
  // left open in one of them would hold back the end of file the reader waits for.
  if (::pipe2(ends, O_CLOEXEC) != 0) return internal::record_failure(errno, error_text(errno));
  std::optional<pid_t> pid;
  try {
    // The child gets the write end as its descriptor 2. The caller's own copy must be closed
    // afterwards, or the reading thread would never see the end of file.
    pid = spawn(argv, {}, {}, {}, ends[1]);
  } catch (...) {
    internal::record_failure(ENOMEM, error_text(ENOMEM));
  }
  ::close(ends[1]);
  if (!pid) {
    ::close(ends[0]);
    return false;
  }
  try {
    std::thread([p = *pid, from = ends[0], ended = std::move(ended)] {
      // The last line the program writes on its standard error, read to its
      // end so that the program never waits on a full pipe.
      std::string line, last;
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
          if (buffer[i] == '\n') {
            // Empty lines do not replace the last one: "bad file" followed by two newlines still
            // leaves "bad file".
            if (!line.empty()) last = line;
            line.clear();
          } else if (line.size() < 4096) {
            line += buffer[i];
          }
        }
      }
      ::close(from);
      // Text after the final newline has not been stored yet and counts as the last line.
      if (!line.empty()) last = line;
      Ended_program result;
      // Waiting comes after reading to the end: a program blocked on a full pipe could not exit.
      result.status = wait_for(p);
      result.last_error_line = last;
      // Calling an empty std::function throws, and an exception leaving this thread would end the
      // whole process.
      if (ended) ended(result);
    }).detach();
  } catch (...) {
    // No thread to spare: the program runs on unwatched.
    ::close(ends[0]);
  }
  return true;
}

std::optional<int> run_process(const std::vector<std::string> &argv) { return run_process_in(argv, {}); }

std::optional<int> run_process_in(const std::vector<std::string> &argv, const std::string &working_folder) {
  try {
    std::optional<pid_t> pid = spawn(argv, {}, working_folder);
    if (!pid) return std::nullopt;
    return wait_for(*pid);
  } catch (...) {
    internal::record_failure(ENOMEM, error_text(ENOMEM));
    return std::nullopt;
  }
}

bool start_command_line(std::string_view line) { return start_process(split_command_line(line)); }

std::optional<int> run_command_line(std::string_view line) { return run_process(split_command_line(line)); }

std::optional<int> run_process_to_file(const std::vector<std::string> &argv, const std::string &output_file,
                                       const std::string &error_file) {
  if (output_file.empty()) return std::nullopt;
  // With an empty error_file no action is added for descriptor 2, so the child shares the caller's
  // standard error.
  std::optional<pid_t> pid = spawn(argv, output_file, {}, error_file);
  if (!pid) return std::nullopt;
  return wait_for(*pid);
}

}  // namespace platform::os
