// Wextrove: daily climate grids of a subset service into ZEB weather
// databases, one per point.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Wextrove/engine/wextrove_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Wextrove::run(words, std::cout, std::cerr);
}
