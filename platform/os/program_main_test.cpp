#include "platform/os/program_main.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A run that needs more memory than it gets says so and fails, after its
// objects are unwound; any other run keeps its own status, and an error of
// another kind is no memory shortage.
TEST(run_to_its_end, ARunShortOfMemoryIsUnwoundAndSaysSo) {
  struct Held {
    int &released;
    ~Held() { ++released; }
  };
  const struct {
    const char *name;
    int (*work)(int &released);
    int status;
    const char *said;
  } cases[] = {
      {"ends well", [](int &) { return 0; }, 0, ""},
      {"fails on its own", [](int &) { return 3; }, 3, ""},
      {"short of memory",
       [](int &released) -> int {
         Held held{released};
         throw std::bad_alloc();
       },
       1, "Reader: the run needs more memory than the system gives it\n"},
      {"asks for more than any allocation holds",
       [](int &released) -> int {
         Held held{released};
         std::vector<double> values;
         values.reserve(values.max_size() + 1);
         return 0;
       },
       1, "Reader: the run needs more memory than the system gives it\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream errors;
    int released = 0;
    EXPECT_EQ(platform::os::run_to_its_end("Reader", errors, [&] { return c.work(released); }), c.status);
    EXPECT_EQ(errors.str(), c.said);
    if (c.status == 1) {
      EXPECT_EQ(released, 1);
    }
  }
  std::ostringstream errors;
  EXPECT_THROW(platform::os::run_to_its_end("Reader", errors, []() -> int { throw std::runtime_error("other"); }),
               std::runtime_error);
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
