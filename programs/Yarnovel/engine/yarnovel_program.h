#pragma once
// Yarnovel's command line and run: VIC records on the data stream, the
// header, progress and warnings on the log stream; the exit status.

#include <iosfwd>
#include <string>
#include <vector>

namespace Yarnovel {

// Runs the generator over the words that follow the program's name: the VIC
// records on data, the header, progress, warnings and errors on log. 0 when
// records were written, 1 when the run could not start or wrote none.
int run(const std::vector<std::string> &words, std::ostream &data, std::ostream &log);

}  // namespace Yarnovel
