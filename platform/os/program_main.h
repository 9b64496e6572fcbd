#pragma once
// The end of a console program's run: a run that needs more memory than the
// system gives it is unwound (its locks let go, its working files removed,
// every output left as it was) and says so with a failing status, rather
// than ending at once without a word of its cause.
#include <new>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace platform::os {

template <typename Work>
int run_to_its_end(std::string_view program, std::ostream &errors, Work &&work) {
  try {
    return std::forward<Work>(work)();
  } catch (const std::bad_alloc &) {
  } catch (const std::length_error &) {
    // A size beyond what any allocation can hold.
  }
  errors << program << ": the run needs more memory than the system gives it" << std::endl;
  return 1;
}

}  // namespace platform::os
