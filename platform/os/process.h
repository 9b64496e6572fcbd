#pragma once
// Starting programs: never through a shell. Descriptors other than 0, 1 and 2
// are closed in the child; children started without waiting are reaped.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

// Splits a command line by the Windows quoting rules: blanks and tabs
// separate arguments outside double quotes; 2n backslashes before a quote give
// n backslashes and the quote opens or closes, 2n+1 give n backslashes and a
// literal quote; "" inside quotes is a literal quote; other backslashes are
// literal. The first argument (the program) ends at its closing quote or first
// blank and knows no backslash escapes.
std::vector<std::string> split_command_line(std::string_view line);
// The words of the text that follows a program on a command line (an options
// text), split by the same rules.
std::vector<std::string> split_arguments(std::string_view text);

// How shown_command_line writes the words.
enum class Shown_quoting {
  where_needed,  // a word in quotes only when it is empty or holds a blank, a tab or a quote; one blank between
  every_word,    // every word in quotes and followed by one blank (the host form's Commands page)
};
// The command line that split_command_line splits into the same words. The
// first word is the program, quoted as it stands since the splitter knows no
// escapes there: a program holding a quote splits back only when shown bare
// (where_needed, without a blank, not starting with the quote). Every other
// word in quotes holds its quotes as \" and doubles the backslashes before a
// quote or the closing quote; other backslashes stay single.
std::string shown_command_line(const std::vector<std::string> &words,
                               Shown_quoting quoting = Shown_quoting::where_needed);
// The same for the words after the program alone, as split_arguments splits
// them.
std::string shown_arguments(const std::vector<std::string> &words, Shown_quoting quoting = Shown_quoting::where_needed);

// The executable a program name stands for: a name holding '/' (or '\') is a
// path (see native_path), any other is looked up on PATH. "X.exe" falls back
// to "X" when "X.exe" itself is not found. None when nothing executable is found.
std::optional<std::string> find_executable(const std::string &program);

// Starts argv[0] (resolved with find_executable) with the arguments; true when
// the process was started. The child is reaped when it ends. A failure's
// cause is last_failure (file_system.h).
bool start_process(const std::vector<std::string> &argv);
// The same with the child's current folder (the caller's stays as it is).
bool start_process_in(const std::vector<std::string> &argv, const std::string &working_folder);
// How a program started with start_process_watched ended: its exit status
// (none when it did not exit normally) and the last line it wrote on its
// standard error (empty when none).
struct Ended_program {
  std::optional<int> status;
  std::string last_error_line;
};
// Starts as start_process does, with the program's standard error read
// (not shown); when the program ends, ended is called, on a thread of its own,
// with how it ended. False, with the cause, when it could not be started.
bool start_process_watched(const std::vector<std::string> &argv, std::function<void(const Ended_program &)> ended);
// Starts and waits; the exit status, or none when it could not be started or
// did not exit normally.
std::optional<int> run_process(const std::vector<std::string> &argv);
// The same with the child's current folder.
std::optional<int> run_process_in(const std::vector<std::string> &argv, const std::string &working_folder);

// The same for a command line split by split_command_line.
bool start_command_line(std::string_view line);
std::optional<int> run_command_line(std::string_view line);

// Starts and waits with the standard output written to the file (created or
// emptied); the exit status, or none when it could not be started or did not
// exit normally. With an error file, the standard error goes there too.
std::optional<int> run_process_to_file(const std::vector<std::string> &argv, const std::string &output_file,
                                       const std::string &error_file = {});

}  // namespace platform::os
