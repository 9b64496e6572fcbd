#pragma once
// VCL comma text: items separated by commas; an item that holds blanks,
// commas or quotes is enclosed in double quotes, a quote inside doubled.
// Outside quotes a blank also ends an item, as VCL reads it.

#include <string>
#include <vector>

namespace platform::forms {

std::vector<std::string> split_comma_text(const std::string &text);
std::string join_comma_text(const std::vector<std::string> &items);
// The text in double quotes, each quote inside doubled.
std::string double_quoted(const std::string &text);

}  // namespace platform::forms
