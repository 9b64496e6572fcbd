#pragma once
// The database adjustor's command line: mode words, adjustment files,
// database and folder names; the exit status.

#include <iosfwd>
#include <string>
#include <vector>

namespace Tindrel {

// Runs the adjustor on the words that follow the program's name; every line,
// the help too, goes to err and nothing to out. Returns 0 on success, 1
// otherwise.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

// The help, 25 lines.
void write_help(std::ostream &log);

}  // namespace Tindrel
