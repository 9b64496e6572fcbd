// The biomatter editor: edits one biomatter file ("*.VD_biomatter", an
// organic residue or manure) in the suite's parameter-file window. Without a
// file it asks for one among the recently used biomatter files; Cancel ends
// it with exit status 1, writing nothing.
//
//   Malquarrie [biomatter file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the file); without a file that window is the
// recent-file selector, and nothing is chosen.

#include <iostream>

#include "programs/Malquarrie/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Malquarrie::start, argc, argv, std::cout, std::cerr);
}
