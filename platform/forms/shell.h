#pragma once
// The desktop shell's operations: opening documents and folders with the
// desktop's programs, and the program the desktop associates with a file type
// (its MIME associations, read only, in place of the registry's open commands
// of file types). Commands are argument vectors; nothing runs through a shell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::forms::shell {

// Opening a document or folder with the desktop's default program.
std::vector<std::string> open_command(const std::string &path);
// Showing a folder in the desktop's file manager.
std::vector<std::string> explore_command(const std::string &folder);

// The MIME type the desktop gives a file name by its extension; none for an
// extension it does not know.
std::optional<std::string> mime_type_of(const std::string &file_name);
// The desktop entry ("editor.desktop") of the type's default program
// (`xdg-mime query default`); none when no program is associated.
std::optional<std::string> default_application(const std::string &mime_type);
// The program line (Exec) of a desktop entry found in the user's and the
// system's application folders, split into its arguments; none when there is
// no such entry or it has no program line.
std::optional<std::vector<std::string>> desktop_entry_command(const std::string &desktop_entry);
// A program line with a file: the file (one argument) in place of the file
// and URL field codes, or after the last argument when there is none; the
// other field codes dropped.
std::vector<std::string> command_with_file(const std::vector<std::string> &program_line, const std::string &file);
// The command that opens a file with the program associated with its type;
// the desktop's default opener when there is none.
std::vector<std::string> viewer_command(const std::string &file);

// The arguments of a desktop entry's program line as it stands in the file
// (the string escapes "\\", "\s", "\n", "\t", "\r" undone first, then double
// quotes group, backslash escapes within them, "%%" a percent sign).
std::vector<std::string> split_program_line(std::string_view line);

// One argument as it is written into a desktop entry's program line: in
// double quotes, with the quoting and string escapes and "%" doubled, so that
// split_program_line gives it back unchanged.
std::string quote_program_argument(std::string_view argument);

// The start of a desktop entry's program line that runs the program (an
// absolute path): the program quoted; a path holding "%" is run through
// "env", since GLib looks the program up before it undoes "%%".
// desktop_entry_command gives back the program alone.
std::string program_line_start(std::string_view program);

}  // namespace platform::forms::shell
