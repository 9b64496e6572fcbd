// The console texts of the arguments record: help, the option descriptions
// of the wizards, interactive prompting and the summarising command line.

#include <iostream>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/command/arguments.h"
#include "orvex/command/record_walk.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/response_file.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/terminal.h"

namespace ORVEX {

namespace {

std::string key_of(const VV_abstract_entry &entry) {
  std::string key;
  entry.get_key(key);
  return key;
}

// The value is appended, so it starts from an empty string and holds this entry's text alone.
std::string value_of(const VV_abstract_entry &entry) {
  std::string value;
  entry.append_to_string(value);
  return value;
}

}  // namespace

// The type code is the index into the table, so the order of the names must follow the numbering
// of the codes: 0 gives "unassigned", 12 gives "bool", 16 gives "wstring". A code of 17 or more
// has no name and gives an empty string, never a null pointer.
const char *Arguments::type_name(uint32_t type_code) {
  static constexpr const char *names[] = {"unassigned", "nat8",    "nat16",   "nat32", "int8",   "int16",
                                          "int32",      "float32", "float64", "date",  "time",   "datetime",
                                          "bool",       "char",    "string",  "wchar", "wstring"};
  return type_code < std::size(names) ? names[type_code] : "";
}

// The values shown are those the entries hold at the time of the call, so the sections must have
// been declared before. The result is true in every case.
bool Arguments::write_help(std::ostream &out) {
  std::string author;
  // The author line is left out when get_author returns false; the help then begins with the
  // general options.
  if (get_author(author)) out << "author: " << author << '\n';
  out << "general options:\n"
         "-v or --verbose      enables verbose output\n"
         "-q or --quiet        disables prompts\n"
         "--trial or --dry-run display what would be done without actually alterning file system or files\n"
         "-h or --help         displays brief help\n"
         "--response={filename} load arguments from response file\n"
         "--responses find accessible response files and loads them\n"
         "variable assigments:\n";
  for_each_section(*this, [&out](VV_Section &section) {
    out << '[' << section.get_name() << "]\n";
    for_each_entry_of(section, [&out](VV_abstract_entry &entry) {
      // An entry whose type has no name, such as a file name, ends in empty braces.
      out << key_of(entry) << '=' << value_of(entry) << " {" << type_name(entry.get_type()) << "}\n";
      return true;
    });
    return true;
  });
  out.flush();
  return true;
}

bool Arguments::write_option_descriptions(std::ostream &out) {
  for_each_section(*this, [&out](VV_Section &section) {
    // Other sections are passed over. A description that returns false ends the walk through this
    // section, but the result of the method stays true.
    if (section.get_name() == "arguments")
      for_each_entry_of(section, [&out](VV_abstract_entry &entry) { return entry.write_description(out); });
    return true;
  });
  out.flush();
  return true;
}

void Arguments::write_prompt_instructions(std::ostream &out) {
  out << "Expected arguments where not given on the command line or response file.\n"
         "Interactive mode will prompt for required arguments.\n"
         "The command line option --quiet or -q disables prompts.\n"
         "\n"
         "A prompt is displayed for each option assignment with type and default value.\n"
         "Press [Enter] to accept default value or enter a new value.\n"
         "Enter [,] to accept the current entry even if it is flagged as invalid.\n"
         "Enter [.] to stop prompts (the default values will be retained)";
  // The text above stops in mid-sentence, without a line end, so that this can complete it when
  // there are several sections.
  if (get_sections().count() > 1)
    out << " for the current section.\n"
           "enter [:] to stop remaining prompts.\n";
  out << "\n"
         "Dates are entered with format YYYYDDD (year and day of year)\n"
         "Filenames may be fully qualified or omit the path in the working directory.\n"
         "\n";
}

// False means that prompts are disabled, or that there is no terminal and at least one entry was
// not given. On a terminal the result is true even when the user stopped early or the input ended.
bool Arguments::prompt_for_missing() {
  if (quiet) return false;
  if (!platform::os::standard_input_is_terminal()) {
    // Tools started without a console must not wait: say what is missing.
    bool any = false;
    // The callbacks go on after a missing entry, so one run reports all of them.
    for_each_section(*this, [&](VV_Section &section) {
      for_each_entry_of(section, [&](VV_abstract_entry &entry) {
        if (!entry.is_encountered()) {
          *errors << "error: not given on the command line or response file: [" << section.get_name() << "] "
                  << key_of(entry) << std::endl;
          any = true;
        }
        return true;
      });
      return true;
    });
    return !any;
  }
  std::ostream &log = std::clog;
  bool instructed = false;
  bool stop_all = false;
  for_each_section(*this, [&](VV_Section &section) {
    log << "section: " << section.get_name() << '\n';
    for_each_entry_of(section, [&](VV_abstract_entry &entry) {
      if (entry.is_encountered()) return true;
      // The instructions wait for the first entry that needs an answer; with everything given they
      // don't appear.
      if (!instructed) {
        write_prompt_instructions(log);
        instructed = true;
      }
      prompted = true;
      // Caption and hint belong to VV_base_entry; an entry of another kind is asked for without
      // them.
      const auto *described = dynamic_cast<const VV_base_entry *>(&entry);
      if (described && !described->ref_caption().empty()) log << described->ref_caption() << '\n';
      if (described && !described->ref_hint().empty()) log << described->ref_hint() << '\n';
      const uint32_t type = entry.get_type();
      // 17 is the number of names in type_name; a type beyond them gets no line here.
      if (type < 17) log << "data type:" << type_name(type) << '\n';
      for (;;) {
        // std::endl also flushes: std::cin is not tied to std::clog, so the question could
        // otherwise remain in a buffer while getline waits.
        log << key_of(entry) << '=' << value_of(entry) << std::endl;
        std::string answer;
        if (!std::getline(std::cin, answer)) {
          // Standard input ended: nothing more can be asked.
          stop_all = true;
          return false;
        }
        trim(answer, 2, ' ');
        // Ends this section only: stop_all stays false, so the walk goes on with the next section.
        // The entry keeps its value and is not marked as encountered.
        if (answer == ".") return false;
        if (answer == ":") {
          stop_all = true;
          return false;
        }
        const bool accept_as_is = answer == ",";
        if (accept_as_is) {
          entry.set_encountered(true);
        } else if (!answer.empty()) {
          entry.set_str(answer.c_str());
          entry.set_encountered(true);
        } else {
          // Enter keeps the value and counts as an answer, though a file name must still pass the
          // existence check below.
          entry.set_encountered(true);
          log << "\r\n";
        }
        // Only a file name can be asked for again. After "missing.csv" the next round shows
        // table=missing.csv as the current value, until an existing path or a comma is entered.
        if (type != VV_type::directory_entry || accept_as_is) break;
        const auto *name_entry = dynamic_cast<const VV_directory_entry_entry *>(&entry);
        if (!name_entry || OS::get_file_system_engine().exists(name_entry->get_path())) break;
      }
      return true;
    });
    // False ends the walk through the sections, which carries a colon or the end of input past the
    // current section.
    return !stop_all;
  });
  log.flush();
  return true;
}

uint32_t Arguments::compose_command_line(std::string &text) {
  return compose_entries(text, ' ', get_sections().count() > 1);
}

// Appends to text and returns the number of entries, headers not counted. Each header and entry is
// followed by the separator, the last one too: with a blank and headers the text starts
// "[arguments] --verbose=0 ".
uint32_t Arguments::compose_entries(std::string &text, char separator, bool with_headers) {
  uint32_t count = 0;
  for_each_section(*this, [&](VV_Section &section) {
    if (with_headers) text += '[' + section.get_name() + ']' + separator;
    for_each_entry_of(section, [&](VV_abstract_entry &entry) {
      text += key_of(entry) + '=' + value_of(entry) + separator;
      ++count;
      return true;
    });
    return true;
  });
  return count;
}

// Offers each entry's section, key and current value to the reader and returns its first refusal,
// or nothing when it refuses none.
std::optional<std::string> Arguments::unreadable_entry(const Response_file &reader) {
  std::optional<std::string> refused;
  for_each_section(*this, [&](VV_Section &section) {
    for_each_entry_of(section, [&](VV_abstract_entry &entry) {
      refused = reader.refusal(section.get_name(), key_of(entry), value_of(entry));
      // The first refusal ends this walk, and the same test below ends the outer one, so no later
      // entry overwrites it.
      return !refused;
    });
    return !refused;
  });
  return refused;
}

}  // namespace ORVEX
