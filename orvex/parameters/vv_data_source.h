#pragma once
// The parser of parameter-file lines: sections "[name]", entries
// "key=value", the [inherit] block and the counts of numbered sections.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orvex/parameters/data_source.h"

namespace ORVEX {

class VV_Section;
class VV_abstract_entry;

class VV_Data_source : public Data_source_abstract {
public:
  // Codes returned by parse_line.
  enum Line_code : int {
    line_unused = 0,          // entry or bare line with no current section
    line_header_dropped = 1,  // header of a section the record does not provide, or [inherit]
    line_stored = 2,          // unexpected entry, bare line, inherit line, line of a dropped section
    line_header = 3,          // header of a section of the record
    line_applied = 4          // line applied to a declared entry or to a count
  };

  VV_Data_source() = default;

  // How the lines of a file are taken, where the builds of the library
  // differ; the default is the newest build's.
  struct Line_rules {
    bool comments = true;  // "#" starts a comment, the blanks before it go
    // Lines before the first section header go to the primary section
    // (else they are not stored).
    bool lines_before_first_header_stored = true;
    // A line without "=" is kept as the section's one entry with an empty
    // key, holding the last such line; a line beginning with "=" is stored
    // under that key too.
    bool bare_lines_kept = false;
    bool inherited_names_recorded = true;  // and written back as [inherit]
    // Without inheritance "[inherit]" heads an ordinary section "inherit" and
    // no other file is read because of it.
    bool inheritance = true;
    // Blanks and tabs at the start of a line are not part of it.
    bool leading_blanks_skipped = false;
    // Every line without "=" is kept as it stands, in its place, and
    // written back unchanged (not only the last one of a section).
    bool bare_lines_verbatim = false;
    // The older counts and element names: besides "name:count", the keys
    // "name_count" and "names" count the family "name", and a header
    // "[name_i]" reaches the declared element "name:i".
    bool older_count_keys = false;
    // A header's name runs from its second character to the last but one of
    // the line (the line taken to end in "]"), not to the first "]".
    bool header_name_to_last_but_one = false;
    // A count of 0 raises the count to the elements the record already holds
    // and declares them.
    bool zero_count_sets_up = false;
    // Twenty empty lines in a row end the reading (a limit of the older
    // readers); without it the whole file is read.
    bool empty_lines_end_reading = true;
    // The date-time entries read and written in the legacy tools' forms
    // (the date-time number with 30 decimals and its text in parentheses),
    // as the earlier or the later build reads them.
    enum class Date_times : uint8_t { as_declared, legacy_tools_earlier, legacy_tools_later };
    Date_times date_times = Date_times::as_declared;
  };
  // The plain profile: no comments, no inheritance ("[inherit]" is an
  // ordinary section), lines without "=" kept, key lines before the first
  // header in the record's current section.
  static Line_rules plain_rules() {
    Line_rules rules;
    rules.comments = false;
    rules.bare_lines_kept = true;
    rules.inherited_names_recorded = false;
    rules.inheritance = false;
    return rules;
  }
  // The importers' build: no comments, so a "#" and the text after it (and
  // the blanks before it) are part of the line; only the line end goes.
  static Line_rules importer_rules() {
    Line_rules rules;
    rules.comments = false;
    return rules;
  }
  // The NCDC importer's build: the plain profile with white space at the
  // start of a line skipped.
  static Line_rules NCDC_importer_rules() {
    Line_rules rules = plain_rules();
    rules.leading_blanks_skipped = true;
    return rules;
  }
  // The older syntax of the management schedule generator and the legacy
  // tools: no comments and no inheritance, leading blanks skipped, lines
  // without "=" kept as they stand, the older count keys and element names.
  static Line_rules older_syntax_rules() {
    Line_rules rules = plain_rules();
    rules.bare_lines_kept = false;
    rules.bare_lines_verbatim = true;
    rules.leading_blanks_skipped = true;
    rules.older_count_keys = true;
    // The generator's templates and operation files are read to their end.
    rules.empty_lines_end_reading = false;
    return rules;
  }
  // The legacy import and export tools' build of the older syntax (both
  // its builds): headers named by their whole inside, counts of 0 set up.
  // The later build's single-section reading is VV_File::read's
  // stop_at_second_section.
  static Line_rules legacy_tools_syntax_rules(bool earlier_build = false) {
    Line_rules rules = older_syntax_rules();
    rules.header_name_to_last_but_one = true;
    rules.zero_count_sets_up = true;
    rules.empty_lines_end_reading = true;
    rules.date_times =
        earlier_build ? Line_rules::Date_times::legacy_tools_earlier : Line_rules::Date_times::legacy_tools_later;
    return rules;
  }
  void set_line_rules(const Line_rules &rules) { line_rules = rules; }
  const Line_rules &get_line_rules() const { return line_rules; }

  // One line, already without comment and line end.
  virtual int parse_line(Data_record &record, std::string_view line, bool no_assign);
  // Gives the entry, when it is a date-time entry, the form the rules ask.
  void apply_date_time_form(VV_abstract_entry *entry) const;
  // Reads the file that an [inherit] line names.
  virtual bool read_inherited_file(Data_record &record, std::string_view key, std::string_view value) = 0;
  // The names of the [inherit] lines whose files could not be read, as the
  // lines give them, in reading order: what the record lacks of them.
  const std::vector<std::string> &inherited_not_read() const { return unread_inherited; }
  // Why each of those files was not read: the name it resolved to (empty
  // when none) and the cause, a phrase that follows the file's name ("does
  // not exist", "inherits itself"); empty when the reader gave none.
  struct Inherit_failure {
    std::string resolved, cause;
  };
  const std::vector<Inherit_failure> &inherited_failures() const { return inherit_failures; }

protected:
  // Back to the state at the start of a text.
  void reset_parser();

  VV_Section *current_section = nullptr;  // a section of the record being read
  bool in_inherit_block = false;
  // After the header of a section the record does not provide: its lines
  // are dropped up to the next header.
  bool dropping_section = false;
  // The bytes of the text being read, when known: a count of numbered
  // sections gives at most that many elements.
  uint64_t text_size = UINT64_MAX;
  Line_rules line_rules;
  std::vector<std::string> unread_inherited;
  std::vector<Inherit_failure> inherit_failures;
  // Set by read_inherited_file when it answers false.
  Inherit_failure last_inherit_failure;
  // The undeclared entries that lines of the text being read made: a later
  // line of the same key replaces their value.
  std::unordered_set<const VV_abstract_entry *> entries_made_by_reading;
};

}  // namespace ORVEX
