// The accessible response files of the collator build ("--responses").
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvex/OS/file_extension.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/command/arguments.h"
#include "orvex/command/word_arguments.h"
#include "orvex/container/item_string.h"

namespace ORVEX {

namespace fs = std::filesystem;

namespace {

// A name whose only dot begins it (".rsp") is no response file.
bool has_extension(const fs::path &path, const std::wstring &extension) {
  return OS::has_extension(path.string(), OS::narrowed(extension), {.leading_dot_in_name = true});
}

// The file a word names: a qualified name as it stands, else the first
// match in the folder or one of its parents.
std::optional<fs::path> find_named_file(const std::string &word, const fs::path &folder, bool verbose) {
  // The filesystem calls report through this code instead of throwing, so a path that cannot be
  // examined simply counts as no match.
  std::error_code error;
  const fs::path named(word);
  if (named.is_absolute()) {
    if (fs::is_regular_file(named, error)) return named;
    return std::nullopt;
  }
  std::optional<fs::path> found;
  for (const fs::path &at : Word_arguments::folder_and_ancestors(folder))
    if (fs::is_regular_file(at / named, error)) {
      found = at / named;
      break;
    }
  if (verbose) std::clog << "info: searching path directories:" << (found ? "found" : "not found") << std::endl;
  return found;
}

}  // namespace

// Collects files first from the left-over words that carry the extension, then, unless the last
// word gave a file, from the start folder and its parents. With "plain job.rsp" only the named
// file is loaded, if it is found; with "job.rsp plain" the folders are searched too.
uint32_t Arguments::read_accessible_response_files() {
  const std::wstring &extension = get_response_file_extension();
  const fs::path context(start_directory.c_str());
  std::vector<fs::path> files;
  bool last_gave_file = false;
  bool examined = false;
  Unidirectional_list kept(false, true);
  // The popped item is owned here. A word that named a file is deleted with it, while release
  // hands the others on to kept.
  while (std::unique_ptr<Item> item{unrecognized_words.pop_first()}) {
    std::string word;
    item->append_to_string(word);
    if (!has_extension(fs::path(word), extension)) {
      last_gave_file = false;
      examined = true;
      kept.append(item.release());
      continue;
    }
    examined = true;
    if (const std::optional<fs::path> file = find_named_file(word, context, is_verbose(2))) {
      files.push_back(*file);
      last_gave_file = true;
    } else {
      last_gave_file = false;
      kept.append(item.release());
    }
  }
  // Words are put back only after the loop, since pop_first would otherwise meet them again
  // without end. Their order is preserved.
  unrecognized_words.transfer_all_from(kept, Item::filter_all);
  if (!examined || !last_gave_file) {
    if (is_verbose(2))
      std::clog << "info: searching context:" << context.string() << std::endl
                << "*." << std::string(extension.begin(), extension.end()) << std::endl;
    const std::vector<fs::path> folders = Word_arguments::folder_and_ancestors(context);
    // Farther folders first, so that the options of nearer files prevail.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
      std::vector<fs::path> here;
      std::error_code error;
      // Both the constructor and increment take the error code, so a folder that cannot be listed
      // is left without an exception.
      for (fs::directory_iterator entry(*folder, error), end; !error && entry != end; entry.increment(error))
        if (has_extension(entry->path(), extension) && fs::is_regular_file(entry->path(), error))
          here.push_back(entry->path());
      // A directory is listed in no fixed order. Sorting makes the loading order, and so which
      // option prevails, the same on each run.
      std::sort(here.begin(), here.end());
      files.insert(files.end(), here.begin(), here.end());
    }
  }
  if (verbosity > 1 && !files.empty()) std::clog << "info: loading accessible response files." << std::endl;
  for (const fs::path &file : files)
    read_response_file(OS::Directory_entry_name_concrete(file.string(), OS::entry_type_file));
  // Counts the files chosen for loading, whether or not reading each of them succeeded.
  return static_cast<uint32_t>(files.size());
}

}  // namespace ORVEX
