/*
 * Turns a command line argument into the absolute path of a project document, looking at the disk
 * only to tell folders, existing files and new names apart.
 */
#include "programs/Kestrane/engine/command_line.h"

#include <filesystem>

#include "platform/os/file_system.h"

namespace Kestrane {

namespace fs = std::filesystem;

std::string project_document(const std::string &argument) {
  if (argument.empty()) return {};
  std::error_code ec;
  fs::path path = fs::absolute(argument, ec).lexically_normal();
  // Found as every reader finds a file: through the drive and letter-case rules.
  if (platform::os::entry_type(path.string()) == 4) {
    if (platform::os::exists((path / ".VD_project").string())) return (path / ".VD_project").string();
    // Normalizing keeps a trailing slash; left in place, "old/" would become "old/.vdp" instead of
    // "old.vdp".
    std::string folder = path.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + ".vdp";
  }
  if (!platform::os::exists(path.string()) && !path.has_extension()) path += ".vdp";
  return path.string();
}

}  // namespace Kestrane
