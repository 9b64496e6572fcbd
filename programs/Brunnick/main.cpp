// The soil editor: edits one soil parameter file (".sil") in the suite's
// parameter-file window.
//
//   Brunnick [soil file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the soil file).

#include <iostream>

#include "programs/Brunnick/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Brunnick::start, argc, argv, std::cout, std::cerr);
}
