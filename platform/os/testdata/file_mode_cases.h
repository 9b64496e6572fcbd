#pragma once
// Test helper: the modes a written file must have. A new file gets 0666 less
// the umask; a replaced one keeps its own mode.

#include <sys/types.h>

#include <optional>

namespace test_support {

struct File_mode_case {
  mode_t umask;
  std::optional<mode_t> old_mode;  // none: a new file
  mode_t expected;
};

inline constexpr File_mode_case file_mode_cases[] = {
    {022, std::nullopt, 0644}, {022, 0644, 0644}, {022, 0640, 0640},
    {077, std::nullopt, 0600}, {077, 0644, 0644}, {077, 0640, 0640},
};

}  // namespace test_support
