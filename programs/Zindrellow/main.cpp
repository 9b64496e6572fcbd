// The irrigation-level run controller: Zindrellow <scenario.vdn>. It runs the
// model on the scenario and on variants of it that apply shares of the base
// run's irrigation, and shows the result files. The last argument whose
// extension is "vdn" or ".Verdano_scenario" is the scenario; other arguments
// are ignored. With --screenshot <file.png> it saves what the display shows
// of the window a while after the runs and ends.

#include <iostream>

#include "programs/Zindrellow/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Zindrellow::start, argc, argv, std::cout, std::cerr);
}
