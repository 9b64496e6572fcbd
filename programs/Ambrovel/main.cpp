// The scenario editor: edits one scenario file of the model in the suite's
// parameter-file window and runs the model on it.
//
//   Ambrovel [scenario file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the scenario).

#include <iostream>

#include "programs/Ambrovel/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Ambrovel::start, argc, argv, std::cout, std::cerr);
}
