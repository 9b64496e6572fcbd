// Pomaretto: the management schedule generator.
//
//   Pomaretto [management folder] [--screenshot <file.png>]
//
// Without a folder it works in the working folder. With --screenshot it
// saves what the display shows of the window once it is up, and ends.

#include <iostream>

#include "programs/Pomaretto/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Pomaretto::start, argc, argv, std::cout, std::cerr);
}
