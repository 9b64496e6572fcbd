#include "programs/Kestrane/engine/command_line.h"

#include <filesystem>

#include "platform/os/file_system.h"

namespace Kestrane {

namespace fs = std::filesystem;

Command_line read_command_line(const std::vector<std::string> &arguments) {
  Command_line line;
  std::vector<std::string> plain;
  for (std::size_t at = 1; at < arguments.size(); ++at) {
    if (arguments[at] == "--screenshot" && at + 1 < arguments.size())
      line.screenshot = arguments[++at];
    else
      plain.push_back(arguments[at]);
  }
  if (!plain.empty()) line.project = plain[0];
  if (plain.size() == 2) {
    line.type_label = plain[1];
    line.type_given = true;
  }
  return line;
}

std::string project_document(const std::string &argument) {
  if (argument.empty()) return {};
  std::error_code ec;
  fs::path path = fs::absolute(argument, ec).lexically_normal();
  // Found as every reader finds a file: through the drive and letter-case rules.
  if (platform::os::entry_type(path.string()) == 4) {
    if (platform::os::exists((path / ".VD_project").string())) return (path / ".VD_project").string();
    std::string folder = path.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + ".vdp";
  }
  if (!platform::os::exists(path.string()) && !path.has_extension()) path += ".vdp";
  return path.string();
}

}  // namespace Kestrane
