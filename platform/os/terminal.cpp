/*
 * Asks the system about the standard streams and the locale environment. The key press switches
 * the terminal's mode for a single read and then puts it back. The languages come from locale
 * names that each pass through language_name, where an empty result means no language.
 */
#include "platform/os/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform::os {

bool standard_input_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool wait_for_key_press() {
  if (!standard_input_is_terminal()) return false;
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
  char key = 0;
  // The result is kept rather than returned, so the saved mode is restored even when the read
  // fails.
  const bool read = ::read(STDIN_FILENO, &key, 1) == 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return read;
}

namespace {

const char *variable(const char *name) {
  const char *value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

// "de_DE.UTF-8@euro" -> "de-DE"; none for "C", "POSIX" and empty names.
std::string language_name(std::string_view locale) {
  const auto end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string name(locale);
  for (char &c : name)
    if (c == '_') c = '-';
  return name;
}

}  // namespace

std::vector<std::string> preferred_ui_languages() {
  std::vector<std::string> languages;
  const auto add = [&languages](std::string_view locale) {
    std::string name = language_name(locale);
    if (!name.empty()) languages.push_back(std::move(name));
  };
  if (const char *list = variable("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      // With no colon left, npos as the count takes the whole rest: "de:en" adds de, then en, and
      // stops.
      add(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  const char *locale = variable("LC_ALL");
  if (!locale) locale = variable("LC_MESSAGES");
  if (!locale) locale = variable("LANG");
  // Needed when LANGUAGE names no language: LANGUAGE=C with only LANG=de_DE gives de-DE. LC_ALL=C
  // instead hides LANG, and the list stays empty.
  if (languages.empty() && locale) add(locale);
  return languages;
}

}  // namespace platform::os
