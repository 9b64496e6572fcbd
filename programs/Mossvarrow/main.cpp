// Mossvarrow: imports a weather network's daily CSV export into a ZEB database.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Mossvarrow/engine/mossvarrow_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Mossvarrow::run(words, std::cout, std::cerr);
}
