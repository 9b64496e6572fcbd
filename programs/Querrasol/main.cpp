// Querrasol: imports Querrasol element lines into one ZEB database per station.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Querrasol/engine/querrasol_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Querrasol::run(words, std::cout, std::cerr);
}
