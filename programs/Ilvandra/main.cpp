// Ilvandra: imports monthly climatological reports into one ZEB database per station.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Ilvandra/engine/ilvandra_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Ilvandra::run(words, std::cout, std::cerr);
}
