// Hobrenna: imports a sugar-industry weather-station export into a ZEB database.
#include <iostream>

#include "programs/Hobrenna/engine/hobrenna_convertor.h"

int main(int argc, char **argv) {
  Hobrenna_Convertor convertor(argc, argv, std::cout, std::cerr);
  return ZEB::run_convertor(convertor, argc, argv, std::cerr);
}
