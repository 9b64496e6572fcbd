#pragma once
// The command-line arguments record in the build that the stream-gauge
// importer and the 2019 conversion tool link: the generation of
// map_tool::Arguments (no declared option entries, options by fixed
// comparison, "*.rsp" words read as response files) with what this build
// does its own way:
// - the data source names the program, so no word becomes the program name;
// - the flags "replace" and "update" (update also sets replace);
// - expected file names: filters that pick positional file names into text
//   members before anything else sees them;
// - "--responses" reads the "*.response" files of the working folder alone;
// - the words taken are counted (recognized_word_count);
// - prompts and the response-file offer go to the log stream.
//
// The recognition chain is entered through take_argument; derived records
// override take_option_word, take_assignment and take_file_name and call or
// skip the base.

#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/seclusion.h"
#include "orvex/command/arguments_map_tool.h"
#include "orvex/container/item.h"
#include "orvex/container/unidirectional_list.h"

namespace ORVEX {

// A text member that receives the full text of the positional file names its
// filter accepts (the last one given wins).
class Expected_single_filename : public Item {
public:
  Expected_single_filename(std::string &target, std::unique_ptr<Inclusion> filter);
  // True (and the target set) when the filter accepts the name.
  bool offer(const OS::Directory_entry_name &name);

  std::string &target;  // not owned
  std::unique_ptr<Inclusion> filter;
};

}  // namespace ORVEX

namespace importer {

class Arguments : public map_tool::Arguments {
public:
  Arguments();

  // The data source's words go to take_argument.
  bool take_word(const std::string &word) override;
  // One word after the program name; true (and counted) when it was used.
  virtual bool take_argument(const std::string &word);
  // A flag name without its dashes: "replace", "update", then the flags of
  // the generation.
  virtual bool take_option_word(const std::string &name);
  // A word split at its first "=": the assignments of the generation.
  bool take_assignment(const std::string &key, const std::string &value) override;
  // A positional file name: every expected file name whose filter accepts it
  // receives it; otherwise it is tried as a response file.
  virtual bool take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name);
  bool take_file_name(const ORVEX::OS::Directory_entry_name &name) override;

  // A new expected file name; true.
  virtual bool expect_single_filename(std::string &target, std::unique_ptr<ORVEX::Inclusion> filter);
  // The filter is built from the pattern (letters compared exactly).
  virtual bool expect_single_filename(std::string &target, const std::string &pattern);
  // The blank-separated words of the text into the word list.
  bool set_separated_list(const std::string &text) { return set_listed_words(text); }

  ORVEX::Unidirectional_list expected_file_names{false, true};  // of Expected_single_filename

protected:
  // The chain of the generation, routed through this build's operations.
  bool recognize_option(const std::string &name) final { return take_option_word(name); }
  bool recognize_assignment(const std::string &key, const std::string &value) final {
    return take_assignment(key, value);
  }
  bool recognize_filename(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name) final {
    return take_file_name(std::move(name));
  }
};

}  // namespace importer
