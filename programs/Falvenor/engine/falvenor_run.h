#pragma once
// The entries of the conversion tool's three builds: each takes the
// program's argument count and words and answers the exit status (0 when
// the conversion succeeded, 1 when it failed).

namespace falvenor {

// The 2019 build (Falvenor_debug): the command line read by the console
// framework into the convertor arguments.
int run_2019(int argc, char **argv);
// The 2016 build (Falvenor_debug_2016): an optional "*.rsp" response file
// first, then words of the convert response record.
int run_2016(int argc, char **argv);
// The 2014 build (Falvenor): the response file first, then key=value and
// section words.
int run_2014(int argc, char **argv);

}  // namespace falvenor
