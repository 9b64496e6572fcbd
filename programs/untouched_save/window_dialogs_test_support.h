#pragma once
// What the tests of the editors' windows use alike: the window's dialogs
// answered and recorded, and the file a name written in a saved document
// reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/dialogs.h"

namespace untouched_save {

// Answers the window's dialogs and records them: the Save as dialog with the
// name given, each message by `answer`; any other dialog fails the test.
class Dialogs {
public:
  std::filesystem::path save_as;
  std::function<platform::forms::Modal_result(const platform::forms::Dialog_request &)> answer;
  std::vector<platform::forms::Dialog_request> seen;
  // The messages seen (with the caption, when one is given).
  std::vector<platform::forms::Dialog_request> captioned(
      const std::optional<std::string> &caption = std::nullopt) const {
    std::vector<platform::forms::Dialog_request> found;
    for (const platform::forms::Dialog_request &request : seen)
      if (request.kind == platform::forms::Dialog_request::Kind::message && (!caption || request.caption == *caption))
        found.push_back(request);
    return found;
  }

private:
  platform::forms::Scoped_dialog_hook hook{[this](const platform::forms::Dialog_request &request) {
    using platform::forms::Dialog_answer;
    using platform::forms::Modal_result;
    using Kind = platform::forms::Dialog_request::Kind;
    seen.push_back(request);
    if (request.kind == Kind::save_file && !save_as.empty()) return Dialog_answer{Modal_result::ok, {save_as.string()}};
    if (request.kind == Kind::message && answer) return Dialog_answer{answer(request), {}};
    ADD_FAILURE() << "unexpected dialog: \"" << request.text << "\" caption \"" << request.caption << "\"";
    return Dialog_answer{Modal_result::cancel, {}};
  }};
};

// The name with the folder separators a document of another system may hold
// made "/".
inline std::string slashed(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// The file a name written in a document of the folder reaches.
inline std::filesystem::path reached_from(const std::filesystem::path &folder, const std::string &name) {
  const std::filesystem::path path(slashed(name));
  return (path.is_absolute() ? path : folder / path).lexically_normal();
}

}  // namespace untouched_save
