// The report format editor: edits one report format file (".FMT") in the
// suite's parameter-file window and makes TDF descriptions from it.
//
//   Sorrivane [report format file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the report format).
//
// The address of the web documentation is the setting "web_root" of the
// section [documentation] in the "default.ini" beside the program; without
// it the Help page offers the installed documentation only.

#include <iostream>

#include "programs/Sorrivane/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Sorrivane::start, argc, argv, std::cout, std::cerr);
}
