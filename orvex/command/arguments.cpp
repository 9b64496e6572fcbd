/*
 * Turns command-line words, response-file lines and prompted answers into one options record, then
 * applies what they ask for. expect_structure binds entries to members, so a value read lands in
 * its member. Words the line reader leaves over go to take_word, which response-file lines reach
 * as well, and rejected ones can be kept for refuse_unrecognized_options to report. get_end then
 * runs the steps that need the complete set of options, and its order matters: the response file
 * first, the stream redirection last. The destructor undoes that redirection.
 */
#include "orvex/command/arguments.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvex/OS/file_system_engine.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/command/path_discovery.h"
#include "orvex/command/progress_display.h"
#include "orvex/command/record_walk.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/response_file.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"
#include "platform/os/terminal.h"

namespace ORVEX {

Arguments *global_arguments = nullptr;

namespace {

constexpr uint16_t long_text = 32767;

constexpr const char *max_depth_caption =
    "Descend at most levels of directories below the starting-points. 0 means only apply to start directory. 255 "
    "(default) means apply to extreme.";
constexpr const char *min_depth_caption =
    "Only processes levels at or below the specified level. 0 (default) is the start directory.";

// Calls visit(discovery) for every registered path discovery, in order.
template <typename Visit>
bool for_each_discovery(const Unidirectional_list &list, Visit &&visit) {
  // Items that are no Path_discovery are skipped by the cast. A visitor that returns true ends the
  // walk and makes the result true, so one that must reach all discoveries returns false.
  auto it = list.iterator();
  for (Item *item = it->first(); item; item = it->next())
    if (auto *discovery = dynamic_cast<OS::FS::Path_discovery *>(item))
      if (visit(*discovery)) return true;
  return false;
}

// Why the existing entry at `path` is no response file that the options may
// replace; none when it is a regular text file holding the header line of
// the section given (as the options are written, or as a person wrote them).
// Read line by line up to that header, so that a large database is never
// read whole: its first binary line refuses it.
std::optional<std::string> why_no_response_file(const std::string &path, const std::string &section) {
  const int type = platform::os::entry_type(path);
  if (type != OS::entry_type_file) return "it is " + platform::os::entry_kind_text(type) + ", not a response file";
  std::ifstream file;
  if (!platform::os::open_regular(path, file)) return "it cannot be read: " + platform::os::last_failure().text;
  const std::string header = "[" + section + "]";
  std::string line;
  // The header must be the whole line once blanks are trimmed: "  [arguments] " matches,
  // "[arguments] x" does not. An empty file runs out of lines at once and is refused for lacking
  // the section.
  for (Line_read got; (got = read_bounded_line(file, line)) != Line_read::end;) {
    if (got == Line_read::too_long) return "a line of it is longer than a response file takes: it is no response file";
    if (line.find('\0') != std::string::npos) return "it holds binary data: it is no response file";
    if (ascii::trimmed(line, " \t\r") == header) return std::nullopt;
  }
  return "it has no section " + header + ": it is no response file";
}

// The lines of a response file as read_response_file reads them: "#"
// starts a comment, wherever it stands.
Response_file::Rules response_file_rules() {
  Response_file::Rules rules;
  rules.comments = Response_file::Comments::anywhere;
  return rules;
}

// Whether a person's answer to a yes/no question is yes.
bool answers_yes(std::string_view answer) {
  // " Yes" and "y" count as yes. An empty answer is no, so pressing Enter alone never agrees to a
  // replacement.
  const std::string word = ascii::to_lower(ascii::trimmed(answer, " \t\r"));
  return word == "y" || word == "yes";
}

}  // namespace

// The table is const from here on; expect_structure, take_word and get_end branch on it, so it has
// to be right before the first declaration.
Arguments::Arguments(Option_table table) : Data_record("arguments"), option_table(table), errors(&std::cerr) {
  if (option_table == Option_table::console) recursion_mode = 1;
}

Arguments::~Arguments() {
  // std::cin holds a bare pointer to the file's buffer. Closing the file first would leave it
  // pointing at freed memory.
  if (input_file_stream) {
    std::cin.rdbuf(saved_input_buffer);
    input_file_stream.reset();
  }
  if (output_file_stream) {
    // Flushed while the file's buffer is still attached, so that pending output ends up in the
    // file.
    std::cout.flush();
    std::cout.rdbuf(saved_output_buffer);
    output_file_stream.reset();
  }
  // Another record may have been made the global one since; its pointer must survive the end of
  // this object.
  if (global_arguments == this) global_arguments = nullptr;
}

bool Arguments::expect_bool_pair(bool &variable, std::string_view long_key, std::string_view short_key,
                                 std::string_view caption, std::string_view hint) {
  // The short key's declaration stands before "&& declared" below, so it is made even when the
  // long key was refused.
  bool declared = expect_bool(long_key, variable, VV_bool_entry::form_digit, caption, hint) != nullptr;
  if (!short_key.empty())
    declared = expect_bool(short_key, variable, VV_bool_entry::form_digit, caption, hint) != nullptr && declared;
  return declared;
}

bool Arguments::expect_structure(bool for_write) {
  set_current_section(get_primary_section_name());
  bool declared = true;
  // The declaration is the argument, evaluated before the call, so a failed entry lowers the
  // result without keeping later entries from being declared.
  const auto declare = [&declared](bool ok) { declared = ok && declared; };
  declare(expect_bool_pair(verbose, "--verbose", "-v", "Verbose log", ""));
  declare(expect_bool_pair(recursive, "--recursive", "-r", "Recurse", "into subdirectories"));
  // A third key on the same member: --recursive, -r and -R all set recursive.
  declare(expect_bool("-R", recursive, VV_bool_entry::form_digit, "Recurse", "into subdirectories") != nullptr);
  declare(expect_bool_pair(quiet, "--quiet", "-q", "Quite", "Don't show or stop for prompts"));
  declare(expect_bool_pair(debug, "--debug", "-debug", "Show debugging information", "in addition for verbose log"));
  declare(expect_bool_pair(absolute, "--absolute", "-a", "Absolute filename", "in outputs"));
  declare(expect_bool_pair(dry_run, "--dry-run", "-trial", "Trial or practice", "Do not create/modify files"));
  declare(expect_bool_pair(force, "--force", "-f", "Force overwrite of target file(s)", "replaces/rewrites"));
  declare(expect_bool_pair(update, "--update", "-u", "Update target file(s)", "augments/appends"));
  declare(expect_bool("--replace", replace, VV_bool_entry::form_digit, "Replace target file(s)") != nullptr);
  declare(expect_bool_pair(help, "--help", "-h", "Show help", ""));
  declare(expect_string("--success", success_file_name, long_text, "Create success files",
                        "when using success files to identify run status") != nullptr);
  declare(expect_string("--language", languages_text, long_text, "Preferred languages",
                        "listed in order of preferrence") != nullptr);
  declare(expect_string("--response", response_file_name, long_text) != nullptr);
  declare(expect_nat8("--verbosity", verbosity, 10, "Amount of log output") != nullptr);
  if (option_table == Option_table::collator) {
    set_current_section(get_primary_section_name());
    return Data_record::expect_structure(for_write) && declared;
  }
  declare(expect_string("-o", output_file_name, long_text, "Output filename") != nullptr);
  declare(expect_string("-i", input_file_name, long_text, "Input filename") != nullptr);
  if (option_table == Option_table::console) {
    declare(expect_nat8("-maxdepth", maximum_depth, 10, max_depth_caption) != nullptr);
    declare(expect_nat8("-mindepth", minimum_depth, 10, min_depth_caption) != nullptr);
  } else {
    declare(expect_nat8("-maxextent", recursion_maximum, 10,
                        "traverse at most levels of directories below the starting-points. 0 means only apply to "
                        "start directory. 255 (default) means apply to extreme.") != nullptr);
    declare(expect_nat8("-minextent", recursion_minimum, 10,
                        "Only processes levels at or beyond the specified level. 0 (default) is the start "
                        "directory.") != nullptr);
    // Further spellings of the depth options, accepted when reading. They share maximum_depth and
    // minimum_depth, so writing them too would repeat one value under several keys. Their results
    // are not passed to declare, so a refused alias does not fail the structure.
    if (!for_write) {
      expect_nat8("-maxdepth", maximum_depth, 10, max_depth_caption);
      expect_nat8("-mindepth", minimum_depth, 10, min_depth_caption);
      expect_nat8("-max-depth", maximum_depth, 10, max_depth_caption);
      expect_nat8("--depth", maximum_depth, 10, max_depth_caption);
      expect_nat8("-d", maximum_depth, 10, max_depth_caption);
    }
  }
  expect_path_discoveries(for_write);
  return Data_record::expect_structure(for_write) && declared;
}

void Arguments::expect_path_discoveries(bool for_write) {
  set_current_section(get_primary_section_name());
  for_each_discovery(path_discoveries, [&](OS::FS::Path_discovery &discovery) {
    discovery.expect_structure(*this, for_write);
    // A discovery may have made another section current while declaring; the next one, and
    // whatever is declared afterwards, must start from the primary section again.
    set_current_section(get_primary_section_name());
    return false;
  });
}

void Arguments::discover_paths() {
  for_each_discovery(path_discoveries, [](OS::FS::Path_discovery &discovery) {
    discovery.discover();
    return false;
  });
}

bool Arguments::get_start() { return true; }

void Arguments::note_named_input(const std::string &word) {
  // The empty test comes first because front() on an empty string is undefined.
  if (word.empty() || word.front() == '-' || word.find('=') != std::string::npos) return;
  if (std::find(named_inputs.begin(), named_inputs.end(), word) == named_inputs.end()) named_inputs.push_back(word);
}

// Offers the word to one taker after another and stops at the first that accepts it, so the order
// below decides who wins when several could. Bare bool keys precede the special words, assignments
// precede the progress and option-name steps, and the path discoveries come last. On false the
// word is still the caller's to keep or report.
bool Arguments::take_word(const std::string &word) {
  note_named_input(word);
  // Tested before anything else, so even a word such as "--help" joins the list while one is set.
  if (pending_words) {
    pending_words->add_string(word);
    ++recognized_word_count;
    return true;
  }
  bool accepted = false;
  // A bare key of a bool entry sets it.
  for_each_section(*this, [&](VV_Section &section) {
    for_each_entry_of(section, [&](VV_abstract_entry &entry) {
      std::string key;
      // The key must equal the word exactly, dashes included; entries of other types are passed
      // over because a bare key gives them no value.
      if (dynamic_cast<VV_bool_entry *>(&entry) && entry.get_key(key) == word) {
        entry.set_str("1");
        entry.set_encountered(true);
        accepted = true;
      }
      return !accepted;
    });
    return !accepted;
  });
  if (!accepted && word == "--wizard") {
    wizard = true;
    accepted = true;
  }
  if (!accepted && word == "--responses" && option_table == Option_table::collator) {
    read_accessible_response_files();
    accepted = true;
  }
  if (!accepted) {
    // Split at the first "=", so "key=a=b" gives the key "key" and the value "a=b".
    if (const auto equals = word.find('='); equals != std::string::npos)
      accepted = take_assignment(word.substr(0, equals), word.substr(equals + 1));
  }
  // Matches anywhere in the word, so "-progress" and "--progress" both bring up the display
  // without a value.
  if (!accepted && word.find("-progress") != std::string::npos) {
    provide_progress_display();
    accepted = true;
  }
  if (!accepted && !word.empty() && word.front() == '-') {
    accepted = take_option_word(word, [this](const std::string &name) { return take_option_name(name); });
  }
  if (!accepted)
    accepted = for_each_discovery(path_discoveries,
                                  [&word](OS::FS::Path_discovery &discovery) { return discovery.take_word(word); });
  // complete_interactively looks at this count: while it is 0, it offers to save the options to a
  // response file.
  if (accepted) ++recognized_word_count;
  return accepted;
}

bool Arguments::keep_unrecognized(std::unique_ptr<Item_string> word) {
  if (!word) return false;
  std::string text;
  word->append_to_string(text);
  // Must happen before release() below hands the word to the list. A word that already went
  // through take_word is noted a second time here, which the duplicate test in note_named_input
  // absorbs.
  note_named_input(text);
  return unrecognized_words.append(word.release()) != nullptr;
}

std::vector<std::string> Arguments::unrecognized_word_texts() const {
  std::vector<std::string> texts;
  auto it = unrecognized_words.iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    std::string word;
    item->append_to_string(word);
    texts.push_back(std::move(word));
  }
  return texts;
}

bool Arguments::refuse_unrecognized_options(bool keys_taken_as_given) const {
  // A response file named and not read (said when it was read) refuses the run too.
  bool none = !response_refused;
  auto it = unrecognized_words.iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    std::string word;
    item->append_to_string(word);
    // An option word, or a key=value word of no key this program takes.
    const bool option_word = word.size() >= 2 && word.front() == '-';
    // "-x" is refused, while a lone "-" is too short to be an option word and passes, as does
    // "data.txt". "a=b" is refused unless keys_taken_as_given is set. The loop goes on after a
    // refusal so that one run names all such words.
    if (!option_word && (keys_taken_as_given || word.find('=') == std::string::npos)) continue;
    *errors << "error: " << word << " is no option of this program" << std::endl;
    none = false;
  }
  return none;
}

// The base takes no names; a derived record overrides this, and take_word reaches the override
// through the virtual call.
bool Arguments::take_option_name(const std::string &) { return false; }

bool Arguments::take_assignment(const std::string &key, const std::string &value) {
  // The exact key has to be tested first, since the search on the next line would match it too. A
  // longer key is handed on whole together with its value.
  if (key == "--progress") return provide_progress_display().set_layout(value);
  if (key.find("--progress") != std::string::npos) return provide_progress_display().take_option(key, value);
  return false;
}

bool Arguments::take_file_name(const OS::Directory_entry_name &name) {
  // An empty extension turns this recognition off: no name is then taken as a response file here.
  const auto &extension = get_response_file_extension();
  if (extension.empty() || !name.has_extension_wide(extension.c_str())) return false;
  return read_response_file(name);
}

// Checks what kind of entry the name is, loads the text under the response-file rules, lets
// VV_File fill the declared entries from it, and sends the lines left over through take_word. A
// refused file or line also sets response_refused, so refuse_unrecognized_options still answers
// false when a caller ignores this result.
bool Arguments::read_response_file(const OS::Directory_entry_name &name) {
  const std::string path = platform::os::native_path(name.c_str());
  // Noted before any check, so a file that turns out to be unreadable still counts as an input and
  // write_options_file will not replace it.
  if (std::find(named_inputs.begin(), named_inputs.end(), path) == named_inputs.end()) named_inputs.push_back(path);
  // A device or a pipe could be read without end (and opening a pipe waits).
  if (platform::os::exists(path) && platform::os::entry_type(path) != OS::entry_type_file) {
    *errors << "error: response file is not a regular file: " << name.c_str() << std::endl;
    response_refused = true;
    return false;
  }
  // A missing path gets past the test above, which asks for existence first, and is reported here
  // with the system's cause.
  if (!platform::os::is_regular_file(path)) {
    *errors << "error: response file not found: " << name.c_str() << ": " << platform::os::last_failure().text
            << std::endl;
    response_refused = true;
    return false;
  }
  // The lines as the parameter reader takes them ("#" starts a comment),
  // up to twenty empty lines, where the reading stops and says so; a line
  // too long or one holding a NUL byte refuses the whole file.
  Response_file door(path, response_file_rules());
  if (!door.load(*errors)) {
    response_refused = true;
    return false;
  }
  door.report_where_reading_stopped(*errors);
  std::istringstream text(door.text_for_reader());
  // The name is copied before the reading, in which a header may make another section current.
  // undeclared_lines needs it to place the lines that stand before the first header; without a
  // current section it is empty.
  const VV_Section *first_section = get_current_section();
  const std::string section_before_headers = first_section ? first_section->get_name() : std::string();
  VV_File file(name.c_str(), true);
  file.set_errors(*errors);
  file.set_report_resolved_names(option_table == Option_table::collator);
  ORVEX::VV_Data_source::Line_rules line_rules;
  // The loaded text has been through the comment and empty-line rules already, so the reader must
  // not apply its own a second time.
  line_rules.comments = false;
  line_rules.empty_lines_end_reading = false;
  file.set_line_rules(line_rules);
  if (!file.read(text, *this, false, false) || !file.met_structure()) {
    // No header and no key line: the file holds a command line's words
    // alone, each taken as the same word on the command line (the lines as
    // read above: no comment, up to where the reading stops).
    return Command_options_data_source::of_lines(door.text_for_reader()).get(*this);
  }
  // Each line is taken as the same word on the command line: a line
  // without "=" as a word, a key the record does not declare as a key=value
  // word. One this program does not take is refused by its line, and the
  // file with it (response_file_refused).
  bool taken = true;
  // The loop does not stop at a refused line, so all of them are reported together. Entries that
  // the reading above has set keep their values even then.
  for (const Response_file::Word_line &line : door.undeclared_lines(*this, section_before_headers)) {
    if (take_word(line.word)) continue;
    *errors << "error: line " << line.number << " of " << name.c_str() << ": \"" << line.word
            << "\" is nothing this program takes" << std::endl;
    taken = false;
  }
  if (!taken) response_refused = true;
  return taken;
}

void Arguments::set_program_file(const std::string &text) {
  program_file = std::make_unique<OS::Directory_entry_name_concrete>(text);
}

bool Arguments::get_author(std::string &) const { return false; }

bool Arguments::get_reference(std::string &text) const {
  text = "unknown";
  return false;
}

// The list is not emptied first, so a second call adds to the words of the first. "a b a" leaves a
// and b, and the repeated word is no failure.
bool Arguments::take_word_list(const std::string &text) {
  word_list.unique_keys = true;
  for (const std::string &word : split_text(text, ' '))
    word_list.add_string(word);  // a repeated word is refused by the list
  return true;
}

bool Arguments::set_title(const std::string &text) {
  title = text;
  return true;
}

const std::wstring &Arguments::get_response_file_extension() const { return response_file_extension; }

// The test for 0 matters at level 0: is_level_enabled(0) is true even for verbosity 0, because 0
// >= 0.
bool Arguments::is_verbose(uint8_t level) const { return verbosity != 0 && is_level_enabled(level); }

// Verbosity 127 has level bits 7 and no silence bit, so it enables levels 0 to 7. Verbosity 131
// has level bits 3 but also the silence bit (128), so it enables none.
bool Arguments::is_level_enabled(uint8_t level) const {
  return !(verbosity & verbosity_silence) && (verbosity & verbosity_level_mask) >= level;
}

// Verbosity 35 is detail (32) plus level 3, which is true up to level 3; a plain 3 is false at
// every level.
bool Arguments::is_detail_enabled(uint8_t level) const {
  return (verbosity & verbosity_detail) && is_level_enabled(level);
}

bool Arguments::add_path_discovery(std::unique_ptr<OS::FS::Path_discovery> discovery) {
  // A null pointer is refused before the list is touched; otherwise release() passes ownership to
  // it.
  return discovery && path_discoveries.append(discovery.release()) != nullptr;
}

bool Arguments::read_named_response_file() {
  // The first outcome is stored, failure included, so a refused file is neither read nor reported
  // twice. An empty name stores true as well, so a name set after the first call is not read.
  if (!named_response_read)
    named_response_read = response_file_name.empty() || read_response_file(OS::Directory_entry_name_concrete(
                                                            response_file_name, OS::entry_type_file));
  return *named_response_read;
}

// The response file is read first because it can set any of the options tested below, such as
// quiet, help or verbosity. Later failures are remembered rather than returned at once, so the
// remaining steps still run.
bool Arguments::get_end() {
  // A named response file that cannot be read (reported) fails the reading.
  const bool responses_read = read_named_response_file();
  // An explicit --verbosity wins over --verbose. 127 sets level 7, detail and explain and leaves
  // silence clear.
  if (verbose && verbosity == 0) verbosity = 127;
  // Written while std::cout is not yet redirected, so the descriptions do not go to the file named
  // by -o.
  if (wizard) write_option_descriptions(std::cout);
  if (help) write_help(std::clog);
  const bool completed = complete_interactively();
  resolve_directory_entries(start_directory);
  collect_languages();
  // The depth options become the limits of the recursion here: -r with -maxdepth 3 gives
  // recursion_maximum 3. Without -r the extent values stay as they were read.
  if (recursive && option_table == Option_table::library) {
    recursion_mode = 2;
    recursion_maximum = maximum_depth;
    recursion_minimum = minimum_depth;
  }
  discover_paths();
  // Redirection comes last because the prompts above read std::cin, which -i replaces with a file.
  // It also stands first in the condition, so it is done even when completion or the response file
  // failed.
  return redirect_standard_streams() && completed && responses_read;
}

bool Arguments::requires_prompting() const { return false; }

bool Arguments::complete_interactively() {
  // Quiet counts as complete even where the tool requires prompting; nothing is asked or reported
  // here.
  if (quiet) return true;
  if (requires_prompting() && !prompt_for_missing()) return false;
  // Nobody can answer without a terminal: nothing more is asked then.
  if (!platform::os::standard_input_is_terminal()) return true;
  std::string answer;
  if (prompted) {
    std::string command_line;
    if (compose_command_line(command_line) > 0) {
      std::clog << "These options can be specified on the command line as:\n"
                << command_line << "\n\nPress [Enter] to continue" << std::endl;
      // Merely waits for the key; the text typed is dropped before the next question.
      std::getline(std::cin, answer);
    }
  }
  if (recognized_word_count == 0 || option_table == Option_table::collator) {
    std::clog << "Write command line and prompted (and loaded response file) options to a response file?\n";
    if (verbosity & verbosity_explain)
      std::clog << "This will allow restarting the program with the same set of options.\n";
    std::clog << "Enter response file name:" << std::endl;
    answer.clear();
    std::getline(std::cin, answer);
    // An empty answer declines the offer and is no failure; a file that was named but not written
    // is one.
    if (!answer.empty() && !write_options_file(answer)) return false;
  }
  return true;
}

bool Arguments::write_options_file(const std::string &name) {
  const std::string target = platform::os::native_path(name);
  // Returns false so that a refusal can be reported and returned in one statement.
  const auto refuse = [&](const std::string &cause) {
    *errors << "error: the response file " << name << " is not written: " << cause << std::endl;
    return false;
  };
  platform::os::Run_inputs inputs(named_inputs);
  inputs.add(input_file_name);
  // The door refuses an input too; said here first, before the question.
  if (const std::optional<std::string> cause = inputs.refusal(target)) return refuse(*cause);
  // One entry per line, so that the file reads back as a response file; an
  // option it would not read back as given is refused before anything is
  // asked or written.
  std::string options;
  // Composed before any question, so that the check on the next line can still stop the run of
  // steps without the user having been asked.
  compose_entries(options, '\n', true);
  if (const std::optional<std::string> cause = unreadable_entry(Response_file({}, response_file_rules())))
    return refuse(*cause);
  // inputs is moved from here, so the refusal test above cannot be placed after this line.
  Document_save door(std::move(inputs), Document_save::Waiting::with_line);
  // A name not in use yet skips the question and goes straight to writing.
  if (platform::os::exists(target)) {
    if (const std::optional<std::string> cause = why_no_response_file(target, get_primary_section_name()))
      return refuse(*cause);
    std::clog << "Replace the response file " << name << "? [y/N]" << std::endl;
    std::string answer;
    // End of input counts as no, the same as an empty answer.
    if (!std::getline(std::cin, answer) || !answers_yes(answer)) {
      std::clog << "The response file " << name << " is kept as it is." << std::endl;
      return true;
    }
  }
  // Complete or not at all, and nothing written when the file holds these
  // options already.
  if (door.put_text(target, options)) return true;
  *errors << "error: could not write the response file " << name << ": it " << door.failure() << std::endl;
  return false;
}

void Arguments::collect_languages() {
  for (const std::string &language : split_text(languages_text, ',')) languages.add_string(language);
  // Languages given with --language replace the user's preferences entirely; the two are never
  // mixed.
  if (!languages.is_empty()) return;
  // A name such as "de-AT,de" is cut at the comma to "de-AT" and adds "de". Without a comma find
  // gives npos and the whole name is used.
  for (const std::string &name : platform::os::preferred_ui_languages()) {
    // The language of a name "ll-CC"; a name without a territory adds nothing.
    const std::string_view first = std::string_view(name).substr(0, name.find(','));
    if (const auto dash = first.find('-'); dash != std::string_view::npos)
      languages.add_string(std::string(first.substr(0, dash)));
  }
}

bool Arguments::redirect_standard_streams() {
  bool redirected = true;
  // A second call leaves a standing redirection alone. Redirecting again would save the file's own
  // buffer as the earlier one, and the destructor could no longer restore the real one.
  if (!output_file_name.empty() && !output_file_stream) {
    const std::string native = platform::os::native_path(output_file_name);
    auto stream = std::make_unique<std::ofstream>(native, std::ios::out | std::ios::trunc);
    if (*stream) {
      // What was printed so far belongs to the earlier target and must leave before the buffers
      // are exchanged.
      std::cout.flush();
      saved_output_buffer = std::cout.rdbuf(stream->rdbuf());
      // Moving the pointer does not move the stream object, so the buffer std::cout now uses stays
      // where it is until the destructor resets it.
      output_file_stream = std::move(stream);
    } else {
      // The platform's opening fails for the same reason and records it.
      std::ofstream probe;
      // Should this second attempt succeed, last_failure has no matching cause, hence the fixed
      // text in the message.
      const bool opened = platform::os::open_for_writing(native, probe, std::ios::out | std::ios::trunc);
      *errors << "error: could not open output file " << output_file_name << ": "
              << (opened ? std::string("it cannot be opened") : platform::os::last_failure().text) << std::endl;
      redirected = false;
    }
  }
  // Tried even when the output file failed, so that both problems are reported in one run.
  if (!input_file_name.empty() && !input_file_stream) {
    const std::string native = platform::os::native_path(input_file_name);
    auto stream = std::make_unique<std::ifstream>(native, std::ios::in);
    if (*stream) {
      saved_input_buffer = std::cin.rdbuf(stream->rdbuf());
      input_file_stream = std::move(stream);
    } else {
      const bool readable = platform::os::can_access(native, false);
      *errors << "error: could not open input file " << input_file_name << ": "
              << (readable ? std::string("it cannot be opened") : platform::os::last_failure().text) << std::endl;
      redirected = false;
    }
  }
  return redirected;
}

std::ostream &errors_of(Data_record &record) {
  // The pointer form of the cast gives null for any other record instead of throwing.
  auto *arguments = dynamic_cast<Arguments *>(&record);
  return arguments ? arguments->get_errors() : std::cerr;
}

}  // namespace ORVEX
