/*
 * Sorts the words of an export command line into options, points, dates and folders, then settles
 * the outcome once the last word is in. Each stage runs both the base record and the grid member
 * and joins their answers. The folder pointers refer to the start directory until a folder word
 * redirects them to an entry owned here.
 */
#include "geodesy/arguments_export.h"

#include <iostream>

#include "orvex/OS/file_system_engine.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item_string.h"
#include "orvex/string/string_conversion.h"

namespace netCDF {

// The folder pointers hold an address, not a copy, so a start directory set after construction is
// still the one they give.
Arguments_export::Arguments_export() : grid(*this), source_folder(&start_directory), target_folder(&start_directory) {}

Arguments_export::~Arguments_export() = default;

bool Arguments_export::expect_structure(bool for_write) {
  // Called before the return expression so that the grid's part runs even when the base answers
  // false.
  const bool points = grid.expect_structure(for_write);
  return Arguments::expect_structure(for_write) && points;
}

bool Arguments_export::get_start() {
  const bool points = grid.initialize();
  return Arguments::get_start() && points;
}

bool Arguments_export::get_end() {
  const bool ended = Arguments::get_end();
  // Later steps run even after a failure, so one run can report several problems. The result of
  // load_bad_points is dropped because having no such file is no error.
  options_known = refuse_unrecognized_options();
  const bool checked = grid.check();
  load_bad_points();
  return ended && checked && options_known;
}

bool Arguments_export::get_author(std::string &text) const {
  text = "the maintainers of the suite's gridded weather tools";
  return true;
}

bool Arguments_export::take_word(const std::string &word) {
  // The order decides the meaning: "4km" goes to the grid here, while "0km", which the grid does
  // not take, ends up as a folder name.
  if (Arguments::take_word(word) || grid.take_word(word)) return true;
  // An option word nothing takes is refused at the end, never taken as a folder name.
  if (word.size() >= 2 && word.front() == '-')
    return keep_unrecognized(std::make_unique<ORVEX::Item_string>(word.c_str()));
  if (!word.empty() && is_number(word.c_str(), '.')) {
    const int32_t date_number = ORVEX_str_to_int32(word.c_str(), 10);
    // Dates are kept in order of arrival, not sorted, and each number after the first replaces the
    // end date.
    if (!start_given) {
      start_date = ORVEX::Date_clad_32(date_number);
      start_given = true;
    } else {
      end_date = ORVEX::Date_clad_32(date_number);
      end_given = true;
    }
    return true;
  }
  auto folder = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(word, ORVEX::OS::entry_type_directory);
  if (!source_owned) {
    source_owned = std::move(folder);
    source_folder = source_owned.get();
  } else {
    target_owned = std::move(folder);
    // A further folder word frees the previous target entry, so the pointer must be set again at
    // once.
    target_folder = target_owned.get();
  }
  return true;
}

bool Arguments_export::load_bad_points() {
  const ORVEX::OS::Directory_entry_name *start = &start_directory;
  // The start directory of the global record, when there is one, takes precedence over this
  // record's own.
  if (ORVEX::global_arguments) start = &ORVEX::global_arguments->start_directory;
  ORVEX::Inclusion name("bad_points", false);
  ORVEX::Bidirectional_list found(false, true);
  ORVEX::OS::get_file_system_engine().list_entry_names(*start, &found, nullptr, name, ORVEX::OS::list_walk_up, 255,
                                                       nullptr);
  // The nearest file (the deepest folder) counts.
  const ORVEX::OS::Directory_entry_name *nearest = nullptr;
  auto it = found.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    const auto *file = dynamic_cast<const ORVEX::OS::Directory_entry_name *>(item);
    // The files found lie in folders along one path upward, so the longest full name is the
    // deepest: "/a/project/bad_points" wins over "/a/bad_points". The pointer borrows from the
    // found list and is valid only while that list lives.
    if (file && (!nearest || file->get_full_name_length() > nearest->get_full_name_length())) nearest = file;
  }
  if (!nearest) return false;
  if (!quiet) std::clog << "info: points to leave out are listed in " << nearest->c_str() << std::endl;
  bad_points = std::make_unique<ORVEX::Seclusion>(false);
  bad_points->load_patterns(nearest->c_str(), true);
  return true;
}

}  // namespace netCDF
