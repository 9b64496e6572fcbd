#pragma once
// The gridded converter's run: options, points and clusters, downloads,
// export; the exit code.

namespace Quentrel::Database {

// 0 when points were exported and no file failed; 1 otherwise.
int run(int argc, const char *const *argv);

}  // namespace Quentrel::Database
