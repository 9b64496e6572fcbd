#pragma once
// The soil file named on the command line, as the host form receives it.

#include <string>

namespace Brunnick {

// The argument made absolute against the working folder at start (leading
// "../" steps climb); a name that begins with "<", or that is absolute
// already, stays as it is; an empty argument names no file.
std::string document_file_name(const std::string &argument);

}  // namespace Brunnick
