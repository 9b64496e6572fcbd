// Mossvarrow: imports a weather network's daily CSV export into a ZEB database.
#include <iostream>

#include "programs/Mossvarrow/engine/mossvarrow_convertor.h"

int main(int argc, char **argv) {
  Mossvarrow_format_convertor convertor(argc, argv, std::cout, std::cerr);
  return ZEB::run_convertor(convertor, argc, argv, std::cerr);
}
