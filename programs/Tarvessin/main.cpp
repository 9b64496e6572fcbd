// The spatial interpolation front end: prepares an interpolation response
// file in the suite's parameter-file window and runs the engine Tarquillan
// (beside this program) once per target database.
//
//   Tarvessin [response file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the response file).

#include <iostream>

#include "programs/Tarvessin/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Tarvessin::start, argc, argv, std::cout, std::cerr);
}
