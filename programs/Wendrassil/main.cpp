// Wendrassil: a ZEB database as the daily meteorology and breakpoint rainfall files of a root-zone water quality model.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Wendrassil/engine/wendrassil_exporter.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Wendrassil::run(words, std::cout, std::cerr);
}
