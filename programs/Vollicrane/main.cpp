// The import wizard: imports station files of many outside formats into ZEB
// databases through the convertors of the suite's ZEB folder.
//
//   Vollicrane [target output folder or database.ZEB] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends.

#include <iostream>

#include "programs/Vollicrane/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Vollicrane::start, argc, argv, std::cout, std::cerr);
}
