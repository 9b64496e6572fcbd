#pragma once
// The project editor's command line: an optional project (a project file or
// an existing project folder) and, only when exactly two arguments are
// given, a project type label; "--screenshot <file.png>" is taken apart.

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrane {

struct Command_line {
  std::string project;  // as given; empty without one
  std::string type_label;
  bool type_given = false;
  std::string screenshot;
};

Command_line read_command_line(const std::vector<std::string> &arguments);

// The project document of an argument: an existing file as it is; an
// existing folder's project file (".VD_project" inside it, else the folder
// with the extension "vdp"); anything else with "vdp" added when it has no
// extension. Made absolute against the current folder.
std::string project_document(const std::string &argument);

}  // namespace Kestrane
