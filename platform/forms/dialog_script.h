#pragma once
// For tests: answers the dialogs and modal forms a test expects, in order,
// and fails the test on any other (or on one left unanswered).

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"

namespace platform::forms {

class Dialog_script {
public:
  using Answerer = std::function<Dialog_answer(const Dialog_request &)>;

  Dialog_script() : hook_([this](const Dialog_request &request) { return answer(request); }) {}
  ~Dialog_script() { EXPECT_TRUE(expected_.empty()) << expected_.size() << " expected dialog(s) never came"; }

  void expect(Dialog_request::Kind kind, Answerer answerer) { expected_.push_back({kind, std::move(answerer)}); }
  void expect_message(Modal_result result) {
    expect(Dialog_request::Kind::message, [result](const Dialog_request &) { return Dialog_answer{result, {}}; });
  }
  void expect_open(std::vector<std::string> files) {
    expect(Dialog_request::Kind::open_file, [files](const Dialog_request &) {
      return Dialog_answer{files.empty() ? Modal_result::cancel : Modal_result::ok, files};
    });
  }
  // Drives a modal form: the function acts on the form (clicks its buttons).
  void expect_form(std::function<void(Form &)> drive) {
    expect(Dialog_request::Kind::modal_form, [drive](const Dialog_request &request) {
      drive(*request.form);
      return Dialog_answer{Modal_result::cancel, {}};
    });
  }
  // Forgets the expected dialogs that have not come (a control that showed
  // none, such as a date button bound to no date), so that none fails.
  void forget_unanswered() { expected_.clear(); }
  // The requests seen, in order: their text and caption.
  std::vector<Dialog_request> seen;

private:
  Dialog_answer answer(const Dialog_request &request) {
    seen.push_back(request);
    if (expected_.empty() || expected_.front().kind != request.kind) {
      ADD_FAILURE() << "unexpected dialog: \"" << request.text << "\" caption \"" << request.caption << "\"";
      return Dialog_answer{Modal_result::cancel, {}};
    }
    Answerer answerer = std::move(expected_.front().answerer);
    expected_.pop_front();
    return answerer(request);
  }

  struct Expected {
    Dialog_request::Kind kind;
    Answerer answerer;
  };
  std::deque<Expected> expected_;
  Scoped_dialog_hook hook_;
};

}  // namespace platform::forms
