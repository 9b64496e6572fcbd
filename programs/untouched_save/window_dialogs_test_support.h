#pragma once
// What the tests of the editors' windows use alike: the window's dialogs
// answered and recorded, the file a name written in a saved document
// reaches, the host form of a document, the test's own home folders, and
// "<- New" in the project editor followed by Save.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/untouched_save/editor_documents.h"
#include "programs/untouched_save/untouched_save.h"
#include "programs/untouched_save/writer_checks_test_support.h"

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
  // Every request seen, a line each: its caption and its text.
  std::string shown() const {
    std::string text;
    for (const platform::forms::Dialog_request &request : seen) text += request.caption + ": " + request.text + "\n";
    return text;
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

// The host form of an open scenario, rotation or soil document.
inline VD_suite::Tparameter_file_form &host_of(Open_document &document) {
  if (auto *d = dynamic_cast<Ambrovel_document *>(&document)) return d->host_form;
  if (auto *d = dynamic_cast<Cadrillon_document *>(&document)) return d->host_form;
  return dynamic_cast<Brunnick_document &>(document).host_form;
}

// A test of the editors' windows: the application made once for the suite,
// HOME and the XDG folders in the test's own folder, and the working folder
// restored after (a window that opens a document may work in its folder).
class Window_test : public ::testing::Test {
protected:
  static void SetUpTestSuite() { platform::forms::ensure_application(); }
  void SetUp() override {
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
      environment.set(name, (folder.path() / "home").string());
    std::filesystem::create_directories(folder.path() / "home");
  }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  test_support::Working_folder working{std::filesystem::current_path()};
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

// The bytes of the active scenario of the project new_scenario_saved lays out.
inline constexpr const char *active_scenario_text = "[scenario]\ndescription=A\n";

// What "<- New" and the Save after it left.
struct New_scenario_saved {
  std::filesystem::path place;
  std::filesystem::path project;
  std::string said;  // the editor's messages, a line each
  std::string made;  // the active scenario after "<- New"
  bool saved = false;
  std::size_t scenarios = 0;  // the files in the scenarios folder after
};

// A project laid out in `place` (demo.vdp, its active scenario
// demo/Scenarios/a.vdn holding active_scenario_text); in the project
// editor "<- New" with the name and "copy the active scenario" ticked, then
// Save, the window closed after. The dialogs go to the caller's Dialogs.
inline New_scenario_saved new_scenario_saved(const std::filesystem::path &place, const std::string &name) {
  New_scenario_saved outcome;
  outcome.place = place;
  outcome.project = place / "demo.vdp";
  document_writers::put(outcome.project,
                        "[project]\ndescription=Demo\ntype=Verdano\n[recent]\nactive=Scenarios/a.vdn\n");
  document_writers::put(place / "demo/Scenarios/a.vdn", active_scenario_text);
  {
    Kestrane_document document(outcome.project, place);
    document.editor_form.show_message = [&](const std::string &text, const std::string &caption) {
      outcome.said += caption + ": " + text + "\n";
    };
    document.editor_form.edit_new_scenario_name.set_text(name);
    document.editor_form.checkbox_copy_active_scenario.set_checked(true);
    document.editor_form.scenario_create_button.click();
    outcome.made = document.editor_form.active_scenario_file();
    outcome.saved = document.host_form.save();
  }
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(place / "demo/Scenarios"))
    ++outcome.scenarios;
  return outcome;
}

// The project saved after "<- New", opened anew, has the scenario made for
// its active scenario.
inline void expect_made_is_active_again(const New_scenario_saved &outcome) {
  Kestrane_document again(outcome.project, outcome.place);
  std::error_code error;
  EXPECT_TRUE(std::filesystem::equivalent(again.editor_form.active_scenario_file(), outcome.made, error))
      << "the project's active scenario " << again.editor_form.active_scenario_file() << " is not " << outcome.made
      << ":\n"
      << read(outcome.project);
}

}  // namespace untouched_save
