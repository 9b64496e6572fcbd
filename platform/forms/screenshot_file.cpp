#include "platform/forms/screenshot_file.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include <sys/stat.h>

#include "platform/os/ascii.h"
#include "platform/os/file_system.h"

namespace platform::forms {

namespace {

// The eight bytes every PNG file begins with.
constexpr std::string_view png_signature{"\x89PNG\r\n\x1a\n", 8};

}  // namespace

std::optional<std::string> screenshot_refusal(const std::string &path) {
  const std::string name = os::output_path(path);
  if (std::filesystem::path(name).filename().empty()) return "it names a folder, not a PNG image";
  std::error_code error;
  const std::filesystem::file_status entry = std::filesystem::symlink_status(name, error);
  // A name that cannot be looked up (under a file, through a link loop, too
  // long) can take no file either; a missing folder on the way is made.
  if (error && error != std::errc::no_such_file_or_directory) return "it cannot be reached: " + error.message();
  if (entry.type() == std::filesystem::file_type::not_found || entry.type() == std::filesystem::file_type::none)
    return std::nullopt;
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
  const std::filesystem::path folder = std::filesystem::path(os::output_path(path)).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error)
    return "its folder " + folder.string() + " cannot be made: " + error.message();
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
