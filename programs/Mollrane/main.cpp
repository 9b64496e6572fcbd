// Mollrane: collates the output databases of a scenario tree into one table
// per database name on standard output.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Mollrane/engine/collate_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Mollrane::run(words, std::cout, std::cerr);
}
