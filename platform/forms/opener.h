#pragma once
// Opening a file, folder or web page from a form with the desktop's program
// for it, without waiting: the window goes on while the opener runs, and an
// opener that ends with a failure is said once, in a message, after it has
// ended, unless the form has gone meanwhile.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/process.h"

namespace platform::forms {

// How a message names what an opener was given: "The folder X" for a
// folder, a web address ("scheme://...") as it is, "The file X" otherwise.
std::string opened_target_text(const std::string &target);

// The text said of an opener argv (its last word what it opens, the program
// itself when it has none) that ended with a failure: "The file X was not
// opened: xdg-open ended with status 3: <its last line>" (no final stop).
std::string opener_failure_text(const std::vector<std::string> &argv, const platform::os::Ended_program &end);

// Held by a form (a member): the openers it starts are watched, and one that
// ends with a status other than 0 opened nothing, which is said in a message
// "Unable to open" from the event loop. Once the holder is gone, an opener
// that ends later says nothing.
class Desktop_opener {
public:
  Desktop_opener() = default;
  Desktop_opener(const Desktop_opener &) = delete;
  Desktop_opener &operator=(const Desktop_opener &) = delete;

  // Starts argv (the program and its arguments, the last one what it
  // opens) watched. False, with the cause in platform::os::last_failure(),
  // when it could not be started: the caller says that.
  bool start(const std::vector<std::string> &argv);
  // Starts the desktop's default opener on the target.
  bool open(const std::string &target);

  // Also told each failure's text before its message (a status line).
  std::function<void(const std::string &text)> on_failure;

private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::forms
