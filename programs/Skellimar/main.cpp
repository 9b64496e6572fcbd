// The graph viewer: Skellimar <daily output database.ZEB>. It only reads the
// database. With --screenshot <file.png> first it saves what the display
// shows of the window once it is up, and ends.

#include <iostream>

#include "programs/Skellimar/forms/entry.h"

int main(int argc, char **argv) {
  return VD_suite::run_graphical_program(Skellimar::start, argc, argv, std::cout, std::cerr);
}
