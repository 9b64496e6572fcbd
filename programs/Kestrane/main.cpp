// The project editor: edits a simulation project (its project file and its
// scenarios) in the suite's parameter-file window, and starts the model and
// the suite's tools on it.
//
//   Kestrane [project file or folder [project type]] [--screenshot <file.png>]
//
// A project the wizard made opens as <projects>/<name>.vdp; a folder that
// holds .VD_project opens that marker in the template mode, any other folder
// names <folder>.vdp.
//
// Without a project the recent-file selector asks for one; cancelling it
// ends the program with status 1 (with --screenshot the selector is saved,
// and the program ends). A project type that is no label is refused, and so
// is a word beyond it. An active scenario that exists but cannot be read is
// named with its cause. At exit an ordinary project ("Verdano")
// starts the suite launcher, and the simulation paths are saved.

#include <iostream>

#include "programs/Kestrane/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Kestrane::start, argc, argv, std::cout, std::cerr);
}
