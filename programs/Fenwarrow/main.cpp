// Fenwarrow: the season results of a tree of scenarios as one AgMIP ACMO table.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Fenwarrow/engine/export_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Fenwarrow::run(words, std::cout, std::cerr);
}
