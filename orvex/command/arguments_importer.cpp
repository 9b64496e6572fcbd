/*
 * Takes command-line words for the importer build by stepping into the base record's recognition
 * chain. A word enters at take_argument and goes to recognize, which comes back through the final
 * overrides in the header to the take_ methods here. What these don't handle goes on to
 * map_tool::Arguments by qualified call; an unqualified one would return here without end. File
 * names are first offered to the filters registered with expect_single_filename, so those must be
 * registered before words are read.
 */
#include "orvex/command/arguments_importer.h"

#include <iostream>

namespace ORVEX {

Expected_single_filename::Expected_single_filename(std::string &target, std::unique_ptr<Inclusion> filter)
    : target(target), filter(std::move(filter)) {}

// A null filter accepts nothing; a refused name leaves target as it was.
bool Expected_single_filename::offer(const OS::Directory_entry_name &name) {
  if (!filter || !filter->is_included(name)) return false;
  target = name.c_str();
  return true;
}

}  // namespace ORVEX

namespace importer {

using ORVEX::OS::Directory_entry_name_concrete;

Arguments::Arguments() {
  program_name_word = false;
  response_search_depth = 0;
  console_out = &std::clog;
}

bool Arguments::take_word(const std::string &word) { return take_argument(word); }

bool Arguments::take_argument(const std::string &word) {
  const bool used = recognize(word);
  if (used) ++recognized_word_count;
  return used;
}

bool Arguments::take_option_word(const std::string &name) {
  if (name == "replace") {
    replace = true;
  } else if (name == "update") {
    replace = true;
    update = true;
  } else {
    return map_tool::Arguments::recognize_option(name);
  }
  return true;
}

bool Arguments::take_assignment(const std::string &key, const std::string &value) {
  return map_tool::Arguments::recognize_assignment(key, value);
}

bool Arguments::take_file_name(std::unique_ptr<Directory_entry_name_concrete> name) {
  bool taken = false;
  const auto items = expected_file_names.iterator();
  // The call stands left of ||, so later filters see the name even after one took it. The name is
  // moved away only after this loop.
  for (ORVEX::Item *item = items->first(); item; item = items->next())
    if (auto *expected = dynamic_cast<ORVEX::Expected_single_filename *>(item)) taken = expected->offer(*name) || taken;
  return taken || map_tool::Arguments::recognize_filename(std::move(name));
}

bool Arguments::take_file_name(const ORVEX::OS::Directory_entry_name &name) {
  return take_file_name(std::make_unique<Directory_entry_name_concrete>(name.c_str()));
}

// target is held by reference and must outlive the reading of words.
bool Arguments::expect_single_filename(std::string &target, std::unique_ptr<ORVEX::Inclusion> filter) {
  expected_file_names.append(new ORVEX::Expected_single_filename(target, std::move(filter)));
  return true;
}

bool Arguments::expect_single_filename(std::string &target, const std::string &pattern) {
  return expect_single_filename(target, std::make_unique<ORVEX::Inclusion>(pattern.c_str(), false));
}

}  // namespace importer
