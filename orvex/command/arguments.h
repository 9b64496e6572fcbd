#pragma once
// The common command-line options of the console tools. Every tool derives
// its options record from Arguments; each option is a typed entry of the
// section "arguments" bound to a member, so the same declarations serve the
// command line, response files, the help text, the option descriptions of
// the wizards and interactive prompting.
//
// A tool's entry function builds its record, sets global_arguments to it,
// fills it with a Command_options_data_source built from argc and argv, and
// then runs its engine. Library code reads global_arguments (when set) to
// test verbosity and to find the start directory.

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/container/item_string.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/parameters/data_record.h"

namespace ORVEX {

class Response_file;

namespace OS::FS {
class Path_discovery;
}

class Arguments : public Data_record {
public:
  // The option tables of the builds. The console build (the file
  // converters) has no extent options and one key for each depth, and keeps
  // the recursion directions as given at construction (bit 0 descends). The
  // collator build has neither output, input nor depth options, reads the
  // accessible "*.rsp" files on "--responses", offers to save the options on
  // every run that is not quiet and reports the files a response file
  // inherits.
  enum class Option_table : uint8_t { library, console, collator };

  explicit Arguments(Option_table table = Option_table::library);
  // Gives standard input and output their earlier buffers back before the
  // redirection files close.
  ~Arguments() override;

  // ---- Data_record -----------------------------------------------------------
  // The common options (the depth options only for reading), then the
  // options of the registered path discoveries.
  bool expect_structure(bool for_write) override;
  // Declares nothing: the data source declares the structure.
  bool get_start() override;
  // Applies what needs the whole command line: response file, verbosity,
  // option descriptions, help, interactive completion, qualification of
  // names, languages, recursion, path discoveries, stream redirection.
  bool get_end() override;

  // ---- Console texts -----------------------------------------------------------
  virtual bool write_help(std::ostream &out);
  // The annotation blocks of the "arguments" entries (for the wizards).
  virtual bool write_option_descriptions(std::ostream &out);
  bool write_section_annotations(std::ostream &out) { return write_option_descriptions(out); }
  // Asks on the log stream for every entry that no word and no response-file
  // line set. Only when standard input is a terminal; otherwise the entries
  // are reported on the errors stream and the result is false. False at once
  // with --quiet.
  virtual bool prompt_for_missing();
  // Whether interactive completion is wanted at the end of reading (for
  // example because entries the tool needs were not given); base: false.
  virtual bool requires_prompting() const;
  // The tool maker's contact text; base: none (false).
  virtual bool get_author(std::string &text) const;
  // Base: "unknown", false.
  virtual bool get_reference(std::string &text) const;
  // Splits the text at blanks into the (unique) word list.
  virtual bool take_word_list(const std::string &text);
  virtual bool set_title(const std::string &text);
  virtual const std::wstring &get_response_file_extension() const;
  // verbosity is not 0, silence (bit 7) is clear and the level (bits 0-2)
  // reaches level.
  virtual bool is_verbose(uint8_t level) const;
  // Silence is clear and the level reaches level.
  virtual bool is_level_enabled(uint8_t level) const;
  // Silence is clear, detail (bit 5) is set and the level reaches level.
  virtual bool is_detail_enabled(uint8_t level) const;
  // One command-line word that the line reader did not take; true when it
  // was accepted (the caller then discards it).
  virtual bool take_word(const std::string &word);
  // Keeps a word nothing accepted (the list takes it over).
  virtual bool keep_unrecognized(std::unique_ptr<Item_string> word);
  // Names on the errors stream each kept word that is an option word ("-" and
  // more) nothing took; whether there was none, and no response file named
  // was refused (one that cannot be read, a line too long or holding a NUL
  // byte, a line without "=" that nothing takes: each said as it was read).
  // A key=value word of a key nothing declares is refused as well, unless
  // keys_taken_as_given (a web query, whose parameters are any keys).
  bool refuse_unrecognized_options(bool keys_taken_as_given = false) const;
  // The words kept because nothing took them, in order.
  std::vector<std::string> unrecognized_word_texts() const;
  // A response file named was not read, or not whole.
  bool response_file_refused() const { return response_refused; }
  // An option name without its dashes (or one letter of it); base: false.
  virtual bool take_option_name(const std::string &name);
  // key=value words that no declared entry took ("--progress..." options).
  virtual bool take_assignment(const std::string &key, const std::string &value);
  // Reads the name as a response file when it has the response-file extension.
  virtual bool take_file_name(const OS::Directory_entry_name &name);
  // The response files ("*." and the extension) that positional words name
  // (fully qualified, or found in the start directory or above it; such
  // words leave the positional words), else those of the start directory
  // and its parents, farther folders first; each read in turn. The number
  // read.
  uint32_t read_accessible_response_files();

  // Reads a sectioned parameter file into this record; a file without a
  // section header and without a line a declared entry takes holds words
  // alone: each is then taken as the same word on the command line (the
  // line reader, take_word, else kept as unrecognized). Runs neither
  // get_start nor get_end.
  bool read_response_file(const OS::Directory_entry_name &name);
  // The response file --response named, read once (get_end reads it): a
  // record that works on the command line's words in its own get_end reads
  // it first, so that the file's words are among them. A later call answers
  // what the reading did; true when none is named.
  bool read_named_response_file();
  // Replaces the program file name (word 0 of the command line).
  void set_program_file(const std::string &text);
  // Appends "key=value " for every entry (sections introduced by "[name] "
  // when there are several); the number of entries.
  uint32_t compose_command_line(std::string &text);
  // Every entry as "key=value" followed by separator, each section
  // introduced by "[name]" and separator when with_headers; the number of
  // entries. With a line end as separator this is a parameter file that
  // read_response_file reads back.
  uint32_t compose_entries(std::string &text, char separator, bool with_headers);
  // Why an entry as compose_entries writes it would not read back by the
  // reader's rules (the entry named, its value and the reason); none when
  // each does.
  std::optional<std::string> unreadable_entry(const Response_file &reader);
  // Writes the instructions shown before the first prompt.
  void write_prompt_instructions(std::ostream &out);
  // The registered path discoveries (the list owns them).
  Unidirectional_list &ref_path_discoveries() { return path_discoveries; }
  bool add_path_discovery(std::unique_ptr<OS::FS::Path_discovery> discovery);
  // Declares the options of every registered discovery (the primary section
  // current again after each); lets every one discover. A record that
  // declares no common options calls them from its own steps.
  void expect_path_discoveries(bool for_write);
  void discover_paths();

  const OS::Directory_entry_name_concrete *get_program_file() const { return program_file.get(); }

  // Where the reading's messages go (response files that cannot be read,
  // option words nothing took, redirection files that do not open): the
  // program's entry gives its error stream; the process's standard error
  // until it does.
  void set_errors(std::ostream &stream) { errors = &stream; }
  std::ostream &get_errors() const { return *errors; }

  // Type name of an entry type code ("bool", "string" ...); empty from 17 on.
  static const char *type_name(uint32_t type_code);

  // Verbosity bits.
  static constexpr uint8_t verbosity_level_mask = 0x07;
  static constexpr uint8_t verbosity_detail = 0x20;
  static constexpr uint8_t verbosity_explain = 0x40;
  static constexpr uint8_t verbosity_silence = 0x80;

  std::string title;
  std::unique_ptr<OS::Directory_entry_name_concrete> program_file;
  bool verbose = false;
  uint8_t verbosity = 0;
  bool wizard = false;
  bool quiet = false;
  bool debug = false;
  bool dry_run = false;
  bool force = false;
  bool replace = true;
  bool update = false;
  bool help = false;
  std::wstring response_file_extension{L"rsp"};
  std::string response_file_name;
  bool absolute = false;
  std::string success_file_name;
  std::string languages_text;  // --language
  Text_list languages;         // filled at get_end
  OS::Directory_entry_name_concrete start_directory;
  int32_t recognized_word_count = 0;
  bool prompted = false;
  Text_list word_list{true, true};
  const Option_table option_table;
  // Direction bits of a recursive listing: 2 in the library build (set from
  // the recursion options at the end), 1 (descend) in the console build.
  uint8_t recursion_mode = 2;
  uint8_t recursion_maximum = 255;
  uint8_t recursion_minimum = 0;
  bool recursive = false;
  uint8_t maximum_depth = 255;
  uint8_t minimum_depth = 0;
  Unidirectional_list unrecognized_words;
  bool response_refused = false;
  // Whether the file --response named was read (none: not yet tried).
  std::optional<bool> named_response_read;
  // While set, every later word is appended to it, whatever it looks like
  // (not owned).
  Text_list *pending_words = nullptr;
  Unidirectional_list path_discoveries;
  std::string output_file_name;
  std::string input_file_name;

protected:
  // A bool entry under long_key and, when short_key is not empty, a second
  // one under short_key, both bound to variable with the same annotations.
  bool expect_bool_pair(bool &variable, std::string_view long_key, std::string_view short_key, std::string_view caption,
                        std::string_view hint);
  // Prompting when the tool requires it, the summarising command line, and
  // the offer to save the options as a response file; false when prompting
  // was required but could not be done, or the response file named was
  // refused or could not be written (said on the errors stream).
  bool complete_interactively();
  // Writes the options (one entry a line, as read_response_file reads them)
  // to the response file the user named at the terminal. A name that is one
  // of the run's inputs (named_inputs, the -i file) is refused, and so is an
  // existing entry that is no response file: no regular file, binary data,
  // a line too long, or text without this record's section header
  // ("[arguments]"), and an option whose value would not read back as given
  // ("#" starts a comment there) is refused by its name before anything is
  // asked. An existing response file is replaced only after the
  // question "Replace the response file NAME? [y/N]" on the log stream was
  // answered "y" on standard input; any other answer keeps it (true). The
  // new file is complete before it takes the name (a link there is
  // replaced, never written through). False, with the cause on the errors
  // stream, when refused or not written.
  bool write_options_file(const std::string &name);
  // A word that may name a file the run reads (no option word, no key=value
  // word) joins named_inputs.
  void note_named_input(const std::string &word);
  // The --language text, else the user's preferred languages.
  void collect_languages();
  // -o and -i; false (the stream left as it was) when a file does not open.
  bool redirect_standard_streams();

  std::ostream *errors;  // not owned, never null
  std::streambuf *saved_output_buffer = nullptr;
  std::streambuf *saved_input_buffer = nullptr;
  std::unique_ptr<std::ofstream> output_file_stream;
  std::unique_ptr<std::ifstream> input_file_stream;
  // The files this run names as its inputs: every response file read, and
  // every command-line word that is no option (a database, a folder, a
  // points file). Words are kept as given, since the words themselves leave
  // the lists that take them; a word that names no file counts for nothing.
  std::vector<std::string> named_inputs;
};

// The running tool's options record (not owned); none until the entry
// function sets it.
extern Arguments *global_arguments;

// The errors stream of an options record that is an Arguments (parts of a
// tool's options declared in its record write there); standard error for
// any other record.
std::ostream &errors_of(Data_record &record);

}  // namespace ORVEX
