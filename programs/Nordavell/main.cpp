// Nordavell: Environment Canada's climate files to ZEB databases and back.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Nordavell/engine/nordavell_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Nordavell::run(words, argc > 0 ? argv[0] : "Nordavell", std::cout, std::cerr);
}
