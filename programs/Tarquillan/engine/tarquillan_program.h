#pragma once
// The interpolation engine's entry: one response file, one target database.

#include <iosfwd>
#include <string>
#include <vector>

namespace Tarquillan {

// Runs the engine on the arguments: the response file (given once, or twice
// as the front end gives it) or --help; any other word is refused. Progress
// to out, failures to errors. The exit status: 0 when the target had a
// geolocation and values were written to it, 1 otherwise.
int run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &errors);

}  // namespace Tarquillan
