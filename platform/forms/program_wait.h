#pragma once
// Starting a program from a form and waiting for it: an argument vector,
// never a shell; while it runs, a local event loop keeps the windows painted
// with the program's windows disabled, so no second command can start, and the
// wait can be cancelled (the child is then ended).

#include <optional>
#include <string>
#include <vector>

namespace platform::forms {

// The exit status, or none when the program could not be started, did not
// exit normally, or the wait was cancelled.
std::optional<int> run_program_waiting(const std::vector<std::string> &argv);
// Ends the wait under way (from a handler that runs during it).
void cancel_program_wait();
bool program_wait_under_way();

}  // namespace platform::forms
