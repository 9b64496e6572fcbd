#pragma once
// Which entries of a record name files or folders: those declared with
// expect_filename, expect_bounded_filename or expect_directory_entry_name
// (bounded or not). A program that writes a document's names from another
// folder changes these and no other entry: an identifier such as LBF_ID=12
// is no path.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ORVEX {

class Data_record;
class VV_abstract_entry;

// Whether the entry is declared as a file or folder name.
bool names_a_file(const VV_abstract_entry &entry);
// The places of the record's file and folder name entries, as "section\nkey"
// (the record's structure declared).
std::set<std::string> file_name_entry_places(const Data_record &record);

// How a file or folder name is written back: with the separator its text was
// written with ("Soil/loam.sil" keeps "/", "..\\Crop\\wheat.crp" keeps "\\");
// a text with no separator, or with both, takes the document's own,
// document_separator. Every writer of a file-name entry follows this rule,
// so that a name read and written again keeps its bytes.
char written_separator(std::string_view text, char document_separator);
// The name with each of its separators written as separator.
std::string with_separator(std::string name, char separator);

// A name written in a document of from_folder, as a document of to_folder
// writes it to reach the same file: a relative name that reaches a file is
// made relative to the new folder, with the separator it was written with.
// A name of an entry the folder copy really copied (a document folder that
// went along with the document, from `from` to `to`) reaches the copy; a
// name into `from` whose entry was not copied (already at the target, left
// out) reaches the entry it reached. A full name, one of a designated folder
// ("~", "$"...) and one that reaches nothing stay as written.
struct Folder_copy {
  std::string from, to;
  // The entries copied, by their full names under `from` (as the system
  // names them, "<from>/Output/daily.ZEB"; `from` itself when the copy made
  // `to`).
  std::set<std::string> copied;
};
// A name without a separator of its own that becomes one with folders
// takes document_separator.
std::string rebased_name(const std::string &name, const std::string &from_folder, const std::string &to_folder,
                         const Folder_copy &copied = {}, char document_separator = '/');
// Re-bases every file and folder name entry of the record (its structure
// declared) by rebased_name, for a save into to_folder, a name without a
// separator taking the one the record's other names share ("\\" when they
// share none); the places
// ("section\nkey") changed, each with its text before.
std::vector<std::pair<std::string, std::string>> rebase_file_names(Data_record &record, const std::string &from_folder,
                                                                   const std::string &to_folder,
                                                                   const Folder_copy &copied = {});
// A relative name written in a document of from_folder as its full name
// (without "." and ".." components), with "/" as a full name of this system
// is written; a full or designated name stays as written.
std::string full_name(const std::string &name, const std::string &from_folder);
// The full names (full_name from from_folder) that the record's file and
// folder name entries give, in the record's order; an empty name is none.
// The record is left as it is.
std::vector<std::string> named_files(Data_record &record, const std::string &from_folder);
// Makes every file and folder name entry of the record full by full_name,
// for a document written into another folder that must name the files the
// record's own document does. The places changed, each with its text before.
std::vector<std::pair<std::string, std::string>> make_file_names_full(Data_record &record,
                                                                      const std::string &from_folder);
// A document's text (of from_folder) with the values at places
// ("section\nkey") made full by full_name, every other byte as it stands:
// for the names a document holds that the record writing it does not
// declare (those another class of the document declares).
std::string with_full_names(std::string_view document, const std::set<std::string> &places,
                            const std::string &from_folder);

}  // namespace ORVEX
