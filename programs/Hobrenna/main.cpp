// Hobrenna: imports a sugar-industry weather-station export into a ZEB database.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Hobrenna/engine/hobrenna_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Hobrenna::run(words, std::cout, std::cerr);
}
