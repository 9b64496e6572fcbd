#pragma once
// The collator's command line: the names of the databases to collate (words
// holding ".ZEB"), the captions of the scenario levels (every word after
// "captions:"), folder patterns the walk skips (--exclude), an optional
// format description ("*.TDF" word) and the workbook choice of the target.
#include <iosfwd>
#include <string>
#include <vector>

#include "orvex/OS/seclusion.h"
#include "orvex/command/arguments.h"
#include "orvex/command/path_discovery.h"
#include "orvex/container/text_list.h"
#include "orvex/spreadsheet/workbook_format_option.h"

namespace ORVEX {

// Folder-name patterns that count as exclusions.
class Exclusion : public Seclusion {
public:
  Exclusion() : Seclusion(static_cast<const char *>(nullptr), false, false) {}
  // The patterns of a text, separated by blanks or commas.
  void exclude_patterns(const std::string &text);
  // Whether a folder of that name is walked.
  bool lets_pass(const std::string &folder_name) const;
};

}  // namespace ORVEX

namespace ZEB {

class Arguments_collator : public ORVEX::Arguments {
public:
  // What the completion of the words has to say goes to errors.
  explicit Arguments_collator(std::ostream &errors);
  ~Arguments_collator() override;

  // --exclude, --captions, the workbook options, the word "Excel", then the
  // common options.
  bool expect_structure(bool for_write) override;
  // Database names from the positional words (the defaults without one),
  // the format description word, the target, the workbook choice, the
  // exclusions, then the framework's completion.
  bool get_end() override;
  bool write_help(std::ostream &out) override;
  // "captions:" makes the level captions take every later word.
  bool take_option_name(const std::string &name) override;
  ORVEX::OS::FS::Path_discovery_cowl &get_target_discovery() { return target; }

  ORVEX::Text_list database_names{false, true};
  std::string captions_text;
  ORVEX::Text_list level_captions{false, true};
  std::string exclude_text;
  ORVEX::OS::FS::Path_discovery_parameters target_parameters;
  ORVEX::OS::FS::Path_discovery_parameters format_parameters;
  ORVEX::OS::FS::Path_discovery_cowl target;
  // Holds the format description named on the command line.
  ORVEX::OS::FS::Path_discovery_cowl format;
  ORVEX::Workbook_instantiation::Format_option workbook_arguments;
  ORVEX::Exclusion exclusion;
  std::string first_database_word;
  // The format description named on the command line (empty: none).
  std::string format_file;
  // The completion of the arguments succeeded.
  bool filled = false;

private:
  std::ostream &errors;  // not owned
};

}  // namespace ZEB
