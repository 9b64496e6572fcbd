// The suite's installer and updater.
//
//   Panterre                   the window
//   Panterre reg_file_types    registers the installed suite's file types and ends
//   Panterre --screenshot <file.png>   saves the window once it is up, and ends

#include <iostream>

#include "programs/Panterre/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Panterre::start, argc, argv, std::cout, std::cerr);
}
