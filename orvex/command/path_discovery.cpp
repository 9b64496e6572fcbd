#include "orvex/command/path_discovery.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "orvex/OS/file_system_engine.h"
#include "orvex/command/arguments.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"

namespace ORVEX::OS::FS {

namespace {
constexpr uint16_t listed_names_length = 2048;
constexpr uint16_t long_text = 32767;
}  // namespace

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
  const bool listed = record.expect_string(name + "s", listed_names, listed_names_length) != nullptr &&
                      record.expect_string(name, listed_names, listed_names_length) != nullptr;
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
    parameters.flags |= Path_discovery_parameters::flag_depth_first;
  }
  return list_entries() > 0;
}

uint32_t Path_discovery_cowl::list_entries() {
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
    auto &engine = get_file_system_engine();
    Unidirectional_list existing(false, true);
    while (std::unique_ptr<Item> item{found.pop_first()}) {
      auto *entry = dynamic_cast<Directory_entry_name *>(item.get());
      if (entry && engine.exists(*entry)) {
        existing.append(item.release());
      } else if (entry && !entry->is_qualified(false)) {
        patterns.include_pattern_cstr(entry->c_str(), true);
      }
    }
    found.transfer_all_from(existing, Item::filter_all);
  }

  const uint32_t before = found.count();
  Container *files = (parameters.entry_kinds & Path_discovery_parameters::kind_files) ? &found : nullptr;
  Container *folders = (parameters.entry_kinds & Path_discovery_parameters::kind_folders) ? &found : nullptr;
  if (files || folders)
    get_file_system_engine().list_entry_names(
        *start, files, folders, patterns,
        (parameters.flags & Path_discovery_parameters::flag_descend) ? list_recurse_down : 0, parameters.maximum_extent,
        nullptr);
  if (!first) first = dynamic_cast<const Directory_entry_name *>(found.get_at(0));
  return found.count() - before;
}

const Directory_entry_name *Path_discovery_cowl::get_primary_entry() {
  if (!first) first = dynamic_cast<const Directory_entry_name *>(found.get_at(0));
  return first ? first : primary.get();
}

std::vector<std::string> Path_discovery_cowl::find_regular_files(const std::string &folder) const {
  constexpr unsigned unlimited = 255;
  const auto descending = [](const std::string &text) {
    return text.find("descendent") != std::string::npos || text.find("subdirectory") != std::string::npos;
  };
  // A depth given limits the search; a descending recursion without one
  // goes all the way down; neither searches the folder alone.
  const bool depth_given = parameters.maximum_extent != initial_maximum_extent;
  const bool descend = descending(recursion_text) || descending(recursion_given);
  const unsigned deepest = depth_given ? parameters.maximum_extent : descend ? unlimited : 0;
  std::vector<std::string> files;
  // The folders to search, each with its level below the folder.
  std::vector<std::pair<std::string, unsigned>> pending{{folder, 0}};
  for (std::size_t next = 0; next < pending.size(); ++next) {
    const auto [at, level] = pending[next];
    const auto entries = platform::os::list_directory(at, true);
    if (!entries) continue;
    std::vector<std::string> level_files, subfolders;
    for (const platform::os::Directory_entry &entry : *entries) {
      const std::string path = at == "." ? entry.name : at + "/" + entry.name;
      if (entry.is_directory) {
        if (level < deepest && !entry.is_link) subfolders.push_back(path);
        continue;
      }
      if (level < parameters.minimum_extent || !patterns.is_included_path(entry.name, false, false)) continue;
      if (platform::os::is_regular_file(path)) level_files.push_back(path);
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
  const auto depth = [&value] {
    return static_cast<uint8_t>(std::min<uint32_t>(ORVEX_str_to_uint32(value.c_str(), 10), 255));
  };
  if (key == "--maxdepth")
    parameters.maximum_extent = depth();
  else if (key == "--mindepth")
    parameters.minimum_extent = depth();
  else if (key == "--recursion")
    recursion_given = value;
  else
    return false;
  return true;
}

bool Path_discovery_cowl::discover_console() {
  for (const auto &[word, bit] :
       {std::pair<const char *, uint8_t>{"descendent", Path_discovery_parameters::flag_descend},
        {"ascendent", direction_up},
        {"subdirectory", Path_discovery_parameters::flag_descend},
        {"superdirectory", direction_up}})
    if (recursion_text.find(word) != std::string::npos) {
      parameters.flags |= bit;
      break;
    }
  if (depth_first) parameters.flags |= direction_depth_first;
  if (!filename.empty())
    listed_names = filename + (filenames.empty() ? "" : "," + filenames);
  else
    listed_names = filenames;
  const uint32_t listed = list_entries();
  if (!first && !primary && !filename.empty()) primary = std::make_unique<Directory_entry_name_concrete>(filename);
  return listed != 0;
}

}  // namespace ORVEX::OS::FS
