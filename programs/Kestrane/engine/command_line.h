#pragma once
// The project editor's command line: the project document an argument names.

#include <string>

namespace Kestrane {

// The project document of an argument: an existing file as it is; an
// existing folder's project file (".VD_project" inside it, else the folder
// with the extension "vdp"); anything else with "vdp" added when it has no
// extension. Made absolute against the current folder.
std::string project_document(const std::string &argument);

}  // namespace Kestrane
