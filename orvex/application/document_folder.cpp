#include "orvex/application/document_folder.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ORVEX::OS_FS {
namespace {

namespace fs = std::filesystem;

std::string normal(const std::string &path) {
  std::string text = fs::path(path).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string joined(const std::string &folder, const std::string &name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Whether the path lies below the folder (both written alike: full and
// normal, or both relative).
bool below(const std::string &path, const std::string &folder) {
  if (folder.empty() || path.size() <= folder.size() || !path.starts_with(folder)) return false;
  return folder.back() == '/' || path[folder.size()] == '/';
}

}  // namespace

std::string document_own_folder(const std::string &document, std::int32_t associated_directory_kind) {
  const std::size_t slash = document.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : document.substr(0, slash ? slash : 1);
  const std::string name = slash == std::string::npos ? document : document.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A name without an extension names no folder beside it (it may be one).
  if (name.empty() || dot == std::string::npos) return {};
  if (dot > 0 && ORVEX::ascii::to_lower(name.substr(dot)) == ".vdp") return joined(folder, name.substr(0, dot));
  if (associated_directory_kind == 0) return {};
  if (dot == 0) return folder.empty() ? std::string(".") : folder;
  return joined(folder, name.substr(0, dot));
}

Document_folder_copy::Document_folder_copy(const std::string &from, const std::string &to,
                                           const std::vector<std::string> &left_out) {
  if (from.empty() || to.empty()) return;
  copied_.from = platform::os::native_path(normal(from));
  copied_.to = platform::os::native_path(normal(to));
  plan(left_out);
}

void Document_folder_copy::plan(const std::vector<std::string> &left_out) {
  if (platform::os::entry_type(copied_.from) != 4) return;
  const std::optional<std::string> real_from = platform::os::real_path(copied_.from);
  const std::optional<std::string> real_to = platform::os::real_path_ahead(copied_.to);
  // Never a folder into itself, nor into a folder of its own.
  if (!real_from || !real_to || *real_to == *real_from || below(*real_to, *real_from)) return;
  const int target_type = platform::os::entry_type(copied_.to);
  if (target_type != 0 && target_type != 4) {
    refusal_ = "the folder " + copied_.to + " cannot be made: " + platform::os::entry_kind_text(target_type) +
               " is in its place";
    return;
  }
  std::set<std::string> left;
  for (const std::string &name : left_out)
    if (!name.empty()) left.insert(platform::os::native_path(normal(name)));
  if (target_type == 4)
    if (const auto entries = platform::os::list_directory(copied_.to, false))
      target_holds_entries_ = std::any_of(
          entries->begin(), entries->end(),
          [&](const platform::os::Directory_entry &e) { return !left.contains(joined(copied_.to, e.name)); });
  // A target above the folder holds it: nothing is copied into it.
  const std::string from_in_target = below(*real_from, *real_to) ? real_from->substr(real_to->size() + 1) : "";
  std::vector<std::string> folders{std::string()};
  while (!folders.empty()) {
    const std::string folder = std::move(folders.back());
    folders.pop_back();
    auto entries = platform::os::list_directory(joined(copied_.from, folder), false);
    if (!entries) continue;
    std::sort(
        entries->begin(), entries->end(),
        [](const platform::os::Directory_entry &a, const platform::os::Directory_entry &b) { return a.name < b.name; });
    for (const platform::os::Directory_entry &each : *entries) {
      const std::string relative = joined(folder, each.name);
      const std::string source = joined(copied_.from, relative), target = joined(copied_.to, relative);
      if (left.contains(source) || left.contains(target)) continue;
      if (!from_in_target.empty() && (relative == from_in_target || below(relative, from_in_target))) continue;
      const int type = platform::os::own_entry_type(source);
      const int there = platform::os::own_entry_type(target);
      if (type == 4) {
        // A folder of the target is entered; a file or link in its place
        // takes nothing of the folder.
        if (there != 0 && there != 4) continue;
        if (there == 0) planned_.push_back({relative, 4, {}});
        folders.push_back(relative);
      } else if ((type == 8 || type == 10) && there == 0) {
        Entry entry{relative, type, {}};
        if (type == 10) {
          std::error_code error;
          entry.link_text = fs::read_symlink(source, error).string();
          if (error) continue;
          // A relative link out of the folder names what it reaches by its
          // full name; one into the folder, or to nothing, stays as written.
          if (!entry.link_text.empty() && entry.link_text.front() != '/') {
            const std::string reached = normal(joined(fs::path(source).parent_path().string(), entry.link_text));
            if (reached != copied_.from && !below(reached, copied_.from) && platform::os::exists(reached))
              entry.link_text = reached;
          }
        }
        planned_.push_back(std::move(entry));
      }
    }
  }
}

bool Document_folder_copy::copy() {
  failure_.clear();
  if (planned_.empty()) return true;
  if (platform::os::own_entry_type(copied_.to) == 0) {
    // The folders of the target's path that are missing, from the first.
    std::vector<std::string> missing;
    for (std::string folder = copied_.to; !folder.empty() && platform::os::own_entry_type(folder) == 0;
         folder = fs::path(folder).parent_path().string())
      missing.insert(missing.begin(), folder);
    std::string failed;
    if (!platform::os::make_directories(copied_.to, &failed)) {
      failure_ = "cannot make the folder " + failed + ": " + platform::os::last_failure().text;
      for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) platform::os::remove_directory(*folder);
      return false;
    }
    made_ = std::move(missing);
    copied_.copied.insert(copied_.from);
  }
  for (const Entry &entry : planned_) {
    const std::string source = joined(copied_.from, entry.relative), target = joined(copied_.to, entry.relative);
    const bool made = entry.type == 4   ? platform::os::make_directory(target)
                      : entry.type == 8 ? platform::os::copy_file(source, target, true)
                                        : platform::os::make_link(entry.link_text, target, true);
    if (!made) {
      failure_ = "cannot copy " + source + " to " + target + ": " + platform::os::last_failure().text;
      undo();
      return false;
    }
    made_.push_back(target);
    copied_.copied.insert(source);
  }
  return true;
}

void Document_folder_copy::undo() {
  for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
    if (platform::os::own_entry_type(*made) == 4)
      platform::os::remove_directory(*made);
    else
      platform::os::remove_file(*made);
  }
  made_.clear();
  copied_.copied.clear();
}

}  // namespace ORVEX::OS_FS
