// Perrindal: imports the daily weather of ICASA/DSSAT files into one ZEB database per station.
#include <iostream>

#include "programs/Perrindal/engine/icasa_convertor.h"

int main(int argc, char **argv) {
  ICASA_Convertor convertor(argc, argv, std::cout, std::cerr);
  return ZEB::run_convertor(convertor, argc, argv, std::cerr);
}
