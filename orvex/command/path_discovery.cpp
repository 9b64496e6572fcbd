/*
 * Gathers the entries a tool works on from named lists, matching words and a directory listing,
 * and separately searches one folder for regular files. expect_structure ties record entries to
 * members and to the shared parameters, take_word then fills found or filename, and discover comes
 * last because it reads what both left behind. Either profile ends in list_entries, which turns
 * names into found entries before the file system engine adds its own. find_regular_files stays
 * apart from found: it works from the patterns, the extents and the recursion settings.
 */
#include "orvex/command/path_discovery.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "orvex/OS/file_system_engine.h"
#include "orvex/command/arguments.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"

namespace ORVEX::OS::FS {

namespace {
constexpr uint16_t listed_names_length = 2048;
constexpr uint16_t long_text = 32767;
}  // namespace

// The parameters are kept by reference, so options change the caller's structure.
// initial_maximum_extent copies the limit now, before an option can overwrite it, because
// find_regular_files later compares the two to tell whether a depth was given.
Path_discovery_cowl::Path_discovery_cowl(Path_discovery_parameters &parameters_, const std::string &name_,
                                         Profile profile_)
    : profile(profile_),
      parameters(parameters_),
      name(name_),
      patterns(parameters_.initial_pattern, true, true),
      option_group(patterns),
      initial_maximum_extent(parameters_.maximum_extent),
      found(false, true) {}

Path_discovery_cowl::~Path_discovery_cowl() = default;

bool Path_discovery_cowl::expect_structure(Data_record &record, bool) {
  if (profile == Profile::console) {
    // The two name entries must be declared before set_current_section moves the record on, since
    // they belong to the section that was current at the call. The && chains stop at the first
    // failure, leaving later entries undeclared.
    const bool named = record.expect_string(name + "_filenames", filenames, listed_names_length) != nullptr &&
                       record.expect_string(name + "_filename", filename, listed_names_length) != nullptr;
    record.set_current_section(name);
    const bool options =
        record.expect_bool("--depth", depth_first, VV_bool_entry::form_digit, "Depth first recursion", "") &&
        record.expect_bool("-d", depth_first, VV_bool_entry::form_digit, "Depth first recursion", "") &&
        record.expect_string("--recursion", recursion_text, long_text) != nullptr &&
        record.expect_nat8("--maxdepth", parameters.maximum_extent, 10, "limit of subdirecties to recurse into",
                           "0 = only apply processing only to the start directory.") != nullptr &&
        record.expect_nat8("--mindepth", parameters.minimum_extent, 10, "include subdirecties after specified depth",
                           "1 = do not include the start directory.") != nullptr;
    return named && options;
  }
  // The plural and the singular entry share listed_names, so there is one list whichever spelling
  // is used.
  const bool listed = record.expect_string(name + "s", listed_names, listed_names_length) != nullptr &&
                      record.expect_string(name, listed_names, listed_names_length) != nullptr;
  // Stays false when the discovery's own section cannot be selected, which makes the whole
  // declaration fail.
  bool options = false;
  if (record.set_current_section(name)) {
    options =
        record.expect_string("--recursion", recursion_text, long_text) != nullptr &&
        record.expect_nat8("--maxextent", parameters.maximum_extent, 10, "limit of subdirecties to recurse into",
                           "0 = only apply processing only to the start directory.") != nullptr &&
        record.expect_nat8("--minextent", parameters.minimum_extent, 10, "include subdirecties after specified depth",
                           "1 = do not include the start directory.") != nullptr;
  }
  return listed && options;
}

// Pattern options get the word first, so a word they use is not also taken as a name. After that
// the console profile keeps only the latest match in filename, while the library profile appends
// each match to found until maximum_count is reached.
bool Path_discovery_cowl::take_word(const std::string &word) {
  if (option_group.take_word(word)) return true;
  if (profile == Profile::console) {
    if (!patterns.is_included_path(word, false, false)) return false;
    filename = word;
    return true;
  }
  if (patterns.is_included_path(word, false, false) && found.count() < parameters.maximum_count) {
    found.append(new Directory_entry_name_concrete(word));
    return true;
  }
  return false;
}

bool Path_discovery_cowl::take_option(const std::string &key, const std::string &value) {
  return option_group.take_option(key, value);
}

bool Path_discovery_cowl::discover() {
  if (profile == Profile::console) return discover_console();
  if (recursion_text.find("descend") != std::string::npos) {
  } else if (recursion_text.find("ascend") != std::string::npos) {
    parameters.flags |= Path_discovery_parameters::flag_descend;
  } else if (recursion_text.find("breadth") != std::string::npos) {
  } else if (recursion_text.find("depth") != std::string::npos || recursion_text.find("height") != std::string::npos) {
    // The branches test for substrings in a fixed order, so "breadth depth" stops at the breadth
    // branch and never sets this flag.
    parameters.flags |= Path_discovery_parameters::flag_depth_first;
  }
  // True only when the listing itself added entries; names that were given and exist do not count.
  return list_entries() > 0;
}

uint32_t Path_discovery_cowl::list_entries() {
  // Declared outside the branch because start may point into it until the listing is done.
  std::unique_ptr<Directory_entry_name> working_folder;
  const Directory_entry_name *start = nullptr;
  if (ORVEX::global_arguments) {
    start = &ORVEX::global_arguments->start_directory;
  } else {
    working_folder = std::make_unique<Directory_entry_name_concrete>();
    start = working_folder.get();
  }

  // Names given as a list, separated by commas.
  for (const std::string &listed : split_text(listed_names, ','))
    found.append(new Directory_entry_name_concrete(listed));

  if (parameters.check_existence) {
    // Given names that do not exist become the patterns of the listing.
    if (!found.is_empty()) patterns.delete_all_items();
    // The old patterns are already gone here, even if every given name turns out to exist. In that
    // case no pattern is put back and the listing has only the emptied set to work with.
    auto &engine = get_file_system_engine();
    Unidirectional_list existing(false, true);
    // Each popped item is owned by the loop, so whatever is not released into existing is deleted
    // at the end of its round. That includes a missing name that is qualified: it is neither kept
    // nor made a pattern.
    while (std::unique_ptr<Item> item{found.pop_first()}) {
      auto *entry = dynamic_cast<Directory_entry_name *>(item.get());
      if (entry && engine.exists(*entry)) {
        existing.append(item.release());
      } else if (entry && !entry->is_qualified(false)) {
        patterns.include_pattern_cstr(entry->c_str(), true);
      }
    }
    // The loop has emptied found, so it now holds just the names that exist.
    found.transfer_all_from(existing, Item::filter_all);
  }

  // Counted after the existence check, so that the result covers only what the listing adds.
  const uint32_t before = found.count();
  // Both kinds go into the same list; a null pointer marks a kind that is not wanted. With neither
  // kind set the engine is not asked to list and the result is 0.
  Container *files = (parameters.entry_kinds & Path_discovery_parameters::kind_files) ? &found : nullptr;
  Container *folders = (parameters.entry_kinds & Path_discovery_parameters::kind_folders) ? &found : nullptr;
  if (files || folders)
    get_file_system_engine().list_entry_names(
        *start, files, folders, patterns,
        (parameters.flags & Path_discovery_parameters::flag_descend) ? list_recurse_down : 0, parameters.maximum_extent,
        nullptr);
  // Points into found without owning the entry, and is set once: a later call keeps the earlier
  // choice.
  if (!first) first = dynamic_cast<const Directory_entry_name *>(found.get_at(0));
  return found.count() - before;
}

// A found entry wins over primary, which discover_console creates only when nothing was found. The
// discovery keeps ownership of the result.
const Directory_entry_name *Path_discovery_cowl::get_primary_entry() {
  if (!first) first = dynamic_cast<const Directory_entry_name *>(found.get_at(0));
  return first ? first : primary.get();
}

namespace {

// The first of the recursion words that occurs in a text: true for one that
// goes down, false for one that goes up, none without either.
std::optional<bool> recursion_down(const std::string &text) {
  // Table order decides, not the position in the text: "ascendent descendent" gives true because
  // "descendent" is tried first.
  for (const auto &[word, down] : {std::pair<const char *, bool>{"descendent", true},
                                   {"ascendent", false},
                                   {"subdirectory", true},
                                   {"superdirectory", false}})
    if (text.find(word) != std::string::npos) return down;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> Path_discovery_cowl::find_regular_files(const std::string &folder,
                                                                 std::vector<std::string> *left_out) const {
  constexpr unsigned unlimited = 255;
  // A depth given limits the search; a recursion without one goes all the
  // way; neither searches the folder alone.
  const bool depth_given = parameters.maximum_extent != initial_maximum_extent;
  // The recursion given outside the section takes precedence; the section's own text counts only
  // when the former has no known word.
  std::optional<bool> down = recursion_down(recursion_given);
  if (!down) down = recursion_down(recursion_text);
  // With an initial limit of 255, "--maxdepth" 2 gives 2, "descendent" alone gives 255, and
  // neither gives 0, the folder itself.
  const unsigned deepest = depth_given ? parameters.maximum_extent : down.has_value() ? unlimited : 0;
  const auto take = [&](const std::string &path, const std::string &entry_name, unsigned level,
                        std::vector<std::string> &taken) {
    // The name is matched first, so the file system is asked only about files the patterns accept.
    if (!patterns.is_included_path(entry_name, false, false) || !platform::os::is_regular_file(path)) return;
    if (level >= parameters.minimum_extent)
      taken.push_back(path);
    else if (left_out)
      left_out->push_back(path);
  };
  std::vector<std::string> files;
  // An empty optional does not equal false, so a search without a recursion word, such as one with
  // only a depth, takes the downward path below.
  if (down == false) {
    // Up: the folder, its parent and so on, each level's files in name order.
    std::string at = folder;
    for (unsigned level = 0; level <= deepest; ++level) {
      const auto entries = platform::os::list_directory(at, true);
      // A folder that cannot be listed ends the upward search, whereas the downward search skips
      // it and goes on.
      if (!entries) break;
      std::vector<std::string> level_files;
      for (const platform::os::Directory_entry &entry : *entries)
        if (!entry.is_directory) take(at == "." ? entry.name : at + "/" + entry.name, entry.name, level, level_files);
      std::sort(level_files.begin(), level_files.end());
      files.insert(files.end(), level_files.begin(), level_files.end());
      // The root is its own parent.
      const std::optional<std::string> real = platform::os::real_path(at);
      // Without this stop, "/.." would resolve to the root again and its files would be added once
      // per remaining level.
      if (!real || *real == "/") break;
      // Climbs by text: "." becomes "..", then "../..", and "a" becomes "a/..".
      at = at == "." ? ".." : at + "/..";
    }
    return files;
  }
  // The folders to search, each with its level below the folder.
  std::vector<std::pair<std::string, unsigned>> pending{{folder, 0}};
  // Indexed because pending grows inside the loop. New folders go to the end, so a level is
  // finished before the next one starts: ".", "a", "b", then "a/x".
  for (std::size_t next = 0; next < pending.size(); ++next) {
    // Copied rather than referenced, as emplace_back below may move the vector's storage while at
    // and level are still needed.
    const auto [at, level] = pending[next];
    const auto entries = platform::os::list_directory(at, true);
    if (!entries) continue;
    std::vector<std::string> level_files, subfolders;
    for (const platform::os::Directory_entry &entry : *entries) {
      const std::string path = at == "." ? entry.name : at + "/" + entry.name;
      if (entry.is_directory) {
        // Leaving out links keeps a link to a parent folder from sending the search round in
        // circles.
        if (level < deepest && !entry.is_link) subfolders.push_back(path);
        continue;
      }
      take(path, entry.name, level, level_files);
    }
    std::sort(level_files.begin(), level_files.end());
    files.insert(files.end(), level_files.begin(), level_files.end());
    std::sort(subfolders.begin(), subfolders.end());
    for (std::string &sub : subfolders) pending.emplace_back(std::move(sub), level + 1);
  }
  // Depth first: each folder's files before those of the folders after it
  // in name order; otherwise level by level, as found.
  if (depth_first) std::sort(files.begin(), files.end());
  return files;
}

bool Path_discovery_cowl::take_search_option(const std::string &key, const std::string &value) {
  // A depth is a whole number from 0 to 255; anything else is named.
  const auto depth = [&]() -> uint8_t {
    // At most three digits keeps std::stoi within range; "300" passes this test and is refused by
    // the next one.
    const bool digits =
        !value.empty() && value.size() <= 3 && std::all_of(value.begin(), value.end(), ORVEX::ascii::is_digit);
    if (!digits || std::stoi(value) > 255) {
      // The option still counts as taken and the extent becomes 0, so a caller learns of the bad
      // value only through search_problem. Later good options do not clear it.
      search_problem = key + "=" + value + ": a depth is a whole number from 0 to 255";
      return 0;
    }
    return static_cast<uint8_t>(std::stoi(value));
  };
  if (key == "--maxdepth") {
    parameters.maximum_extent = depth();
  } else if (key == "--mindepth") {
    parameters.minimum_extent = depth();
  } else if (key == "--recursion") {
    recursion_given = value;
    // An empty value is accepted and leaves the choice to recursion_text.
    if (!value.empty() && !recursion_down(value))
      search_problem = key + "=" + value + ": the recursion is descendent, subdirectory, ascendent or superdirectory";
  } else if (key == "--depth" || key == "-d") {
    // A switch without a value turns depth first on, like "1".
    if (value.empty() || value == "1" || value == "true")
      depth_first = true;
    else if (value == "0" || value == "false")
      depth_first = false;
    else
      search_problem = key + "=" + value + ": the depth-first switch is 1 or 0";
  } else {
    return false;
  }
  return true;
}

bool Path_discovery_cowl::discover_console() {
  if (const std::optional<bool> down = recursion_down(recursion_text))
    parameters.flags |= *down ? Path_discovery_parameters::flag_descend : direction_up;
  if (depth_first) parameters.flags |= direction_depth_first;
  // filename goes in front so that it is the first candidate for first: "a" with "b,c" gives
  // "a,b,c".
  if (!filename.empty())
    listed_names = filename + (filenames.empty() ? "" : "," + filenames);
  else
    listed_names = filenames;
  const uint32_t listed = list_entries();
  // Has to follow list_entries, which sets first; the named entry stands in only when nothing was
  // found.
  if (!first && !primary && !filename.empty()) primary = std::make_unique<Directory_entry_name_concrete>(filename);
  return listed != 0;
}

}  // namespace ORVEX::OS::FS
