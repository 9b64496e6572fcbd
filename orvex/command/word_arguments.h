#pragma once
// A profile of the common options in which every command-line word is
// recognised in order by the record itself: key=value assignments, flag
// words after one or two dashes (or each of their letters), and file names
// (response files by extension). Response files hold such words, and the
// "*.response" files of the working folder and its ancestors (up to the
// home folder) are read on their own, farther folders first.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/command/arguments.h"

namespace ORVEX {

class Word_arguments : public Arguments {
public:
  Word_arguments();
  ~Word_arguments() override;

  // Declares nothing: every word reaches take_word in command-line order.
  bool expect_structure(bool for_write) override;
  // The accessible response files when bit 0 of responses_mode is set.
  bool get_start() override;
  // The accessible response files when bit 0 or 1 is set.
  bool get_end() override;
  // key=value, then flags (the word, else each letter), then a file name.
  bool take_word(const std::string &word) override;
  // verbose v, quiet q, recursive r R, debug, help h, responses, progress,
  // absolute, trial dry-run, f force.
  bool take_option_name(const std::string &name) override;
  // --response, --verbose (the low byte of the number), --recursion and -R,
  // --progress options.
  bool take_assignment(const std::string &key, const std::string &value) override;
  // A name with the response-file extension (any case) is read as one.
  bool take_file_name(const OS::Directory_entry_name &name) override;
  // The general part of the help page.
  bool write_help(std::ostream &out) override;

  // The words of a response file, read through the response-file door,
  // each offered as a command-line word; those taken are added to taken
  // when given. A word not taken from a file the user named is refused by
  // its line (said on the errors stream and counted in input_errors); from
  // a file found in a folder it is said and passed over. A file that cannot
  // be read is said and counted.
  bool read_words_file(const std::filesystem::path &file, std::vector<std::string> *taken, bool named);
  // A response file named on the command line; a missing one is named on
  // the errors stream and counted in input_errors.
  bool read_named_response_file(const std::filesystem::path &file);
  // The low eight bits of the decimal number at the start of the text
  // (blanks skipped; no digits give 0).
  static uint8_t low_byte_of_number(std::string_view text);
  // The "*.response" files of the folder and its ancestors; their number.
  // Each one applied is named on the errors stream with the words it set (once).
  std::size_t read_accessible_response_files();
  // The folder where accessible response files are sought (base: the start folder).
  virtual std::filesystem::path response_folder() const { return start_folder; }

  // The folder and its ancestors, nearest first, ending at the home folder or a root.
  static std::vector<std::filesystem::path> folder_and_ancestors(const std::filesystem::path &folder);

  std::filesystem::path start_folder;
  // Bit 0: read the accessible response files at the start of a reading; bits 0 or 1: at its end.
  uint8_t responses_mode = 0;
  // 1 subdirectory, 2 superdirectory, 4 exclusive.
  uint8_t recursion = 0;
  // Words naming inputs that could not be used (each named on the errors stream).
  uint32_t input_errors = 0;

private:
  std::set<std::string> reported_response_files;
  // The response files named that are being read (by their real paths).
  std::set<std::string> response_files_being_read;
};

}  // namespace ORVEX
