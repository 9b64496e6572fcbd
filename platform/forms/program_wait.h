#pragma once
// Starting a program from a form and waiting for it: an argument vector,
// never a shell; while it runs, a local event loop keeps the windows painted
// with the program's windows disabled, so no second command can start (or,
// for a form that guards itself, enabled, so that its Abort and Close are
// taken meanwhile), and the wait can be cancelled (the child is then ended).
// When the application is told to quit during a wait, the wait ends with the
// child ended, and no later wait starts a program.

#include <optional>
#include <string>
#include <vector>

#include "platform/os/process.h"

namespace platform::forms {

// The exit status, or none when the program could not be started, did not
// exit normally, or the wait was cancelled or ended by a quit. With a
// working folder, the program runs there (the caller's folder stays).
std::optional<int> run_program_waiting(const std::vector<std::string> &argv, const std::string &working_folder = {});
// The same with the windows left enabled, for a form that guards itself.
std::optional<int> run_program_waiting_enabled(const std::vector<std::string> &argv,
                                               const std::string &working_folder = {});
// The same, with the program's standard error read as it comes and written
// on to ours unchanged (its standard output goes to ours as it is), and the
// line that says why it failed kept: the first line beginning "error:", since
// a program may end with a summary after the cause, else the last line that is
// not empty. A line is kept to its first 4096 bytes, without a closing CR;
// empty when the program wrote nothing there or could not be started.
platform::os::Ended_program run_program_waiting_told(const std::vector<std::string> &argv,
                                                     const std::string &working_folder = {});
// Ends the wait under way (from a handler that runs during it).
void cancel_program_wait();
bool program_wait_under_way();
// Whether the application was told to quit while a wait ran.
bool program_wait_quit();
// Lets waits start programs again after such a quit (resume_application).
void forget_program_wait_quit();

}  // namespace platform::forms
