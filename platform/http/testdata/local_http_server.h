#pragma once
// Test helper: starts the loopback server of http_test_server.py (beside this
// file) with /usr/bin/python3 and stops it on destruction.

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace test_support {

class Local_http_server {
public:
  // Extra arguments go to the server script (--tls CERTIFICATE KEY).
  explicit Local_http_server(const std::vector<std::string> &extra = {})
      : Local_http_server(SUITE_SOURCE_DIR "/platform/http/testdata/http_test_server.py", extra) {}
  // Another server script of the same convention (port on its first output line).
  Local_http_server(const std::string &script, const std::vector<std::string> &extra) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> args = {"/usr/bin/python3", script};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char *> argv;
    for (auto &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string line;
    char c;
    while (pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    if (!line.empty()) port = static_cast<std::uint16_t>(std::stoi(line));
  }
  ~Local_http_server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
  Local_http_server(const Local_http_server &) = delete;
  Local_http_server &operator=(const Local_http_server &) = delete;

  // 0 when the server did not start.
  std::uint16_t port = 0;

private:
  pid_t pid = -1;
};

// Requests go straight to their host (a proxy of the machine is not used).
inline void clear_proxy_environment() {
  for (const char *name :
       {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
}

// Plain-http requests go through the local server acting as proxy, so that
// any host name reaches it.
inline void use_as_proxy(std::uint16_t port) {
  clear_proxy_environment();
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
}

// Requests of both schemes go through the local server as their proxy; an
// https request asks it for a tunnel (CONNECT), which it refuses.
inline void use_as_proxy_for_both_schemes(std::uint16_t port) {
  use_as_proxy(port);
  setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
}

// The body byte i of the server's /large and /exact1024 answers.
inline std::string body_pattern(std::size_t length) {
  std::string body(length, '\0');
  for (std::size_t i = 0; i < length; ++i) body[i] = static_cast<char>((7 * i + 3) % 256);
  return body;
}

}  // namespace test_support
