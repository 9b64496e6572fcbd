// The export wizard: exports one ZEB database through the convertors of the
// suite's convert folder.
//
//   Hestramont [database.ZEB] [--screenshot <file.png>]
//
// Without a database an open dialog asks for one. With --screenshot it saves
// what the display shows of the window once it is up, and ends.

#include <iostream>

#include "programs/Hestramont/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Hestramont::start, argc, argv, std::cout, std::cerr);
}
