/*
 * Builds the argument vectors that open a file or folder with the desktop's programs.
 * viewer_command goes from file name to MIME type, from there to a desktop entry and on to its
 * Exec line, and falls back on xdg-open as soon as one step yields nothing. split_program_line
 * leaves a file code that is a whole argument as it is, so that command_with_file can put the file
 * there, and it reads back what quote_program_argument writes. The environment and the entry files
 * are read anew on each call; a counter for query file names is the one thing kept between calls.
 */
#include "platform/forms/shell.h"

#include <QMimeDatabase>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/os/ascii.h"
#include "platform/os/process.h"

namespace platform::forms::shell {

namespace {

// An unset variable reads as "", because a std::string must not be built from a null pointer;
// callers thus treat unset and empty alike.
std::string environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// The application folders, the user's first (XDG base directories).
std::vector<std::filesystem::path> application_folders() {
  std::vector<std::filesystem::path> folders;
  const std::string data_home = environment("XDG_DATA_HOME");
  // XDG_DATA_HOME takes the place of ~/.local/share; with neither variable set, the system's
  // folders are searched alone.
  if (!data_home.empty())
    folders.emplace_back(data_home);
  else if (!environment("HOME").empty())
    folders.push_back(std::filesystem::path(environment("HOME")) / ".local/share");
  std::string data_dirs = environment("XDG_DATA_DIRS");
  if (data_dirs.empty()) data_dirs = "/usr/local/share:/usr/share";
  // "/a::/b" gives /a and /b: the empty part between the colons has end == start and is skipped.
  // The last part finds no colon, so end is the size and start passes it, which ends the loop.
  for (std::size_t start = 0; start <= data_dirs.size();) {
    const std::size_t end = std::min(data_dirs.find(':', start), data_dirs.size());
    if (end > start) folders.emplace_back(data_dirs.substr(start, end - start));
    start = end + 1;
  }
  for (auto &folder : folders) folder /= "applications";
  return folders;
}

bool is_file_code(std::string_view argument) {
  return argument == "%f" || argument == "%F" || argument == "%u" || argument == "%U";
}

}  // namespace

std::vector<std::string> open_command(const std::string &path) { return {"xdg-open", path}; }
std::vector<std::string> explore_command(const std::string &folder) { return open_command(folder); }

std::optional<std::string> mime_type_of(const std::string &file_name) {
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(QString::fromStdString(file_name), QMimeDatabase::MatchExtension);
  // An unknown extension still gives a valid type, the database's default one, so isValid alone
  // would not tell it apart.
  if (!type.isValid() || type.isDefault()) return std::nullopt;
  return type.name().toStdString();
}

// The answer of xdg-mime goes through a temporary file named by process id and counter, so that
// two processes or two calls do not share one. It is read only after exit status 0 and removed
// either way.
std::optional<std::string> default_application(const std::string &mime_type) {
  std::error_code error;
  static int queries = 0;
  const auto answer = std::filesystem::temp_directory_path(error) /
                      ("vd-mime-query-" + std::to_string(::getpid()) + "-" + std::to_string(++queries));
  if (error) return std::nullopt;
  const auto status = platform::os::run_process_to_file({"xdg-mime", "query", "default", mime_type}, answer.string());
  std::string line;
  if (status && *status == 0) {
    std::ifstream file(answer);
    std::getline(file, line);
  }
  std::filesystem::remove(answer, error);
  line = std::string(platform::ascii::trimmed(line, " \t\r\n"));
  if (line.empty() || line.find('/') != std::string::npos) return std::nullopt;
  return line;
}

std::optional<std::vector<std::string>> desktop_entry_command(const std::string &desktop_entry) {
  // The name is joined to each application folder, and a slash would lead elsewhere:
  // "../x.desktop" climbs out, and an absolute path replaces the folder altogether.
  if (desktop_entry.empty() || desktop_entry.find('/') != std::string::npos) return std::nullopt;
  for (const auto &folder : application_folders()) {
    std::ifstream file(folder / desktop_entry);
    if (!file) continue;
    bool in_entry = false;
    for (std::string line; std::getline(file, line);) {
      line = std::string(platform::ascii::trimmed(line, " \t\r\n"));
      // Every group heading switches the flag on or off, so an Exec line under "[Desktop Action
      // edit]" is passed over.
      if (!line.empty() && line.front() == '[') in_entry = line == "[Desktop Entry]";
      if (in_entry && line.starts_with("Exec=")) {
        std::vector<std::string> command = split_program_line(std::string_view(line).substr(5));
        // "env" before an absolute path runs that program as it stands.
        if (command.size() > 1 && command[0] == "env" && command[1].starts_with('/')) command.erase(command.begin());
        if (command.empty()) return std::nullopt;
        return command;
      }
    }
    return std::nullopt;  // the first entry of that name is the one in force
  }
  return std::nullopt;
}

std::vector<std::string> split_program_line(std::string_view raw) {
  // The value's string escapes come before the quoting rules.
  std::string unescaped;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A backslash at the very end meets '\0' here, matches no escape and is kept; so is one before
    // a quote, which the quoting pass below still needs.
    const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (raw[i] == '\\' && (next == '\\' || next == 's' || next == 'n' || next == 't' || next == 'r')) {
      unescaped += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : '\\';
      ++i;
    } else {
      unescaped += raw[i];
    }
  }
  const std::string_view line = unescaped;
  std::vector<std::string> arguments;
  std::string current;
  // in_argument is kept apart from current being empty, so that "" in quotes still yields an empty
  // argument.
  bool in_argument = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size())
        current += line[++i];
      else if (c == '"')
        quoted = false;
      else
        current += c;
    } else if (c == ' ' || c == '\t') {
      if (in_argument) arguments.push_back(current);
      current.clear();
      in_argument = false;
    } else if (c == '"') {
      quoted = in_argument = true;
    } else {
      current += c;
      in_argument = true;
    }
  }
  if (in_argument) arguments.push_back(current);
  // Percent signs are undone last, per argument: "100%%" becomes "100%", while a lone "%f" or "%i"
  // stays for command_with_file to recognise.
  for (std::string &argument : arguments) {
    if (is_file_code(argument)) continue;
    std::string decoded;
    for (std::size_t i = 0; i < argument.size(); ++i) {
      if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') ++i;
      decoded += argument[i];
    }
    argument = decoded;
  }
  return arguments;
}

// Undoes split_program_line's passes in reverse. A dollar sign is written as two backslashes and
// "$": the string pass leaves one backslash, the quoting pass none. A backslash itself therefore
// needs four.
std::string quote_program_argument(std::string_view argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$') {
      quoted += "\\\\";  // the quoting escape, its backslash escaped as a string
      quoted += c;
    } else if (c == '\\') {
      quoted += "\\\\\\\\";
    } else if (c == '%') {
      quoted += "%%";
    } else if (c == '\n') {
      // A raw line break would end the entry's line, which is read with getline.
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// "/opt/50%/view" becomes env "/opt/50%%/view"; the split gives back env and the path, and
// desktop_entry_command drops the env.
std::string program_line_start(std::string_view program) {
  return (program.find('%') == std::string_view::npos ? "" : "env ") + quote_program_argument(program);
}

std::vector<std::string> command_with_file(const std::vector<std::string> &program_line, const std::string &file) {
  std::vector<std::string> command;
  bool placed = false;
  for (const std::string &argument : program_line) {
    if (is_file_code(argument)) {
      // Further file codes vanish: "edit %f %f" gets the file once.
      if (!placed) command.push_back(file);
      placed = true;
    } else if (argument == "%i" || argument == "%c" || argument == "%k") {
      continue;
    } else {
      command.push_back(argument);
    }
  }
  if (!placed) command.push_back(file);
  return command;
}

std::vector<std::string> viewer_command(const std::string &file) {
  if (const auto type = mime_type_of(file))
    if (const auto entry = default_application(*type))
      if (const auto line = desktop_entry_command(*entry)) return command_with_file(*line, file);
  return open_command(file);
}

}  // namespace platform::forms::shell
