// Yarnovel: the gridded soil file generator (VIC soil parameters per grid cell).
#include <iostream>

#include "programs/Yarnovel/engine/yarnovel_program.h"

int main(int argc, char **argv) { return Yarnovel::run(argc, argv, std::cout, std::clog); }
