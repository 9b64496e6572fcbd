// Listing, searching and showing logical directories.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/file_system_logical.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/OS/seclusion.h"
#include "orvex/OS/shell_graphical.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"

namespace ORVEX::OS {

namespace {

// The one wildcard of a name pattern and an extension pattern; "*" when
// neither is given.
std::string wildcard_of(const wchar_t *name_pattern, const wchar_t *extension_pattern) {
  // Null and empty patterns both count as not given. The text is therefore never empty when back()
  // reads its last character below.
  std::wstring pattern = name_pattern && *name_pattern ? name_pattern : L"*";
  if (extension_pattern && *extension_pattern) {
    // A star goes in before the dot unless the name pattern already ends in one. Name "run" with
    // extension "txt" becomes "run*.txt", which also selects "run2.txt"; "a*" becomes "a*.txt",
    // and an extension alone becomes "*.txt".
    if (pattern.back() != L'*') pattern += L'*';
    pattern += L'.';
    pattern += extension_pattern;
  }
  return narrowed(pattern);
}

bool matches(const std::wstring &name, const std::string &wildcard) {
  return Seclusion::wildcard_match(narrowed(name).c_str(), wildcard.c_str(), true);
}

// Plain comparison by character value, so the capital "B" comes before the small "a". Sorting here
// makes the result independent of the order in which the engine delivers names.
std::vector<std::wstring> sorted(const Text_list &names) {
  std::vector<std::wstring> texts = component_texts(names);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// The first item of a listing, taken out of it.
Entry_name_owned take_first(Unidirectional_list &listed) {
  std::unique_ptr<Item> first(listed.pop_at_head());
  // Ownership is released only once the cast has succeeded; an item of another type is destroyed
  // and null returned, as for an empty list.
  if (auto *name = dynamic_cast<Directory_entry_name *>(first.get())) {
    first.release();
    return Entry_name_owned(name);
  }
  return nullptr;
}

// Here first (when search_here), then each ancestor up to the root.
Entry_name_owned find_upward(const File_system_logical::Directory &from, const std::wstring &pattern,
                             bool search_ancestors, bool search_here, bool directory) {
  // Each folder on the way up is searched without its subfolders. Starting in top/B/A1 with
  // search_here false, "c.dat" skips A1 and is found in B.
  if (search_here)
    if (Entry_name_owned found = directory ? from.find_directory(pattern, false) : from.find_file(pattern, false))
      return found;
  // The root ends the climb before a parent is asked for, which bounds the recursion.
  if (!search_ancestors || from.has_root_designation()) return nullptr;
  const File_system::Directory *parent = from.provide_parent_directory();
  if (!parent) return nullptr;
  // The parent must look in itself and go on upward, hence both flags are true whatever the first
  // caller chose.
  return directory ? parent->find_directory_upward(pattern, true, true) : parent->find_file_upward(pattern, true, true);
}

}  // namespace

std::uint32_t File_system::Directory::list_subdirectories(Container *directories, bool recurse,
                                                          const wchar_t *name_pattern,
                                                          const wchar_t *extension_pattern) const {
  // A null file receiver leaves files out, and without a filter recursion enters every subfolder
  // that is not a link.
  return list_entries(nullptr, directories, recurse, name_pattern, extension_pattern, nullptr);
}

std::uint32_t File_system::Directory::list_files(Container *files, bool recurse, const wchar_t *name_pattern,
                                                 const wchar_t *extension_pattern) const {
  return list_entries(files, nullptr, recurse, name_pattern, extension_pattern, nullptr);
}

const char *File_system_logical::Directory_entry::c_str_shared() const {
  static std::string shared;
  shared = narrowed(std::wstring(get_entry_name().w_str()));
  return shared.c_str();
}

std::uint32_t File_system_logical::Directory::list_entries(Container *files, Container *directories, bool recurse,
                                                           const wchar_t *name_pattern,
                                                           const wchar_t *extension_pattern,
                                                           const Seclusion *subdirectory_filter) const {
  // With nobody to receive anything, the disk is not read at all.
  if (!files && !directories) return 0;
  Text_list file_names;
  Text_list directory_names;
  // Folder names are fetched even without a directory receiver, because recursion needs them.
  // Without a file receiver file_names stays empty, so the loop below does not run and never uses
  // the null pointer.
  file_system_engine->list_names(*this, files ? &file_names : nullptr, &directory_names);
  const std::string wildcard = wildcard_of(name_pattern, extension_pattern);
  std::uint32_t count = 0;
  for (const std::wstring &name : sorted(file_names)) {
    if (!matches(name, wildcard)) continue;
    files->append(new Directory_entry_name_concrete(*this, name, entry_type_file));
    ++count;
  }
  // Subfolders are noted here and entered after this level is complete, which puts this folder's
  // entries ahead of those below it.
  std::vector<std::wstring> subdirectories;
  for (const std::wstring &name : sorted(directory_names)) {
    const Directory_entry_name_concrete subdirectory(*this, name, entry_type_directory);
    // The filter comes first and shuts a folder out of both listing and recursion. The patterns
    // decide only on listing: with "A*", folder B is not reported but is still entered, so B/A1 is
    // found.
    if (subdirectory_filter && !subdirectory_filter->is_included(subdirectory)) continue;
    if (directories && matches(name, wildcard)) {
      directories->append(new Directory_entry_name_concrete(subdirectory));
      ++count;
    }
    // A link to a folder is listed but not entered: it may lead out of the
    // tree or back into it.
    if (recurse && !file_system_engine->is_reparse_point(subdirectory)) subdirectories.push_back(name);
  }
  for (const std::wstring &name : subdirectories) {
    // Goes through the shared cache, so the directory object of each folder entered remains there
    // after the listing.
    const File_system::Directory &subdirectory =
        file_system().provide_directory_object(Directory_entry_name_concrete(*this, name, entry_type_directory));
    // Names are collected only when recursing, so true is passed on; the count adds up the whole
    // subtree.
    count += subdirectory.list_entries(files, directories, true, name_pattern, extension_pattern, subdirectory_filter);
  }
  return count;
}

Entry_name_owned File_system_logical::Directory::find_file(const std::wstring &pattern, bool recurse) const {
  Unidirectional_list found;
  // The listing runs to its end before the first match is taken, so a recursive search walks the
  // whole tree even when this folder holds a match. The pattern covers name and extension
  // together.
  list_files(&found, recurse, pattern.c_str(), nullptr);
  return take_first(found);
}

Entry_name_owned File_system_logical::Directory::find_directory(const std::wstring &pattern, bool recurse) const {
  Unidirectional_list found;
  list_subdirectories(&found, recurse, pattern.c_str(), nullptr);
  return take_first(found);
}

Entry_name_owned File_system_logical::Directory::find_file_upward(const std::wstring &pattern, bool search_ancestors,
                                                                  bool search_here) const {
  return find_upward(*this, pattern, search_ancestors, search_here, false);
}

Entry_name_owned File_system_logical::Directory::find_directory_upward(const std::wstring &pattern,
                                                                       bool search_ancestors, bool search_here) const {
  return find_upward(*this, pattern, search_ancestors, search_here, true);
}

bool File_system_logical::Directory::browse(bool new_window, bool explorer_view, bool root, bool select) const {
  return shell_graphical->explore(*this, new_window, explorer_view, root, select);
}

}  // namespace ORVEX::OS
