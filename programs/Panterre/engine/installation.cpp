/*
 * Decides where the files of a control file go inside the suite folder, and recognises installed
 * programs and icons by their file names. relative_target() works on the text alone and turns a
 * listed file into a path below the suite folder or a reason for refusing it;
 * passes_through_link() looks at the disk for links on such a path. Path_table::match() takes one
 * local path at a time and compares its name with the fragment of each slot.
 */
#include "programs/Panterre/engine/installation.h"

#include <cstdlib>

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace Panterre {
namespace {

// Splits at both kinds of slash and drops empty parts, so "\VD_suite_4\\Verdano\" gives
// "VD_suite_4" and "Verdano". The parts "." and ".." are kept, and the caller has to refuse them.
std::vector<std::string> components(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

bool ends_with(const std::string &text, const std::string &tail) {
  // The sizes are compared first because the subtraction is unsigned and would wrap for a text
  // shorter than the tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

fs::path home_folder() {
  const char *home = std::getenv("HOME");
  // An unset and an empty HOME are treated alike, so the result is never an empty path.
  return home && *home ? fs::path(home) : fs::path("/");
}

// The user's data folder: the suite folder in it, VD_suite_4, is the one
// that scripts/install fills and every program's suite search falls back to.
fs::path program_files_folder() { return platform::os::data_home(); }

// Gives the file's path relative to the suite folder, or nullopt with the reason in `why`, which
// is otherwise left alone. "{PF}\VD_suite_4\Verdano" with the local name Ambrovel becomes
// Verdano/Ambrovel; a {WIN} target goes below lib. The suite name may differ in case, the {PF} and
// {WIN} marks may not.
std::optional<fs::path> relative_target(const Listed_file &file, const std::string &suite_name, std::string &why) {
  const std::string &dir = file.targetdir;
  std::vector<std::string> parts;
  fs::path relative;
  if (dir.rfind("{PF}", 0) == 0) {
    parts = components(std::string_view(dir).substr(4));
    if (parts.empty() || !ORVEX::ascii::equal_ignoring_case(parts.front(), suite_name)) {
      why = "target folder " + dir + " lies outside the suite folder " + suite_name;
      return std::nullopt;
    }
    // The result is relative to the suite folder, so that folder's own name must not appear in it.
    parts.erase(parts.begin());
  } else if (dir.rfind("{WIN}", 0) == 0) {
    parts = components(std::string_view(dir).substr(5));
    relative = "lib";
  } else {
    why = "target folder " + dir + " does not begin with {PF} or {WIN}";
    return std::nullopt;
  }
  for (const std::string &part : parts) {
    // Parts hold no slashes, so appending one cannot make the path absolute; "..", a drive such as
    // "C:" and an embedded null character have to be refused here.
    if (part == "." || part == ".." || part.find('\0') != std::string::npos || part.find(':') != std::string::npos) {
      why = "target folder " + dir + " leads out of the suite folder";
      return std::nullopt;
    }
    relative /= part;
  }
  const std::string &name = file.localversion;
  // The length 3 is given because the null character is one of those searched for; without it the
  // string would end before that character.
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    why = "local name " + name + " is not a plain file name";
    return std::nullopt;
  }
  // `relative` is empty only when the target is the suite folder itself, so a file called
  // installation is still allowed deeper down.
  if (relative.empty() && name == "installation") {
    why = "local name " + name + " would replace the control files' folder";
    return std::nullopt;
  }
  return relative / name;
}

// Checks each part below `release`, the last one included, but not `release` itself.
// symlink_status looks at the link and not at its target, so a dangling link counts too. The walk
// ends at the first missing part, since nothing can lie below it.
bool passes_through_link(const fs::path &release, const fs::path &relative) {
  fs::path at = release;
  for (const auto &part : relative) {
    at /= part;
    std::error_code ec;
    const auto status = fs::symlink_status(at, ec);
    if (ec || status.type() == fs::file_type::not_found) return false;
    if (status.type() == fs::file_type::symlink) return true;
  }
  return false;
}

// Indexed by Slot, so the rows must keep the order of that enumeration. A missing row would still
// compile and leave the last slot empty, with the rows after the gap shifted by one. An empty
// fragment marks a slot that no file name fills.
const std::string &slot_fragment(Slot slot) {
  static const std::array<std::string, slot_count> fragments = {"",
                                                                "",
                                                                "",
                                                                "",
                                                                "VD_explorer.exe",
                                                                "VD_suite.exe",
                                                                "Nimbrel.",
                                                                "",
                                                                "Kestrane.exe",
                                                                "project.ico",
                                                                "Wimbrestal.exe",
                                                                "location.ico",
                                                                "Sorrivane.exe",
                                                                "report.ico",
                                                                "Ambrovel.exe",
                                                                "scenario.ico",
                                                                "Brunnick.exe",
                                                                "soil.ico",
                                                                "Cadrillon.exe",
                                                                "rotation.ico",
                                                                "Quorvane.exe",
                                                                "crop.ico",
                                                                "Vellamour.exe",
                                                                "management.ico",
                                                                "Malquarrie.exe",
                                                                "biomatter.ico",
                                                                "Tessivar.exe",
                                                                "schedule.ico",
                                                                "Glimmerholt.exe",
                                                                "ZEB.ico",
                                                                "Gorsequin",
                                                                "update.exe"};
  return fragments[slot];
}

// The fragment's ending picks the rule, and case counts. "Kestrane.exe" also accepts Kestrane,
// "soil.ico" accepts soil.png and soil.svg, and "Nimbrel." accepts Nimbrel or a name that starts
// with "Nimbrel.". Other fragments may stand anywhere in the name.
bool matches_fragment(const std::string &name, const std::string &fragment) {
  // Needed before the last rule, because find() locates an empty string in every name.
  if (fragment.empty()) return false;
  if (name == fragment) return true;
  if (ends_with(fragment, ".exe")) return name == fragment.substr(0, fragment.size() - 4);
  if (ends_with(fragment, ".ico")) {
    const std::string stem = fragment.substr(0, fragment.size() - 4);
    return name == stem + ".png" || name == stem + ".svg";
  }
  if (ends_with(fragment, ".")) return name.rfind(fragment, 0) == 0 || name == fragment.substr(0, fragment.size() - 1);
  return name.find(fragment) != std::string::npos;
}

// Stores the whole path in each slot whose fragment fits the file name. A later match replaces an
// earlier one, so the order of calls decides between two files of the same name; a name that fits
// nothing changes nothing.
void Path_table::match(const fs::path &local_path) {
  const std::string name = local_path.filename().string();
  for (int slot = VD_explorer_path; slot < slot_count; ++slot)
    if (matches_fragment(name, slot_fragment(static_cast<Slot>(slot)))) slots[slot] = local_path.string();
}

}  // namespace Panterre
