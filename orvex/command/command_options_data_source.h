#pragma once
// Turns the words of a command line, or the words of a plain option file,
// into the entries of a record. Every word is first read like a line of a
// parameter file (key=value assigns a declared entry, [name] opens a
// section); what the line reader does not take is offered to an Arguments
// record, and kept as unrecognized when that refuses it.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "orvex/container/text_list.h"
#include "orvex/parameters/vv_data_source.h"

namespace ORVEX {

namespace OS {
class Directory_entry_name;
}

class Command_options_data_source : public VV_Data_source {
public:
  // Words beyond the first 1000 are not read.
  static constexpr uint16_t max_words = 1000;

  // The command line: word 0 is the program.
  Command_options_data_source(int word_count, const char *const *word_vector);
  // The words of a plain option file (split at blanks and tabs, the line
  // ends taken off); every word is offered, the first one too: a file names
  // no program. A file that does not open gives no words. The record is
  // neither started nor ended by this form: it reads a response file while
  // the record is being completed. A line too long to read ends the file,
  // said on errors.
  Command_options_data_source(const OS::Directory_entry_name &file_name, std::ostream &errors);
  // The same over the lines of a text already read (a response file's lines
  // as its door gives them to the reader: no comment, no line end).
  static Command_options_data_source of_lines(std::string_view lines);

  // Starts the record (declaring its structure when it has none), passes
  // word 0 of a command line to an Arguments record as its program file,
  // offers every further word and ends the record. Always true.
  bool get(Data_record &record) override;
  // Writing records is not done through this source: false.
  bool write_record(Data_record &record, bool append) override;
  // [inherit] lines name nothing to read here: false.
  bool read_inherited_file(Data_record &record, std::string_view key, std::string_view value) override;
  // Appends "command line options".
  const char *label_string(std::string &buffer) const override;
  // Assigns "command line options".
  const char *describe(std::string &text) const;

  const Text_list &get_words() const { return words; }

private:
  struct From_lines {};
  Command_options_data_source(From_lines, std::string_view lines);
  // Appends the words of one line (its line end taken off).
  void add_words_of_line(std::string_view line);

  uint16_t word_count = 0;
  const char *const *word_vector = nullptr;  // not owned
  Text_list words{false, true};
  bool starts_record = true;
};

}  // namespace ORVEX
