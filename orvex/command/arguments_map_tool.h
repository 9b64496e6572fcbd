#pragma once
// The command-line arguments record in the build that the map page export and
// the database adjustor link: no declared option entries, options recognised
// by fixed comparisons, "--verbose=n" for the verbosity, "--recursion" bits,
// plain "*.rsp" words read as response files, "*.response" files of the
// working folder and its parents, and prompting and the response-file offer
// only where a derived record switches them on.
//
// Members of the newest record serve this build under their names there:
// trial is dry_run, absolute_filenames is absolute, success_filename is
// success_file_name, program_filename is program_file, working_directory is
// start_directory and listed_words is word_list.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "orvex/command/arguments.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/parameters/vv_data_source.h"

namespace map_tool {

class Arguments : public ORVEX::Arguments {
public:
  Arguments();
  ~Arguments() override;

  // Declares no entries (only the base record's work).
  bool expect_structure(bool for_write) override;
  // With bit 0 of responses_mode, the accessible response files first.
  bool get_start() override;
  // Accessible response files (bits 0 or 1 of responses_mode), option
  // descriptions (wizard), help, then prompting, the response-file offer,
  // qualification of path-name entries and the preferred languages.
  bool get_end() override;
  // The data source's words go to recognize.
  bool take_word(const std::string &word) override;

  // Hooks of prompting and of the offer to save the options; base: off.
  virtual bool is_prompting_enabled() const;
  virtual bool is_response_file_offer_enabled() const;
  // Prompts for every entry not given; false at once with quiet.
  virtual bool prompt_for_arguments();
  // Base: "unknown", false.
  virtual bool get_unspecified(std::string &text) const;
  // The blank-separated words into listed_words (unique); true when the
  // text held a word.
  virtual bool set_listed_words(const std::string &text);
  virtual bool set_assigned_text(const std::string &text);
  virtual std::wstring &ref_response_file_extension() { return response_file_extension; }

  bool is_verbose_at(std::uint8_t level) const { return is_verbose(level); }
  bool is_reporting_at(std::uint8_t level) const { return is_level_enabled(level); }
  bool is_detailing_at(std::uint8_t level) const { return is_detail_enabled(level); }

  // The recognition chain of one word.
  virtual bool recognize(const std::string &word);
  virtual bool recognize_option(const std::string &name);
  virtual bool recognize_assignment(const std::string &key, const std::string &value);
  virtual bool recognize_response_file(const ORVEX::OS::Directory_entry_name &name);
  virtual bool recognize_filename(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name);
  virtual bool recognize_qualified_filename(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name);
  virtual bool recognize_unqualified_filename(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name);

  // Reads the "*.response" files of the working folder and its parents (up
  // to response_search_depth), outermost first (so the nearest win); the
  // number found.
  std::uint32_t read_accessible_response_files();
  // As a parameter file (key-less lines kept), else as words, each taken as
  // the same word on the command line (take_word after the parameter-line
  // step); a file that does not exist gives no words and counts as read.
  bool read_map_tool_response_file(const ORVEX::OS::Directory_entry_name &name);

  // Recursion bits.
  static constexpr std::uint8_t recursion_subdirectory = 1;
  static constexpr std::uint8_t recursion_superdirectory = 2;
  static constexpr std::uint8_t recursion_exclusive = 4;

  std::string assigned_text;
  std::uint8_t recursion = 0;
  std::uint8_t depth = 0;
  // Bit 0: read the accessible response files at get_start; bit 0 or 1: at get_end.
  std::uint8_t responses_mode = 0;
  // Generations of this record differ here: whether the first untaken word
  // becomes the program name (a data source that sets the program name
  // itself never offers it), and how many parent folders the search for
  // accessible response files climbs (0: the working folder alone).
  bool program_name_word = true;
  std::uint8_t response_search_depth = 255;
  // How the lines of a response file are taken.
  ORVEX::VV_Data_source::Line_rules response_file_rules;
  ORVEX::Text_list *recorded_arguments = nullptr;  // not owned; every word offered is added
  std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> response_filename;
  ORVEX::Unidirectional_list preferred_languages{true, true};  // of Item_string

  // The console of prompting and of the offer (none: the errors stream;
  // standard input).
  std::ostream *console_out;
  std::istream *console_in;

private:
  // Canonical paths of the response files being read, outermost first: a
  // file that names itself, directly or through others, is not read again.
  std::vector<std::string> response_files_being_read;
  // A "--response" file could not be read (reported): the reading fails.
  bool response_file_failed = false;
};

// The primary language codes of a list of language names, each ended by NUL
// or ',' ("en-US\0fr-FR\0\0"): the text before the first '-' of each name;
// a name without '-' gives nothing. Appended to the list, which refuses a
// code it holds.
void append_primary_language_codes(const std::wstring &names, ORVEX::Unidirectional_list &languages);

}  // namespace map_tool
