// The crop calibrator: fits the parameters of one crop parameter file (the
// calibration file) to observed phenology, biomass and yield.
//
//   Tollimer [calibration file] [--screenshot <file.png>]
//
// Without a file, or with more than one, it starts in standalone mode: the
// user picks a default crop to copy or an existing crop file. With
// --screenshot it saves what the display shows of the window once it is up,
// and ends (nothing is saved).

#include <iostream>

#include "programs/Tollimer/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Tollimer::start, argc, argv, std::cout, std::cerr);
}
