#include "orvex/command/command_options_data_source.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/command/arguments.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"

namespace ORVEX {

namespace {
constexpr const char *description = "command line options";
}

Command_options_data_source::Command_options_data_source(int word_count_, const char *const *word_vector_)
    : word_count(static_cast<uint16_t>(word_count_ < 0 ? 0 : (word_count_ > 0xFFFF ? 0xFFFF : word_count_))),
      word_vector(word_vector_) {
  for (uint16_t i = 0; word_vector && i < max_words && i < word_count; ++i) words.add_cstr(word_vector[i]);
}

Command_options_data_source::Command_options_data_source(const OS::Directory_entry_name &file_name,
                                                         std::ostream &errors)
    : starts_record(false) {
  const std::string path = platform::os::native_path(file_name.c_str());
  if (platform::os::entry_type(path) != OS::entry_type_file) return;  // a device or a pipe could never end
  std::ifstream file(path, std::ios::binary);
  std::string line;
  for (Line_read got; (got = read_bounded_line(file, line)) != Line_read::end;) {
    if (got == Line_read::too_long) {
      errors << "error: a line of " << file_name.c_str() << " is longer than " << longest_text_line
             << " bytes; the rest of the file is not read." << std::endl;
      break;
    }
    add_words_of_line(line);
  }
}

Command_options_data_source::Command_options_data_source(From_lines, std::string_view lines) : starts_record(false) {
  for_each_text_line(lines, [this](std::string_view line, std::string_view) { add_words_of_line(line); });
}

Command_options_data_source Command_options_data_source::of_lines(std::string_view lines) {
  return Command_options_data_source(From_lines{}, lines);
}

void Command_options_data_source::add_words_of_line(std::string_view line) {
  for (const std::string &word : split_words(without_line_end(line))) words.add_string(word);
}

bool Command_options_data_source::get(Data_record &record) {
  auto *arguments = dynamic_cast<Arguments *>(&record);
  if (starts_record) {
    record.get_start();
    if (!record.has_structure()) record.expect_structure(false);
  }
  reset_parser();
  // Only a command line begins with its program.
  if (std::unique_ptr<Item> program{starts_record ? words.pop_first() : nullptr}; program && arguments) {
    std::string text;
    program->append_to_string(text);
    arguments->set_program_file(text);
  }
  while (std::unique_ptr<Item> item{words.pop_first()}) {
    std::string word;
    item->append_to_string(word);
    // A pending word list takes every word as it stands.
    const int code = arguments && arguments->pending_words ? line_unused : parse_line(record, word, false);
    if ((code == line_unused || code == line_stored) && arguments && !arguments->take_word(word))
      arguments->keep_unrecognized(std::make_unique<Item_string>(word.c_str()));
  }
  if (starts_record) record.get_end();
  return true;
}

bool Command_options_data_source::write_record(Data_record &, bool) { return false; }

bool Command_options_data_source::read_inherited_file(Data_record &, std::string_view, std::string_view) {
  return false;
}

const char *Command_options_data_source::label_string(std::string &buffer) const {
  buffer += description;
  return buffer.c_str();
}

const char *Command_options_data_source::describe(std::string &text) const {
  text = description;
  return text.c_str();
}

}  // namespace ORVEX
