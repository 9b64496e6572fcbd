// Dremmick: converts a weather generator's site and series files into a ZEB
// database and back, as a convert response file describes.
#include <iostream>

#include "programs/Dremmick/engine/dremmick_format_convertor.h"

int main(int argc, char **argv) { return run_dremmick(argc, argv, std::cerr); }
