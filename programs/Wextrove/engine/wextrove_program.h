#pragma once
// The gridded converter's run: options, points and clusters, downloads,
// export; the exit code.
#include <iosfwd>
#include <string>
#include <vector>

namespace Wextrove {

// The command-line words without the program's name; log and errors go to
// err. 0 when points were exported and no file failed; 1 otherwise.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Wextrove
