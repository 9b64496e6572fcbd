#pragma once
// Test helper: runs a program with an argument vector (no shell) and captures
// its standard output and exit status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace test_support {

struct Program_output {
  int status = -1;  // exit status, -1 when the program could not run or did not exit
  std::string output;
  long peak_memory_kB = 0;   // the program's largest resident set
  double cpu_seconds = 0.0;  // the program's user and system time
};

// Where the program's standard error goes: the test's own, the captured
// output, or a file.
struct Error_output {
  bool merge = false;
  std::string file;
};

// Runs argv[0] (a path, or a name looked up on PATH) with its standard output
// captured (written to output_file instead when one is given), in the working
// folder when one is given, reading its standard input from input_file when
// one is given.
inline Program_output run_program(const std::vector<std::string> &argv, const Error_output &errors = {},
                                  const std::string &working_folder = {}, const std::string &input_file = {},
                                  const std::string &output_file = {}) {
  Program_output result;
  if (argv.empty()) return result;
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return result;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (output_file.empty())
    ::posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  else
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
  if (errors.merge)
    ::posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  else if (!errors.file.empty())
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
  if (!input_file.empty()) ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input_file.c_str(), O_RDONLY, 0);
  if (!working_folder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  ::posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  ::posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::vector<char *> args;
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0)
      result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_ends[0]);
  if (spawned != 0) return result;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.peak_memory_kB = usage.ru_maxrss;
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return result;
}

// The sanitizers' options (the variable's value) for a process of another
// user: its reports go to files of a prefix of their own beside the others
// ("<folder>/unprivileged-asan.<pid>"). Process numbers come round again in a
// long run, and a report file of the same number that one of root's processes
// left may not be opened by nobody, which ends the program.
inline std::string unprivileged_sanitizer_options(const char *variable) {
  const char *given = std::getenv(variable);
  std::string options = given ? given : "";
  const std::string key = "log_path=";
  const std::size_t at = options.find(key);
  if (at == std::string::npos || (at > 0 && options[at - 1] != ':')) return options;
  const std::size_t start = at + key.size();
  const std::size_t end = options.find(':', start);
  const std::size_t slash = options.rfind('/', end == std::string::npos ? std::string::npos : end);
  options.insert(slash == std::string::npos || slash < start ? start : slash + 1, "unprivileged-");
  return options;
}

// The words that run a program as the unprivileged user nobody when the
// test runs as root (the superuser writes anywhere), with the sanitizers'
// reports in files of its own; none otherwise.
inline std::vector<std::string> as_unprivileged_user() {
  if (::geteuid() != 0) return {};
  std::vector<std::string> words{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "env"};
  for (const char *variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (std::getenv(variable)) words.push_back(std::string(variable) + "=" + unprivileged_sanitizer_options(variable));
  return words;
}

}  // namespace test_support
