#pragma once
// The folder that belongs to a parameter document and goes along with it
// when the document is saved under another name, and the copy that takes it
// there: the same rule for every editor.

#include <cstdint>
#include <string>
#include <vector>

#include "orvex/parameters/file_name_entries.h"

namespace ORVEX::OS_FS {

// The document's own folder, named as the document is (without a final
// "/"); empty when it has none.
// - A project "<dir>/<name>.vdp": "<dir>/<name>", with its Scenarios,
//   whatever the record's kind.
// - A record whose associated-directory kind is 0: none.
// - A file named by an extension only, such as a folder scenario
//   ".Verdano_scenario": the folder that holds it.
// - Any other file ("<dir>/<name>.vdn", a report format "<dir>/<name>.FMT"
//   with its TDFs, notes and backup): "<dir>/<name>".
// The folder that holds a named file is never its own: it is shared with
// whatever else lies there. Letter case of the extension is ignored.
std::string document_own_folder(const std::string &document, std::int32_t associated_directory_kind);

// A document's own folder taken to the own folder of the document's new
// name: every file, folder and symbolic link in it, except
// - the files left out (the document itself, by its old and its new name),
// - whatever would land inside the folder copied (a target inside it gets
//   nothing: a folder is never copied into itself),
// - whatever is at its place in the target already (kept as it is),
// - FIFOs, devices and sockets.
// A link is copied as written when it reaches an entry of the folder, or
// nothing; a relative link that reaches something outside it is made to
// name that by its full name, so that it reaches the same entry.
class Document_folder_copy {
public:
  // Plans the copy (nothing is made yet); either folder may be empty (no
  // copy).
  Document_folder_copy(const std::string &from, const std::string &to, const std::vector<std::string> &left_out);

  // Nothing to copy: no folder, an empty one, a target inside it, every
  // entry at its place already.
  bool empty() const { return planned_.empty(); }
  const std::string &target() const { return copied_.to; }
  // Why the target cannot take the copy (a file in its place); empty when
  // it can.
  const std::string &refusal() const { return refusal_; }
  // Whether the target folder holds entries already (the files left out
  // aside): the copy would merge into it, so the user is asked first.
  bool target_holds_entries() const { return target_holds_entries_; }
  // Makes the copy (once); false when an entry cannot be made, with failure()
  // saying which and why, and whatever was made removed again.
  bool copy();
  const std::string &failure() const { return failure_; }
  // Removes what copy made, the last first (a folder only while empty):
  // for a save that failed after the copy.
  void undo();
  // The folders and what the copy really made, for ORVEX::rebase_file_names.
  const ORVEX::Folder_copy &copied() const { return copied_; }

private:
  struct Entry {
    std::string relative;   // "Output/daily.ZEB"
    int type = 0;           // 4 folder, 8 file, 10 link
    std::string link_text;  // what a link is made to name
  };
  void plan(const std::vector<std::string> &left_out);
  std::vector<Entry> planned_;
  // What copy made, in order (the target's missing folders first).
  std::vector<std::string> made_;
  ORVEX::Folder_copy copied_;
  std::string refusal_, failure_;
  bool target_holds_entries_ = false;
};

}  // namespace ORVEX::OS_FS
