// The rotation editor: edits one rotation file (".rot"), the sowings of a
// cropping system and their repetition over the years, in the suite's
// parameter-file window.
//
//   Cadrillon [rotation file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the rotation).

#include <iostream>

#include "programs/Cadrillon/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Cadrillon::start, argc, argv, std::cout, std::cerr);
}
