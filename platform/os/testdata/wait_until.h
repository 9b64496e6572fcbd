#pragma once
// Test helper: waits for what another process (or the event loop) does soon
// after a test starts it, without a fixed wait. The test goes on as soon as
// the work is seen; only work that never comes takes the whole bound, a
// minute, which a busy machine under the sanitizers never nears.

#include <unistd.h>

#include <chrono>

namespace test_support {

inline constexpr std::chrono::seconds wait_bound{60};

// Calls turn() and then checks done() until done() holds or the bound has
// passed; done()'s last answer.
template <typename Done, typename Turn>
bool wait_until(Done done, Turn turn, std::chrono::seconds bound = wait_bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    turn();
  }
  return true;
}

// The same, resting ten milliseconds between the checks.
template <typename Done>
bool wait_until(Done done, std::chrono::seconds bound = wait_bound) {
  return wait_until(
      done, [] { ::usleep(10000); }, bound);
}

}  // namespace test_support
