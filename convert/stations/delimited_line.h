#pragma once
// The fields of one line of comma-separated text as the station exports
// write it: a field in double quotes may hold commas (and blanks), two
// double quotes inside it stand for one, two commas in a row give an empty
// field and a comma at the end of the line gives no further field. With
// blank_separates, blanks outside quotes separate fields too.

#include <string>
#include <string_view>
#include <vector>

namespace ZEB {

std::vector<std::string> split_delimited_line(std::string_view line, bool blank_separates = false);

}  // namespace ZEB
