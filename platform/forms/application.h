#pragma once
// The program's application object of the forms, and the event loop.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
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
// Runs the function in the event loop of the forms, from any thread.
void run_in_event_loop(std::function<void()> function);
// Ends the event loop with an exit code. A quit told outside the application's
// own loop (from a modal dialog's, say) also ends every loop started later, and
// no program is waited for after a quit told during a wait.
void quit_application(int code);
// Ends such a quit: loops run and programs are waited for again. For a process
// that runs the application's life more than once, as a test program does.
void resume_application();
// The command line of a graphical program (word 0 is the program): its
// documents (the words that are no option, at most as many as it takes) and
// the first of them, the file named by its --screenshot option, whether
// --help or -h asked for help, and the first word it takes as nothing (an
// unknown option, a word beyond its documents).
struct Editor_command_line {
  std::string document;
  std::vector<std::string> documents;
  std::string screenshot;
  // "--screenshot" last, or followed by an empty word or an option: no file
  // to save to.
  bool screenshot_unnamed = false;
  bool help = false;
  // The first word it takes as nothing; an empty word is one too.
  std::optional<std::string> stray;
};
Editor_command_line read_editor_command_line(const std::vector<std::string> &arguments, std::size_t documents = 1);
// Before any window is made: for help the usage on `out` (0); for a
// screenshot without a file's name, or a stray word, what is wrong and the
// usage on `errors` (1); for a screenshot's name that cannot take the shot
// (screenshot_refusal, the documents being the run's inputs), why (1); none
// when the program goes on.
std::optional<int> answer_editor_command_line(const Editor_command_line &line, const std::string &usage,
                                              std::ostream &out, std::ostream &errors);
// The program's name and error stream, given once by its start. What the
// forms layer says on its own (a screenshot that cannot be saved, a message
// box on the offscreen platform, where nobody sees it) goes there, the
// screenshot's failure behind the name; before that, nowhere.
void set_program_messages(const std::string &name, std::ostream &errors);
const std::string &program_name();
std::ostream &program_errors();
// Minimises the program's shown windows (while a batch of runs goes on),
// and shows them again as they were.
void minimize_application();
void restore_application();
bool application_minimized();
// How long a hint stays shown, in milliseconds, for every control of the
// program (VCL Application.HintHidePause); 0, the start value, leaves the
// platform's own time.
void set_hint_hide_pause(int milliseconds);
int hint_hide_pause();
// Sets the program's title (task bar, dialogs).
void set_application_title(const std::string &title);
// The system clipboard's text (what a spreadsheet's copy puts there).
void set_clipboard_text(const std::string &text);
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
