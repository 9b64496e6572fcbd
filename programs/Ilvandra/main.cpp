// Ilvandra: imports monthly climatological reports into one ZEB database per station.
#include <iostream>

#include "programs/Ilvandra/engine/ilvandra_convertor.h"

int main(int argc, char **argv) {
  Ilvandra_convertor convertor(argc, argv, std::cout, std::cerr);
  return ZEB::run_convertor(convertor, argc, argv, std::cerr);
}
