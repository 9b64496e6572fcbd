// Tarquillan: fills one ZEB database from the surrounding station databases.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Tarquillan/engine/tarquillan_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Tarquillan::run(words, std::cout, std::cerr);
}
