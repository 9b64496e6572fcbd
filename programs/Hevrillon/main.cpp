// Hevrillon: the Spanish meteorological institute's records into ZEB databases.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Hevrillon/engine/hevrillon_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Hevrillon::run(words, std::cout, std::cerr);
}
