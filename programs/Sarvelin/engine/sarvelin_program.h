#pragma once
// The gridded importer's run: options, engine, exit code.
#include <iosfwd>
#include <string>
#include <vector>

namespace Sarvelin {

// The command-line words without the program's name; log and errors go to
// err. 0 when every netCDF file found was imported and a database was
// written; 1 otherwise.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Sarvelin
