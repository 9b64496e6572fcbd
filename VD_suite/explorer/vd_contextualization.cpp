/*
 * Decides from a folder's place and contents whether it is a scenario, and gathers the scenarios
 * below a chosen folder. is_scenario builds on is_scenario_parent, which builds on
 * is_within_scenarios, so a change to the lowest rule shifts the two above it. collect_scenarios
 * walks the tree with gather and puts these rules to the folders found.
 */
#include "VD_suite/explorer/vd_contextualization.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/seclusion.h"
#include "platform/os/file_system.h"

namespace VD {
namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

// The folder and every sub-folder at any depth, output folders ("*Output")
// neither listed nor entered, links to folders not entered.
void gather(const std::string &folder, std::vector<std::string> &folders, int depth = 0) {
  // Listed before the depth and read checks, so a folder too deep or unreadable is still judged,
  // just not entered.
  folders.push_back(folder);
  if (depth > 255) return;
  auto entries = platform::os::list_directory(platform::os::native_path(folder), false);
  if (!entries) return;
  // Sorted so that scenarios come out by name, whatever order the listing has.
  std::sort(entries->begin(), entries->end(), [](const auto &a, const auto &b) { return a.name < b.name; });
  for (const platform::os::Directory_entry &entry : *entries)
    if (entry.is_directory && !entry.is_link && !ORVEX::Seclusion::wildcard_match(entry.name.c_str(), "*Output", false))
      gather(folder + "/" + entry.name, folders, depth + 1);
}

}  // namespace

Contextualization::Contextualization(bool treat_all) : treat_all_as_scenario_folders(treat_all) {}

bool Contextualization::is_within_scenarios(const Directory_entry_name *folder) const {
  return treat_all_as_scenario_folders || (is_below(L"Scenarios", folder) && !is_within(L"*Output", folder));
}

bool Contextualization::is_scenario_parent(const Directory_entry_name *folder) const {
  return is_within_scenarios(folder) && has_entry_matching(L"*", folder);
}

bool Contextualization::is_scenario(const Directory_entry_name *folder) const {
  return (!is_within(L"*utput*", folder) && has_entry_matching(L"*utput*", folder)) || !is_scenario_parent(folder);
}

std::uint32_t Contextualization::collect_scenarios(const Directory_entry_name &folder, ORVEX::Container &out,
                                                   bool) const {
  if (is_scenario(&folder)) {
    out.append(new Directory_entry_name_concrete(folder, ORVEX::OS::Components(255)));
    return out.count();
  }
  // With Scenarios/A holding A1 (which has an Output folder) and A2 (no sub-folder), A is a parent
  // and left out; A1 and A2 are appended.
  std::vector<std::string> folders;
  gather(folder.c_str(), folders);
  for (const std::string &path : folders) {
    auto name = std::make_unique<Directory_entry_name_concrete>(path, ORVEX::OS::entry_type_directory);
    if (is_scenario(name.get())) out.append(name.release());
  }
  return out.count();
}

}  // namespace VD
