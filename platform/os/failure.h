#pragma once
// Inside the layer only: records the cause of a failure for last_failure.

#include <string>

namespace platform::os::internal {

// Keeps the cause for this thread; always false, so that a failing
// operation can return it.
bool record_failure(int code, std::string text);

}  // namespace platform::os::internal
