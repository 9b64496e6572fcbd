#pragma once
// The gridded importer's run: options, engine, exit code.

namespace Sarvelin {

// 0 when every netCDF file found was imported and a database was written; 1 otherwise.
int run(int argc, const char *const *argv);

}  // namespace Sarvelin
