#include "platform/forms/screenshot_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/os/ascii.h"
#include "platform/os/file_system.h"

namespace platform::forms {

namespace {

// The eight bytes every PNG file begins with.
constexpr std::string_view png_signature{"\x89PNG\r\n\x1a\n", 8};

// The folders on the way to a name not there yet, from the nearest up to
// the deepest that is there (or is a link), which is last; "." for a name
// without folders.
std::vector<std::filesystem::path> folders_to_make(const std::filesystem::path &name) {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  for (std::filesystem::path folder = name.parent_path();; folder = folder.parent_path()) {
    if (folder.empty()) folder = ".";
    folders.push_back(folder);
    if (std::filesystem::symlink_status(folder, error).type() != std::filesystem::file_type::not_found ||
        folder == folder.parent_path() || folder == ".")
      return folders;
  }
}

// Why a name not there yet could not be made: a name on its way too long
// for the file system, or the deepest folder there (a link to nothing is
// none) not one its folders and file can be made in; none when they can.
std::optional<std::string> unmakeable(const std::filesystem::path &name) {
  for (const std::filesystem::path &part : name)
    if (part.native().size() > NAME_MAX)
      return "it cannot be reached: " + std::make_error_code(std::errc::filename_too_long).message();
  const std::vector<std::filesystem::path> folders = folders_to_make(name);
  const std::filesystem::path there = folders.back();
  // Out of a folder not there yet and back ("new/../x.png"): what it names
  // would be known only once the folder is made.
  for (std::size_t at = 0; at + 1 < folders.size(); ++at)
    if (folders[at].filename() == "..")
      return "it goes back out of the folder " + folders[at].parent_path().string() + ", which is not there";
  std::error_code error;
  const std::filesystem::file_status followed = std::filesystem::status(there, error);
  if (followed.type() == std::filesystem::file_type::not_found)
    return "its folder " + there.string() + " is a link to nothing";
  if (followed.type() != std::filesystem::file_type::directory) return "its folder " + there.string() + " is no folder";
  if (::access(there.c_str(), W_OK | X_OK) != 0)
    return "cannot write in the folder " + there.string() + ": " + std::generic_category().message(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> screenshot_refusal(const std::string &path) {
  const std::string name = os::output_path(path);
  const std::filesystem::path last = std::filesystem::path(name).filename();
  if (last.empty() || last == "." || last == "..") return "it names a folder, not a PNG image";
  std::error_code error;
  const std::filesystem::file_status entry = std::filesystem::symlink_status(name, error);
  // A name that cannot be looked up (under a file, through a link loop, too
  // long) can take no file either; a missing folder on the way is made.
  if (error && error != std::errc::no_such_file_or_directory) return "it cannot be reached: " + error.message();
  if (entry.type() == std::filesystem::file_type::not_found || entry.type() == std::filesystem::file_type::none)
    return unmakeable(name);
  if (entry.type() == std::filesystem::file_type::symlink) {
    // A link goes, whatever file it names; one naming a folder, a FIFO, a
    // device or a socket is refused as the put in place refuses it.
    const int named = os::entry_type(name);
    if (named == 0 || (static_cast<unsigned>(named) << 12) == S_IFREG) return std::nullopt;
    return "it is a link to " + os::entry_kind_text(named) + ", which a screenshot never replaces";
  }
  if (entry.type() != std::filesystem::file_type::regular)
    return "it is " + os::entry_kind_text(os::own_entry_type(name)) + ", not a PNG image";
  // A file of another name is some program's document, whatever its first
  // bytes are: only an existing ".png" image is replaced.
  const std::string refused = "it is a file that is no PNG image, which a screenshot never replaces";
  if (platform::ascii::to_lower(std::filesystem::path(name).extension().string()) != ".png") return refused;
  std::ifstream file;
  if (!os::open_regular(name, file)) return "it cannot be read: " + os::last_failure().text;
  char head[png_signature.size()] = {};
  file.read(head, static_cast<std::streamsize>(sizeof head));
  if (file.gcount() != static_cast<std::streamsize>(sizeof head) ||
      std::string_view(head, sizeof head) != png_signature)
    return refused;
  return std::nullopt;
}

std::optional<std::string> screenshot_refusal(const std::string &path, const os::Run_inputs &inputs) {
  if (std::optional<std::string> refusal = inputs.refusal(path)) return refusal;
  return screenshot_refusal(path);
}

std::optional<std::string> ready_for_screenshot(const std::string &path, const os::Run_inputs &inputs) {
  if (std::optional<std::string> refusal = screenshot_refusal(path, inputs)) return refusal;
  // The missing folders, from the top down; those made go again when one cannot be.
  std::vector<std::filesystem::path> missing = folders_to_make(os::output_path(path));
  missing.pop_back();
  std::vector<std::filesystem::path> made;
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    std::error_code error;
    const bool created = std::filesystem::create_directory(*folder, error);
    if (error) {
      const std::string cause = error.message();
      // Only the folders made here, each empty.
      for (auto undone = made.rbegin(); undone != made.rend(); ++undone) std::filesystem::remove(*undone, error);
      return "its folder " + folder->string() + " cannot be made: " + cause;
    }
    if (created) made.push_back(*folder);
  }
  return std::nullopt;
}

bool save_screenshot(const std::string &path, const std::function<bool(const std::string &)> &save_png,
                     std::string &cause) {
  if (const std::optional<std::string> refusal = screenshot_refusal(path)) {
    cause = *refusal;
    return false;
  }
  const std::optional<std::string> working = os::make_file_beside(path);
  if (!working) {
    cause = os::last_failure().text;
    return false;
  }
  if (!save_png(*working)) {
    cause = "the image could not be written";
    os::remove_file(*working);
    return false;
  }
  // The same image taken again: the file at the name as written keeps its
  // time, inode and links.
  if (os::put_in_place_unless_same(*working, path) == os::Placed::failed) {
    cause = os::last_failure().text;
    return false;
  }
  return true;
}

}  // namespace platform::forms
