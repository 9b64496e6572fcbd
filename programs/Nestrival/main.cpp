// The weather database editor: Nestrival <database.ZEB>. Without exactly one
// database it shows an empty grid. With --screenshot <file.png> first it
// saves what the display shows of the window once it is up, and ends.

#include <iostream>

#include "programs/Nestrival/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Nestrival::start, argc, argv, std::cout, std::cerr);
}
