#pragma once
// Which entries of a record name files or folders: those declared with
// expect_filename, expect_bounded_filename or expect_directory_entry_name
// (bounded or not). A program that writes a document's names from another
// folder changes these and no other entry: an identifier such as LBF_ID=12
// is no path.

#include <set>
#include <string>

namespace ORVEX {

class Data_record;
class VV_abstract_entry;

// Whether the entry is declared as a file or folder name.
bool names_a_file(const VV_abstract_entry &entry);
// The places of the record's file and folder name entries, as "section\nkey"
// (the record's structure declared).
std::set<std::string> file_name_entry_places(const Data_record &record);

}  // namespace ORVEX
