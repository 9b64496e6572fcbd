#pragma once
// The console of the running program: whether a standard stream is an
// interactive terminal, and the user's preferred languages from the locale
// environment.

#include <string>
#include <vector>

namespace platform::os {

// True when standard input is a terminal (a person can answer prompts).
bool standard_input_is_terminal();
// True when standard output is a terminal (progress may overwrite its line).
bool standard_output_is_terminal();
// Waits for one key press on the terminal of standard input, read without
// echo and without waiting for a line end; false at once when standard input
// is no terminal.
bool wait_for_key_press();

// The user's preferred user-interface languages, most preferred first, as
// language names "ll-CC" (or "ll" when the locale names no territory). Read
// from LANGUAGE (a ':' separated list), else the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; the codeset and modifier
// ("de_DE.UTF-8@euro") are dropped, '_' becomes '-', and the locales "C" and
// "POSIX" name no language.
std::vector<std::string> preferred_ui_languages();

}  // namespace platform::os
