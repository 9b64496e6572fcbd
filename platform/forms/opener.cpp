/*
 * Starts an opener process and, if it fails, carries the news from the process watcher to the
 * event loop, where the text is built and shown. The watcher's callback may outlive the holder, so
 * it takes copies and a weak pointer to alive_, and touches the holder only after checking that
 * pointer.
 */
#include "platform/forms/opener.h"

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/shell.h"
#include "platform/os/ascii.h"
#include "platform/os/file_system.h"

namespace platform::forms {

namespace {

// "https://...", "file://...": a scheme of two or more characters before "://".
bool is_web_address(const std::string &target) {
  const std::size_t colon = target.find("://");
  if (colon == std::string::npos || colon < 2) return false;
  if (!platform::ascii::is_alpha(target[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = target[i];
    if (!platform::ascii::is_alpha(c) && !platform::ascii::is_digit(c) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

}  // namespace

std::string opened_target_text(const std::string &target) {
  if (is_web_address(target)) return target;
  return (platform::os::entry_type(target) == 4 ? "The folder " : "The file ") + target;
}

std::string opener_failure_text(const std::vector<std::string> &argv, const platform::os::Ended_program &end) {
  if (argv.empty()) return {};
  std::string text = opened_target_text(argv.back()) + " was not opened: " + argv.front() +
                     (end.status ? " ended with status " + std::to_string(*end.status) : " did not end normally");
  if (!end.last_error_line.empty()) text += ": " + end.last_error_line;
  return text;
}

bool Desktop_opener::start(const std::vector<std::string> &argv) {
  const std::weak_ptr<bool> holder_alive = alive_;
  return platform::os::start_process_watched(argv, [this, holder_alive, argv](const platform::os::Ended_program &end) {
    // An empty status does not equal 0, so an abnormal end is reported too.
    if (end.status == 0) return;
    run_in_event_loop([this, holder_alive, argv, end] {
      // Checked inside the event loop, since the holder can go between the opener's end and this
      // call.
      if (holder_alive.expired()) return;
      const std::string text = opener_failure_text(argv, end);
      if (on_failure) on_failure(text);
      message_box(text + ".", "Unable to open");
    });
  });
}

bool Desktop_opener::open(const std::string &target) { return start(shell::open_command(target)); }

}  // namespace platform::forms
