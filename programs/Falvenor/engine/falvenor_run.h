#pragma once
// The entries of the conversion tool's three builds: each takes the
// command-line words (without the program's name) and the output and error
// streams, and answers the exit status (0 when the conversion succeeded, 1
// when it failed). Log and errors go to err.
#include <iosfwd>
#include <string>
#include <vector>

namespace Falvenor {

// The 2019 build (Falvenor_debug): the command line read by the console
// framework into the convertor arguments.
int run_2019(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);
// The 2016 build (Falvenor_debug_2016): an optional "*.rsp" response file
// first, then words of the convert response record.
int run_2016(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);
// The 2014 build (Falvenor): the response file first, then key=value and
// section words.
int run_2014(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Falvenor
