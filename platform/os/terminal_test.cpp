/*
 * Tests how the preferred languages follow from the locale variables, and that waiting for a key
 * returns false when standard input is a pipe. Both tests change state the whole process shares,
 * the environment and descriptor 0, and put it back afterwards.
 */
#include "platform/os/terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sets the locale variables for one case and puts the old values back.
class Locale_environment {
public:
  Locale_environment() {
    for (const char *name : names)
      if (const char *value = std::getenv(name)) saved.emplace_back(name, value);
    // Cleared only after the values are copied into strings, since unsetenv may invalidate what
    // getenv returned.
    for (const char *name : names) ::unsetenv(name);
  }
  ~Locale_environment() {
    // Clears first because a variable that was unset before has no saved entry, so a value the
    // case gave it would otherwise stay.
    for (const char *name : names) ::unsetenv(name);
    for (const auto &[name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
  }
  void set(const char *name, const char *value) { ::setenv(name, value, 1); }

private:
  static constexpr const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST(preferred_ui_languages, FollowsTheLocaleVariablesInOrder) {
  struct Case {
    const char *language;
    const char *lc_all;
    const char *lc_messages;
    const char *lang;
    std::vector<std::string> expected;
  };
  // LC_ALL outranks LC_MESSAGES, which outranks LANG: "pt_BR.ISO-8859-1@euro" beside "fr_CA" gives
  // just "pt-BR", codeset and modifier dropped. "POSIX" in LC_ALL still hides LANG "de_DE", so the
  // list is empty.
  const std::vector<Case> cases = {
      {nullptr, nullptr, nullptr, nullptr, {}},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de-DE"}},
      {nullptr, nullptr, "fr_CA", "de_DE.UTF-8", {"fr-CA"}},
      {nullptr, "pt_BR.ISO-8859-1@euro", "fr_CA", "de_DE", {"pt-BR"}},
      {"de_AT:en_GB:en", nullptr, nullptr, "fr_FR.UTF-8", {"de-AT", "en-GB", "en"}},
      {"", nullptr, nullptr, "es_ES", {"es-ES"}},
      {nullptr, "C", nullptr, nullptr, {}},
      {nullptr, "POSIX", nullptr, "de_DE", {}},
      {nullptr, nullptr, nullptr, "C.UTF-8", {}},
  };
  for (const auto &c : cases) {
    Locale_environment environment;
    // Null leaves the variable unset, while "" sets it to empty; the table expects LANG to decide
    // in both cases.
    if (c.language) environment.set("LANGUAGE", c.language);
    if (c.lc_all) environment.set("LC_ALL", c.lc_all);
    if (c.lc_messages) environment.set("LC_MESSAGES", c.lc_messages);
    if (c.lang) environment.set("LANG", c.lang);
    EXPECT_EQ(platform::os::preferred_ui_languages(), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace

namespace {

TEST(wait_for_key_press, ReturnsAtOnceWithoutATerminal) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
  // A key waiting in the pipe is not read: only a terminal is asked.
  ASSERT_EQ(::write(ends[1], "x", 1), 1);
  // The result is kept and checked only after standard input is restored.
  const bool waited = platform::os::wait_for_key_press();
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  char left = 0;
  // ends[0] still reads the same pipe after descriptor 0 is pointed back, so getting 'x' here
  // shows the call consumed nothing.
  EXPECT_EQ(::read(ends[0], &left, 1), 1);
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_FALSE(waited);
  EXPECT_EQ(left, 'x');
}

}  // namespace
