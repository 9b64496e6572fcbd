#pragma once
// The program's application object of the forms, and the event loop.

#include <string>

namespace platform::forms {

// Creates the application object once (later calls answer at once). Programs
// call it first with their arguments; tests call it without, on the
// offscreen platform unless QT_QPA_PLATFORM names another.
void ensure_application(int &argc, char **argv);
void ensure_application();
// Lets waiting events run (VCL ProcessMessages).
void process_messages();
// Runs the event loop until the last window closes; the exit code.
int run_application();
// Sets the program's title (task bar, dialogs).
void set_application_title(const std::string &title);

}  // namespace platform::forms
