#include "orvex/command/word_arguments.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <system_error>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/command/progress_display.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/response_file.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ORVEX {

namespace fs = std::filesystem;

namespace {

fs::path current_folder() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  return error ? fs::path(".") : folder;
}

fs::path home_folder() {
  const char *home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::path("/");
}

// The folder and its ancestors, nearest first; stops after the home folder.
std::vector<fs::path> ancestors_of(const fs::path &folder) {
  std::vector<fs::path> folders;
  std::error_code error;
  const fs::path home = fs::weakly_canonical(home_folder(), error);
  for (fs::path at = fs::absolute(folder, error).lexically_normal();;) {
    if (!at.has_filename() && at.has_parent_path() && at != at.root_path()) at = at.parent_path();
    folders.push_back(at);
    if (at == home || at.parent_path() == at || at.parent_path().empty()) break;
    at = at.parent_path();
  }
  return folders;
}

}  // namespace

uint8_t Word_arguments::low_byte_of_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  unsigned long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    value &= 0xFFFFFFFFul;
  }
  return static_cast<uint8_t>(value & 0xFF);
}

Word_arguments::Word_arguments() : start_folder(current_folder()) {}

Word_arguments::~Word_arguments() = default;

bool Word_arguments::expect_structure(bool) { return true; }

bool Word_arguments::get_start() {
  if (responses_mode & 1) read_accessible_response_files();
  return true;
}

bool Word_arguments::get_end() {
  if (responses_mode & 3) read_accessible_response_files();
  return true;
}

std::vector<fs::path> Word_arguments::folder_and_ancestors(const fs::path &folder) { return ancestors_of(folder); }

bool Word_arguments::take_word(const std::string &word) {
  bool taken = false;
  if (const auto equals = word.find('='); equals != std::string::npos)
    taken = take_assignment(word.substr(0, equals), word.substr(equals + 1));
  if (!taken && !word.empty() && word.front() == '-') {
    const std::string rest = word.substr(word.size() > 1 && word[1] == '-' ? 2 : 1);
    if (rest.empty()) return true;
    taken = take_option_word(word, [this](const std::string &name) { return take_option_name(name); });
  }
  if (!taken && word.find('=') == std::string::npos)
    taken = take_file_name(ORVEX::OS::Directory_entry_name_concrete(word, ORVEX::OS::entry_type_file));
  return taken;
}

bool Word_arguments::take_option_name(const std::string &name) {
  if (name == "verbose" || name == "v") {
    verbosity = 1;
    ++recognized_word_count;
  } else if (name == "quiet" || name == "q") {
    quiet = true;
    ++recognized_word_count;
  } else if (name == "recursive" || name == "r" || name == "R") {
    recursion = 1;
  } else if (name == "debug") {
    debug = true;
    ++recognized_word_count;
  } else if (name == "help" || name == "h") {
    help = true;
    ++recognized_word_count;
  } else if (name == "responses") {
    read_accessible_response_files();
  } else if (name == "progress") {
    ORVEX::provide_progress_display();
  } else if (name == "absolute") {
    absolute = true;
  } else if (name == "trial" || name == "dry-run") {
    dry_run = true;
  } else if (name == "f" || name == "force") {
    force = true;
  } else {
    return false;
  }
  return true;
}

bool Word_arguments::take_assignment(const std::string &key, const std::string &value) {
  if (key == "--response") {
    return read_named_response_file(start_folder / fs::path(value));
  }
  if (key == "--verbose") {
    verbosity = low_byte_of_number(value);
    return true;
  }
  if (key == "--recursion" || key == "-R") {
    if (value == "subdirectory") recursion |= 1;
    if (value == "superdirectory") recursion |= 2;
    if (value == "exclusive") recursion |= 4;
    return true;
  }
  if (key.find("--progress") != std::string::npos)
    return key == "--progress" ? provide_progress_display().set_layout(value)
                               : provide_progress_display().take_option(key, value);
  return false;
}

bool Word_arguments::take_file_name(const OS::Directory_entry_name &name) {
  const fs::path path(name.c_str());
  std::string extension = path.extension().string();
  const std::wstring &wanted = get_response_file_extension();
  if (wanted.empty() || extension.size() != wanted.size() + 1) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // A wide character above the ASCII range has no case.
    const wchar_t w = wanted[i];
    const wchar_t lower_wanted =
        static_cast<unsigned long>(w) < 128 ? static_cast<wchar_t>(ascii::to_lower(static_cast<char>(w))) : w;
    if (static_cast<wchar_t>(static_cast<unsigned char>(ascii::to_lower(extension[i + 1]))) != lower_wanted)
      return false;
  }
  return read_named_response_file(start_folder / path);
}

bool Word_arguments::read_named_response_file(const fs::path &name) {
  const fs::path file = name.lexically_normal();
  if (!platform::os::is_regular_file(file.string())) {
    *errors << "error: response file not found: " << file.string() << ": " << platform::os::last_failure().text
            << std::endl;
    ++input_errors;
    return true;
  }
  // A file that names itself, or one that names it, would be read without
  // end: it is refused by name.
  const std::string identity = platform::os::real_path(file.string()).value_or(file.string());
  if (!response_files_being_read.insert(identity).second) {
    *errors << "error: response file reads itself (cycle refused): " << file.string() << std::endl;
    ++input_errors;
    return true;
  }
  const bool read = read_words_file(file, nullptr, true);
  response_files_being_read.erase(identity);
  return read;
}

bool Word_arguments::write_help(std::ostream &out) {
  if (std::string author; get_author(author)) out << "author: " << author << '\n';
  out << "general options:" << '\n'
      << "-v or --verbose      enables verbose output" << '\n'
      << "-q or --quite        disables prompts" << '\n'
      << "--trial or --dry-run display what would be done without actually alterning file system or files" << '\n'
      << "-h or --help         displays brief help" << '\n'
      << "--response={filename} load arguments from response file" << '\n'
      << "--responses find accessible response files and loads them" << '\n';
  return true;
}

bool Word_arguments::read_words_file(const fs::path &file, std::vector<std::string> *taken, bool named) {
  // Read once as lines, every line read, "#" text like any other.
  Response_file::Rules rules;
  rules.empty_lines_end_reading = false;
  Response_file door(file.string(), rules);
  if (!door.load(*errors)) {
    ++input_errors;
    return true;
  }
  const uint8_t mode = responses_mode;
  responses_mode = 0;
  std::istringstream lines(door.text_for_reader());
  std::size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    for (const std::string &word : split_words(line)) {
      if (!take_word(word)) {
        // One the user named is refused as the same word on the command
        // line is; one found in a folder is passed over and said.
        if (named) {
          *errors << "error: line " << number << " of " << file.string() << ": \"" << word
                  << "\" is nothing this program takes" << std::endl;
          ++input_errors;
        } else {
          *errors << "warn: option not recognized: " << word << std::endl;
        }
      } else if (taken) {
        taken->push_back(word);
      }
    }
  }
  responses_mode = mode;
  return true;
}

std::size_t Word_arguments::read_accessible_response_files() {
  if (verbosity > 3) std::clog << "info: Searching for accessible response files." << '\n';
  std::vector<fs::path> found;
  std::vector<fs::path> folders = folder_and_ancestors(response_folder());
  // Farther folders first, so that nearer files prevail.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    std::vector<fs::path> here;
    std::error_code error;
    for (fs::directory_iterator entry(*folder, error), end; !error && entry != end; entry.increment(error))
      if (entry->path().extension() == ".response" && fs::is_regular_file(entry->path(), error))
        here.push_back(entry->path());
    std::sort(here.begin(), here.end());
    found.insert(found.end(), here.begin(), here.end());
  }
  if (verbosity > 1 && !found.empty()) std::clog << "info: loading accessible response files." << '\n';
  for (const fs::path &file : found) {
    if (verbosity > 1) std::clog << "info: response file " << file.string() << '\n';
    std::vector<std::string> taken;
    read_words_file(file, &taken, false);
    // A file found in the folder or an ancestor changes the run: it is named once, with what it set.
    if (!reported_response_files.insert(file.string()).second) continue;
    *errors << "info: response file applied: " << file.string() << ":";
    for (const std::string &word : taken) *errors << ' ' << word;
    *errors << std::endl;
  }
  return found.size();
}

}  // namespace ORVEX
