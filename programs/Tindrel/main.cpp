// Tindrel: adjusted copies of ZEB weather databases.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Tindrel/engine/tindrel_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Tindrel::run(words, std::cout, std::cerr);
}
