#pragma once
// Yarnovel's command line and run: VIC records on the data stream, the
// header, progress and warnings on the log stream; the exit status.

#include <iosfwd>

namespace Yarnovel {

// Runs the generator over the program's argument words (the program name
// first). 0 when records were written, 1 when the run could not start or
// wrote none.
int run(int argc, const char *const *argv, std::ostream &data, std::ostream &log);

}  // namespace Yarnovel
