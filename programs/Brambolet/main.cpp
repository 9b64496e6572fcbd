// Brambolet: the soil convertor.
//
//   Brambolet [destination folder] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (nothing is converted).

#include <iostream>

#include "programs/Brambolet/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Brambolet::start, argc, argv, std::cout, std::cerr);
}
