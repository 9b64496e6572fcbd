/*
 * Turns command-line words and response files into the fields of one arguments record. Each word
 * passes through recognize, which tries it as an assignment, a program name, an option and a file
 * name, in that order. A response file is read as parameters or as a list of words, and its words
 * come back through take_word, so derived records see them too. get_start and get_end frame a
 * reading, and also the nested reading of a word list. A failed response file is remembered in
 * response_file_failed and makes get_end return false.
 */
#include "orvex/command/arguments_map_tool.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/seclusion.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/command/progress_display.h"
#include "orvex/command/text_helpers.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item_string.h"
#include "orvex/parameters/response_file.h"
#include "orvex/parameters/vv_file_map_tool.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"
#include "platform/os/terminal.h"

namespace map_tool {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;
using Name = std::unique_ptr<Directory_entry_name_concrete>;

Arguments::Arguments() : console_out(nullptr), console_in(&std::cin) {}

Arguments::~Arguments() = default;

bool Arguments::expect_structure(bool for_write) { return ORVEX::Data_record::expect_structure(for_write); }

bool Arguments::get_start() {
  if (responses_mode & 0x01) read_accessible_response_files();
  return true;
}

// The order matters: files are read first so that flags they set still act below, and prompting
// comes before the offer so that the saved line can hold the answers.
bool Arguments::get_end() {
  bool result = true;
  // Mode 1 has already read these files in get_start and reads them again here, after the words;
  // mode 2 reads them only here.
  if (responses_mode & 0x03) read_accessible_response_files();
  if (wizard) result = write_option_descriptions(std::cout) && result;
  if (help) write_help(*errors);
  std::ostream &out = console_out ? *console_out : *errors;
  // Prompting block.
  if (!quiet && is_prompting_enabled() && prompted) {
    prompt_for_arguments();
    std::string command_line;
    if (compose_command_line(command_line) != 0) {
      out << "These options can be specified on the command line as:" << std::endl
          << command_line << std::endl
          << std::endl
          << "Press [Enter] to continue" << std::endl;
      std::string ignored;
      std::getline(*console_in, ignored);
    }
  }
  // Offer to write a response file.
  if (!quiet && is_prompting_enabled() && is_response_file_offer_enabled()) {
    // Reached only when is_prompting_enabled is true too; the offer hook alone prints nothing.
    out << "Write command line and prompted (and loaded response file) options to a response file?" << std::endl;
    if (verbosity & verbosity_explain)
      out << "This will allow restarting the program with the same set of options." << std::endl;
    out << "Enter response file name:" << std::endl;
    std::string file_name;
    // End of input counts as an empty answer, which skips the writing.
    if (!std::getline(*console_in, file_name)) file_name.clear();
    if (!file_name.empty()) {
      // Composed afresh, because the earlier line exists only inside the prompting block.
      std::string command_line;
      compose_command_line(command_line);
      // Complete or not at all: a file of that name is replaced only by the whole new one.
      if (!platform::os::replace_file(platform::os::native_path(file_name), command_line + "\n"))
        *errors << "error: could not write the response file " << file_name << ": " << platform::os::last_failure().text
                << std::endl;
    }
  }
  resolve_directory_entries(start_directory);
  if (preferred_languages.is_empty()) {
    // Used only when no language was given. Builds the form append_primary_language_codes reads:
    // "fr-FR" and "en-US" become "fr-FR\0en-US\0\0", which yields "fr" and "en".
    std::wstring names;
    for (const std::string &name : platform::os::preferred_ui_languages()) {
      names.append(name.begin(), name.end());
      names += L'\0';
    }
    names += L'\0';
    append_primary_language_codes(names, preferred_languages);
  }
  // Nothing clears response_file_failed once it is set, so a failure in a nested reading still
  // fails the outermost one.
  return result && !response_file_failed;
}

bool Arguments::take_word(const std::string &word) { return recognize(word); }

bool Arguments::is_prompting_enabled() const { return false; }

bool Arguments::is_response_file_offer_enabled() const { return false; }

bool Arguments::prompt_for_arguments() {
  if (quiet) return false;
  prompt_for_missing();
  return true;
}

bool Arguments::get_unspecified(std::string &text) const { return get_reference(text); }

// The answer is worked out here from the split text: "a b" gives true, while text with no word in
// it gives false but is still handed on.
bool Arguments::set_listed_words(const std::string &text) {
  bool any = false;
  for (const std::string &word : ORVEX::split_text(text, ' '))
    if (!word.empty()) any = true;
  take_word_list(text);
  return any;
}

bool Arguments::set_assigned_text(const std::string &text) {
  assigned_text = text;
  return true;
}

// For "--verbose=3" the "=" is at index 9, so the key is "--verbose", dashes included, and the
// value "3". Options, by contrast, are looked up without their dashes.
bool Arguments::recognize(const std::string &word) {
  bool taken = false;
  if (recorded_arguments) {
    // While recording, a word without "=" is stored and goes no further. One with "=" is stored
    // and still offered as an assignment, whose result replaces this one.
    recorded_arguments->add_string(word);
    taken = true;
  }
  const std::size_t equals = word.find('=');
  if (equals != std::string::npos) taken = recognize_assignment(word.substr(0, equals), word.substr(equals + 1));
  if (!taken && program_name_word && !program_file) {
    // Happens once at most, since program_file is then set; later words go on to the option and
    // file-name steps.
    program_file = std::make_unique<Directory_entry_name_concrete>(word);
    taken = true;
  }
  if (!taken && !word.empty() && word.front() == '-') {
    const std::string name = word.substr(word.size() > 1 && word[1] == '-' ? 2 : 1);
    // The whole name is tried before its letters, so "-debug" is the debug flag, while "-rq" fails
    // as a name and is then taken as r and q.
    taken = recognize_option(name);
    if (!taken) {
      // Single-letter flags, each one offered even after one fails.
      taken = true;
      // The call stands left of &&, so letters after a refused one still take effect: "-vx" sets
      // verbosity but returns false. An empty name, from "-" or "--", skips the loop and stays
      // taken.
      for (const char letter : name) taken = recognize_option(std::string(1, letter)) && taken;
    }
    // An option nothing knows is kept as unrecognized, never taken for a file name.
    if (!taken) return false;
  }
  // An untaken word holding "=" ends here, so a file with "=" in its name cannot be given as a
  // plain word.
  if (taken || equals != std::string::npos) return taken;
  return recognize_filename(std::make_unique<Directory_entry_name_concrete>(word));
}

bool Arguments::recognize_option(const std::string &name) {
  if (name == "verbose" || name == "v") {
    verbosity = 1;
  } else if (name == "recursive" || name == "r" || name == "R") {
    // Assigns rather than adds, so bits set earlier by "--recursion=" are dropped.
    recursion = recursion_subdirectory;
  } else if (name == "responses") {
    // The files are read on the spot, so words after this one can override what they set.
    read_accessible_response_files();
  } else if (name == "quiet" || name == "q") {
    quiet = true;
  } else if (name == "debug") {
    debug = true;
  } else if (name == "help") {
    help = true;
  } else if (name == "absolute") {
    absolute = true;
  } else if (name == "trial" || name == "dry-run") {
    dry_run = true;
  } else if (name == "f" || name == "force") {
    force = true;
  } else if (name == "wizard") {
    wizard = true;
  } else if (name == "progress") {
    ORVEX::provide_progress_display();
  } else {
    return false;
  }
  return true;
}

bool Arguments::recognize_assignment(const std::string &key, const std::string &value) {
  if (key == "--response") {
    const Directory_entry_name_concrete name(value);
    return read_map_tool_response_file(name);
  }
  if (key == "--verbose") {
    // The low eight bits are kept to fit the field: a parsed 257 becomes 1.
    verbosity = static_cast<std::uint8_t>(ORVEX_str_to_uint32(value.c_str(), 10) & 0xFF);
    return true;
  }
  // The exact key is handled first because the substring test on the next line would match it as
  // well.
  if (key == "--progress") return ORVEX::provide_progress_display().set_layout(value);
  if (key.find("--progress") != std::string::npos) return ORVEX::provide_progress_display().take_option(key, value);
  if (key == "--recursion") {
    if (value == "subdirectory")
      recursion |= recursion_subdirectory;
    else if (value == "superdirectory")
      recursion |= recursion_superdirectory;
    else if (value == "exclusive")
      recursion |= recursion_exclusive;
    return true;
  }
  if (key == "--depth") {
    depth = static_cast<std::uint8_t>(ORVEX_str_to_uint32(value.c_str(), 10) & 0xFF);
    return true;
  }
  if (key == "--language") {
    preferred_languages.append(new ORVEX::Item_string(value.c_str()));
    return true;
  }
  if (key == "--success") {
    success_file_name = value;
    return true;
  }
  return false;
}

// An empty extension turns off reading by name. False means either that the extension differs or
// that the reading failed; callers cannot tell which.
bool Arguments::recognize_response_file(const Directory_entry_name &name) {
  if (response_file_extension.empty() || !name.has_extension_wstring(response_file_extension)) return false;
  return read_map_tool_response_file(name);
}

bool Arguments::recognize_filename(Name name) {
  if (name->is_qualified(true)) return recognize_qualified_filename(std::move(name));
  return recognize_unqualified_filename(std::move(name));
}

bool Arguments::recognize_qualified_filename(Name name) {
  if (!recognize_response_file(*name)) return false;
  // Set after the reading succeeds, so a file named inside this one is replaced here by the outer
  // name. Files given by "--response=" do not set it.
  response_filename = std::move(name);
  return true;
}

// The name is tried as given first, and then once more placed under start_directory.
bool Arguments::recognize_unqualified_filename(Name name) {
  if (recognize_response_file(*name)) {
    response_filename = std::move(name);
    return true;
  }
  std::wstring name_text(name->w_str());
  return recognize_qualified_filename(std::make_unique<Directory_entry_name_concrete>(start_directory, name_text));
}

// Checks the file, loads its text under this record's line rules, then tries it as a parameter
// file. If no structure is met there, the same text is read as command-line words. A line refused
// in a parameter file does not make this return false; it sets response_file_failed, which ends
// the run in get_end.
bool Arguments::read_map_tool_response_file(const Directory_entry_name &name) {
  // A device or a pipe could be read without end.
  if (platform::os::exists(name.c_str()) && platform::os::entry_type(name.c_str()) != ORVEX::OS::entry_type_file) {
    *errors << "error: response file is not a regular file: " << name.c_str() << std::endl;
    response_file_failed = true;
    return false;
  }
  // The real path makes different spellings of one file compare equal. If a.rsp names b.rsp and
  // b.rsp names a.rsp, the list holds a and b when a comes up again, and it is refused.
  const std::string path = platform::os::real_path(name.c_str()).value_or(name.c_str());
  if (std::find(response_files_being_read.begin(), response_files_being_read.end(), path) !=
      response_files_being_read.end()) {
    *errors << "error: response file reads itself (cycle refused): " << name.c_str() << std::endl;
    response_file_failed = true;
    return false;
  }
  if (!platform::os::is_regular_file(name.c_str())) {
    // A response file named and not read ends the run (said here).
    *errors << "error: response file cannot be read: " << name.c_str() << ": " << platform::os::last_failure().text
            << std::endl;
    response_file_failed = true;
    return false;
  }
  // The lines as this build's parameter reader takes them.
  ORVEX::Response_file::Rules rules;
  rules.comments =
      response_file_rules.comments ? ORVEX::Response_file::Comments::anywhere : ORVEX::Response_file::Comments::none;
  rules.empty_lines_end_reading = response_file_rules.empty_lines_end_reading;
  rules.leading_blanks_skipped = response_file_rules.leading_blanks_skipped;
  rules.lines_before_first_header_read = response_file_rules.lines_before_first_header_stored;
  ORVEX::Response_file door(platform::os::native_path(name.c_str()), rules);
  if (!door.load(*errors)) {
    response_file_failed = true;
    return false;
  }
  door.report_where_reading_stopped(*errors);
  // Pushed after the checks and the load, so the early returns above leave the list untouched.
  response_files_being_read.push_back(path);
  // Pops on each way out, exceptions included. Nested files push and pop inside this scope, so the
  // last entry is this file's own path.
  const struct Done_reading {
    std::vector<std::string> &files;
    ~Done_reading() { files.pop_back(); }
  } done_reading{response_files_being_read};
  {
    std::istringstream stream(door.text_for_reader());
    // Taken before the read, which may change the current section; lines ahead of the first header
    // belong to this one.
    const ORVEX::VV_Section *first_section = get_current_section();
    const std::string section_before_headers = first_section ? first_section->get_name() : std::string();
    VV_File file(name.c_str(), true);
    file.set_errors(*errors);
    ORVEX::VV_Data_source::Line_rules line_rules = response_file_rules;
    // The text has already been through these two rules while loading, so they are switched off
    // for the second reader.
    line_rules.comments = false;
    line_rules.empty_lines_end_reading = false;
    file.set_line_rules(line_rules);
    if (file.read(stream, *this, false, false) && file.met_structure()) {
      // Each line is taken as the same word on the command line (a line
      // without "=", a key nothing declares); one this program does not
      // take is refused by its line, and the run with it.
      // The file itself was taken: the refusal ends the run (get_end).
      for (const ORVEX::Response_file::Word_line &line : door.undeclared_lines(*this, section_before_headers)) {
        if (take_word(line.word)) continue;
        *errors << "error: line " << line.number << " of " << name.c_str() << ": \"" << line.word
                << "\" is nothing this program takes" << std::endl;
        response_file_failed = true;
      }
      return true;
    }
  }
  // A list of command-line words, read as a nested pass on this record: the
  // lines as the reading above took them (no comment, no byte-order mark,
  // up to where the reading stops), each word as the command line takes it:
  // a parameter line first, then this record's recognition of a word.
  get_start();
  // Declares the structure only if the outer pass has not done so already.
  if (!has_structure()) expect_structure(false);
  ORVEX::Command_options_data_source::of_lines(door.text_for_reader()).get(*this);
  // The result is dropped here; a failed response file still shows in response_file_failed.
  get_end();
  return true;
}

std::uint32_t Arguments::read_accessible_response_files() {
  if (verbosity > 3) *errors << "info: Searching for accessible response files." << std::endl;
  ORVEX::Bidirectional_list files(false, true);
  const ORVEX::Inclusion filter("*.response", false);
  // Without a working folder the list stays empty and 0 is returned.
  const ORVEX::OS::Entry_name_owned working = ORVEX::OS::file_system_engine->get_current_working_directory();
  if (working)
    ORVEX::OS::file_system_engine->list_entry_names(*working, &files, nullptr, filter, ORVEX::OS::list_walk_up,
                                                    response_search_depth, nullptr);
  const std::uint8_t saved_mode = responses_mode;
  // A word-list file calls get_start and get_end, which would start this search again from within;
  // mode 0 stops that until the old mode is restored.
  responses_mode = 0;
  const std::uint32_t found = files.count();
  if (verbosity > 1 && found > 0) *errors << "info: loading accessible response files." << std::endl;
  const auto items = files.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next())
    if (const auto *file = dynamic_cast<const Directory_entry_name *>(item)) read_map_tool_response_file(*file);
  responses_mode = saved_mode;
  // Counts the files found, including those that could not be read.
  return found;
}

// Letters are gathered up to the first '-', where the code is appended; the rest is skipped up to
// NUL or ','. "zh-Hant-TW" thus gives one "zh", as the second '-' comes when in_primary is already
// false.
void append_primary_language_codes(const std::wstring &names, ORVEX::Unidirectional_list &languages) {
  std::string primary;
  bool in_primary = true;
  for (const wchar_t c : names) {
    if (c == L'\0' || c == L',') {
      primary.clear();
      in_primary = true;
    } else if (in_primary && c == L'-') {
      languages.append(new ORVEX::Item_string(primary.c_str()));
      in_primary = false;
    } else if (in_primary) {
      primary += static_cast<char>(c & 0xFF);
    }
  }
}

}  // namespace map_tool
