#pragma once
// The program's application object of the forms, and the event loop.

#include <functional>
#include <string>
#include <vector>

namespace platform::forms {

// Creates the application object once (later calls answer at once). Programs
// call it first with their arguments; tests call it without, on the
// offscreen platform unless QT_QPA_PLATFORM names another. Numbers keep the
// decimal point "." (LC_NUMERIC stays "C").
void ensure_application(int &argc, char **argv);
void ensure_application();
// Lets waiting events run (VCL ProcessMessages).
void process_messages();
// Runs the event loop until the last window closes; the exit code.
int run_application();
// Runs a function once from the event loop after a delay.
void run_after(int milliseconds, std::function<void()> function);
// Ends the event loop with an exit code.
void quit_application(int code);
// The command line of a document editor: its document (the first word that
// is no option) and the file named by its --screenshot option.
struct Editor_command_line {
  std::string document;
  std::string screenshot;
};
Editor_command_line read_editor_command_line(const std::vector<std::string> &arguments);
// Sets the program's title (task bar, dialogs).
void set_application_title(const std::string &title);
std::string application_title();
// The mouse pointer's place on the screen.
struct Screen_point {
  int x = 0;
  int y = 0;
};
Screen_point cursor_position();
// The primary screen's area that windows may take (without panels and docks).
struct Screen_area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
Screen_area available_screen_area();
// Saves what the primary screen shows (every window on it) as a PNG file.
bool save_screen_png(const std::string &path);

}  // namespace platform::forms
