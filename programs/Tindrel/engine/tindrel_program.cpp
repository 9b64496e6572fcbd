/*
 * Turns the command line into a run of the adjustor engine. The words are gone through three
 * times: for a request for help, then to refuse unknown options and surplus names, then in order
 * to read the adjustment files and collect source and target. The engine is told to adjust
 * databases only after the adjustment files have been read without a fault, so it already holds
 * the adjustments by then. What is printed goes to the log stream, and the result serves as exit
 * status.
 */
#include "programs/Tindrel/engine/tindrel_program.h"

#include <memory>
#include <ostream>

#include "orvex/OS/directory_entry_name.h"
#include "programs/Tindrel/engine/adjustor_engine.h"

namespace Tindrel {

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using Name = std::unique_ptr<Directory_entry_name_concrete>;

}  // namespace

void write_help(std::ostream &log) {
  // Each entry prints as one line, and the tests count 25 of them, so splitting or adding an entry
  // means changing that count too.
  static const char *const lines[] = {
      "Command arguments:",
      "Either source and target file name",
      "or     source and target directory name",
      "The source name must precede the target name.",
      "File and Directory names can be qualified or relative.",
      "Targets will be overwritten/replaced.",
      "",
      "Adjustment values are stored in text files.",
      "One file for each element to be adjusted so the command line names",
      "one or more adjustment files with file extension .delta or .scale.",
      "The filename corresponds to the ZEB variable code (or name) to be adjusted.",
      "The first column of the file is the date in YYYYDDD format",
      "and the second column is the adjustment delta or scale value.",
      "",
      "In steps, a value applies from the day after its date (on its date the value before it still applies).",
      "Values can be specified every day, or any any arbitrary periodic",
      "interval, for example annual adjustments one might have values every January 1.",
      "or one could have value monthly, weekly, or at any arbitrary date.",
      "",
      "The adjustment can either be applied in steps on the specified dates (default)",
      "or linearly interpolated.",
      "",
      "Interpolation type  step or linear (specified anywhere on the command line)",
      "Adjustment in the files specified on the command line after this keyword will be interpolated accordingly.",
      "(The default is step)",
  };
  for (const char *line : lines) log << line << std::endl;
}

namespace {

// A bare folder name is a folder in the working folder: it gets "./" so that
// it has a parent to be made in.
std::string folder_word(const std::string &word) {
  // "out" becomes "./out"; a word with a slash, a drive prefix as in "C:out", ".", ".." and the
  // empty word come back unchanged.
  const bool bare = word.find_first_of("/\\") == std::string::npos && !(word.size() >= 2 && word[1] == ':');
  return bare && !word.empty() && word != "." && word != ".." ? "./" + word : word;
}

}  // namespace

int run(const std::vector<std::string> &words, std::ostream &, std::ostream &log) {
  ZEB::Adjustor_engine engine(log);
  int mode = ORVEX::Interpolator_temporal::mode_step;
  Name source, target, source_folder, target_folder;
  std::size_t adjustment_files = 0;
  bool unreadable_adjustment = false;
  // This pass comes first because both spellings begin with '-' and the next pass would refuse
  // them.
  for (const std::string &word : words)
    if (word == "--help" || word == "-h") {
      write_help(log);
      return 0;
    }
  // A word that is no option, and a name beyond the source and the target,
  // are refused before anything is read.
  std::size_t databases = 0, folders = 0;
  for (const std::string &word : words) {
    if (word == "step" || word == "linear") continue;
    const Directory_entry_name_concrete name(word);
    const bool adjustment =
        name.has_extension_wide(L"delta") || name.has_extension_wide(L"scale") || name.has_extension_wide(L"csv");
    const bool database = name.has_extension_wide(L"ZEB");
    if (word.starts_with('-')) {
      log << "Unknown option " << word << "; nothing is adjusted" << std::endl;
      return 1;
    }
    // The counters rise inside the condition, and the short circuit spares them for adjustment
    // files. In "a.ZEB b.ZEB c.ZEB" the third name makes databases 3 and is refused; in "in a.ZEB"
    // the second is, since folders is already 1. The name reported is the one at which the count
    // broke, which need not be the mistyped one.
    if (!adjustment && ((database ? ++databases : ++folders) > 2 || (databases && folders))) {
      log << "Unexpected name " << word
          << " (the command line names one source and one target, two databases or two folders); nothing is adjusted"
          << std::endl;
      return 1;
    }
  }
  for (const std::string &word : words) {
    if (word == "step") {
      mode = ORVEX::Interpolator_temporal::mode_step;
      continue;
    }
    if (word == "linear") {
      mode = ORVEX::Interpolator_temporal::mode_linear;
      continue;
    }
    auto name = std::make_unique<Directory_entry_name_concrete>(word);
    // The first name becomes the source and the second the target; the pass above has ruled out a
    // third, which would replace the target here.
    if (name->has_extension_wide(L"ZEB")) {
      (source ? target : source) = std::move(name);
    } else if (name->has_extension_wide(L"delta") || name->has_extension_wide(L"scale") ||
               name->has_extension_wide(L"csv")) {
      // A .csv file is read as scale values, like .scale.
      const std::int32_t kind =
          name->has_extension_wide(L"delta") ? ZEB::Adjustor_engine::kind_delta : ZEB::Adjustor_engine::kind_scale;
      // The mode passed is the one current at this word, which is why this pass must keep the
      // order of the line. A negative result is only noted, so the files after a faulty one are
      // still read.
      if (engine.read_adjustment_file(*name, mode, kind) < 0) unreadable_adjustment = true;
      ++adjustment_files;
    } else {
      auto folder = std::make_unique<Directory_entry_name_concrete>(folder_word(word), ORVEX::OS::entry_type_directory);
      (source_folder ? target_folder : source_folder) = std::move(folder);
    }
  }
  // A faulty adjustment file stops the run before any database is touched.
  if (unreadable_adjustment) return 1;
  // Nothing is written unless the command line is complete.
  const bool file_form = source && target;
  const bool folder_form = !file_form && source_folder && target_folder;
  // A single name fills the source alone and leaves both forms false, which gives the help without
  // the message.
  if (adjustment_files == 0 || (!file_form && !folder_form)) {
    if (adjustment_files == 0) log << "No adjustment file specified" << std::endl;
    write_help(log);
    return 1;
  }
  if (file_form) return engine.adjust_database(*source, *target) ? 0 : 1;
  const std::int32_t adjusted = engine.adjust_directory(*source_folder, *target_folder);
  const std::int32_t failed = engine.failed_databases();
  log << adjusted << (adjusted == 1 ? " database" : " databases") << " adjusted, " << failed << " failed" << std::endl;
  // No database adjusted counts as failure even when none failed, as with an empty source folder.
  return adjusted > 0 && failed == 0 ? 0 : 1;
}

}  // namespace Tindrel
