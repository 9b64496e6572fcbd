/*
 * Sorts the collator's command line into databases, level captions, a format description, a start
 * folder and exclusions. expect_structure declares the named options, take_option_name diverts the
 * words after "captions:", and get_end sorts the words that no option took. The order inside
 * get_end matters: response files are read before the sorting, and the target is looked up before
 * the workbook choice is completed. Words that fit nowhere stay in unrecognized_words for the
 * caller to judge.
 */
#include "programs/Mollrane/engine/arguments_collator.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "orvex/container/item_string.h"
#include "platform/os/file_system.h"

namespace ORVEX {

void Exclusion::exclude_patterns(const std::string &text) {
  std::string pattern;
  // Runs one step past the last character, so the end of the text closes a pattern just as a
  // separator does. "tmp*, old" gives "tmp*" at the comma, nothing at the blank because the
  // pattern is empty by then, and "old" at the end.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != ' ' && text[at] != ',') {
      pattern += text[at];
      continue;
    }
    if (!pattern.empty()) exclude_pattern_string(pattern);
    pattern.clear();
  }
}

bool Exclusion::lets_pass(const std::string &folder_name) const { return is_included_path(folder_name, true, false); }

}  // namespace ORVEX

namespace ZEB {

namespace {

constexpr std::uint16_t long_text = 32767;

ORVEX::OS::FS::Path_discovery_parameters files_of_the_folder(const char *pattern) {
  ORVEX::OS::FS::Path_discovery_parameters parameters;
  parameters.entry_kinds = ORVEX::OS::FS::Path_discovery_parameters::kind_files;
  parameters.maximum_extent = 0;
  parameters.check_existence = 1;
  parameters.initial_pattern = pattern;
  return parameters;
}

// Looks anywhere in the word, so "old.zeb.bak" counts as a database name; a mixed case such as
// ".Zeb" does not.
bool holds_ZEB(const std::string &word) {
  return word.find(".ZEB") != std::string::npos || word.find(".zeb") != std::string::npos;
}

// The length test asks for a name before the extension: ".TDF" alone has four characters and does
// not count.
bool names_TDF(const std::string &word) {
  return word.size() > 4 && (word.ends_with(".TDF") || word.ends_with(".tdf"));
}

}  // namespace

// Members are initialized in the order the class declares them: both parameter sets before the
// discoveries built from them, and those before workbook_arguments. Keep that order in the class
// when adding members.
Arguments_collator::Arguments_collator(std::ostream &errors_)
    : ORVEX::Arguments(Option_table::collator),
      target_parameters(files_of_the_folder("*.ZEB")),
      format_parameters(files_of_the_folder("*.TDF")),
      target(target_parameters, "target", ORVEX::OS::FS::Path_discovery_cowl::Profile::console),
      format(format_parameters, "format", ORVEX::OS::FS::Path_discovery_cowl::Profile::console),
      workbook_arguments(target, format),
      errors(errors_) {
  set_errors(errors_);
}

Arguments_collator::~Arguments_collator() = default;

bool Arguments_collator::expect_structure(bool for_write) {
  set_current_section(get_primary_section_name());
  if (!expect_string("--exclude", exclude_text, long_text, "Exclude", "directory name patterns")) return false;
  if (!expect_string("--captions", captions_text, long_text, "Level captions", "")) return false;
  if (!workbook_arguments.expect_structure(*this)) return false;
  // Set again so that the "Excel" options belong to the primary section whichever section the
  // workbook options leave current.
  set_current_section(get_primary_section_name());
  if (!expect_bool("Excel", workbook_arguments.prefer_Excel, ORVEX::VV_bool_entry::form_digit, "Excel",
                   "target format") ||
      !expect_bool("excel", workbook_arguments.prefer_Excel, ORVEX::VV_bool_entry::form_digit, "Excel",
                   "target format"))
    return false;
  return ORVEX::Arguments::expect_structure(for_write);
}

// The name arrives with its colon, which tells the word list "captions:" from the option
// --captions=text. The former fills level_captions, the latter captions_text.
bool Arguments_collator::take_option_name(const std::string &name) {
  if (name != "captions:") return ORVEX::Arguments::take_option_name(name);
  pending_words = &level_captions;
  return true;
}

bool Arguments_collator::get_end() {
  // The response file's words are words of the command line: read before
  // they are sorted below, and no caption list of the command line goes on
  // into it.
  pending_words = nullptr;
  read_named_response_file();
  pending_words = nullptr;
  // Missing captions are only reported; the completion goes on and can still succeed.
  if (level_captions.is_empty())
    errors << "Scenario level captions should be specified on the command line"
           << " (I.e. for Quentrel: zone rotation weather,  or zone rotation GCM RCP, followed by cell)"
           << "The captions should ordered matching the directory tree structure." << std::endl;
  ORVEX::Unidirectional_list kept(false, true);
  bool folder_taken = false;
  // Each word is owned here once popped: a word put to use is freed at the end of its round, and
  // one that is not passes to kept by release.
  while (std::unique_ptr<ORVEX::Item> item{unrecognized_words.pop_first()}) {
    std::string word;
    item->append_to_string(word);
    // The tests run from name to folder, so a folder whose name holds ".ZEB" is taken as a
    // database name and not as the start folder.
    if (holds_ZEB(word)) {
      if (first_database_word.empty()) first_database_word = word;
      database_names.add_string(word);
    } else if (names_TDF(word) && format_file.empty()) {
      // Only the first such word is the description; a second one falls through to the folder test
      // and is normally kept as unrecognized.
      format_file = word;
      format.filename = word;
    } else if (!folder_taken && platform::os::entry_type(word) == 4) {
      // The uppermost scenario level: the tree is collated as from inside it.
      folder_taken = true;
      // Made absolute against the working folder of this moment, with "." and ".." resolved, so a
      // later change of folder does not move the start.
      start_directory.set_string(std::filesystem::absolute(word).lexically_normal().string());
    } else {
      kept.append(item.release());
    }
  }
  // Puts the unused words back in their original order.
  unrecognized_words.transfer_all_from(kept, ORVEX::Item::filter_all);
  target.discover();
  if (database_names.is_empty())
    for (const char *name : {"annual", "season", "seasonal", "harvest", "daily", "journal"})
      database_names.add_cstr(name);
  workbook_arguments.get_end();
  if (!target.get_primary_entry() && workbook_arguments.filetype == "Excel" && !first_database_word.empty()) {
    // Without a target of its own an Excel run is named after the first database word: "daily.ZEB"
    // gives "daily.xls", in the same folder if the word has one. The discovery is repeated because
    // the first one ran without this name.
    target.filename = std::filesystem::path(first_database_word).replace_extension("xls").string();
    target.discover();
  }
  // Done this late so that patterns from response files are included; an empty text adds none.
  exclusion.exclude_patterns(exclude_text);
  filled = ORVEX::Arguments::get_end();
  return filled;
}

bool Arguments_collator::write_help(std::ostream &out) {
  out << "The collation is written to standard output.\n\n"
         "Command line arguments (these may be listed in any order):\n\n"
         "Scenario level directory name (qualified or unqualified).\n"
         "(optional: If no directory is specified on the command line, the current\n"
         " working directory is assumed as the upper most scenario level directory.\n\n"
         "One or more ZEB filenames to be collated (unqualified with ZEB extension).\n"
         "(optional: If no ZEB file names are specified then (for Verdano outputs)\n"
         " annual seasonal harvest and daily are processed each in turn.\n\n"
         "TDF file name (qualified or unqualified).\n"
         "(optional: The TDF file can be used to customize the output formant.\n"
         " If omitted, a TDF corresponding to the default format is created,\n"
         " this can be customized for future runs. \n"
         " The default format will be suitable for most cases.  Because the daily output\n"
         " can be extensive, one should consider a custom format for daily output.\n\n"
         "Level captions  which correspond to the directory structure.\n"
         " For Verdano (Quentrel) these would be various levels.\n"
         " These should be one word with no spaces (use underscores)\n.\n"
         "(recommended/required: otherwise where would be no column header captions)."
      << std::endl;
  return true;
}

}  // namespace ZEB
