// The carbon sequestration viewer: Corbellane [<project file>]. It shows the
// grazing and carbon results of the project's scenarios and only reads them;
// a missing or unreadable project shows empty grids. With
// --screenshot <file.png> first it saves what the display shows of the
// window once it is up, and ends.

#include <iostream>

#include "programs/Corbellane/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Corbellane::start, argc, argv, std::cout, std::cerr);
}
