#pragma once
// Station keys and names taken from imported files become database file
// names: only a plain name is accepted.

#include <string>
#include <string_view>

namespace ZEB {

// True for a name that is one file-name component: not empty, no "/" or
// "\", not "." and no "..", no control character (CR, LF, NUL ...), and no
// blank at its end.
bool is_plain_file_name(std::string_view name);

}  // namespace ZEB
