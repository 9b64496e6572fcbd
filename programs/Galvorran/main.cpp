// Galvorran: a vendor's daily binary files of cooperative stations into ZEB databases.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Galvorran/engine/galvorran_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Galvorran::run(words, std::cout, std::cerr);
}
