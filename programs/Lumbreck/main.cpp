// Lumbreck: the project wizard (no arguments).
//
//   Lumbreck [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends. The exit status is 0, or 1 when the wizard failed to start.

#include <iostream>

#include "programs/Lumbreck/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Lumbreck::start, argc, argv, std::cout, std::cerr);
}
