#pragma once
// Test helper: another program holding a lock, as a child process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test_support {

// Runs `hold` in a child process, which signals once it holds its lock and
// lets it go when told; `meanwhile` runs in this process with the function
// that tells the child to go on. The child's exit status; -2 when `hold`
// failed (then `meanwhile` does not run).
inline int with_holder(const std::function<bool()> &hold,
                       const std::function<void(const std::function<void()> &)> &meanwhile) {
  int locked[2], go[2];
  if (::pipe(locked) != 0 || ::pipe(go) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The lock hold takes lives until _exit.
    char signal = hold() ? 'y' : 'n';
    if (::write(locked[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1) ::_exit(2);
    ::_exit(0);
  }
  char signal = 0;
  const bool held = ::read(locked[0], &signal, 1) == 1 && signal == 'y';
  bool told = false;
  const auto tell = [&] {
    if (told) return;
    told = true;
    const char proceed = 'g';
    EXPECT_EQ(::write(go[1], &proceed, 1), 1);
  };
  if (held) meanwhile(tell);
  tell();
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {locked[0], locked[1], go[0], go[1]}) ::close(fd);
  if (!held) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

}  // namespace test_support
