#pragma once
// Test helper: the messages of programs that run detached (openers whose
// ends are heard in the event loop), which come in any order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/wait_until.h"

namespace test_support {

inline std::vector<std::string> sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// The texts of the dialogs seen, sorted, once count of them have come; the
// event loop turns meanwhile, so the window goes on as it does for a user.
inline std::vector<std::string> heard_dialogs(const platform::forms::Dialog_script &dialogs, std::size_t count) {
  EXPECT_TRUE(wait_until([&] { return dialogs.seen.size() >= count; },
                         [] {
                           platform::forms::process_messages();
                           ::usleep(1000);
                         }))
      << dialogs.seen.size() << " of " << count << " dialogs came";
  std::vector<std::string> texts;
  for (const platform::forms::Dialog_request &request : dialogs.seen) texts.push_back(request.text);
  return sorted(texts);
}

}  // namespace test_support
