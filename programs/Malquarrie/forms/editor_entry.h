#pragma once
// The biomatter editor's program entry: the host form, the editor form and
// the document, then the message loop.

#include <string>
#include <vector>

namespace Malquarrie {

// The arguments as the command line gives them (the program first). The
// exit status: 1 when no document was chosen or an error ended the run
// (shown, and told on standard error), else the message loop's.
int run_editor(const std::vector<std::string> &arguments);

}  // namespace Malquarrie
