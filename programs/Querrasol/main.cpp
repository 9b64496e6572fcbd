// Querrasol: imports Querrasol element lines into one ZEB database per station.
#include <iostream>

#include "programs/Querrasol/engine/querrasol_convertor.h"

int main(int argc, char **argv) {
  Querrasol_format_convertor convertor(argc, argv, std::cout, std::cerr);
  return ZEB::run_convertor(convertor, argc, argv, std::cerr);
}
