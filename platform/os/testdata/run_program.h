#pragma once
// Test helper: runs a program with an argument vector (no shell) and captures
// its standard output and exit status, with its own peak memory and
// processor time.
//
// On Linux a process's largest resident set (ru_maxrss) keeps the high-water
// mark of every memory image it had, and a program started by posix_spawn
// (or vfork and exec) first ran in the memory of the process that started
// it: its figure would be the test's own peak whenever the test is the
// larger. So the program is started by a small intermediate (perl, which the
// system always has) that is exec'd first, forks the program from its own
// small memory and ends at once; the test process, marked as the subreaper of
// its descendants for the time, then waits for the program itself. Where the
// intermediate cannot be started the program is spawned directly.

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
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

namespace run_program_detail {

// The intermediate's script. Its words: the descriptor to report on, whether
// to take PERL_BADLANG out of the program's environment again (the
// intermediate is given it so that a locale the system lacks makes perl say
// nothing), then the program's. It forks; the child execs the program (the
// indirect form: never through a shell, and only a program of a form the
// system runs, "#!" or machine code, as posix_spawn takes it) and, where that
// fails, tells its parent through a pipe that closes on exec. The parent
// writes "<pid>\n", or "<pid> failed\n", and ends without waiting, so that
// the program becomes the test's child.
inline constexpr const char *intermediate_script =
    "my $fd = shift @ARGV;"
    "my $unset = shift @ARGV;"
    "delete $ENV{PERL_BADLANG} if $unset;"
    "open(my $report, '>&=', $fd) or exit 120;"
    "pipe(my $failed_in, my $failed_out) or exit 121;"
    "my $pid = fork;"
    "defined $pid or exit 122;"
    "if ($pid == 0) {"
    "  close $report; close $failed_in;"
    "  my $path = $ARGV[0];"
    "  if ($path !~ m{/}) {"
    "    ($path) = grep { -f $_ && -x _ } map { \"$_/$ARGV[0]\" } split(/:/, $ENV{PATH} // '');"
    "  }"
    "  my $head = '';"
    "  if (defined $path && open(my $file, '<', $path)) { read($file, $head, 4); close $file; }"
    "  if ($head =~ /^(#!|\\x7fELF)/) { exec { $ARGV[0] } @ARGV; }"
    "  syswrite $failed_out, 'x'; exit 127;"
    "}"
    "close $failed_out;"
    "my $failed = sysread $failed_in, my $byte, 1;"
    "syswrite $report, $pid . ($failed ? ' failed' : '') . \"\\n\";"
    "exit 0;";
inline constexpr const char *intermediate_program = "/usr/bin/perl";

// The process is its descendants' subreaper while any program runs through
// the intermediate (and was before when it already was).
struct Subreaper_state {
  std::mutex mutex;
  int holders = 0;
  bool marked_here = false;
};
inline Subreaper_state &subreaper_state() {
  static Subreaper_state state;
  return state;
}
inline bool hold_subreaper() {
  Subreaper_state &state = subreaper_state();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.holders == 0) {
    int already = 0;
    if (::prctl(PR_GET_CHILD_SUBREAPER, &already) != 0) return false;
    if (!already && ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return false;
    state.marked_here = !already;
  }
  ++state.holders;
  return true;
}
inline void release_subreaper() {
  Subreaper_state &state = subreaper_state();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (--state.holders == 0 && state.marked_here) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    state.marked_here = false;
  }
}

inline pid_t wait_for(pid_t pid, int &status, struct rusage &usage) {
  pid_t waited = 0;
  do waited = ::wait4(pid, &status, 0, &usage);
  while (waited < 0 && errno == EINTR);
  return waited;
}

inline std::string read_all(int descriptor) {
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(descriptor, buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace run_program_detail

namespace run_program_detail {

// run_program, the program started directly, or through the intermediate
// when own_usage asks for its own peak memory and processor time.
inline Program_output run(bool own_usage, const std::vector<std::string> &argv, const Error_output &errors,
                          const std::string &working_folder, const std::string &input_file,
                          const std::string &output_file) {
  namespace detail = run_program_detail;
  Program_output result;
  if (argv.empty()) return result;
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return result;
  int report_ends[2] = {-1, -1};
  const bool through_intermediate = own_usage && ::access(detail::intermediate_program, X_OK) == 0 &&
                                    ::pipe2(report_ends, O_CLOEXEC) == 0 && detail::hold_subreaper();
  if (!through_intermediate)
    for (int &end : report_ends)
      if (end >= 0) ::close(std::exchange(end, -1));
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
  // The intermediate's report, on a descriptor of its own (the others close
  // on exec).
  const int report_descriptor = report_ends[1] == 3 ? 4 : 3;
  if (through_intermediate) ::posix_spawn_file_actions_adddup2(&actions, report_ends[1], report_descriptor);
  std::vector<std::string> words;
  // The intermediate's environment: the test's, with PERL_BADLANG where the
  // test has none (taken out again for the program).
  std::vector<char *> environment;
  std::string quiet_perl = "PERL_BADLANG=0";
  const bool unset_badlang = std::getenv("PERL_BADLANG") == nullptr;
  for (char **entry = environ; *entry; ++entry) environment.push_back(*entry);
  if (unset_badlang) environment.push_back(quiet_perl.data());
  environment.push_back(nullptr);
  if (through_intermediate)
    words = {
        "perl", "-e", detail::intermediate_script, "--", std::to_string(report_descriptor), unset_badlang ? "1" : "0"};
  words.insert(words.end(), argv.begin(), argv.end());
  std::vector<char *> args;
  for (std::string &word : words) args.push_back(word.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = through_intermediate ? ::posix_spawn(&pid, detail::intermediate_program, &actions, nullptr,
                                                           args.data(), environment.data())
                                           : ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  int status = 0;
  struct rusage usage {};
  bool started = spawned == 0;
  if (through_intermediate) {
    ::close(report_ends[1]);
    // The program's number, once the intermediate has ended (the program is
    // then the test's child).
    const std::string report = started ? detail::read_all(report_ends[0]) : std::string();
    ::close(report_ends[0]);
    if (started) detail::wait_for(pid, status, usage);
    char *end = nullptr;
    const long program = std::strtol(report.c_str(), &end, 10);
    started = started && WIFEXITED(status) && WEXITSTATUS(status) == 0 && program > 0 && end && *end != '\0';
    pid = started ? static_cast<pid_t>(program) : 0;
    if (started && std::string(end) != "\n") {
      // The program could not be run: its child ends at once.
      detail::wait_for(pid, status, usage);
      started = false;
    }
  }
  if (started) result.output = detail::read_all(pipe_ends[0]);
  ::close(pipe_ends[0]);
  if (started) {
    if (detail::wait_for(pid, status, usage) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.peak_memory_kB = usage.ru_maxrss;
    result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  }
  if (through_intermediate) detail::release_subreaper();
  return result;
}

}  // namespace run_program_detail

// Runs argv[0] (a path, or a name looked up on PATH) with its standard output
// captured (written to output_file instead when one is given), in the working
// folder when one is given, reading its standard input from input_file when
// one is given.
inline Program_output run_program(const std::vector<std::string> &argv, const Error_output &errors = {},
                                  const std::string &working_folder = {}, const std::string &input_file = {},
                                  const std::string &output_file = {}) {
  return run_program_detail::run(false, argv, errors, working_folder, input_file, output_file);
}

// run_program with the program's own peak memory and processor time, however
// large the caller is: the program is started through the intermediate (the
// caller is its descendants' subreaper meanwhile, so that a background child
// the program leaves is the caller's to reap), or directly where that
// cannot be.
inline Program_output run_program_measured(const std::vector<std::string> &argv, const Error_output &errors = {},
                                           const std::string &working_folder = {}, const std::string &input_file = {},
                                           const std::string &output_file = {}) {
  return run_program_detail::run(true, argv, errors, working_folder, input_file, output_file);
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
